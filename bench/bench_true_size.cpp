// The default seal at its physical size: the 1:1 seal bitmap beside the
// same design drawn at 1200 dpi (2268 pixels square) and written as SVG and
// PDF documents; each also with the aged look (strength 60), and with it a
// worn edge of 80.

#include "PictureExport.h"
#include "SealDefaults.h"
#include "SealExtension.h"
#include "SealRenderer.h"
#include "VectorExport.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

using namespace vermilion;

namespace {

SealTemplate DefaultRecord()
{
    SealTemplate t;
    FillDefaultTemplate(t);
    return t;
}

SealExtension Aged(const benchmark::State& state)
{
    SealExtension extension;
    if (state.range(0) != 0) {
        extension.agedLook = 1;
        extension.agedStrength = 60;
        extension.agedSeed = 1;
        extension.agedEdge = state.range(0) == 2 ? 80 : 0;
    }
    return extension;
}

// The renderer reads the record and the extension through lambdas that hold references to these
// locals. Both are declared before the renderer, so they outlive it and every RenderSeal call in
// the loop.
void BM_Bitmap1to1(benchmark::State& state)
{
    const SealTemplate record = DefaultRecord();
    const SealExtension extension = Aged(state);
    SealRenderer renderer([&record](SealTemplate& target) { target = record; });
    renderer.setExtensionSource([&extension](SealExtension& target) { target = extension; });
    for (auto _ : state) {
        renderer.RenderSeal();
        benchmark::DoNotOptimize(renderer.sealBitmap().constBits());
    }
}

void BM_Bitmap1200dpi(benchmark::State& state)
{
    const SealTemplate record = DefaultRecord();
    SealRenderer renderer([&record](SealTemplate& target) { target = record; });
    // The pixel size comes from the design's physical size at 1200 dots per inch, and it is worked
    // out once, outside the timed loop.
    const QSize pixels = PixelsAtDensity(DesignPhysicalSize(record, {}), 1200);
    const SealExtension extension = Aged(state);
    for (auto _ : state) {
        // RenderSealImage is given the record, extension and size directly, so this renderer needs
        // no extension source.
        const QImage image = renderer.RenderSealImage(record, extension, pixels.width(), pixels.height());
        benchmark::DoNotOptimize(image.constBits());
    }
    // Only the width is reported, since the default seal is square.
    state.counters["pixels"] = double(pixels.width());
}

void BM_SvgDocument(benchmark::State& state)
{
    const SealTemplate record = DefaultRecord();
    SealRenderer renderer([&record](SealTemplate& target) { target = record; });
    const PhysicalSize size = DesignPhysicalSize(record, {});
    for (auto _ : state) {
        // Aged(state) runs inside the loop here, so building the extension is counted in each
        // iteration's time. The two bitmap benchmarks build it once, before the loop.
        const QByteArray svg = SealSvgDocument(renderer, record, size, Aged(state));
        benchmark::DoNotOptimize(svg.constData());
    }
}

void BM_PdfDocument(benchmark::State& state)
{
    const SealTemplate record = DefaultRecord();
    SealRenderer renderer([&record](SealTemplate& target) { target = record; });
    const PhysicalSize size = DesignPhysicalSize(record, {});
    for (auto _ : state) {
        const QByteArray pdf = SealPdfDocument(renderer, record, size, Aged(state));
        benchmark::DoNotOptimize(pdf.constData());
    }
}

} // namespace

// Argument 0: plain; 1: with the aged look; 2: the aged look with a worn edge.
BENCHMARK(BM_Bitmap1to1)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
// This uses the same three argument values as the line above, so each output is timed plain, aged,
// and aged with a worn edge.
BENCHMARK(BM_Bitmap1200dpi)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SvgDocument)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PdfDocument)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // The platform must be set before the QGuiApplication is constructed, because the platform is
    // chosen at construction.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // An unknown flag ends the run with status 1 before any benchmark starts.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
