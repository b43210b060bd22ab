#include "PageOcr.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <poppler-image.h>
#include <poppler-page-renderer.h>
#include <poppler-page.h>
#include <poppler-rectangle.h>

#include <leptonica/allheaders.h>
#include <tesseract/baseapi.h>
#include <tesseract/resultiterator.h>

#include <atomic>
#include <cmath>
#include <memory>
#include <mutex>
#include <semaphore>
#include <string>
#include <vector>

namespace vermilion {

namespace {

constexpr double PointsPerInch = 72;

// Tesseract takes about 160 MB while it reads a page: two pages at once in
// the whole process, whatever the number of threads, keep a job over many
// files within about 500 MB.
std::counting_semaphore<2> OcrSlots(2);
std::atomic<int> PagesBeingRead{0};
std::atomic<int> MostPagesRead{0};

class OcrSlot {
public:
    OcrSlot()
    {
        OcrSlots.acquire();
        const int now = ++PagesBeingRead;
        int most = MostPagesRead.load();
        while (now > most && !MostPagesRead.compare_exchange_weak(most, now)) {
        }
    }
    ~OcrSlot()
    {
        --PagesBeingRead;
        OcrSlots.release();
    }
    OcrSlot(const OcrSlot&) = delete;
    OcrSlot& operator=(const OcrSlot&) = delete;
};

// The folder of Tesseract's data that holds chi_sim.traineddata: the one
// $TESSDATA_PREFIX names alone when it is absolute, otherwise the system's
// (a relative one is not used). Never the current folder, where Tesseract
// itself would look last.
QString ChineseDataFolder()
{
    const QString prefix = QFile::decodeName(qgetenv("TESSDATA_PREFIX"));
    QStringList folders;
    if (!prefix.isEmpty() && QDir::isAbsolutePath(prefix)) {
        folders << prefix << QDir(prefix).filePath(QStringLiteral("tessdata"));
    } else {
        folders << QStringLiteral("/usr/share/tesseract-ocr/5/tessdata")
                << QStringLiteral("/usr/share/tesseract-ocr/4.00/tessdata") << QStringLiteral("/usr/share/tessdata")
                << QStringLiteral("/usr/local/share/tessdata");
    }
    for (const QString& folder : folders) {
        if (QFileInfo(QDir(folder).filePath(QStringLiteral("chi_sim.traineddata"))).isFile())
            return folder;
    }
    return QString();
}

StampFailure DataMissing()
{
    StampFailure failure(StampError::OcrDataMissing);
    failure.input = QString::fromLatin1(OcrDataPackage);
    return failure;
}

StampFailure PageFailure(StampError error, int pageIndex)
{
    StampFailure failure(error);
    failure.page = pageIndex + 1;
    return failure;
}

// Every character of the page read, each box in points (`pointsPerPixel`).
void ReadSymbols(tesseract::TessBaseAPI& api, double pointsPerPixel, std::vector<OcrSymbol>& symbols)
{
    std::unique_ptr<tesseract::ResultIterator> it(api.GetIterator());
    if (!it)
        return; // nothing on the page
    bool lineStart = true;
    do {
        if (it->IsAtBeginningOf(tesseract::RIL_TEXTLINE))
            lineStart = true;
        if (it->Empty(tesseract::RIL_SYMBOL))
            continue;
        const std::unique_ptr<char[]> text(it->GetUTF8Text(tesseract::RIL_SYMBOL));
        int left = 0;
        int top = 0;
        int right = 0;
        int bottom = 0;
        if (!text || !it->BoundingBox(tesseract::RIL_SYMBOL, &left, &top, &right, &bottom))
            continue;
        OcrSymbol symbol;
        symbol.text = QString::fromUtf8(text.get());
        symbol.box = QRectF(left * pointsPerPixel, top * pointsPerPixel, (right - left) * pointsPerPixel,
                            (bottom - top) * pointsPerPixel);
        symbol.lineStart = lineStart;
        lineStart = false;
        symbols.push_back(symbol);
    } while (it->Next(tesseract::RIL_SYMBOL));
}

} // namespace

int OcrMostPagesAtOnce()
{
    return MostPagesRead.load();
}

std::optional<double> OcrResolution(double widthPt, double heightPt)
{
    if (!std::isfinite(widthPt) || !std::isfinite(heightPt) || widthPt <= 0 || heightPt <= 0)
        return std::nullopt;
    const double widthIn = widthPt / PointsPerInch;
    const double heightIn = heightPt / PointsPerInch;
    double dpi = OcrDpi;
    dpi = std::min(dpi, std::sqrt(OcrMaxPixels / (widthIn * heightIn)));
    dpi = std::min(dpi, OcrMaxSide / std::max(widthIn, heightIn));
    if (!(dpi >= OcrMinDpi))
        return std::nullopt;
    return dpi;
}

OcrPageResult ReadPageByOcr(const poppler::page& page, int pageIndex)
{
    OcrPageResult result;
    const QString dataFolder = ChineseDataFolder();
    if (dataFolder.isEmpty()) {
        result.failure = DataMissing();
        return result;
    }
    // The page as shown: poppler draws the crop box turned by /Rotate.
    const poppler::rectf shown = page.page_rect(poppler::crop_box);
    const bool turned = page.orientation() == poppler::page::landscape
        || page.orientation() == poppler::page::seascape;
    const double widthPt = turned ? shown.height() : shown.width();
    const double heightPt = turned ? shown.width() : shown.height();
    const std::optional<double> dpi = OcrResolution(widthPt, heightPt);
    if (!dpi) {
        result.failure = PageFailure(StampError::OcrPageTooLarge, pageIndex);
        result.failure->limit = std::llround(OcrMaxPixels / (OcrMinDpi * OcrMinDpi) * 2.54 * 2.54);
        return result;
    }

    const OcrSlot slot;
    poppler::page_renderer renderer;
    renderer.set_image_format(poppler::image::format_gray8);
    renderer.set_render_hint(poppler::page_renderer::antialiasing, true);
    renderer.set_render_hint(poppler::page_renderer::text_antialiasing, true);
    renderer.set_paper_color(0xffffffff);
    const poppler::image picture = renderer.render_page(&page, *dpi, *dpi);
    if (!picture.is_valid() || picture.format() != poppler::image::format_gray8 || picture.width() <= 0
        || picture.height() <= 0) {
        result.failure = PageFailure(StampError::OcrFailed, pageIndex);
        return result;
    }

    static std::once_flag quietLeptonica;
    std::call_once(quietLeptonica, [] { setMsgSeverity(L_SEVERITY_NONE); });
    tesseract::TessBaseAPI api;
    // Nothing printed (Tesseract writes its notes where debug_file says),
    // no configuration file asked for, no user words or patterns read.
    const std::vector<std::string> names{"debug_file", "user_words_suffix", "user_patterns_suffix"};
    const std::vector<std::string> values{"/dev/null", "", ""};
    const QByteArray folder = QFile::encodeName(dataFolder);
    if (api.Init(folder.constData(), "chi_sim", tesseract::OEM_DEFAULT, nullptr, 0, &names, &values, false) != 0) {
        result.failure = DataMissing();
        return result;
    }
    // The page's layout found first; a page whose layout analysis finds no
    // text (a few lines at the top of an empty page can be taken for
    // none) read again as one block of text.
    for (const tesseract::PageSegMode mode : {tesseract::PSM_AUTO, tesseract::PSM_SINGLE_BLOCK}) {
        api.SetPageSegMode(mode);
        // A new picture forgets the layout found before.
        api.SetImage(reinterpret_cast<const unsigned char*>(picture.const_data()), picture.width(), picture.height(),
                     1, picture.bytes_per_row());
        api.SetSourceResolution(int(std::lround(*dpi)));
        if (api.Recognize(nullptr) != 0) {
            result.failure = PageFailure(StampError::OcrFailed, pageIndex);
            return result;
        }
        ReadSymbols(api, PointsPerInch / *dpi, result.symbols);
        if (!result.symbols.empty())
            break;
    }
    return result;
}

} // namespace vermilion
