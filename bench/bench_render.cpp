// Render times of the default seal and the built-in templates, on seals of
// 300 and 1000 pixels (the items keep their sizes; the canvas grows).

#include "BuiltinTemplates.h"
#include "SealDefaults.h"
#include "SealRenderer.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

using namespace vermilion;

namespace {

// id 0 is the default record.
SealTemplate Record(int id, int size)
{
    SealTemplate t;
    if (id == 0)
        FillDefaultTemplate(t);
    else
        t = *LoadBuiltinTemplate(id);
    t.width = t.height = size;
    return t;
}

void BM_RenderSeal(benchmark::State& state)
{
    const SealTemplate record = Record(int(state.range(0)), int(state.range(1)));
    SealRenderer renderer([&record](SealTemplate& target) { target = record; });
    for (auto _ : state) {
        renderer.RenderSeal();
        benchmark::DoNotOptimize(renderer.sealBitmap().constBits());
    }
}

// The plain way to draw texts: every glyph outline made anew in every render
// and each arc text drawn on a surface of its own.
void BM_RenderSealPlain(benchmark::State& state)
{
    const SealTemplate record = Record(int(state.range(0)), int(state.range(1)));
    SealRenderer renderer([&record](SealTemplate& target) { target = record; });
    renderer.textDrawing().outlines().setKeeping(false);
    renderer.textDrawing().setArcMode(SealTextDrawing::ArcMode::ViaSurface);
    renderer.textDrawing().setKeepTextLayers(false);
    for (auto _ : state) {
        renderer.RenderSeal();
        benchmark::DoNotOptimize(renderer.sealBitmap().constBits());
    }
}

} // namespace

BENCHMARK(BM_RenderSealPlain)
    ->ArgNames({"template", "size"})
    ->ArgsProduct({{0}, {300}})
    ->Unit(benchmark::kMillisecond);

BENCHMARK(BM_RenderSeal)
    ->ArgNames({"template", "size"})
    ->ArgsProduct({{0, 323, 324, 325, 326, 330}, {300, 1000}})
    ->Unit(benchmark::kMillisecond);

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
