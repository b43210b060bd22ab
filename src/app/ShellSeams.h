#pragma once

#include <QUrl>

#include <functional>

namespace vermilion {

// Opens a web address in the desktop's browser. Tests replace it so that no
// browser starts.
using UrlOpener = std::function<void(const QUrl&)>;

// QDesktopServices::openUrl; a failure is not reported.
UrlOpener DefaultUrlOpener();

} // namespace vermilion
