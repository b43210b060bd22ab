#pragma once

#include <QString>

#include <functional>
#include <memory>

class QWidget;

namespace vermilion {

// Runs a piece of work on the render service's threads (RenderService) while
// the calling thread keeps handling its events (the windows repaint, timers
// run) in a local event loop that the work's end quits. A window-modal
// progress dialog over `owner` shows after `minimumDuration` milliseconds:
// the label, a bar (busy until the work reports a total) and 取消.
//
// The work is given a reporter: it tells it (done, total) and stops when the
// reporter returns false. Work that cannot stop (Abandon) is left to end on
// its own after 取消, and what it yields is thrown away; so it must own
// everything it touches (capture by value, shared state). Work that can stop
// (Wait) is waited for after 取消, the dialog saying that it is stopping.
class ProgressWork {
public:
    using Reporter = std::function<bool(int done, int total)>;
    using Work = std::function<void(const Reporter& report)>;
    enum class OnCancel { Wait, Abandon };

    struct Options {
        QString title;
        QString label;
        OnCancel onCancel = OnCancel::Wait;
        int minimumDuration = 300;
    };

    // True when the work ran to its end without 取消. The owner's close is
    // held back while the work runs.
    static bool Run(QWidget* owner, const Options& options, Work work);
};

} // namespace vermilion
