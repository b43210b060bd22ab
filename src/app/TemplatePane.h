#pragma once

#include <QFuture>
#include <QImage>
#include <QList>
#include <QWidget>

#include <functional>

class QListWidget;

namespace vermilion {

// The template pane's content: the five built-in templates as large
// thumbnails. Selecting one (click or arrow keys) loads it; activating one
// (double-click or Enter) loads it again.
class CTemplatePane : public QWidget {
    Q_OBJECT
public:
    // Called with the template's identifier (323, 324, 325, 326, 330).
    using ApplyHandler = std::function<void(int id)>;

    explicit CTemplatePane(ApplyHandler apply, QWidget* parent = nullptr);
    // Thumbnails not yet begun are dropped, those being drawn waited for.
    ~CTemplatePane() override;

    QListWidget* templateList() const { return m_wndTemplateList; }
    // Forgets which template was picked (the design was replaced by other
    // means), so that one click on any thumbnail loads it again.
    void ClearSelection();

    // The side of a thumbnail in pixels.
    static constexpr int ThumbnailSize = 120;
    // A thumbnail: the template's seal in red on white, scaled to fit inside a
    // one-pixel grey frame; a null image when the template cannot be read.
    // Made on the render service; the list shows an empty frame until then.
    static QImage MakeThumbnail(int id);
    // A seal bitmap (or none) made a thumbnail.
    static QImage FramedThumbnail(const QImage& seal);

private:
    void FillTemplateList();
    void AddTemplateItem(const QString& caption, int templateId);
    void OnTemplateListNotify();

    ApplyHandler m_apply;
    QListWidget* m_wndTemplateList = nullptr;
    QList<QFuture<QImage>> m_thumbnails;
};

} // namespace vermilion
