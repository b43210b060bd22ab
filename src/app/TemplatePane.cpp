#include "TemplatePane.h"

#include "BuiltinTemplates.h"
#include "RenderService.h"
#include "SealRenderer.h"

#include <QFutureWatcher>
#include <QListWidget>
#include <QPainter>
#include <QVBoxLayout>

namespace vermilion {

namespace {

constexpr QRgb FrameGrey = 0xFF999999u; // RGB(153, 153, 153)
constexpr int TemplateIdRole = Qt::UserRole;

} // namespace

CTemplatePane::CTemplatePane(ApplyHandler apply, QWidget* parent)
    : QWidget(parent)
    , m_apply(std::move(apply))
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
    layout->addWidget(m_wndTemplateList);

    FillTemplateList();

    connect(m_wndTemplateList, &QListWidget::itemSelectionChanged, this, [this] { OnTemplateListNotify(); });
    connect(m_wndTemplateList, &QListWidget::itemActivated, this, [this] { OnTemplateListNotify(); });
}

CTemplatePane::~CTemplatePane()
{
    for (QFuture<QImage>& thumbnail : m_thumbnails)
        thumbnail.cancel();
    for (QFuture<QImage>& thumbnail : m_thumbnails)
        thumbnail.waitForFinished();
}

QImage CTemplatePane::MakeThumbnail(int id)
{
    const std::optional<BuiltinDesign> design = LoadBuiltinDesign(id);
    if (!design)
        return {};
    SealRenderer renderer([&design](SealTemplate& target) { target = design->record; });
    renderer.setExtensionSource([&design](SealExtension& target) { target = design->extension; });
    renderer.RenderSeal();
    QImage thumbnail = FramedThumbnail(renderer.sealBitmap());
    renderer.ReleaseRenderResources();
    return thumbnail;
}

QImage CTemplatePane::FramedThumbnail(const QImage& seal)
{
    QImage thumbnail(ThumbnailSize, ThumbnailSize, QImage::Format_RGB32);
    thumbnail.fill(Qt::white);
    QPainter painter(&thumbnail);
    if (!seal.isNull()) {
        const QSizeF inside(ThumbnailSize - 8, ThumbnailSize - 8);
        const QSizeF fitted = QSizeF(seal.size()).scaled(inside, Qt::KeepAspectRatio);
        const QRectF target(QPointF((ThumbnailSize - fitted.width()) / 2, (ThumbnailSize - fitted.height()) / 2),
                            fitted);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(target, seal);
    }
    painter.setPen(QColor::fromRgb(FrameGrey));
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
    // An empty frame until the thumbnail, drawn on the render service, is in.
    item->setIcon(QIcon(QPixmap::fromImage(FramedThumbnail({}))));
    item->setData(TemplateIdRole, templateId);
    item->setTextAlignment(Qt::AlignHCenter);

    auto* watcher = new QFutureWatcher<QImage>(this);
    connect(watcher, &QFutureWatcher<QImage>::finished, this, [this, watcher, templateId] {
        watcher->deleteLater();
        const QImage thumbnail = watcher->future().resultCount() > 0 ? watcher->result() : QImage();
        for (int row = 0; row < m_wndTemplateList->count(); ++row) {
            QListWidgetItem* shown = m_wndTemplateList->item(row);
            if (shown->data(TemplateIdRole).toInt() == templateId && !thumbnail.isNull())
                shown->setIcon(QIcon(QPixmap::fromImage(thumbnail)));
        }
    });
    m_thumbnails.append(RenderService::run<QImage>(
        [templateId](QPromise<QImage>& promise) { promise.addResult(MakeThumbnail(templateId)); }));
    watcher->setFuture(m_thumbnails.last());
}

void CTemplatePane::ClearSelection()
{
    m_wndTemplateList->clearSelection();
}

void CTemplatePane::OnTemplateListNotify()
{
    const QList<QListWidgetItem*> selected = m_wndTemplateList->selectedItems();
    if (selected.isEmpty())
        return;
    const int id = selected.first()->data(TemplateIdRole).toInt();
    if (id != 0 && m_apply)
        m_apply(id);
}

} // namespace vermilion
