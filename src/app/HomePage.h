#pragma once

#include <QUrl>

namespace vermilion {

// The project's home page, set when the program is built (the option
// VERMILION_HOMEPAGE_URL); by default the user guide installed with it.
QUrl ProjectHomePage();

} // namespace vermilion
