#pragma once

namespace vermilion {

// A start-up probe for timing the program as a whole: with the environment
// variable VERMILION_FIRST_PAINT set, the first paint of the seal in the
// preview writes "vermilion: first seal painted at SECONDS.MICROSECONDS"
// (the wall clock, as `date +%s.%N` gives it) to standard error; with the
// value "exit" the program then quits. bench/time-desktop-start uses it.
// Without the variable it does nothing.
void NoteSealPainted();

} // namespace vermilion
