// Production output of the default seal beside our colour picture at the
// same density, in one run: the colour PNG at 1200 dpi (the anchor), the
// 1-bit PNG at 1200 dpi, mirrored negative, and the DXF, PLT and outline SVG
// (each from the design: tracing the outlines is part of the time).

#include "PictureExport.h"
#include "ProductionExport.h"
#include "SealDefaults.h"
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

} // namespace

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
