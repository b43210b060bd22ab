#pragma once

#include "MainFrameDialogs.h"
#include "SealDesign.h"
#include "SealExtension.h"
#include "SealItem.h"
#include "SealRenderer.h"
#include "SealTemplate.h"
#include "ToolbarCustomizeDlg.h"
#include "UserGuide.h"

#include <QHash>
#include <QList>
#include <QMainWindow>
#include <QPointer>

#include <functional>
#include <memory>

class QComboBox;
class QDockWidget;
class QLabel;
class QSettings;
class QToolBar;

namespace vermilion {

class CommandDialogs;
class DesignDocument;
class DraftKeeper;
class CTemplatePane;
class CPropertiesWnd;
class CVermilionView;
class ExportRunner;
class PrintCommands;
class RenderService;

// Where the program keeps its settings (window placement, bars, panes, the
// two preview selectors): QSettings(SettingsOrganization, SettingsApplication).
inline constexpr char SettingsOrganization[] = "Riverpan";
inline constexpr char SettingsApplication[] = "Vermilion";
// The main window's saved geometry (QWidget::saveGeometry).
inline constexpr char SettingsKeyGeometry[] = "MainFrame/geometry";

// The main window: menu bar, toolbar with the two preview selectors, status
// bar, the preview view and the two panes. It owns the design's document
// (the design and its history), the renderer and the default record, and
// RefreshPreview is the one road to the screen. It builds the window and
// connects its commands; what a command does is in a file of its own next to
// what it acts on (TemplateCommands, PictureCommands, PrintCommands,
// DesignCommands, PreviewSelectors, UndoActions), and its modal steps come
// from CommandDialogs.
class CMainFrame : public QMainWindow {
    Q_OBJECT
public:
    using CommandHandler = std::function<void()>;

    explicit CMainFrame(QWidget* parent = nullptr);
    ~CMainFrame() override;

    // The command's action, or null for an unknown id.
    QAction* action(int id) const;
    // Every command id that has an action.
    QList<int> commandIds() const;
    // Replaces what a command does; a command with no handler is disabled.
    void setCommandHandler(int id, CommandHandler handler);
    // Runs the command as the user would; false when it has no handler or is disabled.
    bool RunCommand(int id);
    // Queues the command: it runs once control is back in the event loop.
    void PostCommand(int id);

    QToolBar* toolBar() const { return m_toolBar; }
    QComboBox* backgroundSelector() const { return m_background; }
    QComboBox* zoomSelector() const { return m_zoom; }
    CVermilionView* view() const { return m_view; }
    QDockWidget* propertiesPane() const { return m_propertiesPane; }
    // The property grid in the property pane: a view of the document.
    CPropertiesWnd* propertiesWnd() const { return m_wndProperties; }
    QDockWidget* templatePane() const { return m_templatePane; }
    QMenu* toolbarsAndPanesMenu() const { return m_barsMenu; }

    SealRenderer& renderer() { return m_renderer; }
    const SealRenderer& renderer() const { return m_renderer; }
    const SealTemplate& defaultRecord() const { return m_defaultRecord; }

    // The document's design (every render reads it). The two setters put
    // a record or an extension in place without an undo step (see
    // DesignDocument::assign).
    void GetSealTemplate(SealTemplate& record);
    void SetSealTemplate(const SealTemplate& record);
    SealExtension sealExtension();
    void SetSealExtension(const SealExtension& extension);
    // The physical size of the seal last rendered.
    PhysicalSize renderedPhysicalSize();
    // The status bar's size of the seal: pixels and millimetres.
    QLabel* sealSizeLabel() const { return m_sizeLabel; }

    // Replaces the modal steps of the commands and the web-site opener
    // (tests); an empty member brings back the standard dialog.
    void setDialogs(MainFrameDialogs dialogs);
    const MainFrameDialogs& dialogs() const;

    // Fills the default record and shows it; run once, after the window is shown.
    void InitDefaultRecord();
    // Renders when asked, then gives the view the selected background and
    // zoom, lays it out and repaints it.
    void RefreshPreview(bool render);
    // Moves a text or shape of the design by delta design pixels (its
    // offsets), shows the new offsets in the grid, records one undo step
    // ("移动 文字1 (0, 0) → (12, -3)", see SealItemMoveText) and redraws.
    void MoveSealItem(SealItemRef item, QPoint delta);
    // Moves the zoom selector by steps of its fixed percentages (see
    // SteppedZoomIndex) and redraws the view; clamped at both ends.
    void StepZoom(int steps);
    // Renders on a thread of its own from now on: RefreshPreview(true) then
    // asks for a render and returns; the view keeps the last finished seal
    // and the status bar says a render is running.
    void setBackgroundRendering(bool on);
    bool isRendering() const;
    // The render service of the preview while rendering in the background, else null.
    RenderService* renderService() const { return m_renderService.get(); }

    // The status-bar note that tells why the preview shows no seal; hidden
    // (and empty) while there is a seal.
    void ShowSealProblem(const QString& reason);
    QLabel* sealProblemNote() const { return m_sealNote; }

    // Save picture (Ctrl+S): asks for the file and writes the seal bitmap.
    void OnSavePicture();
    // Copy to clipboard: the seal laid on white.
    void OnCopyToClipboard();
    // Releases the save-picture dialog kept since its first use.
    void ReleaseSavePictureDialog();
    // Writes the pictures off the window's thread, with their progress.
    ExportRunner& exportRunner();

    // Open template (Ctrl+O) and save template (Ctrl+Shift+S).
    void OnOpenTemplate();
    // Reads a template file and shows it; false, after an error box, when the
    // file cannot be read or is not a template.
    bool OpenTemplateFile(const QString& path);
    // True when the template was written.
    bool OnSaveTemplate();
    // 文件 › 最近打开: the templates opened or saved last (RecentFiles).
    QMenu* recentMenu() const { return m_recentMenu; }
    void FillRecentMenu();
    // Loads a built-in template (323, 324, 325, 326, 330) and redraws; an
    // unknown or unreadable one changes nothing.
    void ApplyBuiltinTemplate(int id);
    CTemplatePane* templatePaneContent() const { return m_templatePaneContent; }
    // Unselects the template pane's thumbnail: the design was replaced by
    // a template file or a restore command.
    void ForgetPickedTemplate();

    // Print (Ctrl+P): the system's print dialog, then the seal at its
    // physical size in the middle of the page. Print preview: the page as
    // it will print, from where it can be printed.
    void OnPrint();
    void OnPrintPreview();
    // 盖章到PDF: choose a PDF, then the stamping window.
    void OnStampPdf();

    // The design and its undo history (撤销 Ctrl+Z, 重做 Ctrl+Y and Ctrl+Shift+Z).
    DesignDocument& document() const { return *m_document; }
    // Unsaved changes since the template was last opened, saved or loaded.
    bool isDesignModified() const;
    // Takes a value typed in an open grid editor before a command reads the
    // design, and renders the seal again when it changed the design.
    void CommitOpenEditor();

    // What to do with unsaved changes on quitting.
    using SaveChoice = vermilion::SaveChoice;
    // Asks about unsaved changes and saves them when told to; false when
    // the user cancels (or the save fails): then nothing may close.
    bool MaySaveChanges();

    // The file the design on show was opened from or saved to (empty: none,
    // a built-in template or a new design; also once undone to a design of
    // another name); saving suggests it.
    QString designPath() const;

    // Keeps drafts of the unsaved design in `folder` (DraftKeeper); without
    // this call nothing is kept.
    void KeepDrafts(const QString& folder);
    // The drafts' keeper, or null when drafts are not kept.
    DraftKeeper* drafts() const { return m_drafts.get(); }
    // Offers the drafts left by programs that ended (see DraftStore::scan):
    // tells which could not be read and were put aside, then asks which to
    // restore. A restored design opens unsaved, tied to its file (or
    // untitled), and its draft goes on being kept.
    void OfferDraftRecovery();

    void OnRestoreColors();
    void OnRestoreSettings();
    void OnVisitWebsite();
    void OnUserGuide();
    void ShowUserGuide(const QString& path);
    UserGuideWindow* userGuideWindow() const { return m_userGuide; }
    void OnViewCustomize();
    CToolbarCustomizeDlg* customizeDialog() const { return m_customizeDlg; }

    // Toolbar buttons the user can show or hide (the selectors included).
    QList<int> toolbarButtonIds() const;
    bool isToolbarButtonShown(int id) const;
    void setToolbarButtonShown(int id, bool shown);
    void ResetToolbarButtons();

    // The bars, panes, selectors and window geometry.
    void SaveState(QSettings& settings) const;
    // Restores what SaveState wrote, except the window geometry (see
    // CVermilionApp::LoadWindowPlacement); anything missing or out of range
    // keeps its default.
    void LoadState(QSettings& settings);

    // The bars and panes with show/hide check marks, then "自定义...".
    QMenu* createPopupMenu() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QAction* AddCommand(int id, const QString& text, const QKeySequence& shortcut = {});
    void BuildCommands();
    void BuildMenus();
    void BuildToolBar();
    void BuildPanes();
    void FillBarsMenu();
    void RememberRecentTemplate(const QString& path);
    void SyncPaneToggles();
    void InstallTemplateCommands();
    void BuildEditCommands();
    void ConnectDocument();
    void UpdateTitle();
    void SetDesignPath(const QString& path);
    // The seal of the design on show, rendered here when none is finished
    // or a render is still running; false when the design has none.
    bool EnsureCurrentSeal();
    // The design last rendered, as the print commands take it.
    SealDesign renderedDesign() const;

    SealRenderer m_renderer;
    std::unique_ptr<RenderService> m_renderService;
    SealTemplate m_defaultRecord{};
    std::unique_ptr<DesignDocument> m_document;
    // Declared after the document it watches, so that it goes first.
    std::unique_ptr<DraftKeeper> m_drafts;
    QString m_designPath;
    QLabel* m_sizeLabel = nullptr;
    std::unique_ptr<CommandDialogs> m_dialogs;
    std::unique_ptr<PrintCommands> m_print;
    std::unique_ptr<ExportRunner> m_exports;
    CTemplatePane* m_templatePaneContent = nullptr;
    QLabel* m_sealNote = nullptr;

    QHash<int, QAction*> m_actions;
    QHash<int, CommandHandler> m_handlers;
    // Toolbar item of each button, in order.
    QList<QPair<int, QAction*>> m_toolbarItems;

    QToolBar* m_toolBar = nullptr;
    QComboBox* m_background = nullptr;
    QComboBox* m_zoom = nullptr;
    CVermilionView* m_view = nullptr;
    QDockWidget* m_propertiesPane = nullptr;
    CPropertiesWnd* m_wndProperties = nullptr;
    QDockWidget* m_templatePane = nullptr;
    QMenu* m_barsMenu = nullptr;
    QMenu* m_recentMenu = nullptr;
    QPointer<CToolbarCustomizeDlg> m_customizeDlg;
    QPointer<UserGuideWindow> m_userGuide;
    // A refresh after a grid edit is queued and not yet run.
    bool m_editRefreshQueued = false;
};

} // namespace vermilion
