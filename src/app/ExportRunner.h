#pragma once

#include "PictureExport.h"

#include <QFuture>
#include <QObject>
#include <QPointer>
#include <QProgressDialog>

#include <atomic>
#include <functional>
#include <memory>

class QEventLoop;
class QWidget;

namespace vermilion {

// Runs picture exports on the render service's threads (RenderService), so
// that the window keeps answering (repaints, timers) while a large seal is
// written; the progress dialog follows the export's QFuture. An export that
// takes longer than a moment shows a window-modal progress dialog,
// "正在保存图片…" with 取消; 取消 stops the encoder at its next row, and
// then nothing is written and a file being replaced stays as it was.
// Closing the owner window during an export waits for it: the close is held
// back, the dialog shows at once, and the window closes when the export has
// ended (finished or cancelled). Destroying the runner stops a running
// export and waits for it.
class ExportRunner : public QObject {
public:
    explicit ExportRunner(QWidget* owner);
    ~ExportRunner() override;

    // Runs `write` to its end on the render service and returns its result;
    // the calling thread handles its events meanwhile (the command waits in
    // a local event loop that the export's end quits). One export at a
    // time: while one runs, another is refused (a failure with no message).
    PictureExportResult run(const ExportWrite& write);
    RunExport runner();
    bool isRunning() const { return m_running; }
    // Asks the running export to stop.
    void cancel();

    // How long an export runs before the dialog shows, in milliseconds.
    void setMinimumDuration(int milliseconds) { m_minimumDuration = milliseconds; }
    // The progress dialog while an export runs, else null.
    QProgressDialog* progressDialog() const { return m_dialog; }
    // Called on the exporting thread with every progress report (tests hold
    // an export there).
    void setReportHook(std::function<void(double done)> hook) { m_hook = std::move(hook); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showDialogNow();

    QPointer<QWidget> m_owner;
    QPointer<QProgressDialog> m_dialog;
    QEventLoop* m_loop = nullptr;
    QFuture<void> m_future;
    std::function<void(double)> m_hook;
    bool m_cancel = false;
    std::shared_ptr<std::atomic<bool>> m_cancelFlag; // what the running export reads
    int m_minimumDuration = 500;
    bool m_running = false;
    bool m_closeWhenDone = false;
};

} // namespace vermilion
