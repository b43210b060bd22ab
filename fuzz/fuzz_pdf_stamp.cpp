// The PDF input of stamping: whatever bytes arrive as the document, the
// seal is placed on its first page (or across its pages) through qpdf, a
// second seal (for a third of the inputs) where the text engine finds a
// keyword, and every failure must come back as a refusal. Documents of more than 64
// pages are only counted, so that runs stay fast.

#include "FuzzSupport.h"
#include "PdfStamper.h"
#include "SealDefaults.h"
#include "SealRenderer.h"
#include "VectorExport.h"

#include <QDir>
#include <QFile>

#include <unistd.h>

using namespace vermilion;

namespace {

QString g_folder;
QByteArray g_seal;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::StartQt();
    g_folder = QDir::tempPath() + QStringLiteral("/vermilion-fuzz-pdf-%1").arg(::getpid());
    QDir().mkpath(g_folder);
    SealTemplate record;
    FillDefaultTemplate(record);
    SealRenderer renderer;
    g_seal = SealPdfDocument(renderer, record, PhysicalSize{48, 48});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString source = g_folder + QStringLiteral("/in.pdf");
    const QString output = g_folder + QStringLiteral("/out.pdf");
    {
        QFile file(source);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    const int pages = PdfPageCount(source);
    if (pages >= 1 && pages <= 64) {
        StampRequest request;
        request.sourcePath = source;
        request.outputPath = output;
        request.sealPdf = g_seal;
        request.sealSizeMm = QSizeF(48, 48);
        request.centreMm = QPointF(30, 30);
        request.straddle = size % 2 == 1;
        for (int page = 0; page < (request.straddle ? pages : 1); ++page)
            request.pages.push_back(page);
        if (size % 3 == 0) {
            SealStamp byKeyword;
            byKeyword.sealPdf = g_seal;
            byKeyword.sealSizeMm = QSizeF(30, 30);
            byKeyword.keyword = QStringLiteral("page");
            byKeyword.pageList = QStringLiteral("all");
            request.moreSeals.push_back(byKeyword);
        }
        StampPdf(request);
        QFile::remove(output);
    }
    return 0;
}
