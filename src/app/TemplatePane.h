#pragma once

#include <QImage>
#include <QWidget>

#include <functional>

class QListWidget;
class QTreeWidget;

namespace vermilion {

class TemplateFolder;

// The template pane's content: the built-in templates as large thumbnails,
// and below them the user's own template folder (its .cst and .json files,
// grouped by sub-folder, kept up to date as files come and go, with
// thumbnails drawn in the background). Selecting a template (click or arrow
// keys) loads it; activating one (double-click or Enter) loads it again.
class CTemplatePane : public QWidget {
    Q_OBJECT
public:
    // Called with the template's identifier (323, 324, 325, 326, 330).
    using ApplyHandler = std::function<void(int id)>;
    // Called with a template file from the user's folder.
    using OpenFileHandler = std::function<void(const QString& path)>;

    // Without a user folder (empty), only the built-ins are shown.
    explicit CTemplatePane(ApplyHandler apply, QWidget* parent = nullptr);
    CTemplatePane(ApplyHandler apply, OpenFileHandler open, const QString& userFolder, QWidget* parent = nullptr);

    QListWidget* templateList() const { return m_wndTemplateList; }
    // The user's templates: one item per sub-folder (the root's files at the
    // top level), the file's path in Qt::UserRole. Null without a user folder.
    QTreeWidget* userTemplateList() const { return m_userTemplates; }
    TemplateFolder* userFolder() const { return m_userFolder; }
    // Forgets which template was picked (the design was replaced by other
    // means), so that one click on any thumbnail loads it again.
    void ClearSelection();

    // The side of a thumbnail in pixels.
    static constexpr int ThumbnailSize = 120;
    // A thumbnail: the template's seal in red on white, scaled to fit inside a
    // one-pixel grey frame; a null image when the template cannot be read.
    static QImage MakeThumbnail(int id);

private:
    void FillTemplateList();
    void AddTemplateItem(const QString& caption, int templateId);
    void OnTemplateListNotify();
    void FillUserTemplates();
    void ShowUserThumbnail(const QString& path);
    void OnUserTemplateChosen();

    ApplyHandler m_apply;
    OpenFileHandler m_open;
    QListWidget* m_wndTemplateList = nullptr;
    QTreeWidget* m_userTemplates = nullptr;
    TemplateFolder* m_userFolder = nullptr;
};

} // namespace vermilion
