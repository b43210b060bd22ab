#pragma once

#include "SealTemplate.h"

#include <QStringList>

#include <string>

namespace vermilion {

// Which picture shapes the last render left out, and why, one line each
// ("图片未画出 <path>：<reason>"), as the desktop program's note says it.
// `folder`: where relative paths are taken from (SealExtension::pictureFolder).
QStringList LeftOutPictures(const SealTemplate& record, const std::u16string& folder);

// The same lines on standard error.
void ReportLeftOutPictures(const SealTemplate& record, const std::u16string& folder);

} // namespace vermilion
