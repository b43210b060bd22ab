#include "ExportRunner.h"

#include <QCoreApplication>

#include "RenderService.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QFutureWatcher>
#include <QMetaObject>
#include <QProgressDialog>
#include <QPushButton>
#include <QWidget>

#include <memory>

namespace vermilion {

namespace {

constexpr int Steps = 1000;

} // namespace

ExportRunner::ExportRunner(QWidget* owner)
    : m_owner(owner)
{
}

ExportRunner::~ExportRunner()
{
    // Only while run() is still on the stack, its event loop running.
    cancel();
    m_future.waitForFinished();
    if (m_loop)
        m_loop->quit();
}

RunExport ExportRunner::runner()
{
    return [this](const ExportWrite& write) { return run(write); };
}

PictureExportResult ExportRunner::run(const ExportWrite& write)
{
    if (m_running)
        return {};
    m_running = true;
    m_closeWhenDone = false;
    m_cancel = false;

    QProgressDialog dialog(QCoreApplication::translate("ExportRunner", "正在保存图片…"), QCoreApplication::translate("ExportRunner", "取消"), 0, Steps, m_owner);
    dialog.setWindowTitle(QCoreApplication::translate("ExportRunner", "保存图片"));
    dialog.setWindowModality(Qt::WindowModal);
    dialog.setAutoClose(false);
    dialog.setAutoReset(false);
    dialog.setMinimumDuration(m_minimumDuration);
    // 取消 leaves the dialog up, saying that the export is stopping, until
    // it has stopped.
    disconnect(&dialog, &QProgressDialog::canceled, &dialog, &QProgressDialog::cancel);
    connect(&dialog, &QProgressDialog::canceled, this, [this] { cancel(); });
    connect(&dialog, &QDialog::rejected, this, [this] { cancel(); });
    dialog.setValue(0);
    m_dialog = &dialog;
    if (m_owner)
        m_owner->installEventFilter(this);

    // The export runs on the render service's threads; its progress and its
    // end come back as the future's signals. The result is kept apart from
    // the future, which drops results once cancelled.
    auto result = std::make_shared<PictureExportResult>();
    auto cancelled = m_cancelFlag = std::make_shared<std::atomic<bool>>(false);
    std::function<void(double)> hook = m_hook;
    m_future = RenderService::run<void>([write, result, cancelled, hook](QPromise<void>& promise) {
        promise.setProgressRange(0, Steps);
        *result = write([&promise, cancelled, hook](double fraction) {
            promise.setProgressValue(int(fraction * Steps));
            if (hook)
                hook(fraction);
            return !cancelled->load() && !promise.isCanceled();
        });
    });
    QFutureWatcher<void> watcher;
    connect(&watcher, &QFutureWatcher<void>::progressValueChanged, &dialog, [this, &dialog](int value) {
        if (!m_cancel)
            dialog.setValue(value);
    });
    QEventLoop loop;
    m_loop = &loop;
    connect(&watcher, &QFutureWatcher<void>::finished, &loop, &QEventLoop::quit);
    watcher.setFuture(m_future);
    QPointer<ExportRunner> self(this);
    // Ends when the export has, or early when the application quits: the
    // export is then stopped and waited for.
    if (!m_future.isFinished())
        loop.exec();
    if (!self)
        return *result; // destroyed meanwhile: its destructor waited for the export
    m_loop = nullptr;
    if (!m_future.isFinished())
        cancel();
    m_future.waitForFinished();
    if (m_owner)
        m_owner->removeEventFilter(this);
    m_dialog = nullptr;
    m_running = false;
    if (m_closeWhenDone && m_owner)
        QMetaObject::invokeMethod(m_owner, &QWidget::close, Qt::QueuedConnection);
    m_closeWhenDone = false;
    return *result;
}

void ExportRunner::cancel()
{
    if (!m_running || m_cancel)
        return;
    m_cancel = true;
    if (m_cancelFlag)
        *m_cancelFlag = true;
    if (m_dialog) {
        m_dialog->setLabelText(QCoreApplication::translate("ExportRunner", "正在取消…"));
        if (auto* button = m_dialog->findChild<QPushButton*>())
            button->setEnabled(false);
    }
}

void ExportRunner::showDialogNow()
{
    if (m_dialog && !m_dialog->isVisible())
        m_dialog->show();
}

bool ExportRunner::eventFilter(QObject* watched, QEvent* event)
{
    if (m_running && watched == m_owner && event->type() == QEvent::Close) {
        // The window closes once the export has ended.
        event->ignore();
        m_closeWhenDone = true;
        if (m_dialog && !m_cancel)
            m_dialog->setLabelText(QCoreApplication::translate("ExportRunner", "正在保存图片…保存完成后关闭窗口"));
        showDialogNow();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace vermilion
