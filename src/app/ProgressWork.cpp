#include "ProgressWork.h"

#include "RenderService.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QFutureWatcher>
#include <QMetaObject>
#include <QProgressDialog>
#include <QPushButton>
#include <QWidget>

#include <algorithm>

namespace vermilion {

ProgressWork::ProgressWork(QWidget* owner)
    : m_owner(owner)
{
}

ProgressWork::~ProgressWork()
{
    // Only while run() is still on the stack, its event loop running.
    if (!m_running)
        return;
    if (m_options.onCancel == OnCancel::Wait) {
        cancel();
        if (m_waitForWork)
            m_waitForWork();
    } else if (m_cancelled) {
        *m_cancelled = true;
    }
    if (m_loop)
        m_loop->quit();
}

bool ProgressWork::Run(QWidget* owner, const Options& options, Work work)
{
    ProgressWork runner(owner);
    return runner.run(options, std::move(work));
}

bool ProgressWork::run(const Options& options, Work work)
{
    if (m_running)
        return false;
    m_running = true;
    m_closeWhenDone = false;
    m_options = options;

    // The work runs on the render service's threads; what it reports comes
    // back as its future's progress, and 取消 as the flag it reads. Work
    // left to end on its own keeps the flag alive.
    auto cancelled = m_cancelled = std::make_shared<std::atomic<bool>>(false);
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
                  return !cancelled->load() && !promise.isCanceled();
              });
          });
    m_waitForWork = [future]() mutable { future.waitForFinished(); };

    QProgressDialog dialog(options.label, QCoreApplication::translate("ProgressWork", "取消"), 0, 0, m_owner);
    dialog.setWindowTitle(options.title);
    dialog.setWindowModality(Qt::WindowModal);
    dialog.setAutoClose(false);
    dialog.setAutoReset(false);
    dialog.setMinimumDuration(options.minimumDuration);
    QEventLoop loop;
    m_loop = &loop;
    m_dialog = &dialog;
    // 取消 leaves the dialog up until the work has stopped (or, for work
    // left to end alone, closes it at once).
    QObject::disconnect(&dialog, &QProgressDialog::canceled, &dialog, &QProgressDialog::cancel);
    QObject::connect(&dialog, &QProgressDialog::canceled, this, &ProgressWork::cancel);
    QObject::connect(&dialog, &QDialog::rejected, this, &ProgressWork::cancel);
    dialog.setValue(0);
    if (m_owner)
        m_owner->installEventFilter(this);

    QFutureWatcher<void> watcher;
    QObject::connect(&watcher, &QFutureWatcher<void>::progressRangeChanged, &dialog, [&dialog](int, int maximum) {
        if (maximum > 0 && dialog.maximum() != maximum)
            dialog.setMaximum(maximum);
    });
    QObject::connect(&watcher, &QFutureWatcher<void>::progressValueChanged, &dialog, [&dialog, cancelled](int value) {
        if (dialog.maximum() > 0 && !*cancelled)
            dialog.setValue(value);
    });
    QObject::connect(&watcher, &QFutureWatcher<void>::finished, &loop, &QEventLoop::quit);
    watcher.setFuture(future);
    QPointer<ProgressWork> self(this);
    if (!future.isFinished())
        loop.exec();
    watcher.disconnect();
    const bool ranToEnd = !cancelled->load();
    if (!self)
        return ranToEnd; // destroyed meanwhile: its destructor stopped the work
    m_loop = nullptr;
    // Work that cannot stop goes on alone after 取消.
    if (options.onCancel != OnCancel::Abandon || ranToEnd)
        future.waitForFinished();
    m_waitForWork = nullptr;
    if (m_owner)
        m_owner->removeEventFilter(this);
    m_dialog = nullptr;
    m_running = false;
    if (m_closeWhenDone && m_owner)
        QMetaObject::invokeMethod(m_owner, &QWidget::close, Qt::QueuedConnection);
    m_closeWhenDone = false;
    return ranToEnd;
}

void ProgressWork::cancel()
{
    if (!m_running || !m_cancelled || *m_cancelled)
        return;
    *m_cancelled = true;
    if (m_options.onCancel == OnCancel::Abandon) {
        if (m_loop)
            m_loop->quit();
        return;
    }
    if (m_dialog) {
        m_dialog->setLabelText(QCoreApplication::translate("ProgressWork", "正在取消…"));
        if (auto* button = m_dialog->findChild<QPushButton*>())
            button->setEnabled(false);
    }
}

bool ProgressWork::eventFilter(QObject* watched, QEvent* event)
{
    if (m_running && watched == m_owner && event->type() == QEvent::Close) {
        event->ignore();
        if (!m_options.closingLabel.isEmpty()) {
            // The window closes once the work has ended.
            m_closeWhenDone = true;
            if (m_dialog && !*m_cancelled)
                m_dialog->setLabelText(m_options.closingLabel);
            if (m_dialog && !m_dialog->isVisible())
                m_dialog->show();
        }
        return true;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace vermilion
