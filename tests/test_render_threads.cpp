// Several renderers on several threads at once, as a batch run draws its
// rows: each thread's seals equal the ones drawn alone (the sanitizer build
// runs this too, where a shared cache used without its lock shows).

#include "BuiltinTemplates.h"
#include "SealDesign.h"
#include "SealRenderer.h"
#include "VectorExport.h"

#include <QImage>
#include <QTest>

#include <thread>
#include <vector>

using namespace vermilion;

namespace {

struct Seal {
    QImage picture;
    QByteArray pdf;
};

std::vector<SealDesign> Designs()
{
    std::vector<SealDesign> designs;
    for (int id : BuiltinTemplateIds) {
        const std::optional<BuiltinDesign> builtin = LoadBuiltinDesign(id);
        SealDesign design{builtin->record, builtin->extension};
        designs.push_back(design);
        // The aged look and an oval: the other paths of the renderer.
        design.extension.agedLook = 1;
        design.extension.agedSeed = id;
        design.extension.ellipseBorders[0] = 1;
        design.extension.ellipseTexts[0] = 1;
        designs.push_back(design);
    }
    return designs;
}

Seal Draw(SealRenderer& renderer, const SealDesign& design)
{
    const PhysicalSize size = DesignPhysicalSize(design.record, design.extension);
    return Seal{renderer.RenderSealImage(design.record, design.extension, 240, 240),
                SealPdfDocument(renderer, design.record, size, design.extension)};
}

} // namespace

class TestRenderThreads : public QObject {
    Q_OBJECT

private slots:
    void threadsDrawAsOneDoes()
    {
        const std::vector<SealDesign> designs = Designs();
        std::vector<Seal> alone;
        {
            SealRenderer renderer;
            for (const SealDesign& design : designs)
                alone.push_back(Draw(renderer, design));
        }
        constexpr int Threads = 4;
        std::vector<std::vector<Seal>> drawn(Threads);
        std::vector<std::thread> threads;
        for (int t = 0; t < Threads; ++t)
            threads.emplace_back([&, t] {
                SealRenderer renderer;
                // Each thread in its own order, so that different designs meet.
                for (std::size_t i = 0; i < designs.size(); ++i)
                    drawn[t].push_back(Draw(renderer, designs[(i + std::size_t(t) * 3) % designs.size()]));
            });
        for (std::thread& thread : threads)
            thread.join();
        for (int t = 0; t < Threads; ++t) {
            for (std::size_t i = 0; i < designs.size(); ++i) {
                const std::size_t design = (i + std::size_t(t) * 3) % designs.size();
                QVERIFY(!drawn[t][i].picture.isNull());
                QVERIFY2(drawn[t][i].picture == alone[design].picture, qPrintable(QStringLiteral("thread %1 design %2").arg(t).arg(design)));
                QVERIFY(!drawn[t][i].pdf.isEmpty());
            }
        }
    }
};

QTEST_MAIN(TestRenderThreads)
#include "test_render_threads.moc"
