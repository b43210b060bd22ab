// Picture export: naming rules, the four formats, failures that lose
// nothing, the save command through its seams, the headless -o, and the
// in-process side of the clipboard copy.

#include "ClipboardCopy.h"
#include "OutputFailure.h"
#include "OutputSeams.h"
#include "PictureExport.h"
#include "PictureFormat.h"
#include "SealDefaults.h"
#include "SealEnums.h"
#include "SealRenderer.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImageReader>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <optional>
#include <sys/resource.h>

using namespace vermilion;

namespace {

// Builds a template from the defaults and then overrides only the size and background, so every
// other field keeps its default value.
SealTemplate SealRecord(int width, int height, SealColor background)
{
    SealTemplate record;
    FillDefaultTemplate(record);
    record.width = width;
    record.height = height;
    record.backgroundColor = background;
    return record;
}

// The seal laid on white, computed here pixel by pixel.
QImage OnWhite(const QImage& seal)
{
    QImage out(seal.size(), QImage::Format_RGB32);
    for (int y = 0; y < seal.height(); ++y) {
        for (int x = 0; x < seal.width(); ++x) {
            const QRgb p = seal.pixel(x, y);
            const int a = qAlpha(p);
            // This is standard alpha compositing over white, rounded to the nearest value by the
            // +127. For example, a = 128 and c = 0 gives (0 + 255*127 + 127) / 255 = 127. With a =
            // 255 the channel is unchanged, and with a = 0 it becomes 255.
            auto blend = [a](int c) { return (c * a + 255 * (255 - a) + 127) / 255; };
            out.setPixel(x, y, qRgb(blend(qRed(p)), blend(qGreen(p)), blend(qBlue(p))));
        }
    }
    return out;
}

// The largest difference of any channel (alpha included) over all pixels.
int MaxDifference(const QImage& a, const QImage& b)
{
    // A size mismatch returns 256. That is more than any channel difference can be (255), so any
    // tolerance check fails.
    if (a.size() != b.size())
        return 256;
    // Both images are converted to ARGB32 so that each scan line holds QRgb words with an alpha
    // byte. Opaque formats such as RGB32 come out with alpha 0xFF.
    const QImage x = a.convertToFormat(QImage::Format_ARGB32);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32);
    int worst = 0;
    for (int row = 0; row < x.height(); ++row) {
        const auto* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
        const auto* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
        for (int i = 0; i < x.width(); ++i) {
            // Shifts of 0, 8, 16 and 24 select blue, green, red and alpha in turn.
            for (int shift = 0; shift < 32; shift += 8)
                worst = std::max(worst, std::abs(int((p[i] >> shift) & 0xFF) - int((q[i] >> shift) & 0xFF)));
        }
    }
    return worst;
}

// Builds a single-pixel image of one colour, used to compare a picture's corner with
// MaxDifference.
QImage Filled(QRgb colour)
{
    QImage image(1, 1, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

QByteArray ReadBytes(const QString& path)
{
    QFile file(path);
    // An unreadable file yields an empty array, so any comparison with expected contents fails
    // rather than crashing.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // Returns true only if the file opened and every byte was written.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QStringList Entries(const QString& dir)
{
    // Hidden entries are included so that a leftover dot-file temporary would still show up.
    // Sorting by name makes the lists comparable with QCOMPARE.
    return QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

// Holds what the tests check in a JPEG header: the component count, each component's sampling
// byte, and every quantization entry in order.
struct JpegFacts {
    int components = 0;
    QList<int> sampling;    // h << 4 | v per component
    QList<int> quantizers;  // every entry of every table
};

// Walks the markers of a JPEG file up to the start of scan.
JpegFacts ReadJpegFacts(const QByteArray& jpeg)
{
    JpegFacts facts;
    auto byte = [&jpeg](qsizetype i) { return int(uchar(jpeg.at(i))); };
    // Starts at offset 2 to skip the two-byte start-of-image marker.
    qsizetype at = 2;
    // The loop stops at the first position that is not a marker byte or has no room for a marker
    // and its length.
    while (at + 4 <= jpeg.size() && byte(at) == 0xFF) {
        const int marker = byte(at + 1);
        // The big-endian segment length counts its own two bytes, so the body that follows is
        // length - 2 bytes long.
        const qsizetype length = byte(at + 2) << 8 | byte(at + 3);
        const qsizetype body = at + 4;
        // Stops at the start of scan, or at a segment that would run past the end of the data.
        if (marker == 0xDA || body + length - 2 > jpeg.size())
            break;
        // Markers C0 to C2 are the frame headers. Their body holds precision (1 byte), height (2)
        // and width (2) before the component count at offset 5. After that come 3 bytes per
        // component (id, sampling, table), and the +1 picks the sampling byte.
        if (marker >= 0xC0 && marker <= 0xC2) {
            facts.components = byte(body + 5);
            for (int c = 0; c < facts.components; ++c)
                facts.sampling << byte(body + 6 + c * 3 + 1);
        } else if (marker == 0xDB) {
            // One quantization segment may hold several tables. Each table starts with a byte
            // whose high nibble is nonzero for 16-bit entries, followed by 64 entries.
            for (qsizetype t = body; t < body + length - 2;) {
                const bool wide = (byte(t) >> 4) != 0;
                ++t;
                for (int i = 0; i < 64; ++i, t += wide ? 2 : 1)
                    facts.quantizers << (wide ? (byte(t) << 8 | byte(t + 1)) : byte(t));
            }
        }
        // Moves past this segment's body to the next marker.
        at = body + length - 2;
    }
    return facts;
}

// Returns a fixed path for every save request and counts how often it was asked. An empty answer
// is how a cancelled dialog is expressed.
class ScriptedDialog final : public PictureSaveDialog {
public:
    QString answer;
    ProductionOptions production;
    int asked = 0;
    ProductionOptions chosenProduction() const override { return production; }
    QString choosePicturePath() override
    {
        ++asked;
        return answer;
    }
};

// Keeps every error and warning the save command reports, in order, so the tests can check exactly
// what was shown.
class RecordingReporter final : public ErrorReporter {
public:
    QStringList messages;
    QStringList warnings;
    void showError(const QString& message) override { messages << message; }
    void showWarning(const QString& message) override { warnings << message; }
};

// Limits the size of files this process writes, so that a write fails
// part-way even for root; restored when it goes out of scope.
class FileSizeLimit {
public:
    // The current limit and SIGXFSZ handler are saved before anything changes. SIGXFSZ is ignored
    // so that exceeding the limit makes write calls fail with EFBIG instead of killing the test
    // process. Only the soft limit is lowered, and the hard limit is left as it was.
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &m_saved);
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_saved;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Restores the saved limit first and the old signal handler second.
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_handler);
    }
    // Copying is forbidden so that the saved limit is restored exactly once.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_saved {};
    void (*m_handler)(int) = nullptr;
};

} // namespace

class TestExport : public QObject {
    Q_OBJECT

private slots:
    void namingRules_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("extension");

        // The expected extension is always lower case, while the path keeps the case as chosen.
        QTest::newRow("upper-case extension keeps the name") << "/home/u/a.PNG" << "/home/u/a.PNG" << "png";
        QTest::newRow("mixed-case jpg") << "/home/u/Seal.JpG" << "/home/u/Seal.JpG" << "jpg";
        QTest::newRow("gif") << "/home/u/a.gif" << "/home/u/a.gif" << "gif";
        QTest::newRow("bmp") << "/home/u/a.bmp" << "/home/u/a.bmp" << "bmp";
        QTest::newRow("no extension") << "/home/u/a" << "/home/u/a.png" << "png";
        // Both .jpeg and .jpe resolve to the "jpg" key, and the name is left as typed.
        QTest::newRow("jpeg is JPEG, the name kept") << "/home/u/a.jpeg" << "/home/u/a.jpeg" << "jpg";
        QTest::newRow("upper-case JPE is JPEG") << "/home/u/a.JPE" << "/home/u/a.JPE" << "jpg";
        QTest::newRow("unknown extension gains .png") << "/home/u/a.tiff" << "/home/u/a.tiff.png" << "png";
        QTest::newRow("full stop in a folder name") << "/home/u/seal.old/a" << "/home/u/seal.old/a.png" << "png";
        QTest::newRow("only the last full stop counts") << "/home/u/a.png.gif" << "/home/u/a.png.gif" << "gif";
        // A trailing full stop counts as an empty, unknown extension, so ".png" is appended after
        // it, giving two dots.
        QTest::newRow("empty extension") << "/home/u/a." << "/home/u/a..png" << "png";
        QTest::newRow("trailing space") << "/home/u/a.jpg " << "/home/u/a.jpg .png" << "png";
        QTest::newRow("four characters before the full stop") << "abcd.jpg" << "abcd.jpg" << "jpg";
        // The rows show that a name with only three characters before the full stop is not taken
        // as carrying a known extension and gains ".png", while four characters are enough.
        QTest::newRow("three characters before the full stop") << "abc.jpg" << "abc.jpg.png" << "png";
    }

    void namingRules()
    {
        QFETCH(QString, chosen);
        QFETCH(QString, path);
        QFETCH(QString, extension);
        // Only the resolved path and extension key are checked; nothing is written here.
        const ResolvedPicturePath resolved = ResolvePictureFormat(chosen);
        QCOMPARE(resolved.path, path);
        QCOMPARE(resolved.extension, extension);
    }

    void eachFormat_data()
    {
        QTest::addColumn<QString>("extension");
        QTest::addColumn<uint>("background");
        QTest::addColumn<QByteArray>("format");
        QTest::addColumn<bool>("alpha");
        // The tolerance is the largest per-channel difference allowed between the decoded picture
        // and the expected pixels.
        QTest::addColumn<int>("tolerance");

        const uint none = ColorTransparent;
        const uint blue = MakeSealColor(20, 40, 160);
        // Without background only PNG keeps the transparency; the others
        // show the seal on white. With one, all four get the seal's pixels.
        QTest::newRow("png, no background") << "png" << none << QByteArray("png") << true << 0;
        // JPEG is lossy, so it is allowed a difference of up to 8 per channel.
        QTest::newRow("jpg, no background") << "jpg" << none << QByteArray("jpeg") << false << 8;
        QTest::newRow("gif, no background") << "gif" << none << QByteArray("gif") << false << 1;
        QTest::newRow("bmp, no background") << "bmp" << none << QByteArray("bmp") << false << 1;
        QTest::newRow("png, background") << "png" << blue << QByteArray("png") << false << 0;
        QTest::newRow("jpg, background") << "jpg" << blue << QByteArray("jpeg") << false << 8;
        QTest::newRow("gif, background") << "gif" << blue << QByteArray("gif") << false << 0;
        QTest::newRow("bmp, background") << "bmp" << blue << QByteArray("bmp") << false << 0;
    }

    void eachFormat()
    {
        QFETCH(QString, extension);
        QFETCH(uint, background);
        QFETCH(QByteArray, format);
        QFETCH(bool, alpha);
        QFETCH(int, tolerance);

        QTemporaryDir dir;
        const SealTemplate record = SealRecord(240, 180, background);
        // The renderer fetches its template through this callback, which copies in the record. The
        // record must outlive the renderer.
        SealRenderer renderer([&record](SealTemplate& t) { t = record; });
        const QString path = dir.filePath(QStringLiteral("seal.") + extension);
        const PictureExportResult result = ExportSealPicture(renderer, path);
        QVERIFY2(result.ok, qPrintable(OutputFailureText(result.failure)));
        QCOMPARE(result.path, path);
        // Only the target file may remain in the folder afterwards.
        QCOMPARE(Entries(dir.path()), QStringList{QStringLiteral("seal.") + extension});

        QImageReader reader(path);
        // Deciding the format from content makes the check reflect the bytes written, not the file
        // name.
        reader.setDecideFormatFromContent(true);
        QCOMPARE(reader.format(), format);
        const QImage picture = reader.read();
        QVERIFY2(!picture.isNull(), qPrintable(reader.errorString()));
        QCOMPARE(picture.size(), QSize(240, 180));
        // The bitmap is read after the export, which rendered the seal.
        const QImage& seal = renderer.sealBitmap();
        // The alpha channel is only checked when there is no background; with a background the
        // expectation comes from the pixels alone.
        if (background == ColorTransparent)
            QCOMPARE(picture.hasAlphaChannel(), alpha);
        // The expected corner is the background colour if there is one. Otherwise it is fully
        // transparent (0) in PNG and opaque white in the other formats.
        const QRgb corner = background != ColorTransparent ? ToArgb(background) : alpha ? 0u : 0xFFFFFFFFu;
        QVERIFY2(MaxDifference(picture.copy(0, 0, 1, 1), Filled(corner)) <= tolerance,
                 qPrintable(QString::number(picture.pixel(0, 0), 16)));
        const QImage expected = (alpha || background != ColorTransparent) ? seal : OnWhite(seal);
        QVERIFY2(MaxDifference(picture, expected) <= tolerance,
                 qPrintable(QStringLiteral("difference %1").arg(MaxDifference(picture, expected))));
        if (extension == QLatin1String("bmp"))
            QCOMPARE(int(uchar(ReadBytes(path).at(28))), 24); // 24 bits per pixel
    }

    void jpegKeepsFullChromaAtQuality100()
    {
        QTemporaryDir dir;
        SealRenderer renderer;
        const QString path = dir.filePath(QStringLiteral("seal.jpg"));
        QVERIFY(ExportSealPicture(renderer, path).ok);
        const JpegFacts facts = ReadJpegFacts(ReadBytes(path));
        // The three components must each have sampling 0x11, meaning 1 by 1 with no chroma
        // subsampling.
        QCOMPARE(facts.components, 3);
        QCOMPARE(facts.sampling, (QList<int>{0x11, 0x11, 0x11}));
        QVERIFY(!facts.quantizers.isEmpty());
        for (int q : facts.quantizers)
            QCOMPARE(q, 1); // quality 100
    }

    void gifOfManyColoursIsQuantized_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("noise");
        // 256 x 160 different colours: more than a GIF palette holds.
        QTest::newRow("256 x 160 gradient") << 256 << 160 << 0;
        // Over 2^22 pixels: the palette comes from a sample of them.
        QTest::newRow("2100 x 2100 gradient with noise") << 2100 << 2100 << 8;
    }

    // Each pixel stays near its colour (dithered colours even nearer on
    // average over a block), and the white of the paper stays exactly white.
    void gifOfManyColoursIsQuantized()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, noise);
        QImage gradient(width, height, QImage::Format_ARGB32);
        quint32 state = 1;
        for (int y = 0; y < gradient.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(gradient.scanLine(y));
            for (int x = 0; x < gradient.width(); ++x) {
                // Takes a linear congruential step. Seeding it with 1 makes the noise the same on
                // every run.
                state = state * 1664525u + 1013904223u;
                // The top 8 bits, taken modulo 2*noise + 1, give an offset from -noise to +noise.
                // For noise 8 that is one of 17 values.
                const int n = noise > 0 ? int(state >> 24) % (2 * noise + 1) - noise : 0;
                // Red rises from 0 with x, green rises with y, and blue falls from 255 to about
                // 128 with x. Each channel is clamped after the noise is added.
                line[x] = qRgb(std::clamp(x * 255 / width + n, 0, 255), std::clamp(y * 255 / height + n, 0, 255),
                               std::clamp(255 - x * 127 / width + n, 0, 255));
            }
        }
        // A band of paper.
        for (int y = 0; y < height / 10; ++y)
            std::fill_n(reinterpret_cast<QRgb*>(gradient.scanLine(y)), width, qRgb(255, 255, 255));
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("many.gif"));
        // This calls the lower-level writer directly with a prepared image, bypassing the
        // renderer.
        const PictureExportResult result = WriteSealPicture(gradient, MakeSealColor(0, 0, 0), path);
        QVERIFY2(result.ok, qPrintable(OutputFailureText(result.failure)));
        const QImage picture(path, "gif");
        QCOMPARE(picture.size(), gradient.size());
        QVERIFY(picture.colorCount() <= 256);
        double total = 0;
        double blocks = 0;
        const QImage read = picture.convertToFormat(QImage::Format_RGB32);
        // The picture is walked in whole 4 by 4 blocks. Partial blocks at the right and bottom
        // edges are skipped.
        for (int top = 0; top + 4 <= height; top += 4) {
            for (int left = 0; left + 4 <= width; left += 4) {
                int sum[3] = {};
                for (int y = top; y < top + 4; ++y) {
                    for (int x = left; x < left + 4; ++x) {
                        const QRgb a = read.pixel(x, y);
                        const QRgb b = gradient.pixel(x, y);
                        total += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b))
                            + std::abs(qBlue(a) - qBlue(b));
                        sum[0] += qRed(a) - qRed(b);
                        sum[1] += qGreen(a) - qGreen(b);
                        sum[2] += qBlue(a) - qBlue(b);
                    }
                }
                // Signed errors within a block can cancel out. A dithered block therefore scores
                // low here even when single pixels are off.
                blocks += (std::abs(sum[0]) + std::abs(sum[1]) + std::abs(sum[2])) / 16.0;
            }
        }
        // This counts channel samples per block position: 3 channels times the number of whole
        // blocks. For 256 by 160 that is 3 * 64 * 40 = 7680.
        const double pixels = 3.0 * (width / 4) * (height / 4);
        // Dividing by 16 pixels per block gives the mean absolute error per channel per pixel. The
        // limit below is 4 without noise and 8 with noise 8.
        const double meanError = total / (16 * pixels);
        const double blockError = blocks / pixels;
        QVERIFY2(meanError < 4.0 + noise / 2.0, qPrintable(QString::number(meanError)));
        QVERIFY2(blockError < 1.5, qPrintable(QString::number(blockError)));
        // Checks every seventh pixel across the white band, which must survive quantization
        // exactly.
        for (int y = 0; y < height / 10; ++y)
            for (int x = 0; x < width; x += 7)
                QCOMPARE(read.pixel(x, y), qRgb(255, 255, 255));
    }

    void failedWriteLosesNothing_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<OutputFailureCode>("code");
        QTest::addColumn<int>("argument"); // the error number, or the limit
        QTest::addColumn<QString>("cause"); // in the words shown
        QTest::addColumn<bool>("limitSize");
        QTest::addColumn<int>("width");

        constexpr OutputFailureCode File = OutputFailureCode::FileError;
        // A file-size limit makes the encoder's own writes fail part-way.
        QTest::newRow("png cut off") << "seal.png" << File << EFBIG << "文件太大" << true << 300;
        QTest::newRow("jpg cut off") << "seal.jpg" << File << EFBIG << "文件太大" << true << 300;
        QTest::newRow("gif cut off") << "seal.gif" << File << EFBIG << "文件太大" << true << 300;
        QTest::newRow("bmp cut off") << "seal.bmp" << File << EFBIG << "文件太大" << true << 300;
        QTest::newRow("folder missing") << "missing/seal.png" << File << ENOENT << "找不到" << false << 300;
        QTest::newRow("target is a folder") << "folder.png" << File << EISDIR << "这是一个文件夹" << false << 300;
        // A width of 70000 exceeds both the GIF limit of 65535 and the JPEG limit of 65500 checked
        // in the next row.
        QTest::newRow("too wide for gif") << "seal.gif" << OutputFailureCode::GifTooLarge << 65535 << "65535" << false << 70000;
        QTest::newRow("too wide for jpg") << "seal.jpg" << OutputFailureCode::JpegTooLarge << 65500 << "65500" << false << 70000;
    }

    void failedWriteLosesNothing()
    {
        QFETCH(QString, name);
        QFETCH(OutputFailureCode, code);
        QFETCH(int, argument);
        QFETCH(QString, cause);
        QFETCH(bool, limitSize);
        QFETCH(int, width);

        QTemporaryDir dir;
        // Older files with known contents are placed in every format, including any file the
        // export might overwrite.
        const QByteArray old("an older picture that must survive");
        for (const char* ext : {"png", "jpg", "gif", "bmp"})
            QVERIFY(WriteBytes(dir.filePath(QStringLiteral("seal.") + QLatin1String(ext)), old));
        // A folder named folder.png is the target of the row where the destination is a folder.
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder.png")));
        const QStringList before = Entries(dir.path());

        // Dividing 90000 by the width keeps the picture area near 300 by 300. A width of 70000
        // gives a height of 1.
        const SealTemplate record = SealRecord(width, 300 * 300 / width, ColorTransparent);
        SealRenderer renderer([&record](SealTemplate& t) { t = record; });
        // Rendering happens here so that only the export itself runs under the size limit.
        renderer.RenderSeal();
        const QString path = dir.filePath(name);
        PictureExportResult result;
        {
            std::optional<FileSizeLimit> limit;
            if (limitSize)
                limit.emplace(200);
            result = ExportSealPicture(renderer, path);
        }
        QVERIFY(!result.ok);
        const QString shown = OutputFailureText(result.failure);
        QCOMPARE(int(result.failure.code), int(code));
        // File errors are compared by error number, and size limits by the limit value.
        QCOMPARE(code == OutputFailureCode::FileError ? result.failure.errorNumber : int(result.failure.limit), argument);
        QCOMPARE(result.failure.path, path);
        // The message must start with the fixed prefix, then the path, then a full-width colon.
        QVERIFY2(shown.startsWith(QStringLiteral("保存失败 ") + path + QStringLiteral("：")), qPrintable(shown));
        QVERIFY2(shown.contains(cause), qPrintable(shown));
        QCOMPARE(Entries(dir.path()), before); // no temporary left behind
        // Every older file must still hold its original bytes, including the one the export
        // targeted.
        for (const char* ext : {"png", "jpg", "gif", "bmp"})
            QCOMPARE(ReadBytes(dir.filePath(QStringLiteral("seal.") + QLatin1String(ext))), old);
    }

    void saveCommand_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("answer");  // relative to the folder; "-" cancels
        QTest::addColumn<int>("asked");
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("error"); // how the message shown starts; empty: none shown

        QTest::newRow("chosen name without extension") << 240 << "a" << 1 << "a.png" << QString();
        QTest::newRow("cancelled") << 240 << "-" << 1 << "" << QString();
        QTest::newRow("failure is reported") << 240 << "missing/a.png" << 1 << "" << QStringLiteral("保存失败 ");
        // Without a seal the user is told why, and no file is asked for.
        QTest::newRow("no seal, no dialog") << 0 << "a.png" << 0 << ""
                                            << QStringLiteral("无法画出图章：图章的宽度和高度至少为 1（现在是 0 × 120）");
    }

    void saveCommand()
    {
        QFETCH(int, width);
        QFETCH(QString, answer);
        QFETCH(int, asked);
        QFETCH(QString, written);
        QFETCH(QString, error);

        QTemporaryDir dir;
        const SealTemplate record = SealRecord(width, 120, ColorTransparent);
        SealRenderer renderer([&record](SealTemplate& t) { t = record; });
        ScriptedDialog dialog;
        // A "-" answer becomes an empty path, which the save command treats as a cancel.
        dialog.answer = answer == QLatin1String("-") ? QString() : dir.filePath(answer);
        RecordingReporter reporter;

        // SaveSealPicture asks the dialog for a path, writes the picture, and reports any failure
        // through the reporter.
        const PictureExportResult result = SaveSealPicture(renderer, dialog, reporter);
        QCOMPARE(dialog.asked, asked);
        QCOMPARE(result.ok, !written.isEmpty());
        // After a cancel or a failure, the folder must be empty.
        QCOMPARE(Entries(dir.path()), written.isEmpty() ? QStringList() : QStringList{written});
        if (!error.isEmpty()) {
            const QString shown = OutputFailureText(result.failure);
            // Exactly one error is shown, and it is the same text as the returned failure.
            QCOMPARE(reporter.messages, QStringList{shown});
            QVERIFY2(shown.startsWith(error), qPrintable(shown));
        } else {
            QVERIFY(reporter.messages.isEmpty());
        }
    }

    // With a production option, or to .dxf and .plt, the save writes
    // production output; what outlines leave out is shown as a warning once
    // the file is written.
    void saveWritesProduction_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("mirror");
        QTest::addColumn<QByteArray>("starts");
        QTest::newRow("dxf without options") << "face.dxf" << false << QByteArray("0\nSECTION");
        QTest::newRow("plt mirrored") << "face.plt" << true << QByteArray("IN;");
        QTest::newRow("svg mirrored: outlines") << "face.svg" << true << QByteArray("<?xml");
        QTest::newRow("png mirrored") << "face.png" << true << QByteArray("\x89PNG");
    }

    void saveWritesProduction()
    {
        QFETCH(QString, answer);
        QFETCH(bool, mirror);
        QFETCH(QByteArray, starts);
        QTemporaryDir dir;
        SealTemplate record;
        FillDefaultTemplate(record);
        // Places an image shape at index 4, the fifth shape. Outlines cannot include it, and the
        // warning below must mention it.
        record.shapes[4] = SealShape{ShapeImage, 20, 20, 0, 0, SealRed, 0, 0, {}};
        SealRenderer renderer([&record](SealTemplate& t) { t = record; });
        ScriptedDialog dialog;
        dialog.answer = dir.filePath(answer);
        // Only the mirror option is set; the first row writes production output from its extension
        // alone.
        dialog.production.mirror = mirror;
        RecordingReporter reporter;
        const PictureExportResult result = SaveSealPicture(renderer, dialog, reporter);
        QVERIFY2(result.ok, qPrintable(OutputFailureText(result.failure)));
        QCOMPARE(result.path, dir.filePath(answer));
        QFile file(result.path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QVERIFY(bytes.startsWith(starts));
        if (answer.endsWith(QLatin1String(".svg")))
            QVERIFY(!bytes.contains("<image") && bytes.contains("fill-rule=\"evenodd\""));
        QVERIFY(reporter.messages.isEmpty());
        // Exactly one warning is shown, and no error.
        QCOMPARE(reporter.warnings.size(), 1);
        QVERIFY2(reporter.warnings.first().contains(QStringLiteral("图形5")), qPrintable(reporter.warnings.first()));
    }

    void headlessExport_data()
    {
        QTest::addColumn<QString>("given");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("written");
        QTest::addColumn<QByteArray>("format");

        // A relative name follows the same rules as a full path.
        QTest::newRow("relative jpg") << "s.jpg" << 0 << "s.jpg" << QByteArray("jpeg");
        QTest::newRow("relative gif in a folder") << "sub/s.GIF" << 0 << "sub/s.GIF" << QByteArray("gif");
        QTest::newRow("jpeg written as JPEG") << "s.jpeg" << 0 << "s.jpeg" << QByteArray("jpeg");
        QTest::newRow("jpe written as JPEG") << "sub/s.jpe" << 0 << "sub/s.jpe" << QByteArray("jpeg");
        QTest::newRow("unknown extension gains .png") << "s.tif" << 0 << "s.tif.png" << QByteArray("png");
        QTest::newRow("missing folder fails") << "none/s.png" << 1 << "" << QByteArray();
    }

    void headlessExport()
    {
        QFETCH(QString, given);
        QFETCH(int, exitCode);
        QFETCH(QString, written);
        QFETCH(QByteArray, format);

        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("sub")));
        QProcess process;
        process.setWorkingDirectory(dir.path());
        // The executable's path comes from the build. The given name is relative to the working
        // directory set above.
        process.start(QStringLiteral(VERMILION_RENDER_EXE), {QStringLiteral("-o"), given});
        QVERIFY(process.waitForFinished(60000));
        const QString err = QString::fromUtf8(process.readAllStandardError());
        // Only zero versus nonzero exit status is compared.
        QCOMPARE(process.exitCode() != 0, exitCode != 0);
        if (written.isEmpty()) {
            QVERIFY2(err.contains(QStringLiteral("保存失败 ")), qPrintable(err));
            // After a failure, nothing but the prepared sub folder may exist.
            QCOMPARE(Entries(dir.path()), QStringList{QStringLiteral("sub")});
            return;
        }
        QImageReader reader(dir.filePath(written));
        reader.setDecideFormatFromContent(true);
        QCOMPARE(reader.format(), format);
        const QImage picture = reader.read();
        // The default template renders at 300 by 300.
        QCOMPARE(picture.size(), QSize(300, 300));
        // The default seal has no background: laid on white except in PNG.
        QCOMPARE(picture.pixel(0, 0), format == "png" ? 0u : 0xFFFFFFFFu);
    }

    void clipboardNeedsASeal()
    {
        // The clipboard is given known text so that an untouched clipboard can be detected after a
        // failed copy.
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        const SealTemplate record = SealRecord(0, 100, ColorTransparent);
        SealRenderer renderer([&record](SealTemplate& t) { t = record; });
        // A zero-width seal cannot be rendered, so the copy fails and leaves the clipboard as it
        // was.
        QVERIFY(!CopySealToClipboard(renderer));
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("before"));

        // A renderer that never rendered renders once first.
        const SealTemplate other = SealRecord(90, 70, ColorTransparent);
        SealRenderer fresh([&other](SealTemplate& t) { t = other; });
        QVERIFY(CopySealToClipboard(fresh));
        const QImage copied = QGuiApplication::clipboard()->image();
        QCOMPARE(copied.size(), QSize(90, 70));
        // The copied image has no alpha and a white corner, so the seal is laid on white for the
        // clipboard.
        QVERIFY(!copied.hasAlphaChannel());
        QCOMPARE(copied.pixel(0, 0), 0xFFFFFFFFu);
    }
};

// QTEST_MAIN creates the application object that the clipboard test needs, then runs every private
// slot in order.
QTEST_MAIN(TestExport)
#include "test_export.moc"
