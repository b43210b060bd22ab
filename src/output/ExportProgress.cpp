/*
 * Maps progress within a stage onto the whole export and forwards it to the receiver under one
 * mutex. beginStage sets the stretch; advance and finish go through pass, which keeps the reports
 * rising and thins them.
 */
#include "ExportProgress.h"

#include <algorithm>
#include <cmath>

namespace vermilion {

namespace {

constexpr double SmallestStep = 1.0 / 1000;

} // namespace

ProgressMeter::ProgressMeter(ExportProgress receiver)
    : m_receiver(std::move(receiver))
{
}

void ProgressMeter::beginStage(double from, double to)
{
    const std::lock_guard lock(m_mutex);
    m_from = std::clamp(from, 0.0, 1.0);
    m_to = std::clamp(to, m_from, 1.0);
}

bool ProgressMeter::advance(double done, double total)
{
    // A total of zero or less counts as done, and a non-finite ratio counts as nothing; 3 of 4 in
    // stage [0.25, 0.75] gives 0.625.
    double part = total > 0 ? done / total : 1;
    if (!std::isfinite(part))
        part = 0;
    const std::lock_guard lock(m_mutex);
    return pass(m_from + (m_to - m_from) * std::clamp(part, 0.0, 1.0), false);
}

bool ProgressMeter::finish()
{
    const std::lock_guard lock(m_mutex);
    return pass(1, true);
}

bool ProgressMeter::stopped() const
{
    const std::lock_guard lock(m_mutex);
    return m_stopped;
}

bool ProgressMeter::pass(double fraction, bool always)
{
    if (m_stopped)
        return false;
    fraction = std::max(fraction, m_reported);
    // m_reported starts at -1, so the first report always passes.
    const bool first = m_reported < 0;
    if (!always && !first && fraction - m_reported < SmallestStep)
        return true;
    m_reported = fraction;
    if (m_receiver && !m_receiver(fraction))
        m_stopped = true;
    return !m_stopped;
}

} // namespace vermilion
