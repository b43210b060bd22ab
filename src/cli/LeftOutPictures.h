#pragma once

#include "SealTemplate.h"

namespace vermilion {

// Says on standard error which picture shapes the last render left out, and
// why, as the desktop program's note does.
void ReportLeftOutPictures(const SealTemplate& record);

} // namespace vermilion
