// Writing seal bitmaps as pictures: a full-colour picture (a gradient with
// noise in a disc, transparent around it, as a photograph in a picture shape
// gives) in each bitmap format, at 1024 and 4096 pixels square; and, as the
// anchor for GIF, the picture quantized and remapped by libimagequant alone
// (its palette from every pixel, its own dithered remapping) and written by
// giflib. GIF also at 16384 pixels square, the largest seal. The counters
// pixel_error and block_error tell how far the GIF is from the picture.
//   build/bench/bench_export --benchmark_filter=gif

#include "OpaqueRows.h"
#include "PictureExport.h"
#include "SealColor.h"

#include <QFile>
#include <QGuiApplication>
#include <QImageReader>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <vector>

#include <sys/resource.h>

#include <benchmark/benchmark.h>
#include <gif_lib.h>
#include <libimagequant.h>

using namespace vermilion;

namespace {

QImage FullColourDisc(int side)
{
    QImage image(side, side, QImage::Format_ARGB32);
    quint32 state = 7;
    const double radius = side / 2.0;
    for (int y = 0; y < side; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < side; ++x) {
            state = state * 1664525u + 1013904223u;
            const int noise = int(state >> 28) - 8;
            const double dx = x + 0.5 - radius;
            const double dy = y + 0.5 - radius;
            if (dx * dx + dy * dy > radius * radius) {
                line[x] = 0;
                continue;
            }
            line[x] = qRgba(std::clamp(x * 255 / side + noise, 0, 255), std::clamp(y * 255 / side + noise, 0, 255),
                            std::clamp((x + y) * 127 / side + noise, 0, 255), 255);
        }
    }
    return image;
}

// How far a written picture is from the picture laid on white: the mean
// difference per channel of single pixels, and of the means of 4 x 4 blocks
// (what the eye sees of dithered colours), in steps of 0 to 255.
void CountDifference(benchmark::State& state, const QImage& picture, const QString& path)
{
    // Qt reads no GIF larger than this.
    if (std::int64_t(picture.width()) * picture.height() > (std::int64_t(1) << 26))
        return;
    const QImage expected = FlattenOnWhite(picture);
    const QImage written = QImage(path).convertToFormat(QImage::Format_RGB32);
    if (written.size() != expected.size()) {
        state.SkipWithError("the picture does not read back");
        return;
    }
    double pixels = 0;
    double blocks = 0;
    for (int top = 0; top + 4 <= expected.height(); top += 4) {
        for (int left = 0; left + 4 <= expected.width(); left += 4) {
            int sums[2][3] = {};
            for (int y = top; y < top + 4; ++y) {
                for (int x = left; x < left + 4; ++x) {
                    const QRgb a = expected.pixel(x, y);
                    const QRgb b = written.pixel(x, y);
                    pixels += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
                    sums[0][0] += qRed(a), sums[0][1] += qGreen(a), sums[0][2] += qBlue(a);
                    sums[1][0] += qRed(b), sums[1][1] += qGreen(b), sums[1][2] += qBlue(b);
                }
            }
            for (int c = 0; c < 3; ++c)
                blocks += std::abs(sums[0][c] - sums[1][c]) / 16.0;
        }
    }
    const double count = 3.0 * (expected.width() / 4) * (expected.height() / 4);
    state.counters["pixel_error"] = pixels / (16 * count);
    state.counters["block_error"] = blocks / count;
}

// The process's peak memory so far in bitmaps of the picture: the bitmap
// itself counts 1. It tells the peak of one export when that benchmark runs
// alone (--benchmark_filter), before the picture is read back.
void CountPeak(benchmark::State& state, const QImage& picture)
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_bitmaps"] = double(usage.ru_maxrss) * 1024.0 / double(picture.sizeInBytes());
}

const char* const Extensions[] = {"png", "jpg", "gif", "bmp"};

void BM_WritePicture(benchmark::State& state)
{
    const QString extension = QString::fromLatin1(Extensions[state.range(0)]);
    const QImage picture = FullColourDisc(int(state.range(1)));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("seal.") + extension);
    for (auto _ : state) {
        const PictureExportResult result = WriteSealPicture(picture, ColorTransparent, path);
        if (!result.ok)
            state.SkipWithError(qPrintable(OutputFailureText(result.failure)));
    }
    state.SetLabel(extension.toStdString());
    CountPeak(state, picture);
    if (extension == QLatin1String("gif"))
        CountDifference(state, picture, path);
}

struct RowFeed {
    OpaqueRows* rows;
    std::mutex mutex;
};

void FeedRow(liq_color out[], int y, int width, void* user)
{
    auto* feed = static_cast<RowFeed*>(user);
    const std::lock_guard lock(feed->mutex);
    const QRgb* row = feed->rows->row(y);
    for (int x = 0; x < width; ++x)
        out[x] = {static_cast<unsigned char>(qRed(row[x])), static_cast<unsigned char>(qGreen(row[x])),
                  static_cast<unsigned char>(qBlue(row[x])), 255};
}

// The picture on white as libimagequant alone makes it a GIF: the palette
// from all pixels at its fastest speed, then its dithered remapping.
bool WriteGifByLibraryRemap(const QImage& picture, const QString& path)
{
    OpaqueRows rows(picture);
    RowFeed feed {&rows, {}};
    const int width = picture.width();
    const int height = picture.height();
    liq_attr* attr = liq_attr_create();
    liq_set_max_colors(attr, 256);
    liq_set_speed(attr, 10);
    liq_image* image = liq_image_create_custom(attr, &FeedRow, &feed, width, height, 0);
    liq_result* result = nullptr;
    bool ok = liq_image_quantize(image, attr, &result) == LIQ_OK;
    std::vector<unsigned char> indices(std::size_t(width) * std::size_t(height));
    std::vector<unsigned char*> rowPointers(static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y)
        rowPointers[std::size_t(y)] = indices.data() + std::size_t(y) * std::size_t(width);
    std::vector<GifColorType> colours(256, GifColorType {0, 0, 0});
    if (ok) {
        liq_set_dithering_level(result, 1.0f);
        ok = liq_write_remapped_image_rows(result, image, rowPointers.data()) == LIQ_OK;
        const liq_palette* palette = liq_get_palette(result);
        for (unsigned i = 0; i < palette->count; ++i)
            colours[i] = {palette->entries[i].r, palette->entries[i].g, palette->entries[i].b};
        liq_result_destroy(result);
    }
    liq_image_destroy(image);
    liq_attr_destroy(attr);
    int error = 0;
    GifFileType* gif = ok ? EGifOpenFileName(QFile::encodeName(path).constData(), false, &error) : nullptr;
    if (gif == nullptr)
        return false;
    ColorMapObject* map = GifMakeMapObject(256, colours.data());
    ok = EGifPutScreenDesc(gif, width, height, 8, 0, map) == GIF_OK
        && EGifPutImageDesc(gif, 0, 0, width, height, false, nullptr) == GIF_OK;
    GifFreeMapObject(map);
    for (int y = 0; ok && y < height; ++y)
        ok = EGifPutLine(gif, rowPointers[std::size_t(y)], width) == GIF_OK;
    return EGifCloseFile(gif, &error) == GIF_OK && ok;
}

void BM_GifByLibraryRemap(benchmark::State& state)
{
    const QImage picture = FullColourDisc(int(state.range(0)));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("seal.gif"));
    for (auto _ : state) {
        if (!WriteGifByLibraryRemap(picture, path))
            state.SkipWithError("libimagequant or giflib failed");
    }
    CountPeak(state, picture);
    CountDifference(state, picture, path);
}

} // namespace

BENCHMARK(BM_GifByLibraryRemap)
    ->ArgNames({"side"})
    ->Arg(1024)
    ->Arg(4096)
    ->Arg(16384)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

BENCHMARK(BM_WritePicture)
    ->ArgNames({"format", "side"})
    ->ArgsProduct({{0, 1, 2, 3}, {1024, 4096}})
    ->Args({2, 16384})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // The written pictures are read back whole to count their difference.
    QImageReader::setAllocationLimit(0);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
