#pragma once

#include <QObject>
#include <QPointer>
#include <QProgressDialog>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>

class QEventLoop;
class QWidget;

namespace vermilion {

// Runs a piece of work on the render service's threads (RenderService) while
// the calling thread keeps handling its events (the windows repaint, timers
// run) in a local event loop that the work's end quits. A window-modal
// progress dialog over the owner shows after `minimumDuration` milliseconds:
// the label, a bar (busy until the work reports a total) and 取消.
//
// The work is given a reporter: it tells it (done, total) and stops when the
// reporter returns false. Work that cannot stop (Abandon) is left to end on
// its own after 取消, and what it yields is thrown away; so it must own
// everything it touches (capture by value, shared state). Work that can stop
// (Wait) is waited for after 取消, the dialog saying that it is stopping.
//
// While the work runs the owner's close is held back: refused, or, with a
// `closingLabel`, done once the work has ended (the dialog shows at once and
// says so). One piece of work at a time; destroying the runner while run()
// is on the stack stops the work and waits for it.
class ProgressWork : public QObject {
public:
    using Reporter = std::function<bool(int done, int total)>;
    using Work = std::function<void(const Reporter& report)>;
    enum class OnCancel { Wait, Abandon };

    struct Options {
        QString title;
        QString label;
        OnCancel onCancel = OnCancel::Wait;
        int minimumDuration = 300;
        // The label once the owner was asked to close (empty: the close is refused).
        QString closingLabel;
    };

    explicit ProgressWork(QWidget* owner);
    ~ProgressWork() override;

    // True when the work ran to its end without 取消; false too when other
    // work was running (and this was not started).
    bool run(const Options& options, Work work);
    // The same with a runner of its own.
    static bool Run(QWidget* owner, const Options& options, Work work);

    bool isRunning() const { return m_running; }
    // Asks the running work to stop, as 取消 does.
    void cancel();
    // The progress dialog while work runs, else null.
    QProgressDialog* progressDialog() const { return m_dialog; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> m_owner;
    QPointer<QProgressDialog> m_dialog;
    QEventLoop* m_loop = nullptr;
    Options m_options;
    std::shared_ptr<std::atomic<bool>> m_cancelled; // what the running work reads
    std::function<void()> m_waitForWork;
    bool m_running = false;
    bool m_closeWhenDone = false;
};

} // namespace vermilion
