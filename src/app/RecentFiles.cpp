/*
 * Keeps the recent-template list as a string list under one settings key: list() filters what is
 * stored down to distinct absolute paths, at most Kept of them, and add and remove change that
 * filtered list and write it back through store, which drops the key once nothing is left.
 */
#include "RecentFiles.h"

#include <QDir>
#include <QFileInfo>

namespace vermilion {

namespace {

const QString Key = QStringLiteral("RecentTemplates");

QString Absolute(const QString& path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

} // namespace

QStringList RecentFiles::list() const
{
    QStringList paths;
    // Whatever the settings hold, only absolute paths, each once, at most Kept.
    for (const QString& path : m_settings.value(Key).toStringList()) {
        if (!path.isEmpty() && QFileInfo(path).isAbsolute() && !paths.contains(path) && paths.size() < Kept)
            paths << path;
    }
    return paths;
}

void RecentFiles::add(const QString& path)
{
    const QString absolute = Absolute(path);
    QStringList paths = list();
    // Removing before prepending keeps each path once: adding b to [a, b, c] gives [b, a, c].
    paths.removeAll(absolute);
    paths.prepend(absolute);
    store(paths.mid(0, Kept));
}

void RecentFiles::remove(const QString& path)
{
    QStringList paths = list();
    paths.removeAll(Absolute(path));
    store(paths);
}

void RecentFiles::clear()
{
    store({});
}

void RecentFiles::store(const QStringList& paths)
{
    if (paths.isEmpty())
        m_settings.remove(Key);
    else
        m_settings.setValue(Key, paths);
}

} // namespace vermilion
