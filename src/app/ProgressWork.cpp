#include "ProgressWork.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <atomic>
#include <thread>

namespace vermilion {

namespace {

constexpr int PollMilliseconds = 30;

// What the working thread and the waiting one share; the working thread
// keeps it alive for as long as it runs.
struct WorkState {
    std::atomic<bool> cancel {false};
    std::atomic<bool> finished {false};
    std::atomic<int> done {0};
    std::atomic<int> total {0};
};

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
    auto state = std::make_shared<WorkState>();
    std::thread thread([state, work = std::move(work)] {
        work([state](int done, int total) {
            state->total = total;
            state->done = done;
            return !state->cancel.load();
        });
        state->finished = true;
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
        if (state->cancel)
            return;
        state->cancel = true;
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

    QTimer poll;
    poll.setInterval(PollMilliseconds);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (state->finished) {
            loop.quit();
            return;
        }
        const int total = state->total;
        if (total > 0 && dialog.maximum() != total)
            dialog.setMaximum(total);
        if (total > 0 && !state->cancel)
            dialog.setValue(std::min(state->done.load(), total - 1));
    });
    poll.start();
    loop.exec();
    poll.stop();

    if (options.onCancel == OnCancel::Abandon && !state->finished)
        thread.detach();
    else
        thread.join();
    if (ownerAlive)
        ownerAlive->removeEventFilter(&holder);
    return !state->cancel.load();
}

} // namespace vermilion
