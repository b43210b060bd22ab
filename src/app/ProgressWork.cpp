#include "ProgressWork.h"

#include "RenderService.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QFutureWatcher>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QWidget>

#include <algorithm>
#include <atomic>
#include <memory>

namespace vermilion {

namespace {

// Holds the owner's close back while the work runs.
class CloseHolder : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Close) {
            event->ignore();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

bool ProgressWork::Run(QWidget* owner, const Options& options, Work work)
{
    // The work runs on the render service's threads; what it reports comes
    // back as its future's progress, and 取消 as the flag it reads. Work
    // left to end on its own keeps the flag alive.
    auto cancelled = std::make_shared<std::atomic<bool>>(false);
    QFuture<void> future
        = RenderService::run<void>([cancelled, work = std::move(work)](QPromise<void>& promise) {
              int range = 0;
              work([&promise, &range, cancelled](int done, int total) {
                  if (total > 0 && total != range) {
                      range = total;
                      promise.setProgressRange(0, total);
                  }
                  if (total > 0)
                      promise.setProgressValue(std::min(done, total - 1));
                  return !cancelled->load();
              });
          });

    QPointer<QWidget> ownerAlive(owner);
    CloseHolder holder;
    if (owner)
        owner->installEventFilter(&holder);

    QProgressDialog dialog(options.label, QCoreApplication::translate("ProgressWork", "取消"), 0, 0, owner);
    dialog.setWindowTitle(options.title);
    dialog.setWindowModality(Qt::WindowModal);
    dialog.setAutoClose(false);
    dialog.setAutoReset(false);
    dialog.setMinimumDuration(options.minimumDuration);
    QEventLoop loop;
    const auto cancel = [&] {
        if (*cancelled)
            return;
        *cancelled = true;
        if (options.onCancel == OnCancel::Abandon) {
            loop.quit();
            return;
        }
        dialog.setLabelText(QCoreApplication::translate("ProgressWork", "正在取消…"));
        if (auto* button = dialog.findChild<QPushButton*>())
            button->setEnabled(false);
    };
    // 取消 leaves the dialog up until the work has stopped.
    QObject::disconnect(&dialog, &QProgressDialog::canceled, &dialog, &QProgressDialog::cancel);
    QObject::connect(&dialog, &QProgressDialog::canceled, &loop, cancel);
    dialog.setValue(0);

    QFutureWatcher<void> watcher;
    QObject::connect(&watcher, &QFutureWatcher<void>::progressRangeChanged, &loop, [&](int, int maximum) {
        if (maximum > 0 && dialog.maximum() != maximum)
            dialog.setMaximum(maximum);
    });
    QObject::connect(&watcher, &QFutureWatcher<void>::progressValueChanged, &loop, [&](int value) {
        if (dialog.maximum() > 0 && !*cancelled)
            dialog.setValue(value);
    });
    QObject::connect(&watcher, &QFutureWatcher<void>::finished, &loop, &QEventLoop::quit);
    watcher.setFuture(future);
    if (!future.isFinished())
        loop.exec();
    watcher.disconnect();

    // Work that cannot stop goes on alone after 取消.
    if (options.onCancel != OnCancel::Abandon || !*cancelled)
        future.waitForFinished();
    if (ownerAlive)
        ownerAlive->removeEventFilter(&holder);
    return !cancelled->load();
}

} // namespace vermilion
