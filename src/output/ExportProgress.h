#pragma once

#include <functional>
#include <mutex>

namespace vermilion {

// Told how much of an export is done, a fraction from 0 to 1, on the thread
// that exports; returns false to stop the export. An empty function lets
// every export run to its end.
using ExportProgress = std::function<bool(double done)>;

// What an export reports through. The export is cut into stages, each a
// stretch of the whole; a stage reports how far it has come, and the meter
// passes that on as a fraction of the whole that never goes back, thinned to
// steps of at least 1/1000 (the first report and the last always pass).
// Once the receiver has asked to stop, every later report says stop too.
// Safe to use from several threads at once.
class ProgressMeter {
public:
    explicit ProgressMeter(ExportProgress receiver = {});

    // The following reports are of a stage that covers [from, to] of the whole.
    void beginStage(double from, double to);
    // `done` of `total` of the current stage is done; false to stop.
    bool advance(double done, double total = 1);
    // The export is complete: reports 1.
    bool finish();
    // Whether the receiver has asked to stop.
    bool stopped() const;

private:
    bool pass(double fraction, bool always);

    ExportProgress m_receiver;
    mutable std::mutex m_mutex;
    double m_from = 0;
    double m_to = 1;
    double m_reported = -1;
    bool m_stopped = false;
};

} // namespace vermilion
