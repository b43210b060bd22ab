#pragma once

#include <QUrl>

#include <functional>

namespace vermilion {

// Opens a web address in the desktop's browser; false when it could not be
// opened. Tests replace it so that no browser starts.
using UrlOpener = std::function<bool(const QUrl&)>;

// QDesktopServices::openUrl.
UrlOpener DefaultUrlOpener();

} // namespace vermilion
