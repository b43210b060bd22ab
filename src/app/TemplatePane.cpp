/*
 * Builds the template pane. A list of built-in templates gets thumbnails rendered synchronously at
 * construction. When a user folder is given, a tree of that folder's files is added, fed by a
 * TemplateFolder: its entriesChanged signal rebuilds the tree and thumbnailReady updates one icon
 * in place. Picking a built-in calls the apply handler with its id, and picking a user file calls
 * the open handler with its path. Each side clears the other's selection with signals blocked, so
 * only one template looks chosen and a later click on the other side counts as a change again.
 */
#include "TemplatePane.h"

#include "BuiltinTemplates.h"
#include "SealRenderer.h"
#include "ShellSeams.h"
#include "TemplateFolder.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace vermilion {

namespace {

constexpr QRgb FrameGrey = 0xFF999999u; // RGB(153, 153, 153)
// Both roles are Qt::UserRole. They cannot collide, because ids are stored only on items of the
// built-in list and paths only on rows of the user tree.
constexpr int TemplateIdRole = Qt::UserRole;
constexpr int TemplatePathRole = Qt::UserRole;
constexpr int UserThumbnailSize = 48;

} // namespace

// Delegates with no open handler and an empty folder, so the other constructor returns before
// making any user-folder widgets, and m_userTemplates and m_userFolder stay null.
CTemplatePane::CTemplatePane(ApplyHandler apply, QWidget* parent)
    : CTemplatePane(std::move(apply), {}, QString(), parent)
{
}

CTemplatePane::CTemplatePane(ApplyHandler apply, OpenFileHandler open, const QString& userFolder, QWidget* parent)
    : QWidget(parent)
    , m_apply(std::move(apply))
    , m_open(std::move(open))
{
    setObjectName(QStringLiteral("TemplatePaneContent"));
    m_wndTemplateList = new QListWidget(this);
    m_wndTemplateList->setObjectName(QStringLiteral("TemplateList"));
    m_wndTemplateList->setViewMode(QListView::IconMode);
    m_wndTemplateList->setIconSize(QSize(ThumbnailSize, ThumbnailSize));
    m_wndTemplateList->setResizeMode(QListView::Adjust);
    m_wndTemplateList->setMovement(QListView::Static);
    m_wndTemplateList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_wndTemplateList->setUniformItemSizes(true);
    m_wndTemplateList->setWordWrap(true);
    m_wndTemplateList->setSpacing(6);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Stretch 3 here against 2 for the user tree gives the built-ins three fifths of the spare
    // height.
    layout->addWidget(m_wndTemplateList, 3);

    // Filled before the selection signals are connected, so adding the built-ins cannot reach the
    // apply handler.
    FillTemplateList();

    connect(m_wndTemplateList, &QListWidget::itemSelectionChanged, this, [this] { OnTemplateListNotify(); });
    connect(m_wndTemplateList, &QListWidget::itemActivated, this, [this] { OnTemplateListNotify(); });

    // Without a folder the pane is the built-in list alone. Methods that touch the user side
    // either check m_userTemplates or run only from the connections made below.
    if (userFolder.isEmpty())
        return;
    m_userFolder = new TemplateFolder(userFolder, this);
    auto* heading = new QHBoxLayout;
    heading->setContentsMargins(4, 2, 2, 0);
    auto* title = new QLabel(tr("我的模版"), this);
    title->setToolTip(QDir::toNativeSeparators(m_userFolder->root()));
    heading->addWidget(title, 1);
    auto* reveal = new QToolButton(this);
    reveal->setObjectName(QStringLiteral("OpenTemplateFolder"));
    reveal->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    reveal->setAutoRaise(true);
    reveal->setToolTip(tr("打开模版文件夹"));
    heading->addWidget(reveal);
    layout->addLayout(heading);

    m_userTemplates = new QTreeWidget(this);
    m_userTemplates->setObjectName(QStringLiteral("UserTemplateList"));
    m_userTemplates->setHeaderHidden(true);
    m_userTemplates->setIconSize(QSize(UserThumbnailSize, UserThumbnailSize));
    m_userTemplates->setSelectionMode(QAbstractItemView::SingleSelection);
    m_userTemplates->setUniformRowHeights(true);
    layout->addWidget(m_userTemplates, 2);

    // The first fill shows what TemplateFolder listed in its constructor; later fills come from
    // entriesChanged.
    FillUserTemplates();
    connect(m_userFolder, &TemplateFolder::entriesChanged, this, [this] { FillUserTemplates(); });
    connect(m_userFolder, &TemplateFolder::thumbnailReady, this, [this](const QString& path) { ShowUserThumbnail(path); });
    connect(m_userTemplates, &QTreeWidget::itemSelectionChanged, this, [this] { OnUserTemplateChosen(); });
    connect(m_userTemplates, &QTreeWidget::itemActivated, this, [this] { OnUserTemplateChosen(); });
    connect(reveal, &QToolButton::clicked, this,
            [this] { DefaultUrlOpener()(QUrl::fromLocalFile(m_userFolder->root())); });
}

void CTemplatePane::FillUserTemplates()
{
    // Keeps the clear and the rebuild from emitting selection signals into OnUserTemplateChosen.
    const QSignalBlocker quiet(m_userTemplates);
    m_userTemplates->clear();
    const QList<TemplateFolder::Entry>& entries = m_userFolder->entries();
    if (entries.isEmpty()) {
        auto* hint = new QTreeWidgetItem(m_userTemplates, {tr("把 .cst 或 .json 模版文件放进模版文件夹，它们就会出现在这里")});
        // With no flags the hint cannot be selected, and it stores no path either, so it never
        // opens anything.
        hint->setFlags(Qt::NoItemFlags);
        hint->setToolTip(0, QDir::toNativeSeparators(m_userFolder->root()));
        return;
    }
    QTreeWidgetItem* group = nullptr;
    QString groupName;
    for (const TemplateFolder::Entry& entry : entries) {
        QTreeWidgetItem* parent = nullptr;
        if (!entry.group.isEmpty()) {
            // Relies on entries() being sorted by group. One folder row is made per run of equal
            // groups, so a group split across the list would appear as several folder rows.
            if (group == nullptr || groupName != entry.group) {
                group = new QTreeWidgetItem(m_userTemplates, {QDir::toNativeSeparators(entry.group)});
                group->setIcon(0, style()->standardIcon(QStyle::SP_DirIcon));
                // Enabled but not selectable, so clicking a folder row opens nothing.
                group->setFlags(Qt::ItemIsEnabled);
                groupName = entry.group;
            }
            parent = group;
        }
        auto* item = parent ? new QTreeWidgetItem(parent, {entry.name}) : new QTreeWidgetItem(m_userTemplates, {entry.name});
        item->setData(0, TemplatePathRole, entry.path);
        item->setToolTip(0, QDir::toNativeSeparators(entry.path));
        // Sets the icon only if the thumbnail is already known; otherwise the row stays bare until
        // thumbnailReady calls this again.
        ShowUserThumbnail(entry.path);
    }
    m_userTemplates->expandAll();
}

void CTemplatePane::ShowUserThumbnail(const QString& path)
{
    const QImage thumbnail = m_userFolder->thumbnail(path);
    // Walks every row, folder rows included; those store no path and so never match.
    for (QTreeWidgetItemIterator it(m_userTemplates); *it; ++it) {
        if ((*it)->data(0, TemplatePathRole).toString() != path)
            continue;
        // Three cases: a drawn image becomes the icon; a tried but null image shows a warning for
        // an unreadable file; a file not tried yet keeps its current icon.
        if (!thumbnail.isNull())
            (*it)->setIcon(0, QIcon(QPixmap::fromImage(thumbnail)));
        else if (m_userFolder->thumbnailTried(path))
            (*it)->setIcon(0, style()->standardIcon(QStyle::SP_MessageBoxWarning));
    }
}

void CTemplatePane::OnUserTemplateChosen()
{
    const QList<QTreeWidgetItem*> selected = m_userTemplates->selectedItems();
    if (selected.isEmpty())
        return;
    const QString path = selected.first()->data(0, TemplatePathRole).toString();
    // Folder rows yield an empty path and are ignored here.
    if (!path.isEmpty() && m_open) {
        // The built-in that was picked is no longer the design.
        const QSignalBlocker quiet(m_wndTemplateList);
        m_wndTemplateList->clearSelection();
        m_open(path);
    }
}

QImage CTemplatePane::MakeThumbnail(int id)
{
    const std::optional<BuiltinDesign> design = LoadBuiltinDesign(id);
    if (!design)
        return {};
    // Each source assigns the loaded record or extension into the renderer's target. They capture
    // design by reference, which holds because both the renderer and design end with this
    // function.
    SealRenderer renderer([&design](SealTemplate& target) { target = design->record; });
    renderer.setExtensionSource([&design](SealExtension& target) { target = design->extension; });
    renderer.RenderSeal();

    QImage thumbnail(ThumbnailSize, ThumbnailSize, QImage::Format_RGB32);
    thumbnail.fill(Qt::white);
    QPainter painter(&thumbnail);
    if (renderer.hasSealBitmap()) {
        const QImage& seal = renderer.sealBitmap();
        // A 4-pixel margin on each side leaves 112×112. For example, a 300×200 seal scales to
        // 112×74.67 and is drawn at (4, 22.67), centred.
        const QSizeF inside(ThumbnailSize - 8, ThumbnailSize - 8);
        const QSizeF fitted = QSizeF(seal.size()).scaled(inside, Qt::KeepAspectRatio);
        const QRectF target(QPointF((ThumbnailSize - fitted.width()) / 2, (ThumbnailSize - fitted.height()) / 2),
                            fitted);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(target, seal);
    }
    painter.setPen(QColor::fromRgb(FrameGrey));
    // Width and height are one less than the image, so the outline lands on the last row and
    // column instead of falling outside.
    painter.drawRect(0, 0, ThumbnailSize - 1, ThumbnailSize - 1);
    return thumbnail;
}

void CTemplatePane::FillTemplateList()
{
    for (int id : BuiltinTemplateIds)
        AddTemplateItem(BuiltinTemplateName(id), id);
}

void CTemplatePane::AddTemplateItem(const QString& caption, int templateId)
{
    auto* item = new QListWidgetItem(caption, m_wndTemplateList);
    // Rendered on the calling thread, once per built-in while the pane is constructed. A null
    // image leaves the item with its caption only.
    const QImage thumbnail = MakeThumbnail(templateId);
    if (!thumbnail.isNull())
        item->setIcon(QIcon(QPixmap::fromImage(thumbnail)));
    item->setData(TemplateIdRole, templateId);
    item->setTextAlignment(Qt::AlignHCenter);
}

void CTemplatePane::ClearSelection()
{
    // Not blocked: the signal reaches OnTemplateListNotify, which returns at once on an empty
    // selection.
    m_wndTemplateList->clearSelection();
    if (m_userTemplates) {
        const QSignalBlocker quiet(m_userTemplates);
        m_userTemplates->clearSelection();
    }
}

void CTemplatePane::OnTemplateListNotify()
{
    const QList<QListWidgetItem*> selected = m_wndTemplateList->selectedItems();
    if (selected.isEmpty())
        return;
    // An item without an id gives 0, which the check below turns away.
    const int id = selected.first()->data(TemplateIdRole).toInt();
    // Clearing the user tree quietly means a later click on the same file counts as a new
    // selection and opens it again.
    if (m_userTemplates) {
        const QSignalBlocker quiet(m_userTemplates);
        m_userTemplates->clearSelection();
    }
    if (id != 0 && m_apply)
        m_apply(id);
}

} // namespace vermilion
