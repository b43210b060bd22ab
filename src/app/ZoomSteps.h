#pragma once

#include <QList>

namespace vermilion {

// The zoom selector's entry `steps` steps larger (negative: smaller) than
// the current one, along the entries with a fixed percentage, ordered by
// percentage and clamped at both ends. `percents` holds each entry's value
// (above 0 a percentage, anything else a zoom that is not fixed, such as
// fitting the window). From an entry that is not fixed (or none) the first
// step goes to the nearest fixed percentage beyond `shownFactor`, the zoom
// actually on show (1.0 for 100%); without one in that direction nothing
// changes. Returns the current index when nothing changes.
int SteppedZoomIndex(const QList<int>& percents, int currentIndex, double shownFactor, int steps);

} // namespace vermilion
