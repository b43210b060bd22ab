/*
 * Steps a zoom selector along its fixed-percentage entries in order of percentage, from the
 * current fixed entry, or from where the shown factor falls among them when the current entry is
 * not fixed.
 */
#include "ZoomSteps.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace vermilion {

int SteppedZoomIndex(const QList<int>& percents, int currentIndex, double shownFactor, int steps)
{
    // (percentage, index) of the fixed entries, smallest first.
    std::vector<std::pair<int, int>> fixed;
    for (int i = 0; i < int(percents.size()); ++i)
        if (percents[i] > 0)
            fixed.emplace_back(percents[i], i);
    // A stable sort keeps equal percentages in their list order.
    std::stable_sort(fixed.begin(), fixed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    if (fixed.empty() || steps == 0)
        return currentIndex;
    const int last = int(fixed.size()) - 1;

    const auto current
        = std::find_if(fixed.begin(), fixed.end(), [currentIndex](const auto& f) { return f.second == currentIndex; });
    int target = 0;
    if (current != fixed.end()) {
        target = std::clamp(int(current - fixed.begin()) + steps, 0, last);
    } else if (steps > 0) {
        const auto larger = std::find_if(fixed.begin(), fixed.end(), [shownFactor](const auto& f) {
            // The small tolerance keeps a factor equal to a percentage from counting as beyond it.
            return f.first / 100.0 > shownFactor + 1e-9;
        });
        if (larger == fixed.end())
            return currentIndex;
        // With fixed 50, 100, 200, shown 0.75 and one step, the first larger is 100, index 1, and
        // so the target.
        target = std::min(int(larger - fixed.begin()) + steps - 1, last);
    } else {
        const auto smaller = std::find_if(fixed.rbegin(), fixed.rend(), [shownFactor](const auto& f) {
            return f.first / 100.0 < shownFactor - 1e-9;
        });
        if (smaller == fixed.rend())
            return currentIndex;
        // Converts the reverse iterator into a forward index.
        const int below = int(fixed.rend() - smaller) - 1;
        target = std::max(below + steps + 1, 0);
    }
    return fixed[std::size_t(target)].second;
}

} // namespace vermilion
