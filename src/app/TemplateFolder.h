#pragma once

#include <QFileSystemWatcher>
#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QString>
#include <QThreadPool>
#include <QTimer>

#include <atomic>
#include <memory>

namespace vermilion {

// The user's own template folder: the template files (.cst and .json) in it
// and in its sub-folders, watched for changes, each with a thumbnail that is
// drawn off the window's thread. No widgets.
class TemplateFolder : public QObject {
    Q_OBJECT
public:
    struct Entry {
        QString path;  // the file
        QString group; // its sub-folder, relative to the root; empty at the root
        QString name;  // the file's name without its extension
    };

    // How deep sub-folders are followed and how many files are listed, so
    // that a folder with a huge tree cannot freeze the pane.
    static constexpr int MaxDepth = 8;
    static constexpr int MaxEntries = 2000;

    // $XDG_DATA_HOME/vermilion/templates (~/.local/share/vermilion/templates).
    static QString DefaultRoot();

    // Lists `root` (made when it is missing) and watches it.
    explicit TemplateFolder(const QString& root, QObject* parent = nullptr);
    ~TemplateFolder() override;

    const QString& root() const { return m_root; }
    // Sorted by group, then by name; the root's files first.
    const QList<Entry>& entries() const { return m_entries; }
    // The file's thumbnail once drawn; a null image before, or when the
    // file is not a template that can be drawn.
    QImage thumbnail(const QString& path) const { return m_thumbnails.value(path); }
    // Whether the file's thumbnail has been tried (drawn or found unreadable).
    bool thumbnailTried(const QString& path) const { return m_thumbnails.contains(path); }

    // Lists the folder again now (otherwise a change is picked up shortly
    // after the watcher reports it).
    void rescan();

signals:
    // The list changed: entries() holds the new one.
    void entriesChanged();
    // A thumbnail is ready (or the file proved unreadable).
    void thumbnailReady(const QString& path);

private:
    void watch(const QStringList& paths);
    void requestThumbnails();

    QString m_root;
    QList<Entry> m_entries;
    QHash<QString, QImage> m_thumbnails;
    QHash<QString, qint64> m_stamps; // when each thumbnail's file was last changed
    QFileSystemWatcher m_watcher;
    QTimer m_settle;
    QThreadPool m_pool;
    std::shared_ptr<std::atomic<int>> m_generation;
};

// A thumbnail of a template file: its seal drawn to fit side x side pixels on
// white inside a one-pixel grey frame; a null image when the file cannot be
// read or drawn. Safe on any thread.
QImage TemplateFileThumbnail(const QString& path, int side);

} // namespace vermilion
