#include "StampJob.h"

#include "CliLanguage.h"
#include "PdfStamper.h"
#include "SealInkSpan.h"
#include "SealRenderer.h"
#include "VectorExport.h"

namespace vermilion {

QString PrepareStamp(const StampJob& job, const SealTemplate& record, const SealExtension& extension,
                     const PhysicalSize& physical, StampRequest& request)
{
    SealRenderer renderer;
    request.sourcePath = job.sourcePath;
    request.outputPath = job.outputPath;
    request.sealPdf = SealPdfDocument(renderer, record, physical, extension);
    if (request.sealPdf.isEmpty())
        return CliText::tr("没有图章图片：图章的宽度和高度至少为 1");
    request.sealSizeMm = QSizeF(physical.widthMm, physical.heightMm);
    request.centreMm = job.at;
    // The list is read against the document when it is stamped, so that
    // the document is read once.
    request.pageList = !job.pages.isEmpty() ? job.pages
        : job.straddle || !job.keyword.isEmpty() ? QStringLiteral("all")
                                                 : QStringLiteral("1");
    request.straddle = job.straddle;
    request.straddleEdge = job.straddleEdge;
    request.straddleMidHeight = job.straddle && job.midHeight;
    request.keyword = job.keyword;
    request.occurrence = job.occurrence;
    request.keywordOffsetMm = job.keywordOffset;
    request.jitter = job.jitter;
    if (request.straddle)
        request.inkSpanMm = SealInkSpan(renderer, record, extension, physical);
    return QString();
}

} // namespace vermilion
