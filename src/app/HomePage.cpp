/*
 * Chooses the home page address from values fixed at build time, falling back so that a missing
 * local file is never returned.
 */
#include "HomePage.h"

#include <QCoreApplication>
#include <QFileInfo>

#ifndef VERMILION_HOMEPAGE_URL
#error "VERMILION_HOMEPAGE_URL is set by the build"
#endif

namespace vermilion {

QUrl ProjectHomePage()
{
    const QUrl configured(QString::fromUtf8(VERMILION_HOMEPAGE_URL));
    // A configured web address is returned as it is; a local file only when it exists.
    if (!configured.isLocalFile() || QFileInfo::exists(configured.toLocalFile()))
        return configured;
    // Fallbacks in order: the guide in the source tree if present, else the web address.
    const QString guide = QString::fromUtf8(VERMILION_SOURCE_GUIDE);
    if (QFileInfo::exists(guide))
        return QUrl::fromLocalFile(guide);
    return QUrl(QString::fromUtf8(VERMILION_WEB_URL));
}

QString UrlNotOpenedMessage(const QUrl& url)
{
    return QCoreApplication::translate("HomePage", "无法打开 %1：没有能打开它的程序，或它已不存在。")
        .arg(url.toDisplayString(QUrl::PreferLocalFile));
}

} // namespace vermilion
