// A batch run's row, step by step: the default seal (300 pixels square) with
// a company name of its own in each of 199 rows, as
//   vermilion-render --batch TABLE -o 'out/{id}.png'
// draws them. Each step is timed on its own, per row:
//   parse      the row read from the CSV table
//   build      the row's design made from the template and its cells
//   draw       the seal bitmap drawn (draw/whole: with no layer kept)
//   compress   the bitmap encoded as PNG in memory, once for each of a
//              table of row filters and zlib levels and strategies (the
//              counter bytes is the file's size; the pixels never change),
//              and in bands reusing the last row's (compress/bands)
//   write      the PNG bytes written as a new file, as the batch writes it
//              (a temporary file synced to disk, then named)
//   row        all of them, to a file, as one writing thread does it
// The whole process against rsvg-convert: bench/time-batch-vs-rsvg.
//   build/bench/bench_batch [--benchmark_filter=compress]

#include "AtomicFile.h"
#include "DesignTable.h"
#include "FieldPath.h"
#include "PictureExport.h"
#include "PngBands.h"
#include "PngCompression.h"
#include "SealDefaults.h"
#include "SealDesign.h"
#include "SealRenderer.h"
#include "TemplateHeader.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <atomic>
#include <cstdlib>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <png.h>
#include <zlib.h>

using namespace vermilion;

namespace {

constexpr int Rows = 199;
const QString NameColumn = QStringLiteral("texts[0].content");

QByteArray Table()
{
    QByteArray csv = "id," + NameColumn.toUtf8() + '\n';
    for (int i = 1; i <= Rows; ++i)
        csv += "r" + QByteArray::number(i) + "," + QStringLiteral("甲乙丙有限公司%1").arg(i).toUtf8() + '\n';
    return csv;
}

std::vector<DesignTableRow> TableRows()
{
    QByteArray csv = Table();
    QBuffer buffer(&csv);
    buffer.open(QIODevice::ReadOnly);
    std::vector<DesignTableRow> rows;
    TableFailure error;
    ReadDesignTableRows(buffer, DesignTableKind::Csv, &error, [](const QStringList&) { return true; },
                        [&rows](DesignTableRow&& row) {
                            rows.push_back(std::move(row));
                            return true;
                        });
    return rows;
}

SealDesign Template()
{
    SealDesign design;
    FillDefaultTemplate(design.record);
    StampTemplateHeader(design.record);
    return design;
}

SealDesign RowDesign(const SealDesign& base, const DesignTableRow& row)
{
    SealDesign design = base;
    EditDesignField(design, NameColumn, row.cells[1]);
    return design;
}

std::vector<SealDesign> RowDesigns()
{
    const SealDesign base = Template();
    std::vector<SealDesign> designs;
    for (const DesignTableRow& row : TableRows())
        designs.push_back(RowDesign(base, row));
    return designs;
}

std::vector<QImage> RowBitmaps()
{
    std::vector<QImage> bitmaps;
    for (const SealDesign& design : RowDesigns()) {
        SealRenderer renderer([&design](SealTemplate& target) { target = design.record; });
        renderer.RenderSeal();
        bitmaps.push_back(renderer.sealBitmap().copy());
    }
    return bitmaps;
}

// Seconds per row from a count of rows over the whole run.
void CountRows(benchmark::State& state, double rowsPerIteration)
{
    state.counters["per_row"] = benchmark::Counter(rowsPerIteration, benchmark::Counter::kIsIterationInvariantRate
                                                                         | benchmark::Counter::kInvert);
}

void BM_Parse(benchmark::State& state)
{
    QByteArray csv = Table();
    for (auto _ : state) {
        QBuffer buffer(&csv);
        buffer.open(QIODevice::ReadOnly);
        int count = 0;
        TableFailure error;
        ReadDesignTableRows(buffer, DesignTableKind::Csv, &error, [](const QStringList&) { return true; },
                            [&count](DesignTableRow&& row) {
                                benchmark::DoNotOptimize(row);
                                ++count;
                                return true;
                            });
        benchmark::DoNotOptimize(count);
    }
    CountRows(state, Rows);
}
BENCHMARK(BM_Parse)->Name("parse")->Unit(benchmark::kMillisecond);

void BM_Build(benchmark::State& state)
{
    const SealDesign base = Template();
    const std::vector<DesignTableRow> rows = TableRows();
    std::size_t i = 0;
    for (auto _ : state) {
        SealDesign design = RowDesign(base, rows[i++ % rows.size()]);
        benchmark::DoNotOptimize(design);
    }
    CountRows(state, 1);
}
BENCHMARK(BM_Build)->Name("build")->Unit(benchmark::kMicrosecond);

void BM_Draw(benchmark::State& state)
{
    const std::vector<SealDesign> designs = RowDesigns();
    std::size_t i = 0;
    const SealDesign* current = &designs[0];
    SealRenderer renderer([&current](SealTemplate& target) { target = current->record; });
    for (auto _ : state) {
        current = &designs[i++ % designs.size()];
        renderer.RenderSeal();
        benchmark::DoNotOptimize(renderer.sealBitmap().constBits());
    }
    CountRows(state, 1);
}
BENCHMARK(BM_Draw)->Name("draw")->Unit(benchmark::kMicrosecond);

// The same rows each drawn whole, as before the renderer kept a base layer:
// a field no drawing reads (the record's version) differs from row to row,
// so that no layer fits.
void BM_DrawWhole(benchmark::State& state)
{
    std::vector<SealDesign> designs = RowDesigns();
    for (std::size_t i = 0; i < designs.size(); ++i)
        designs[i].record.version += std::int32_t(i % 2);
    std::size_t i = 0;
    const SealDesign* current = &designs[0];
    SealRenderer renderer([&current](SealTemplate& target) { target = current->record; });
    for (auto _ : state) {
        current = &designs[i++ % designs.size()];
        renderer.RenderSeal();
        benchmark::DoNotOptimize(renderer.sealBitmap().constBits());
    }
    CountRows(state, 1);
}
BENCHMARK(BM_DrawWhole)->Name("draw/whole")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Draw)->Name("draw")->Unit(benchmark::kMicrosecond)->Threads(2)->UseRealTime();

struct NamedCompression {
    const char* name;
    PngCompression compression;
};

const NamedCompression Compressions[] = {
    {"none/rle/1", {PNG_FILTER_NONE, 1, Z_RLE}},
    {"sub/rle/1", {PNG_FILTER_SUB, 1, Z_RLE}},
    {"sub/rle/6", {PNG_FILTER_SUB, 6, Z_RLE}},
    {"up/rle/1", {PNG_FILTER_UP, 1, Z_RLE}},
    {"paeth/rle/1", {PNG_FILTER_PAETH, 1, Z_RLE}},
    {"all/rle/1", {PNG_ALL_FILTERS, 1, Z_RLE}},
    {"none/default/1", {PNG_FILTER_NONE, 1, Z_DEFAULT_STRATEGY}},
    {"sub/default/1", {PNG_FILTER_SUB, 1, Z_DEFAULT_STRATEGY}},
    {"up/default/1", {PNG_FILTER_UP, 1, Z_DEFAULT_STRATEGY}},
    {"sub/default/3", {PNG_FILTER_SUB, 3, Z_DEFAULT_STRATEGY}},
    {"sub/filtered/6", {PNG_FILTER_SUB, 6, Z_FILTERED}},
    {"all/default/6", {PNG_ALL_FILTERS, 6, Z_DEFAULT_STRATEGY}},
    {"sub/huffman/1", {PNG_FILTER_SUB, 1, Z_HUFFMAN_ONLY}},
    {"none/stored/0", {PNG_FILTER_NONE, 0, Z_DEFAULT_STRATEGY}},
    {"sub/rle/1 window 9 memory 1", {PNG_FILTER_SUB, 1, Z_RLE, 9, 1}},
    {"none/rle/1 window 9 memory 1", {PNG_FILTER_NONE, 1, Z_RLE, 9, 1}},
    {"sub/rle/1 window 12 memory 1", {PNG_FILTER_SUB, 1, Z_RLE, 12, 1}},
    {"sub/rle/1 window 15 memory 1", {PNG_FILTER_SUB, 1, Z_RLE, 15, 1}},
    {"sub/rle/1 window 15 memory 9", {PNG_FILTER_SUB, 1, Z_RLE, 15, 9}},
};

void BM_Compress(benchmark::State& state)
{
    static const std::vector<QImage> bitmaps = RowBitmaps();
    const NamedCompression& chosen = Compressions[state.range(0)];
    std::size_t i = 0;
    double bytes = 0;
    for (auto _ : state) {
        const QByteArray png = EncodePngBytes(bitmaps[i++ % bitmaps.size()], chosen.compression);
        if (png.isEmpty())
            state.SkipWithError("not encoded");
        bytes += double(png.size());
    }
    const PngCompression seal = SealPngCompression();
    const PngCompression& it = chosen.compression;
    const bool used = it.filters == seal.filters && it.level == seal.level && it.strategy == seal.strategy
        && it.windowBits == seal.windowBits && it.memoryLevel == seal.memoryLevel;
    state.SetLabel(std::string(chosen.name) + (used ? " (larger pictures)" : ""));
    state.counters["bytes"] = bytes / double(state.iterations());
    CountRows(state, 1);
}
BENCHMARK(BM_Compress)->Name("compress")->DenseRange(0, int(std::size(Compressions)) - 1)->Unit(benchmark::kMicrosecond);

// The rows in turn through the band encoder the batch writes with: bands
// whose rows equal the last row's are not compressed again.
void BM_CompressBands(benchmark::State& state)
{
    static const std::vector<QImage> bitmaps = RowBitmaps();
    PngBandEncoder encoder;
    std::size_t i = 0;
    double bytes = 0;
    QByteArray png;
    for (auto _ : state) {
        if (!encoder.encode(bitmaps[i++ % bitmaps.size()], png))
            state.SkipWithError("not encoded");
        bytes += double(png.size());
    }
    state.SetLabel("sub/rle/6 in bands of 16 rows, the last row's kept (written)");
    state.counters["bytes"] = bytes / double(state.iterations());
    CountRows(state, 1);
}
BENCHMARK(BM_CompressBands)->Name("compress/bands")->Unit(benchmark::kMicrosecond);

void BM_Write(benchmark::State& state)
{
    const QByteArray png = EncodePngBytes(RowBitmaps().front(), SealPngCompression());
    QTemporaryDir dir;
    const ExistingTargetScope fresh(ExistingTarget::KeepExisting);
    static std::atomic<int> next {0};
    for (auto _ : state) {
        const std::string path = QFile::encodeName(dir.filePath(QStringLiteral("r%1.png").arg(next++))).toStdString();
        if (WriteFileAtomically(path, png.constData(), std::size_t(png.size())) != 0)
            state.SkipWithError("not written");
    }
    CountRows(state, 1);
}
BENCHMARK(BM_Write)->Name("write")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Write)->Name("write")->Unit(benchmark::kMicrosecond)->Threads(2)->UseRealTime();

void BM_Row(benchmark::State& state)
{
    const SealDesign base = Template();
    const std::vector<DesignTableRow> rows = TableRows();
    QTemporaryDir dir;
    const ExistingTargetScope fresh(ExistingTarget::KeepExisting);
    static std::atomic<int> next {0};
    SealDesign design;
    SealRenderer renderer([&design](SealTemplate& target) { target = design.record; });
    renderer.setExtensionSource([&design](SealExtension& target) { target = design.extension; });
    std::size_t i = 0;
    for (auto _ : state) {
        design = RowDesign(base, rows[i++ % rows.size()]);
        renderer.RenderSeal();
        const PictureExportResult written
            = ExportSealPicture(renderer, dir.filePath(QStringLiteral("r%1.png").arg(next++)));
        if (!written.ok)
            state.SkipWithError("not written");
    }
    CountRows(state, 1);
}
BENCHMARK(BM_Row)->Name("row")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Row)->Name("row")->Unit(benchmark::kMicrosecond)->Threads(2)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
