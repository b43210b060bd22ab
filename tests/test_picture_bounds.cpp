// Pictures of picture shapes that could stall a render or exhaust memory:
// refused with a reason, never drawn; sound pictures decoded once and read
// again when their file changes.

#include "FieldText.h"
#include "PictureCache.h"
#include "PictureDecoder.h"
#include "PictureShape.h"
#include "RenderFixtures.h"
#include "SlowPicture.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QTest>

#include <condition_variable>
#include <cstdio>
#include <fcntl.h>
#include <jpeglib.h>
#include <mutex>
#include <sys/stat.h>

using namespace vermilion;
using namespace vermilion::test;
using namespace std::chrono_literals;

namespace {

QImage Noise(int side)
{
    QImage image(side, side, QImage::Format_RGB32);
    quint32 state = 12345;
    for (int y = 0; y < side; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < side; ++x) {
            state = state * 1664525u + 1013904223u;
            line[x] = 0xFF000000u | (state >> 8);
        }
    }
    return image;
}

QByteArray Jpeg(const QImage& image, bool progressive)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setProgressiveScanWrite(progressive);
    if (!writer.write(image))
        return {};
    return buffer.data();
}

// Where each scan (SOS segment and its coded data) starts, and where the
// stream ends.
QList<qsizetype> ScanStarts(const QByteArray& jpeg, qsizetype& end)
{
    QList<qsizetype> starts;
    qsizetype at = 2;
    end = jpeg.size();
    while (at + 1 < jpeg.size()) {
        const int marker = quint8(jpeg[at + 1]);
        if (marker == 0xD9) {
            end = at;
            break;
        }
        if (at + 3 >= jpeg.size())
            break;
        const int length = (quint8(jpeg[at + 2]) << 8) | quint8(jpeg[at + 3]);
        if (marker == 0xDA)
            starts.append(at);
        at += 2 + length;
        if (marker == 0xDA) {
            while (at + 1 < jpeg.size()
                   && !(quint8(jpeg[at]) == 0xFF && quint8(jpeg[at + 1]) != 0
                        && (quint8(jpeg[at + 1]) < 0xD0 || quint8(jpeg[at + 1]) > 0xD7)))
                ++at;
        }
    }
    return starts;
}

// A progressive JPEG whose last scan is repeated until it has `scans` scans:
// each extra scan is another pass over the whole picture.
QByteArray ManyScanJpeg(int side, int scans)
{
    QImage flat(side, side, QImage::Format_RGB32);
    flat.fill(qRgb(200, 40, 30));
    const QByteArray jpeg = Jpeg(flat, true);
    qsizetype end = 0;
    const QList<qsizetype> starts = ScanStarts(jpeg, end);
    if (starts.size() < 2)
        return {};
    QByteArray out = jpeg.left(end);
    const QByteArray last = jpeg.mid(starts.back(), end - starts.back());
    for (qsizetype n = starts.size(); n < scans; ++n)
        out += last;
    out += QByteArray("\xFF\xD9", 2);
    return out;
}

// A small progressive CMYK JPEG whose frame header is then made to claim
// `side` x `side` pixels: decoding it needs the coefficients of the whole
// claimed picture.
QByteArray CmykJpeg(int side)
{
    jpeg_compress_struct info {};
    jpeg_error_mgr errors {};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* memory = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &memory, &size);
    info.image_width = 16;
    info.image_height = 16;
    info.input_components = 4;
    info.in_color_space = JCS_CMYK;
    jpeg_set_defaults(&info);
    jpeg_set_colorspace(&info, JCS_CMYK);
    jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    unsigned char row[16 * 4];
    for (int i = 0; i < 16 * 4; ++i)
        row[i] = static_cast<unsigned char>(i * 7);
    JSAMPROW rows[1] = {row};
    while (info.next_scanline < info.image_height)
        jpeg_write_scanlines(&info, rows, 1);
    jpeg_finish_compress(&info);
    QByteArray out(reinterpret_cast<const char*>(memory), qsizetype(size));
    jpeg_destroy_compress(&info);
    std::free(memory);
    const qsizetype sof = out.indexOf(QByteArray("\xFF\xC2", 2));
    if (sof < 0)
        return {};
    out[sof + 5] = char(side >> 8);
    out[sof + 6] = char(side & 0xFF);
    out[sof + 7] = char(side >> 8);
    out[sof + 8] = char(side & 0xFF);
    return out;
}

quint32 Crc32(const QByteArray& bytes)
{
    quint32 crc = 0xFFFFFFFFu;
    for (const char c : bytes) {
        crc ^= quint8(c);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// A PNG whose header claims `side` x `side` pixels (with a sound checksum).
QByteArray HugePng(int side)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QImage(1, 1, QImage::Format_RGB32).save(&buffer, "png");
    QByteArray bytes = buffer.data();
    for (int i = 0; i < 2; ++i) {
        bytes[16 + 4 * i] = char(side >> 24);
        bytes[17 + 4 * i] = char((side >> 16) & 0xFF);
        bytes[18 + 4 * i] = char((side >> 8) & 0xFF);
        bytes[19 + 4 * i] = char(side & 0xFF);
    }
    const quint32 crc = Crc32(bytes.mid(12, 17)); // chunk type and header data
    for (int i = 0; i < 4; ++i)
        bytes[29 + i] = char((crc >> (24 - 8 * i)) & 0xFF);
    return bytes;
}

void WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

SealTemplate PictureSeal(const QString& path)
{
    SealTemplate t = BlankSeal(100, 100);
    t.shapes[0] = Shape(ShapeImage, 60, 60);
    SetFieldText(t.shapes[0].imagePath, reinterpret_cast<const char16_t*>(path.utf16()));
    return t;
}

QRgb Centre(const QImage& image)
{
    return image.pixel(50, 50);
}

} // namespace

class TestPictureBounds : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    void init() { PictureCache::instance().clear(); }

    void hostilePicturesAreRefused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<PictureFailureCode>("code");
        QTest::addColumn<QString>("reason"); // how the words shown start
        QTest::newRow("progressive JPEG of 10000 scans") << ManyScanJpeg(8192, 10000) << PictureFailureCode::TooManyScans
                                                         << QStringLiteral("图片的扫描次数太多（10000 次，最多 300 次）");
        QTest::newRow("8192 square CMYK progressive JPEG") << CmykJpeg(8192) << PictureFailureCode::TooMuchMemory
                                                           << QStringLiteral("解码图片需要的内存太多");
        QTest::newRow("PNG claiming 100000 square") << HugePng(100000) << PictureFailureCode::TooLarge
                                                    << QStringLiteral("图片太大（100000 × 100000 像素，最多 256 MB）");
        QTest::newRow("empty file") << QByteArray() << PictureFailureCode::EmptyFile << QStringLiteral("图片文件是空的");
        QTest::newRow("not a picture") << QByteArray(300, 'x') << PictureFailureCode::DecodeFailed << QStringLiteral("无法解码图片：");
    }

    // Refused before decoding, not drawn, and the reason is there to show.
    void hostilePicturesAreRefused()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(PictureFailureCode, code);
        QFETCH(QString, reason);
        const DecodedPicture decoded = DecodePictureBytes(bytes);
        QVERIFY(decoded.image.isNull());
        QCOMPARE(int(decoded.refusal.code), int(code));
        const QString shown = PictureFailureText(decoded.refusal);
        QVERIFY2(shown.startsWith(reason), qPrintable(shown));

        const QString path = m_dir.filePath(QStringLiteral("hostile.jpg"));
        WriteBytes(path, bytes);
        QElapsedTimer timer;
        timer.start();
        const QImage seal = Render(PictureSeal(path));
        QCOMPARE(qAlpha(Centre(seal)), 0);
        QVERIFY(PictureRefusal(path) == decoded.refusal);
        qInfo("refused in %lld ms", timer.elapsed());
    }

    void jpegLayoutIsRead()
    {
        const QByteArray progressive = Jpeg(Noise(64), true);
        const JpegLayout layout = ScanJpegLayout(progressive.constData(), std::size_t(progressive.size()));
        QVERIFY(layout.isJpeg && layout.progressive);
        QCOMPARE(layout.width, 64);
        QCOMPARE(layout.height, 64);
        QCOMPARE(layout.components, 3);
        QVERIFY(layout.scans > 1);
        QVERIFY(layout.coefficientBytes >= 64 * 64 * 2);
        const QByteArray baseline = Jpeg(Noise(64), false);
        const JpegLayout single = ScanJpegLayout(baseline.constData(), std::size_t(baseline.size()));
        QCOMPARE(single.scans, 1);
        QCOMPARE(single.coefficientBytes, std::int64_t(0));
        // Sound pictures are drawn.
        QVERIFY(!DecodePictureBytes(progressive).image.isNull());
        QVERIFY(!DecodePictureBytes(progressive).refusal.failed());
    }

    // Kept by path, size, modification time and identity: the same file is
    // not decoded again; a changed one is.
    void decodedOnceAndAgainWhenChanged()
    {
        const QString path = m_dir.filePath(QStringLiteral("colour.png"));
        QImage red(4, 4, QImage::Format_RGB32);
        red.fill(Qt::red);
        QVERIFY(red.save(path));
        QCOMPARE(Centre(Render(PictureSeal(path))), qRgb(255, 0, 0));

        // Same length, inode and modification time, other bytes: the cache
        // answers without decoding.
        struct stat before {};
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &before), 0);
        QImage green(4, 4, QImage::Format_RGB32);
        green.fill(Qt::green);
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(green.save(&buffer, "png"));
        if (buffer.data().size() == before.st_size) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadWrite));
            QCOMPARE(f.write(buffer.data()), buffer.data().size());
            f.close();
            const struct timespec times[2] = {before.st_atim, before.st_mtim};
            QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
            QCOMPARE(Centre(Render(PictureSeal(path))), qRgb(255, 0, 0));
        }

        // A new modification time: decoded again.
        QImage blue(4, 4, QImage::Format_RGB32);
        blue.fill(Qt::blue);
        QVERIFY(blue.save(path));
        const struct timespec later[2] = {{0, UTIME_OMIT}, {before.st_mtim.tv_sec + 5, 0}};
        QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), later, 0), 0);
        QCOMPARE(Centre(Render(PictureSeal(path))), qRgb(0, 0, 255));
        QVERIFY(!PictureRefusal(path).failed());

        // Removed: nothing drawn, and the reason says so.
        QVERIFY(QFile::remove(path));
        QCOMPARE(qAlpha(Centre(Render(PictureSeal(path)))), 0);
        QCOMPARE(int(PictureRefusal(path).code), int(PictureFailureCode::ReadFailed));
        QCOMPARE(PictureRefusal(path).errorNumber, ENOENT);
        QCOMPARE(PictureFailureText(PictureRefusal(path)), QStringLiteral("找不到图片文件"));
    }

    void briefLookUpTakesLastPictureWhileChecking_data()
    {
        QTest::addColumn<bool>("changeFile");
        QTest::newRow("file unchanged") << false;
        QTest::newRow("file replaced") << true;
    }

    // A look-up that does not wait (the preview) takes the picture read
    // before while the file is checked again: it is never left out for
    // that. Only a file that changed meanwhile is told of, so that it is
    // drawn again; an unchanged one is not, or the preview would redraw
    // for ever.
    void briefLookUpTakesLastPictureWhileChecking()
    {
        QFETCH(bool, changeFile);
        const QString path = m_dir.filePath(changeFile ? QStringLiteral("replaced.png") : QStringLiteral("kept.png"));
        QImage red(4, 4, QImage::Format_RGB32);
        red.fill(Qt::red);
        QVERIFY(red.save(path));
        QCOMPARE(Centre(Render(PictureSeal(path))), qRgb(255, 0, 0));
        if (changeFile) {
            QImage blue(5, 5, QImage::Format_RGB32);
            blue.fill(Qt::blue);
            QVERIFY(blue.save(path));
        }

        std::mutex mutex;
        std::condition_variable released;
        bool answer = false;
        int told = 0;
        bool toldRedraw = false;
        PictureCache& cache = PictureCache::instance();
        cache.setBeforeOpenHook([&](const QString& opened) {
            if (opened != path)
                return;
            std::unique_lock lock(mutex);
            released.wait(lock, [&] { return answer; });
        });
        const int listener = cache.addArrivalListener([&](const QString& ready, bool redraw) {
            std::lock_guard lock(mutex);
            if (ready != path)
                return;
            ++told;
            toldRedraw = redraw;
        });
        const SealTemplate record = PictureSeal(path);
        SealRenderer preview([&record](SealTemplate& target) { target = record; });
        preview.setPictureWait(0ms);
        preview.RenderSeal();
        QCOMPARE(Centre(preview.sealBitmap()), qRgb(255, 0, 0));

        {
            std::lock_guard lock(mutex);
            answer = true;
        }
        released.notify_all();
        // The check has ended once a waiting look-up gets its answer; the
        // listeners hear of it just after.
        QVERIFY(!LoadShapePicture(path).isNull());
        const auto toldOf = [&] {
            std::lock_guard lock(mutex);
            return std::pair(told, toldRedraw);
        };
        if (changeFile)
            QTRY_COMPARE(toldOf(), std::pair(1, true));
        else
            QCOMPARE(toldOf(), std::pair(0, false));
        preview.RenderSeal();
        QCOMPARE(Centre(preview.sealBitmap()), changeFile ? qRgb(0, 0, 255) : qRgb(255, 0, 0));

        cache.setBeforeOpenHook({});
        cache.removeArrivalListener(listener);
    }

    // A file system that does not answer holds a render up only as long as
    // the render is willing to wait; the picture is drawn by a later render
    // once the file answers, and the program is told when.
    void stalledFileDoesNotHoldUpRenders()
    {
        const QString path = m_dir.filePath(QStringLiteral("stalled.png"));
        QImage red(4, 4, QImage::Format_RGB32);
        red.fill(Qt::red);
        QVERIFY(red.save(path));

        std::mutex mutex;
        std::condition_variable released;
        bool answer = false;
        QString readyPath;
        PictureCache& cache = PictureCache::instance();
        cache.setBeforeOpenHook([&](const QString& opened) {
            if (opened != path)
                return;
            std::unique_lock lock(mutex);
            released.wait(lock, [&] { return answer; });
        });
        bool readyRedraws = false;
        const int listener = cache.addArrivalListener([&](const QString& ready, bool redraw) {
            std::lock_guard lock(mutex);
            readyPath = ready;
            readyRedraws = redraw;
        });
        // The wait is the render's own: a brief one here, the full one after.
        const auto renderBriefly = [](const SealTemplate& record) {
            SealRenderer renderer([&record](SealTemplate& target) { target = record; });
            renderer.setPictureWait(100ms);
            renderer.RenderSeal();
            return renderer.sealBitmap();
        };

        {
            PictureWaits waits;
            QCOMPARE(qAlpha(Centre(renderBriefly(PictureSeal(path)))), 0);
            QCOMPARE(int(PictureRefusal(path).code), int(PictureFailureCode::Loading));
            QCOMPARE(PictureFailureText(PictureRefusal(path)), QStringLiteral("正在读取图片"));
            QCOMPARE(qAlpha(Centre(renderBriefly(PictureSeal(path)))), 0); // no second reader, no longer wait
            // The renders waited, and no longer than they were willing to.
            QVERIFY(!waits.here().empty());
            QVERIFY(waits.longestHere() == 100ms);
        }

        {
            std::lock_guard lock(mutex);
            answer = true;
        }
        released.notify_all();
        QTRY_VERIFY([&] {
            std::lock_guard lock(mutex);
            return readyPath == path;
        }());
        QVERIFY(readyRedraws);
        QCOMPARE(Centre(Render(PictureSeal(path))), qRgb(255, 0, 0));
        QVERIFY(!PictureRefusal(path).failed());

        cache.setBeforeOpenHook({});
        cache.removeArrivalListener(listener);
    }
};

QTEST_GUILESS_MAIN(TestPictureBounds)
#include "test_picture_bounds.moc"
