// Exports of any size without whole-picture copies: rows laid on white a
// strip at a time, BMP and PNG written by our own encoders through buffers,
// and PNG pictures taller than libpng's default limit.

#include "OpaqueRows.h"
#include "PictureExport.h"
#include "SealColor.h"

#include <QBuffer>
#include <QFile>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QTest>

#include <csetjmp>
#include <cstdio>
#include <png.h>

using namespace vermilion;

namespace {

// Every alpha and colour, in a fixed pseudo-random pattern.
QImage Translucent(int width, int height)
{
    // Format_ARGB32 holds straight alpha, so every 32-bit word written below is a valid pixel,
    // with alpha and all three colours varying.
    QImage image(width, height, QImage::Format_ARGB32);
    quint32 state = 99;
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            // Unsigned arithmetic wraps modulo 2^32; the first step from 99 gives 99 * 1664525 +
            // 1013904223 = 1178692198, stored whole as the first pixel.
            state = state * 1664525u + 1013904223u;
            line[x] = state;
        }
    }
    return image;
}

QByteArray QtBmp(const QImage& opaque)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    // Qt's own BMP encoder, run into memory, gives the reference bytes; a failed write leaves the
    // buffer short and the comparison fails.
    QImageWriter writer(&buffer, "bmp");
    writer.write(opaque);
    return buffer.data();
}

QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Reads a PNG with libpng's size limits lifted: its size and one row.
struct PngRead {
    bool ok = false;
    quint32 width = 0;
    quint32 height = 0;
    // After reading, holds the bytes of the last row read, in the file's own channel order.
    std::vector<unsigned char> row;
};

// libpng reads rows only in order, so rows 0 to `wanted` go through one buffer, each overwriting
// the last; a `wanted` past the end leaves the final row.
PngRead ReadPngRow(const QString& path, quint32 wanted)
{
    PngRead out;
    FILE* f = std::fopen(QFile::encodeName(path).constData(), "rb");
    if (f == nullptr)
        return out;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // A libpng error jumps back here with a nonzero value, skipping the reads and leaving ok
    // false; the clean-up below runs on both paths.
    if (setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, f);
        // Raises the width and height limits to 2^31 - 1, the largest dimension PNG allows, so
        // 1,000,001 rows are accepted.
        png_set_user_limits(png, 0x7FFFFFFF, 0x7FFFFFFF);
        png_read_info(png, info);
        out.width = png_get_image_width(png, info);
        out.height = png_get_image_height(png, info);
        // With no transforms set, a 1-wide 8-bit RGBA picture gives 4 bytes per row.
        out.row.resize(png_get_rowbytes(png, info));
        for (quint32 y = 0; y <= wanted && y < out.height; ++y)
            png_read_row(png, out.row.data(), nullptr);
        out.ok = true;
    }
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(f);
    return out;
}

} // namespace

// One temporary folder serves all tests; each test reuses its file name, so each data row's write
// replaces the previous one.
class TestExportBounds : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    // Rows made a strip at a time equal the whole picture laid on white.
    void opaqueRowsEqualWholePictureOnWhite_data()
    {
        QTest::addColumn<int>("stripRows");
        QTest::addColumn<bool>("bottomUp");
        // Seven does not divide 50 rows, leaving a last strip of one row; 1000 exceeds the height,
        // so one strip holds all. Bottom-up reading visits strips in reverse.
        QTest::newRow("strips of 1, top down") << 1 << false;
        QTest::newRow("strips of 7, bottom up") << 7 << true;
        QTest::newRow("strips of 64, top down") << 64 << false;
        QTest::newRow("one strip for all, bottom up") << 1000 << true;
    }

    void opaqueRowsEqualWholePictureOnWhite()
    {
        QFETCH(int, stripRows);
        QFETCH(bool, bottomUp);
        const QImage picture = Translucent(37, 50);
        const QImage expected = FlattenOnWhite(picture);
        OpaqueRows rows(picture, stripRows);
        QVERIFY(rows.isValid());
        for (int i = 0; i < picture.height(); ++i) {
            const int y = bottomUp ? picture.height() - 1 - i : i;
            // Only width * 4 = 148 pixel bytes are compared per row; the row number is printed on
            // a mismatch.
            QVERIFY2(std::memcmp(rows.row(y), expected.constScanLine(y), std::size_t(picture.width()) * 4) == 0,
                     qPrintable(QString::number(y)));
        }
    }

    // The BMP writer gives the bytes QImageWriter gives for the picture on white.
    void bmpBytesAsBefore_data()
    {
        QTest::addColumn<QImage>("picture");
        QTest::addColumn<uint>("background");
        QTest::newRow("1 x 1 translucent") << Translucent(1, 1) << uint(ColorTransparent);
        QTest::newRow("3 x 5, rows padded") << Translucent(3, 5) << uint(ColorTransparent);
        QTest::newRow("301 x 200 translucent") << Translucent(301, 200) << uint(ColorTransparent);
        QImage opaque = Translucent(64, 9).convertToFormat(QImage::Format_RGB32);
        // The expected bytes are still the picture flattened on white, so the background colour
        // must not alter an opaque picture's output.
        QTest::newRow("64 x 9 opaque") << opaque << uint(MakeSealColor(1, 2, 3));
    }

    void bmpBytesAsBefore()
    {
        QFETCH(QImage, picture);
        QFETCH(uint, background);
        const QString path = m_dir.filePath(QStringLiteral("rows.bmp"));
        const PictureExportResult result = WriteSealPicture(picture, SealColor(background), path);
        QVERIFY2(result.ok, qPrintable(OutputFailureText(result.failure)));
        QCOMPARE(ReadAll(path), QtBmp(FlattenOnWhite(picture)));
    }

    // PNG keeps straight alpha exactly; opaque pictures have no alpha channel.
    void pngRoundTrips_data()
    {
        QTest::addColumn<QImage>("picture");
        QTest::newRow("translucent") << Translucent(31, 17);
        QTest::newRow("opaque") << Translucent(31, 17).convertToFormat(QImage::Format_RGB32);
    }

    void pngRoundTrips()
    {
        QFETCH(QImage, picture);
        const QString path = m_dir.filePath(QStringLiteral("round.png"));
        const PictureExportResult result = WriteSealPicture(picture, ColorTransparent, path);
        QVERIFY2(result.ok, qPrintable(OutputFailureText(result.failure)));
        const QImage back(path);
        QCOMPARE(back.hasAlphaChannel(), picture.hasAlphaChannel());
        // Converting back to the source format lets QCOMPARE compare pixels; exact equality shows
        // alpha was kept straight, not premultiplied.
        QCOMPARE(back.convertToFormat(picture.format()), picture);
    }

    // libpng refuses pictures over 1,000,000 pixels high unless told otherwise.
    void pngTallerThanAMillionPixels()
    {
        // One row more than libpng's default limit, at 4 bytes a pixel.
        QImage tall(1, 1000001, QImage::Format_ARGB32);
        tall.fill(0);
        // The only coloured pixel is in the last row, so it is found only after every row is read.
        tall.setPixel(0, 1000000, qRgba(200, 10, 20, 255));
        const QString path = m_dir.filePath(QStringLiteral("tall.png"));
        const PictureExportResult result = WriteSealPicture(tall, ColorTransparent, path);
        QVERIFY2(result.ok, qPrintable(OutputFailureText(result.failure)));
        const PngRead read = ReadPngRow(path, 1000000);
        QVERIFY(read.ok);
        QCOMPARE(read.width, 1u);
        QCOMPARE(read.height, 1000001u);
        // PNG stores R, G, B, A in that order, unlike Qt's in-memory pixel word.
        QCOMPARE(read.row, (std::vector<unsigned char> {200, 10, 20, 255}));
    }
};

QTEST_GUILESS_MAIN(TestExportBounds)
#include "test_export_bounds.moc"
