#include "ExportRunner.h"

#include <QCoreApplication>

#include <memory>

namespace vermilion {

namespace {

constexpr int Steps = 1000;

} // namespace

ExportRunner::ExportRunner(QWidget* owner)
    : m_work(owner)
{
}

RunExport ExportRunner::runner()
{
    return [this](const ExportWrite& write) { return run(write); };
}

PictureExportResult ExportRunner::run(const ExportWrite& write)
{
    if (m_work.isRunning())
        return {};
    ProgressWork::Options options;
    options.title = QCoreApplication::translate("ExportRunner", "保存图片");
    options.label = QCoreApplication::translate("ExportRunner", "正在保存图片…");
    options.closingLabel = QCoreApplication::translate("ExportRunner", "正在保存图片…保存完成后关闭窗口");
    options.minimumDuration = m_minimumDuration;
    // The result is kept apart from the work, which may outlive this call
    // only if the runner is destroyed meanwhile (and then it is waited for).
    auto result = std::make_shared<PictureExportResult>();
    std::function<void(double)> hook = m_hook;
    m_work.run(options, [write, result, hook](const ProgressWork::Reporter& report) {
        *result = write([&report, &hook](double fraction) {
            if (hook)
                hook(fraction);
            return report(int(fraction * Steps), Steps);
        });
    });
    return *result;
}

} // namespace vermilion
