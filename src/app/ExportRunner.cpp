#include "ExportRunner.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QMetaObject>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <thread>

namespace vermilion {

namespace {

constexpr int Steps = 1000;
constexpr int PollMilliseconds = 50;

} // namespace

ExportRunner::ExportRunner(QWidget* owner)
    : m_owner(owner)
{
}

ExportRunner::~ExportRunner()
{
    // Only while run() is still on the stack, its event loop running.
    cancel();
    if (m_thread.joinable())
        m_thread.join();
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
    m_permille = 0;

    QProgressDialog dialog(QStringLiteral("正在保存图片…"), QStringLiteral("取消"), 0, Steps, m_owner);
    dialog.setWindowTitle(QStringLiteral("保存图片"));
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

    QTimer poll;
    poll.setInterval(PollMilliseconds);
    connect(&poll, &QTimer::timeout, &dialog, [this, &dialog] {
        if (!m_cancel)
            dialog.setValue(m_permille.load());
    });
    poll.start();
    if (m_owner)
        m_owner->installEventFilter(this);

    QEventLoop loop;
    m_loop = &loop;
    QPointer<ExportRunner> self(this);
    PictureExportResult result;
    std::atomic<bool> done {false};
    m_thread = std::thread([this, write, &result, &done] {
        result = write([this](double fraction) {
            m_permille = int(fraction * Steps);
            if (m_hook)
                m_hook(fraction);
            return !m_cancel.load();
        });
        done = true;
        QMetaObject::invokeMethod(this, [this] { finished(); }, Qt::QueuedConnection);
    });
    // Ends when the export has (finished()), or early when the application
    // quits: the export is then stopped and waited for.
    loop.exec();
    if (!self)
        return result; // destroyed meanwhile: its destructor waited for the thread
    m_loop = nullptr;
    if (!done)
        cancel();
    m_thread.join();
    poll.stop();
    if (m_owner)
        m_owner->removeEventFilter(this);
    m_dialog = nullptr;
    m_running = false;
    if (m_closeWhenDone && m_owner)
        QMetaObject::invokeMethod(m_owner, &QWidget::close, Qt::QueuedConnection);
    m_closeWhenDone = false;
    return result;
}

void ExportRunner::cancel()
{
    if (!m_running || m_cancel)
        return;
    m_cancel = true;
    if (m_dialog) {
        m_dialog->setLabelText(QStringLiteral("正在取消…"));
        if (auto* button = m_dialog->findChild<QPushButton*>())
            button->setEnabled(false);
    }
}

void ExportRunner::finished()
{
    if (m_loop)
        m_loop->quit();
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
            m_dialog->setLabelText(QStringLiteral("正在保存图片…保存完成后关闭窗口"));
        showDialogNow();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace vermilion
