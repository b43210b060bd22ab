#include "HomePage.h"

#ifndef VERMILION_HOMEPAGE_URL
#error "VERMILION_HOMEPAGE_URL is set by the build"
#endif

namespace vermilion {

QUrl ProjectHomePage()
{
    return QUrl(QString::fromUtf8(VERMILION_HOMEPAGE_URL));
}

} // namespace vermilion
