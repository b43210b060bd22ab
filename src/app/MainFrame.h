#pragma once

#include "SealExtension.h"
#include "SealItem.h"
#include "SealRenderer.h"
#include "SealTemplate.h"
#include "ShellSeams.h"
#include "ToolbarCustomizeDlg.h"

#include <QHash>
#include <QList>
#include <QMainWindow>
#include <QPointer>

#include <functional>
#include <memory>

class QComboBox;
class QPrinter;
class QDialog;
class QDockWidget;
class QLabel;
class QSettings;
class QToolBar;

namespace vermilion {

class DesignDocument;
class CTemplatePane;
class CPropertiesWnd;
class CVermilionView;
class ErrorReporter;
class ExportRunner;
class PictureSaveDialog;
class RenderService;
class TemplateFileDialogs;

// Where the program keeps its settings (window placement, bars, panes, the
// two preview selectors): QSettings(SettingsOrganization, SettingsApplication).
inline constexpr char SettingsOrganization[] = "Riverpan";
inline constexpr char SettingsApplication[] = "Vermilion";
// The main window's saved geometry (QWidget::saveGeometry).
inline constexpr char SettingsKeyGeometry[] = "MainFrame/geometry";

// The main window: menu bar, toolbar with the two preview selectors, status
// bar, the preview view and the two panes. It owns the design's document
// (the design and its history), the renderer and the default record, and
// RefreshPreview is the one road to the screen.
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

    void setUrlOpener(UrlOpener opener) { m_openUrl = std::move(opener); }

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
    // Replaces the save-picture dialog and the error box (tests); null
    // pointers bring back the real ones.
    void setPictureSaveSeams(std::unique_ptr<PictureSaveDialog> dialog, std::unique_ptr<ErrorReporter> errors);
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
    // Asks whether to save although a later version's extension block will
    // be lost (see SealExtension::foreignBlockWouldBeLost).
    bool AskToDropForeignBlock();
    // Replaces the two template file dialogs and their error box (tests);
    // null pointers bring back the real ones.
    void setTemplateFileSeams(std::unique_ptr<TemplateFileDialogs> dialogs, std::unique_ptr<ErrorReporter> errors);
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
    // The seal of the design on show, rendered here when none is finished
    // or a render is still running; false when the design has none.
    bool EnsureCurrentSeal();
    // Replace the print dialog (true: print), the PDF chooser and the
    // stamping window's run (tests); empty functions bring back the real ones.
    void setPrintSeams(std::function<bool(QPrinter&)> printDialog, std::function<QString()> choosePdf,
                       std::function<void(QDialog&)> runStampDialog = {});

    // The design and its undo history (撤销 Ctrl+Z, 重做 Ctrl+Y and Ctrl+Shift+Z).
    DesignDocument& document() const { return *m_document; }
    // Unsaved changes since the template was last opened, saved or loaded.
    bool isDesignModified() const;
    // Takes a value typed in an open grid editor before a command reads the
    // design, and renders the seal again when it changed the design.
    void CommitOpenEditor();

    // What to do with unsaved changes on quitting.
    enum class SaveChoice { Save, Discard, Cancel };
    // Replaces the question (tests); an empty function brings back the box.
    void setSaveChangesPrompt(std::function<SaveChoice()> prompt) { m_saveChangesPrompt = std::move(prompt); }
    // Asks about unsaved changes and saves them when told to; false when
    // the user cancels (or the save fails): then nothing may close.
    bool MaySaveChanges();
    // Replaces the question asked before saving a template whose extension
    // block of a later version cannot be kept (tests); true: save anyway.
    void setForeignBlockQuestion(std::function<bool()> question) { m_foreignBlockQuestion = std::move(question); }

    void OnRestoreColors();
    void OnRestoreSettings();
    void OnVisitWebsite();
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
    void SyncPaneToggles();
    void InstallTemplateCommands();
    void BuildEditCommands();
    void ConnectDocument();
    void UpdateTitle();
    TemplateFileDialogs& templateDialogs();
    ErrorReporter& templateErrors();

    SealRenderer m_renderer;
    std::unique_ptr<RenderService> m_renderService;
    SealTemplate m_defaultRecord{};
    std::unique_ptr<DesignDocument> m_document;
    QLabel* m_sizeLabel = nullptr;
    std::function<bool(QPrinter&)> m_printDialog;
    std::function<QString()> m_choosePdf;
    QString m_lastPrintFile; // offered by the next print dialog
    std::function<void(QDialog&)> m_runStampDialog;
    UrlOpener m_openUrl;
    // Created at first use and kept, so that it remembers the last file.
    std::unique_ptr<PictureSaveDialog> m_saveDialog;
    std::unique_ptr<ErrorReporter> m_saveErrors;
    std::unique_ptr<ExportRunner> m_exports;
    // The open-template and save-template dialogs, kept from first use.
    std::unique_ptr<TemplateFileDialogs> m_templateDialogs;
    std::unique_ptr<ErrorReporter> m_templateErrors;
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
    QPointer<CToolbarCustomizeDlg> m_customizeDlg;
    std::function<SaveChoice()> m_saveChangesPrompt;
    std::function<bool()> m_foreignBlockQuestion;
    // A refresh after a grid edit is queued and not yet run.
    bool m_editRefreshQueued = false;
};

} // namespace vermilion
