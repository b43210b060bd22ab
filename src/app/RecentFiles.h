#pragma once

#include <QSettings>
#include <QString>
#include <QStringList>

namespace vermilion {

// The templates opened or saved last, newest first, kept in the settings:
// each file once, by its absolute path, at most `Kept` of them.
class RecentFiles {
public:
    static constexpr int Kept = 10;

    explicit RecentFiles(QSettings& settings)
        : m_settings(settings)
    {
    }

    QStringList list() const;
    // Puts `path` first (moving it up when it is there already).
    void add(const QString& path);
    // Forgets `path` (a file that could not be opened).
    void remove(const QString& path);
    void clear();

private:
    void store(const QStringList& paths);

    QSettings& m_settings;
};

} // namespace vermilion
