/*
 * Keeps a sorted list of the .cst and .json templates found under a root folder, up to MaxEntries
 * files and MaxDepth levels, and draws a 120-pixel thumbnail of each. A QFileSystemWatcher on the
 * folders and listed files restarts a 200 ms single-shot timer, so a burst of changes leads to one
 * rescan. Thumbnails are drawn one at a time through RenderService and cached by path with a
 * change stamp; a rescan keeps only those whose stamp still matches, so new or changed files are
 * drawn again. entriesChanged is emitted when the list of paths changes, and thumbnailReady after
 * each thumbnail is stored.
 */
#include "TemplateFolder.h"

#include "DesignFile.h"
#include "RenderService.h"
#include "SealDesign.h"
#include "SealRenderer.h"
#include "TemplateFile.h"

#include <QCollator>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QSet>
#include <QStandardPaths>

#include <algorithm>
#include <optional>

namespace vermilion {

namespace {

// The thumbnail's one-pixel frame, an opaque grey.
constexpr QRgb FrameGrey = 0xFF999999u;

bool IsTemplateName(const QString& name)
{
    // Case-insensitive, so "印.JSON" counts as a template.
    return name.endsWith(QLatin1String(".cst"), Qt::CaseInsensitive)
        || name.endsWith(QLatin1String(".json"), Qt::CaseInsensitive);
}

// Either form of template (DesignFile.h).
std::optional<SealDesign> ReadFolderDesign(const QString& path)
{
    const DesignFileResult read = ReadDesignFile(path);
    // A failed read, or one without a record, yields no design, and so no thumbnail.
    if (read.status != TemplateFileStatus::Ok || !read.record)
        return std::nullopt;
    return SealDesign{*read.record, read.extension};
}

qint64 ChangeStamp(const QString& path)
{
    const QFileInfo info(path);
    // Mixes the modification time in milliseconds with the size shifted left 20 bits. It is only
    // compared for equality, to tell whether a file changed since its thumbnail was drawn.
    return info.lastModified().toMSecsSinceEpoch() ^ (info.size() << 20);
}

} // namespace

QString TemplateFolder::DefaultRoot()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/vermilion/templates");
}

QImage TemplateFileThumbnail(const QString& path, int side)
{
    const std::optional<SealDesign> design = ReadFolderDesign(path);
    // Below 10 pixels the 8-pixel margin leaves almost no room for the seal.
    if (!design || side < 10)
        return {};
    const SealTemplate& record = design->record;
    if (record.width < 1 || record.height < 1)
        return {};
    // Drawn at the thumbnail's size, never at the design's own (which may be
    // huge): the longer side fits inside the frame.
    const int inside = side - 8;
    // For example, side 120 gives inside 112; a 400×200 design scales by 0.28 to 112×56 and is
    // drawn at ((120−112)/2, (120−56)/2) = (4, 32).
    const double scale = double(inside) / double(std::max(record.width, record.height));
    const int width = std::max(1, int(record.width * scale + 0.5));
    const int height = std::max(1, int(record.height * scale + 0.5));
    SealRenderer renderer;
    const QImage seal = renderer.RenderSealImage(record, design->extension, width, height);
    // Each thumbnail uses its own renderer and frees its resources at once.
    renderer.ReleaseRenderResources();
    if (seal.isNull())
        return {};
    QImage thumbnail(side, side, QImage::Format_RGB32);
    thumbnail.fill(Qt::white);
    QPainter painter(&thumbnail);
    painter.drawImage(QPoint((side - width) / 2, (side - height) / 2), seal);
    painter.setPen(QColor::fromRgb(FrameGrey));
    painter.drawRect(0, 0, side - 1, side - 1);
    return thumbnail;
}

TemplateFolder::TemplateFolder(const QString& root, QObject* parent)
    : QObject(parent)
    , m_root(QDir::cleanPath(root))
{
    m_settle.setSingleShot(true);
    m_settle.setInterval(200);
    connect(&m_settle, &QTimer::timeout, this, &TemplateFolder::rescan);
    // Every change restarts the timer, so the rescan runs 200 ms after the last change.
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, [this] { m_settle.start(); });
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, [this] { m_settle.start(); });
    connect(&m_thumbnailWatcher, &QFutureWatcher<QImage>::finished, this, &TemplateFolder::takeThumbnail);
    // The root is created before the first scan, so it can be watched even when new.
    QDir().mkpath(m_root);
    rescan();
}

TemplateFolder::~TemplateFolder()
{
    // The thumbnail being drawn owns what it uses; its result is not wanted.
    m_thumbnailWatcher.disconnect(this);
    m_thumbnailWatcher.cancel();
}

void TemplateFolder::rescan()
{
    QList<Entry> found;
    QStringList folders{m_root};
    const QDir rootDir(m_root);
    QDirIterator it(m_root, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Readable,
                    QDirIterator::Subdirectories);
    // Files after the first MaxEntries are not listed.
    while (it.hasNext() && found.size() < MaxEntries) {
        const QString path = it.next();
        const QFileInfo info = it.fileInfo();
        const QString relative = rootDir.relativeFilePath(path);
        // A path with MaxDepth or more slashes below the root is neither listed nor watched;
        // "a/b/印.cst" has two.
        if (relative.count(QLatin1Char('/')) >= MaxDepth)
            continue;
        if (info.isDir()) {
            // A folder reached through a symbolic link is not watched.
            if (!info.isSymLink())
                folders << path;
            continue;
        }
        if (!IsTemplateName(info.fileName()) || !info.isFile())
            continue;
        const QString group = QFileInfo(relative).path();
        // The group is the folder relative to the root, empty for the root itself. "公司/印.v2.cst"
        // gives group "公司" and name "印.v2".
        found.append({path, group == QLatin1String(".") ? QString() : group, info.completeBaseName()});
    }
    // Names in the order of a Chinese dictionary (by pinyin), whatever the
    // system's locale, numbers by their value ("印2" before "印10").
    QCollator collator(QLocale(QLocale::Chinese, QLocale::China));
    collator.setNumericMode(true);
    std::sort(found.begin(), found.end(), [&collator](const Entry& a, const Entry& b) {
        if (a.group != b.group)
            return a.group.isEmpty() || (!b.group.isEmpty() && collator.compare(a.group, b.group) < 0);
        return collator.compare(a.name, b.name) < 0;
    });
    // The folders for files coming and going, the files for changes made in
    // place.
    QStringList watched = folders;
    for (const Entry& entry : found)
        watched << entry.path;
    watch(watched);
    // Thumbnails of files that are gone or changed are drawn again.
    QHash<QString, QImage> kept;
    for (const Entry& entry : found) {
        const auto stamp = m_stamps.constFind(entry.path);
        // Only listed files whose stamp still matches keep their thumbnail; thumbnails of files
        // that are gone are dropped.
        if (stamp != m_stamps.constEnd() && *stamp == ChangeStamp(entry.path) && m_thumbnails.contains(entry.path))
            kept.insert(entry.path, m_thumbnails.value(entry.path));
    }
    m_thumbnails = kept;
    // Only the paths, in order, are compared: a new order counts as a change, a new thumbnail does
    // not.
    const bool changed = found.size() != m_entries.size()
        || !std::equal(found.begin(), found.end(), m_entries.begin(), [](const Entry& a, const Entry& b) {
               return a.path == b.path;
           });
    m_entries = found;
    if (changed)
        emit entriesChanged();
    requestThumbnails();
}

void TemplateFolder::watch(const QStringList& paths)
{
    // Only the difference is applied, so paths watched before and still wanted keep their watch.
    const QSet<QString> wanted(paths.begin(), paths.end());
    const QStringList watched = m_watcher.directories() + m_watcher.files();
    const QSet<QString> had(watched.begin(), watched.end());
    QStringList added;
    for (const QString& path : paths) {
        if (!had.contains(path))
            added << path;
    }
    QStringList gone;
    for (const QString& path : watched) {
        if (!wanted.contains(path))
            gone << path;
    }
    if (!gone.isEmpty())
        m_watcher.removePaths(gone);
    if (!added.isEmpty())
        m_watcher.addPaths(added);
}

void TemplateFolder::requestThumbnails()
{
    // Rebuilt from the current entries each time. The file being drawn is left out; when it is
    // done, takeThumbnail starts the next one.
    m_waiting.clear();
    for (const Entry& entry : std::as_const(m_entries)) {
        if (!m_thumbnails.contains(entry.path) && entry.path != m_drawing)
            m_waiting << entry.path;
    }
    if (m_drawing.isEmpty())
        startNextThumbnail();
}

void TemplateFolder::startNextThumbnail()
{
    if (m_waiting.isEmpty())
        return;
    m_drawing = m_waiting.takeFirst();
    m_drawingStamp = ChangeStamp(m_drawing); // before it is read: a later change draws it again
    const QString path = m_drawing;
    // The path is captured by value, so the work does not read the member that changes.
    m_thumbnailWatcher.setFuture(RenderService::run<QImage>([path](QPromise<QImage>& promise) {
        promise.addResult(TemplateFileThumbnail(path, 120));
    }));
}

void TemplateFolder::takeThumbnail()
{
    const QString path = m_drawing;
    m_drawing.clear();
    const QFuture<QImage> done = m_thumbnailWatcher.future();
    const bool listed = std::any_of(m_entries.cbegin(), m_entries.cend(),
                                    [&path](const Entry& entry) { return entry.path == path; });
    // A result for a file no longer listed, or from a cancelled future, is dropped. A missing
    // result is stored as a null image, so that file is not asked again until its stamp changes.
    if (listed && !done.isCanceled()) {
        m_thumbnails.insert(path, done.resultCount() > 0 ? done.result() : QImage());
        m_stamps.insert(path, m_drawingStamp);
        emit thumbnailReady(path);
    }
    // The next one is started whether or not this result was kept.
    startNextThumbnail();
}

} // namespace vermilion
