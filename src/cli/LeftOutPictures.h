#pragma once

#include "SealTemplate.h"

#include <QStringList>

namespace vermilion {

// Which picture shapes the last render left out, and why, one line each
// ("图片未画出 <path>：<reason>"), as the desktop program's note says it.
QStringList LeftOutPictures(const SealTemplate& record);

// The same lines on standard error.
void ReportLeftOutPictures(const SealTemplate& record);

} // namespace vermilion
