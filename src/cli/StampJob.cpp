/*
 * Turns a stamp job's placement options and a design into a filled seal. PrepareSeal renders the
 * design to a PDF and copies the placement. PrepareStamp sets the input and output files and then
 * calls it.
 */
#include "StampJob.h"

#include "CliLanguage.h"
#include "PdfStamper.h"
#include "SealInkSpan.h"
#include "SealRenderer.h"
#include "VectorExport.h"

namespace vermilion {

QString PrepareSeal(const StampJob& job, const SealTemplate& record, const SealExtension& extension,
                    const PhysicalSize& physical, SealStamp& seal)
{
    SealRenderer renderer;
    seal.sealPdf = SealPdfDocument(renderer, record, physical, extension);
    // An empty PDF means the design could not be drawn, which the message reports as a side
    // smaller than 1.
    if (seal.sealPdf.isEmpty())
        return CliText::tr("没有图章图片：图章的宽度和高度至少为 1");
    seal.sealSizeMm = QSizeF(physical.widthMm, physical.heightMm);
    seal.centreMm = job.at;
    // The list is read against the document when it is stamped, so that
    // the document is read once.
    seal.pageList = !job.pages.isEmpty() ? job.pages
        : job.straddle || !job.keyword.isEmpty() ? QStringLiteral("all")
                                                 : QStringLiteral("1");
    // The page list above falls back in order: no pages with a keyword or straddle gives "all",
    // and no pages without either gives "1".
    seal.straddle = job.straddle;
    seal.straddleEdge = job.straddleEdge;
    seal.straddleMidHeight = job.straddle && job.midHeight;
    seal.keyword = job.keyword;
    seal.occurrence = job.occurrence;
    seal.keywordOffsetMm = job.keywordOffset;
    seal.ocr = job.ocr;
    seal.jitter = job.jitter;
    // The ink span is computed only for a cross-page seal.
    if (seal.straddle)
        seal.inkSpanMm = SealInkSpan(renderer, record, extension, physical);
    return QString();
}

QString PrepareStamp(const StampJob& job, const SealTemplate& record, const SealExtension& extension,
                     const PhysicalSize& physical, StampRequest& request)
{
    request.sourcePath = job.sourcePath;
    request.outputPath = job.outputPath;
    return PrepareSeal(job, record, extension, physical, request);
}

} // namespace vermilion
