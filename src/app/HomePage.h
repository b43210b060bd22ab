#pragma once

#include <QString>
#include <QUrl>

namespace vermilion {

// The project's home page, set when the program is built (the option
// VERMILION_HOMEPAGE_URL); by default the user guide installed with it.
// Never a file that is not there: a program not installed (run from its
// build folder) names the guide in its source tree, or else the web site.
QUrl ProjectHomePage();

// What the user is told when `url` could not be opened.
QString UrlNotOpenedMessage(const QUrl& url);

} // namespace vermilion
