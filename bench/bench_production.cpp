// Production output of the default seal beside our colour picture at the
// same density, in one run: the colour PNG at 1200 dpi (the anchor), the
// 1-bit PNG at 1200 dpi, mirrored negative, and the DXF, PLT and outline SVG
// (each from the design: tracing the outlines is part of the time). Then the
// tracing alone: the default seal, and a design of 4 texts of 259 large
// characters piled on one another, which the budget of work refuses: the
// refusal should take about as long as tracing a real seal, not the minutes
// that combining the pile would.

#include "InkOutlines.h"
#include "PictureExport.h"
#include "ProductionExport.h"
#include "SealDefaults.h"
#include "SealEnums.h"
#include "SealExtension.h"
#include "SealRenderer.h"

#include <QGuiApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace vermilion;

namespace {

QTemporaryDir* Folder()
{
    static QTemporaryDir dir;
    return &dir;
}

SealTemplate DefaultRecord()
{
    SealTemplate t;
    FillDefaultTemplate(t);
    return t;
}

void BM_ColourPng1200dpi(benchmark::State& state)
{
    const SealTemplate record = DefaultRecord();
    const PhysicalSize size = DesignPhysicalSize(record, {});
    SealRenderer renderer([&record](SealTemplate& target) { target = record; });
    renderer.RenderSeal();
    const QString path = Folder()->filePath(QStringLiteral("colour.png"));
    for (auto _ : state) {
        const PictureExportResult result = ExportSealPicture(renderer, path, PictureDensity{1200, size});
        if (!result.ok)
            state.SkipWithError("export failed");
    }
}

void Production(benchmark::State& state, const char* name, const ProductionOptions& options)
{
    ProductionExportJob job;
    job.record = DefaultRecord();
    job.size = DesignPhysicalSize(job.record, {});
    job.chosenPath = Folder()->filePath(QString::fromLatin1(name));
    job.options = options;
    job.dpi = 1200;
    SealRenderer renderer;
    for (auto _ : state) {
        const PictureExportResult result = job.write(nullptr, &renderer);
        if (!result.ok)
            state.SkipWithError("export failed");
    }
}

ProductionOptions MirroredNegative(bool mono)
{
    ProductionOptions options;
    options.mirror = true;
    options.negative = true;
    options.mono = mono;
    return options;
}

void BM_MonoPng1200dpi(benchmark::State& state)
{
    Production(state, "mono.png", MirroredNegative(true));
}

void BM_Dxf(benchmark::State& state)
{
    Production(state, "face.dxf", MirroredNegative(false));
}

void BM_Plt(benchmark::State& state)
{
    Production(state, "face.plt", MirroredNegative(false));
}

void BM_OutlineSvg(benchmark::State& state)
{
    Production(state, "face.svg", MirroredNegative(false));
}

SealTemplate PiledTexts()
{
    SealTemplate record = DefaultRecord();
    for (std::size_t t = 0; t < TextCount; ++t) {
        SealText& text = record.texts[t];
        for (std::size_t i = 0; i + 1 < TextUnits; ++i)
            text.content[i] = char16_t(0x4E00 + (i * 37 + t) % 20000);
        text.size = 500;
        text.layout = int(t % 2 == 0 ? LayoutHorizontal : LayoutTopArc);
        text.areaWidth = 280;
        text.areaHeight = 280;
    }
    return record;
}

void Trace(benchmark::State& state, const SealTemplate& record, bool refused)
{
    const PhysicalSize size = DesignPhysicalSize(record, {});
    ProductionOptions options = MirroredNegative(false);
    options.offsetMm = 0.2;
    SealRenderer renderer;
    for (auto _ : state) {
        const InkOutlines outlines = TraceInkOutlines(renderer, record, {}, size, options);
        if (outlines.ok() == refused)
            state.SkipWithError(refused ? "traced" : "refused");
    }
}

void BM_TraceDefault(benchmark::State& state)
{
    Trace(state, DefaultRecord(), false);
}

void BM_TracePiledTextsRefused(benchmark::State& state)
{
    Trace(state, PiledTexts(), true);
}

} // namespace

BENCHMARK(BM_TraceDefault)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TracePiledTextsRefused)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ColourPng1200dpi)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MonoPng1200dpi)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Dxf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Plt)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OutlineSvg)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
