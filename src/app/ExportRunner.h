#pragma once

#include "PictureExport.h"
#include "ProgressWork.h"

#include <functional>

class QWidget;

namespace vermilion {

// Runs picture exports through the window's progress runner (ProgressWork),
// so that the window keeps answering (repaints, timers) while a large seal is
// written. An export that takes longer than a moment shows a window-modal
// progress dialog, "正在保存图片…" with 取消; 取消 stops the encoder at its
// next row, and then nothing is written and a file being replaced stays as
// it was. Closing the owner window during an export waits for it: the close
// is held back, the dialog shows at once, and the window closes when the
// export has ended (finished or cancelled). Destroying the runner stops a
// running export and waits for it.
class ExportRunner {
public:
    explicit ExportRunner(QWidget* owner);

    // Runs `write` to its end and returns its result; the calling thread
    // handles its events meanwhile. One export at a time: while one runs,
    // another is refused (a failure with no message).
    PictureExportResult run(const ExportWrite& write);
    RunExport runner();
    bool isRunning() const { return m_work.isRunning(); }
    // Asks the running export to stop.
    void cancel() { m_work.cancel(); }

    // How long an export runs before the dialog shows, in milliseconds.
    void setMinimumDuration(int milliseconds) { m_minimumDuration = milliseconds; }
    // The progress dialog while an export runs, else null.
    QProgressDialog* progressDialog() const { return m_work.progressDialog(); }
    // Called on the exporting thread with every progress report (tests hold
    // an export there).
    void setReportHook(std::function<void(double done)> hook) { m_hook = std::move(hook); }

private:
    ProgressWork m_work;
    std::function<void(double)> m_hook;
    int m_minimumDuration = 500;
};

} // namespace vermilion
