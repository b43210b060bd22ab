/*
 * The main window: every command is a QAction kept by id in m_actions, and its behaviour is a
 * handler in m_handlers that is looked up when the action fires. The design lives in
 * DesignDocument. The property grid sends edits to the document and queues one preview refresh.
 * The preview is drawn either by the in-window renderer or, when background rendering is on, by
 * RenderService, whose results are adopted into the renderer. The status bar shows the rendered
 * size or the reason no seal could be drawn. Handlers can be replaced from outside through
 * setCommandHandler, and RunCommand or PostCommand run a command by id.
 */
#include "MainFrame.h"

#include "AboutDlg.h"
#include "CommandDialogs.h"
#include "CommandIds.h"
#include "CommandPrompts.h"
#include "DesignCommands.h"
#include "DesignDocument.h"
#include "DraftKeeper.h"
#include "ExportRunner.h"
#include "HomePage.h"
#include "Millimetres.h"
#include "PictureCommands.h"
#include "PreviewSelectors.h"
#include "PrintCommands.h"
#include "PropertiesWnd.h"
#include "RenderService.h"
#include "SealDefaults.h"
#include "SealOnShow.h"
#include "SealSizeCheck.h"
#include "TemplatePane.h"
#include "ToolbarCustomizeDlg.h"
#include "VermilionView.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QDockWidget>
#include <QIcon>
#include <QMenu>
#include <QLabel>
#include <QMenuBar>
#include <QSettings>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

#include <array>

namespace vermilion {

namespace {

// How long a render on the window's thread waits for a picture being read.
constexpr std::chrono::milliseconds WindowPictureWait {150};

// Toolbar layout: 0 marks a separator.
constexpr std::array<int, 16> ToolbarLayout = {
    ID_REFRESH, ID_SAVE_PICTURE, ID_COPY_TO_CLIPBOARD, 0, ID_EDIT_UNDO, ID_EDIT_REDO, 0, ID_PREVIEW_BACKGROUND,
    ID_PREVIEW_SCALE, 0,
    ID_PRINT_PREVIEW, ID_FILE_PRINT, ID_STAMP_PDF, 0, ID_APP_ABOUT, ID_VISIT_WEBSITE,
};

// Builds an icon from a resource path under the app icons folder, e.g. "print" gives the file
// print.png there.
QIcon AppIcon(const char* name)
{
    return QIcon(QStringLiteral(":/vermilion/app/icons/%1.png").arg(QLatin1String(name)));
}


} // namespace

// The renderer reads the seal record from the document through this callback at each render.
// m_dialogs is created before m_print, which is given a reference to it.
CMainFrame::CMainFrame(QWidget* parent)
    : QMainWindow(parent)
    , m_renderer([this](SealTemplate& record) { GetSealTemplate(record); })
    , m_dialogs(std::make_unique<CommandDialogs>(this))
{
    m_print = std::make_unique<PrintCommands>(this, *m_dialogs);
    m_document = std::make_unique<DesignDocument>();
    setObjectName(QStringLiteral("MainFrame"));
    setWindowTitle(tr("印艺工坊"));
    setMinimumSize(640, 480);
    resize(800, 600);
    // The extension is also read from the document at each render, so the renderer never keeps its
    // own copy of the design.
    m_renderer.setExtensionSource([this](SealExtension& extension) { extension = sealExtension(); });
    setDockOptions(QMainWindow::AnimatedDocks | QMainWindow::AllowTabbedDocks | QMainWindow::AllowNestedDocks);

    m_view = new CVermilionView(&m_renderer, this);
    setCentralWidget(m_view);
    connect(m_view, &CVermilionView::moveRequested, this, &CMainFrame::MoveSealItem);
    connect(m_view, &CVermilionView::zoomStepRequested, this, &CMainFrame::StepZoom);

    // The order matters: actions must exist before the toolbar and menus look them up by id. The
    // panes must exist before the menus, which use the pane toggles and FillBarsMenu reads the
    // docks.
    BuildCommands();
    BuildEditCommands();
    BuildToolBar();
    BuildPanes();
    BuildMenus();
    InstallTemplateCommands();
    ConnectDocument();
    m_document->reset(m_document->design());

    // The status bar: the message pane, "就绪" when no prompt is shown.
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar"));
    bar->showMessage(tr("就绪"));
    // An empty message means a prompt was cleared or timed out, so the ready text is shown again.
    connect(bar, &QStatusBar::messageChanged, this, [bar](const QString& message) {
        if (message.isEmpty())
            bar->showMessage(tr("就绪"));
    });
    m_sizeLabel = new QLabel(bar);
    m_sizeLabel->setObjectName(QStringLiteral("sealSize"));
    bar->addPermanentWidget(m_sizeLabel);
}

CMainFrame::~CMainFrame() = default;

// Every command starts disabled and is enabled only when setCommandHandler gives it a handler.
// Being added to the window keeps its shortcut working with the menu bar hidden.
QAction* CMainFrame::AddCommand(int id, const QString& text, const QKeySequence& shortcut)
{
    auto* action = new QAction(text, this);
    action->setData(id);
    if (!shortcut.isEmpty())
        action->setShortcut(shortcut);
    ApplyCommandPrompt(nullptr, action, id);
    // Shortcuts work with the menu bar hidden, too.
    addAction(action);
    // The handler is looked up at trigger time, so a handler replaced later takes effect. An open
    // grid editor is committed first for commands that read the design, so they see the typed
    // value.
    connect(action, &QAction::triggered, this, [this, id] {
        if (CommandReadsDesign(id))
            CommitOpenEditor();
        if (const CommandHandler handler = m_handlers.value(id))
            handler();
    });
    action->setEnabled(false);
    m_actions.insert(id, action);
    return action;
}

void CMainFrame::BuildCommands()
{
    AddCommand(ID_REFRESH, tr("刷新(&R)"), QKeySequence(Qt::Key_F5))->setIcon(AppIcon("refresh"));
    AddCommand(ID_SAVE_PICTURE, tr("保存图片(&S)"), QKeySequence(Qt::CTRL | Qt::Key_S))
        ->setIcon(AppIcon("save-picture"));
    AddCommand(ID_COPY_TO_CLIPBOARD, tr("复制到剪贴板(&C)"))->setIcon(AppIcon("copy"));
    AddCommand(ID_OPEN_TEMPLATE, tr("打开模版(&M)"), QKeySequence(Qt::CTRL | Qt::Key_O));
    AddCommand(ID_SAVE_TEMPLATE, tr("保存模版"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    AddCommand(ID_FILE_PRINT, tr("打印(&P)"), QKeySequence(Qt::CTRL | Qt::Key_P))
        ->setIcon(AppIcon("print"));
    AddCommand(ID_PRINT_PREVIEW, tr("打印预览"))->setIcon(AppIcon("print-preview"));
    AddCommand(ID_STAMP_PDF, tr("盖章到PDF(&D)..."))
        ->setIcon(QIcon(QStringLiteral(":/vermilion/app/vermilion-16.png")));
    AddCommand(ID_APP_EXIT, tr("退出(&X)"));
    AddCommand(ID_RESTORE_COLORS, tr("还原默认颜色(&C)"));
    AddCommand(ID_RESTORE_SETTINGS, tr("还原默认设置(&S)"));
    AddCommand(ID_USER_GUIDE, tr("用户指南(&G)"), QKeySequence(Qt::Key_F1));
    AddCommand(ID_APP_ABOUT, tr("关于本程序(&A)..."))->setIcon(AppIcon("about"));
    AddCommand(ID_VISIT_WEBSITE, tr("访问作者网站(&W)..."))->setIcon(AppIcon("website"));
    AddCommand(ID_VIEW_CUSTOMIZE, tr("自定义..."));
    // Commands without a menu item.
    AddCommand(ID_FILE_SAVE, tr("保存"));
    AddCommand(ID_FILE_NEW, tr("新建"), QKeySequence(Qt::CTRL | Qt::Key_N));
    AddCommand(ID_FILE_OPEN, tr("打开"));
    AddCommand(ID_NEXT_PANE, tr("下一窗格"), QKeySequence(Qt::Key_F6));
    AddCommand(ID_PREV_PANE, tr("上一窗格"), QKeySequence(Qt::SHIFT | Qt::Key_F6));

    // The status bar switch (the toolbar's and the panes' come with them).
    auto* statusToggle = new QAction(tr("状态栏(&S)"), this);
    statusToggle->setData(ID_VIEW_STATUS_BAR);
    statusToggle->setCheckable(true);
    statusToggle->setChecked(true);
    ApplyCommandPrompt(nullptr, statusToggle, ID_VIEW_STATUS_BAR);
    connect(statusToggle, &QAction::toggled, this, [this](bool shown) { statusBar()->setVisible(shown); });
    m_actions.insert(ID_VIEW_STATUS_BAR, statusToggle);

    // Handlers are set only after all actions exist, because setCommandHandler ignores an id with
    // no action.
    setCommandHandler(ID_REFRESH, [this] { RefreshPreview(true); });
    setCommandHandler(ID_SAVE_PICTURE, [this] { OnSavePicture(); });
    setCommandHandler(ID_FILE_SAVE, [this] { OnSavePicture(); });
    setCommandHandler(ID_COPY_TO_CLIPBOARD, [this] { OnCopyToClipboard(); });
    // The template file commands are connected by the template module.
    setCommandHandler(ID_PRINT_PREVIEW, [this] { OnPrintPreview(); });
    setCommandHandler(ID_FILE_PRINT, [this] { OnPrint(); });
    setCommandHandler(ID_STAMP_PDF, [this] { OnStampPdf(); });
    setCommandHandler(ID_APP_EXIT, [this] { close(); });
    setCommandHandler(ID_RESTORE_COLORS, [this] { OnRestoreColors(); });
    setCommandHandler(ID_RESTORE_SETTINGS, [this] { OnRestoreSettings(); });
    setCommandHandler(ID_VISIT_WEBSITE, [this] { OnVisitWebsite(); });
    setCommandHandler(ID_USER_GUIDE, [this] { OnUserGuide(); });
    setCommandHandler(ID_VIEW_CUSTOMIZE, [this] { OnViewCustomize(); });
    setCommandHandler(ID_APP_ABOUT, [this] {
        // Links in the about box open through the same dialogs object as the rest of the window.
        CAboutDlg dlg(AboutBoxDialogs {[this](const QUrl& url) { return m_dialogs->openUrl(url); }, {}}, this);
        dlg.exec();
    });
    // The document holds nothing: a new or opened document only lays the view out again.
    setCommandHandler(ID_FILE_NEW, [this] { m_view->OnInitialUpdate(); });
    setCommandHandler(ID_FILE_OPEN, [this] { m_view->OnInitialUpdate(); });
}

void CMainFrame::BuildToolBar()
{
    m_toolBar = new QToolBar(tr("工具条"), this);
    m_toolBar->setObjectName(QStringLiteral("ToolBar"));
    m_toolBar->setIconSize(QSize(16, 16));
    m_toolBar->setMovable(true);
    addToolBar(Qt::TopToolBarArea, m_toolBar);

    m_background = MakeBackgroundSelector(m_toolBar);
    m_background->setObjectName(QStringLiteral("BackgroundSelector"));
    m_zoom = MakeZoomSelector(m_toolBar);
    m_zoom->setObjectName(QStringLiteral("ZoomSelector"));
    // Only the user's choice refreshes; a selection made in code does not.
    connect(m_background, &QComboBox::activated, this, [this] { RefreshPreview(false); });
    connect(m_zoom, &QComboBox::activated, this, [this] { RefreshPreview(false); });

    for (int id : ToolbarLayout) {
        if (id == 0) {
            m_toolBar->addSeparator();
            continue;
        }
        QAction* item = nullptr;
        // A selector's widget action stands for its command: its text is taken from the tooltip,
        // and its empty handler lets RunCommand accept the id.
        if (id == ID_PREVIEW_BACKGROUND || id == ID_PREVIEW_SCALE) {
            QComboBox* combo = id == ID_PREVIEW_BACKGROUND ? m_background : m_zoom;
            item = m_toolBar->addWidget(combo);
            ApplyCommandPrompt(combo, item, id);
            item->setText(item->toolTip());
            item->setData(id);
            m_actions.insert(id, item);
            m_handlers.insert(id, [] {});
        } else {
            // The button shares the command's action, so text, icon and enabled state follow it;
            // NoFocus keeps keyboard focus where it was.
            auto* button = new QToolButton(m_toolBar);
            button->setDefaultAction(m_actions.value(id));
            button->setAutoRaise(true);
            button->setFocusPolicy(Qt::NoFocus);
            button->setIconSize(m_toolBar->iconSize());
            button->setToolButtonStyle(Qt::ToolButtonIconOnly);
            item = m_toolBar->addWidget(button);
        }
        // Kept in layout order; the customize functions below show and hide items through these
        // actions.
        m_toolbarItems.append({id, item});
    }
    m_actions.insert(ID_VIEW_TOOLBAR, m_toolBar->toggleViewAction());
    ApplyCommandPrompt(nullptr, m_toolBar->toggleViewAction(), ID_VIEW_TOOLBAR);
}

void CMainFrame::BuildPanes()
{
    // dock is a reference to the member pointer, so assigning it in the loop fills
    // m_propertiesPane and m_templatePane.
    struct Pane {
        QDockWidget*& dock;
        const char* title;
        const char* name;
        const char* icon;
        int id;
        QSize minimum;
    };
    // Titles are only marked here and translated by tr in the loop; the marked context must match
    // the class's tr context.
    for (const Pane& pane : {Pane{m_propertiesPane, QT_TRANSLATE_NOOP("vermilion::CMainFrame", "图章样式"), "PropertiesPane", "pane-properties",
                                  ID_VIEW_PROPERTIESWND, QSize(200, 300)},
                             Pane{m_templatePane, QT_TRANSLATE_NOOP("vermilion::CMainFrame", "模版"), "TemplatePane", "pane-templates", ID_VIEW_TEMPLATEWND,
                                  QSize(150, 150)}}) {
        pane.dock = new QDockWidget(tr(pane.title), this);
        pane.dock->setObjectName(QLatin1String(pane.name));
        pane.dock->setWindowIcon(AppIcon(pane.icon));
        pane.dock->setMinimumSize(pane.minimum);
        // The tab group can float and be resized, but not be closed from its title.
        pane.dock->setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
        pane.dock->setAllowedAreas(Qt::AllDockWidgetAreas);
        // A placeholder content widget; the properties pane's is swapped for the grid below.
        pane.dock->setWidget(new QWidget(pane.dock));
        // The dock's own toggle action is disabled when the dock cannot be
        // closed; the pane menu needs one that works.
        QDockWidget* dock = pane.dock;
        auto* toggle = new QAction(dock->windowTitle(), this);
        toggle->setData(pane.id);
        toggle->setCheckable(true);
        toggle->setChecked(true);
        connect(toggle, &QAction::triggered, dock, [dock](bool shown) {
            dock->setVisible(shown);
            if (shown)
                dock->raise();
        });
        // isHidden rather than visibility: a pane tabbed behind another is not hidden, so its
        // toggle stays checked.
        connect(dock, &QDockWidget::visibilityChanged, toggle,
                [dock, toggle] { toggle->setChecked(!dock->isHidden()); });
        m_actions.insert(pane.id, toggle);
        ApplyCommandPrompt(nullptr, toggle, pane.id);
        addDockWidget(Qt::RightDockWidgetArea, dock);
    }
    // The property grid is a view of the document: it shows the document's
    // design and sends each committed edit to it; each edit queues one refresh.
    m_wndProperties = new CPropertiesWnd(m_propertiesPane);
    QWidget* placeholder = m_propertiesPane->widget();
    m_propertiesPane->setWidget(m_wndProperties);
    delete placeholder;
    // The design the grid's rows start from is the first design.
    m_document->reset(m_wndProperties->shownDesign());
    connect(m_wndProperties, &CPropertiesWnd::fieldsEdited, this, [this](const std::vector<FieldEdit>& edits) {
        // Live changes of one value (spin arrows, the wheel, palette picks)
        // that follow each other are one step.
        m_document->setFields(edits, m_wndProperties->isLiveEdit());
        // Not the refresh command: that would take (and close) an editor
        // still open after a live change. Edits made before it runs share it.
        if (m_editRefreshQueued)
            return;
        m_editRefreshQueued = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (!m_editRefreshQueued)
                    return; // rendered already
                m_editRefreshQueued = false;
                RefreshPreview(true);
            },
            Qt::QueuedConnection);
    });

    // The two panes share one tab group on the right, with properties in front and 250 pixels
    // wide.
    tabifyDockWidget(m_propertiesPane, m_templatePane);
    m_propertiesPane->raise();
    resizeDocks({m_propertiesPane}, {250}, Qt::Horizontal);
}

void CMainFrame::BuildMenus()
{
    QMenuBar* bar = menuBar();
    QMenu* file = bar->addMenu(tr("文件(&F)"));
    // 0 is a separator. The recent-files submenu goes right after the save-template item and is
    // refilled each time it opens.
    for (int id : {ID_REFRESH, ID_SAVE_PICTURE, ID_COPY_TO_CLIPBOARD, 0, ID_OPEN_TEMPLATE, ID_SAVE_TEMPLATE, 0,
                   ID_FILE_PRINT, ID_PRINT_PREVIEW, ID_STAMP_PDF, 0, ID_APP_EXIT}) {
        if (id == 0)
            file->addSeparator();
        else
            file->addAction(m_actions.value(id));
        if (id == ID_SAVE_TEMPLATE) {
            m_recentMenu = file->addMenu(tr("最近打开(&E)"));
            m_recentMenu->setObjectName(QStringLiteral("RecentMenu"));
            connect(m_recentMenu, &QMenu::aboutToShow, this, &CMainFrame::FillRecentMenu);
        }
    }

    QMenu* edit = bar->addMenu(tr("编辑(&E)"));
    edit->addAction(m_actions.value(ID_EDIT_UNDO));
    edit->addAction(m_actions.value(ID_EDIT_REDO));

    QMenu* view = bar->addMenu(tr("视图(&V)"));
    m_barsMenu = view->addMenu(tr("工具栏和停靠窗口(&T)"));
    // Filled once now and again before each showing, so the checks match the panes.
    FillBarsMenu();
    connect(m_barsMenu, &QMenu::aboutToShow, this, &CMainFrame::FillBarsMenu);
    view->addAction(m_actions.value(ID_VIEW_STATUS_BAR));

    QMenu* tools = bar->addMenu(tr("工具(&T)"));
    tools->addAction(m_actions.value(ID_RESTORE_COLORS));
    tools->addAction(m_actions.value(ID_RESTORE_SETTINGS));

    QMenu* help = bar->addMenu(tr("帮助(&H)"));
    help->addAction(m_actions.value(ID_USER_GUIDE));
    help->addAction(m_actions.value(ID_APP_ABOUT));
    help->addAction(m_actions.value(ID_VISIT_WEBSITE));
}

// The toggles are set from isHidden, because a pane can be shown or hidden without its toggle
// being used.
void CMainFrame::SyncPaneToggles()
{
    m_actions.value(ID_VIEW_PROPERTIESWND)->setChecked(!m_propertiesPane->isHidden());
    m_actions.value(ID_VIEW_TEMPLATEWND)->setChecked(!m_templatePane->isHidden());
}

void CMainFrame::FillBarsMenu()
{
    SyncPaneToggles();
    m_barsMenu->clear();
    m_barsMenu->addAction(m_toolBar->toggleViewAction());
    m_barsMenu->addAction(m_actions.value(ID_VIEW_PROPERTIESWND));
    m_barsMenu->addAction(m_actions.value(ID_VIEW_TEMPLATEWND));
    m_barsMenu->addSeparator();
    m_barsMenu->addAction(m_actions.value(ID_VIEW_CUSTOMIZE));
}

// A new menu on each call, parented to the window and holding the same items as the bars menu.
QMenu* CMainFrame::createPopupMenu()
{
    SyncPaneToggles();
    auto* menu = new QMenu(this);
    menu->addAction(m_toolBar->toggleViewAction());
    menu->addAction(m_actions.value(ID_VIEW_PROPERTIESWND));
    menu->addAction(m_actions.value(ID_VIEW_TEMPLATEWND));
    menu->addSeparator();
    menu->addAction(m_actions.value(ID_VIEW_CUSTOMIZE));
    return menu;
}

QAction* CMainFrame::action(int id) const
{
    return m_actions.value(id);
}

QList<int> CMainFrame::commandIds() const
{
    return m_actions.keys();
}

// An unknown id is ignored. An empty handler removes the entry and disables the command, so
// enabled always mirrors having a handler.
void CMainFrame::setCommandHandler(int id, CommandHandler handler)
{
    QAction* command = m_actions.value(id);
    if (!command)
        return;
    const bool enabled = bool(handler);
    if (enabled)
        m_handlers.insert(id, std::move(handler));
    else
        m_handlers.remove(id);
    command->setEnabled(enabled);
}

// False for an unknown or disabled id, or for a non-checkable command without a handler. Checkable
// ones such as the status bar switch run by toggling.
bool CMainFrame::RunCommand(int id)
{
    QAction* command = m_actions.value(id);
    if (!command || !command->isEnabled())
        return false;
    if (!command->isCheckable() && !m_handlers.contains(id))
        return false;
    command->trigger();
    return true;
}

void CMainFrame::PostCommand(int id)
{
    // Queued, so the command runs after the current event has finished; its result is dropped.
    QMetaObject::invokeMethod(this, [this, id] { RunCommand(id); }, Qt::QueuedConnection);
}

void CMainFrame::GetSealTemplate(SealTemplate& record)
{
    record = m_document->design().record;
}

void CMainFrame::SetSealTemplate(const SealTemplate& record)
{
    // The design is copied, one part is replaced, and the whole is assigned back, leaving the
    // extension as it was.
    SealDesign design = m_document->design();
    design.record = record;
    m_document->assign(design);
}

SealExtension CMainFrame::sealExtension()
{
    return m_document->design().extension;
}

void CMainFrame::SetSealExtension(const SealExtension& extension)
{
    SealDesign design = m_document->design();
    design.extension = extension;
    m_document->assign(design);
}

PhysicalSize CMainFrame::renderedPhysicalSize()
{
    return RenderedPhysicalSize(m_renderer, *m_document);
}

void CMainFrame::InitDefaultRecord()
{
    // The defaults are also kept in m_defaultRecord, where the restore commands read them. The
    // document is reset, not assigned.
    FillDefaultTemplate(m_defaultRecord);
    SealDesign design = m_document->design();
    design.record = m_defaultRecord;
    m_document->reset(design);
}

void CMainFrame::RefreshPreview(bool render)
{
    // With the service, the render is asynchronous: the label below still describes the last
    // bitmap until previewReady calls back with render false. Without it, the seal is drawn here
    // at once. With render false, only the selectors, layout and labels are brought up to date.
    if (render && m_renderService) {
        SealTemplate record;
        GetSealTemplate(record);
        m_renderService->requestPreview(SealDesign {record, sealExtension()});
    } else if (render) {
        m_renderer.RenderSeal();
    }

    ApplyPreviewSelectors(*m_background, *m_zoom, *m_view);
    m_view->UpdateLayout();
    m_view->viewport()->update();

    // Pixels and millimetres of the rendered bitmap, the millimetres given to one decimal.
    if (m_renderer.hasSealBitmap()) {
        const PhysicalSize physical = renderedPhysicalSize();
        m_sizeLabel->setText(tr("%1 × %2 像素   %3 × %4 毫米")
                                 .arg(m_renderer.sealWidth())
                                 .arg(m_renderer.sealHeight())
                                 .arg(QString::fromStdString(MillimetreText(physical.widthMm, 1)),
                                      QString::fromStdString(MillimetreText(physical.heightMm, 1))));
    } else {
        m_sizeLabel->clear();
    }
    // An empty text clears the problem shown; otherwise the reason is derived from the record of
    // the last render.
    ShowSealProblem(m_renderer.hasSealBitmap() ? QString() : NoSealPictureText(NoSealPictureReason(m_renderer.renderRecord())));
}

void CMainFrame::setBackgroundRendering(bool on)
{
    // Turning it off destroys the service and puts both picture waits back to PictureTimeLimit.
    // Turning it on twice does nothing.
    if (!on) {
        m_renderService.reset();
        m_renderer.setPictureWait(PictureTimeLimit);
        m_wndProperties->setPictureWait(PictureTimeLimit);
        return;
    }
    if (m_renderService)
        return;
    // The preview renders on the service without waiting for pictures; what
    // little is still drawn here (a command that needs the seal at once)
    // waits for one only briefly.
    m_renderer.setPictureWait(WindowPictureWait);
    m_wndProperties->setPictureWait(WindowPictureWait);
    m_renderService = std::make_unique<RenderService>();
    // The first argument is ignored. The result is adopted into the renderer and refreshed without
    // rendering, which avoids requesting another render.
    connect(m_renderService.get(), &RenderService::previewReady, this,
            [this](quint64, const SealDesign& design, const QImage& bitmap) {
                m_renderer.adoptRender(design.record, design.extension, bitmap);
                RefreshPreview(false);
            });
    // On stop, only the drawing message is replaced, so any other prompt shown meanwhile stays.
    connect(m_renderService.get(), &RenderService::previewRunningChanged, this, [this](bool running) {
        if (running)
            statusBar()->showMessage(tr("正在绘制印章…"));
        else if (statusBar()->currentMessage() == tr("正在绘制印章…"))
            statusBar()->showMessage(tr("就绪"));
    });
}

bool CMainFrame::isRendering() const
{
    return m_renderService && m_renderService->isPreviewRunning();
}

void CMainFrame::OnSavePicture()
{
    SaveSealPictureCommand(m_renderer, isRendering(), *m_document, *m_dialogs, exportRunner());
}

// Created on first use and kept for the window's life, so there is one export runner per window.
ExportRunner& CMainFrame::exportRunner()
{
    if (!m_exports)
        m_exports = std::make_unique<ExportRunner>(this);
    return *m_exports;
}

void CMainFrame::OnCopyToClipboard()
{
    CopySealCommand(m_renderer, isRendering(), *m_dialogs);
}

void CMainFrame::setDialogs(MainFrameDialogs dialogs)
{
    m_dialogs->setGiven(std::move(dialogs));
}

const MainFrameDialogs& CMainFrame::dialogs() const
{
    return m_dialogs->given();
}

void CMainFrame::ReleaseSavePictureDialog()
{
    m_dialogs->releasePictureDialog();
}

void CMainFrame::OnRestoreColors()
{
    // Index 1 when the default background is not transparent, else 0, set before the colours are
    // restored.
    m_background->setCurrentIndex(m_defaultRecord.backgroundColor != ColorTransparent ? 1 : 0);
    RestoreDefaultColors(*m_document, m_defaultRecord);
    ForgetPickedTemplate();
    RefreshPreview(true);
}

void CMainFrame::OnRestoreSettings()
{
    m_background->setCurrentIndex(DefaultBackgroundIndex);
    m_zoom->setCurrentIndex(DefaultZoomIndex);
    RestoreDefaultSettings(*m_document, m_defaultRecord);
    ForgetPickedTemplate();
    RefreshPreview(true);
}

void CMainFrame::OnVisitWebsite()
{
    const QUrl home = ProjectHomePage();
    // If no program opens the address, the user is shown a message naming it.
    if (!m_dialogs->openUrl(home))
        m_dialogs->showError(UrlNotOpenedMessage(home));
}

void CMainFrame::OnUserGuide()
{
    ShowUserGuide(UserGuideFile());
}

void CMainFrame::ShowUserGuide(const QString& path)
{
    // The guide window is created once and reused; if loading fails, the error is shown and the
    // window is not raised.
    if (!m_userGuide)
        m_userGuide = new UserGuideWindow(this);
    QString error;
    if (!m_userGuide->showGuide(path, &error)) {
        m_dialogs->showError(error);
        return;
    }
    m_userGuide->show();
    m_userGuide->raise();
    m_userGuide->activateWindow();
}

void CMainFrame::MoveSealItem(SealItemRef item, QPoint delta)
{
    // An invalid item or a zero move returns before any editor is committed, so nothing is
    // recorded.
    if (!item.isValid() || delta.isNull())
        return;
    // A value typed in the grid is taken first, as its own step.
    CommitOpenEditor();
    if (MoveSealItemIn(*m_document, item, delta))
        RefreshPreview(true);
}

void CMainFrame::StepZoom(int steps)
{
    // Refreshes without rendering, and only when the zoom actually changed.
    if (StepZoomSelector(*m_zoom, m_renderer, *m_view, steps))
        RefreshPreview(false);
}

bool CMainFrame::EnsureCurrentSeal()
{
    return vermilion::EnsureCurrentSeal(m_renderer, isRendering());
}

SealDesign CMainFrame::renderedDesign() const
{
    return SealDesign {m_renderer.renderRecord(), m_renderer.renderExtension()};
}

void CMainFrame::OnPrint()
{
    // EnsureCurrentSeal comes first, and the design passed is the one last rendered rather than
    // the document's, so output matches the bitmap.
    if (EnsureCurrentSeal())
        m_print->print(renderedDesign(), renderedPhysicalSize());
}

void CMainFrame::OnPrintPreview()
{
    if (EnsureCurrentSeal())
        m_print->preview(renderedDesign(), renderedPhysicalSize());
}

void CMainFrame::OnStampPdf()
{
    if (EnsureCurrentSeal())
        m_print->stampPdf(renderedDesign(), renderedPhysicalSize());
}

void CMainFrame::OnViewCustomize()
{
    // Created once and reloaded before each showing, so it reflects the toolbar as it is now.
    if (!m_customizeDlg)
        m_customizeDlg = new CToolbarCustomizeDlg(this);
    m_customizeDlg->Reload();
    m_customizeDlg->show();
    m_customizeDlg->raise();
    m_customizeDlg->activateWindow();
}

QList<int> CMainFrame::toolbarButtonIds() const
{
    QList<int> ids;
    for (const auto& item : m_toolbarItems)
        ids.append(item.first);
    return ids;
}

// False for an id not on the toolbar.
bool CMainFrame::isToolbarButtonShown(int id) const
{
    for (const auto& item : m_toolbarItems) {
        if (item.first == id)
            return item.second->isVisible();
    }
    return false;
}

void CMainFrame::setToolbarButtonShown(int id, bool shown)
{
    // Every entry with the id is changed, not only the first.
    for (const auto& item : m_toolbarItems) {
        if (item.first == id)
            item.second->setVisible(shown);
    }
}

void CMainFrame::ResetToolbarButtons()
{
    for (const auto& item : m_toolbarItems)
        item.second->setVisible(true);
}

void CMainFrame::closeEvent(QCloseEvent* event)
{
    // If the user declines, the close is ignored and nothing is saved or discarded.
    if (!MaySaveChanges()) {
        event->ignore();
        return;
    }
    // The window state is saved only for an accepted close, then the customize dialog is closed
    // and the drafts are dropped.
    QSettings settings(QString::fromLatin1(SettingsOrganization), QString::fromLatin1(SettingsApplication));
    SaveState(settings);
    if (m_customizeDlg)
        m_customizeDlg->close();
    // Saved or dropped: nothing is left to restore.
    if (m_drafts)
        m_drafts->discard();
    event->accept();
}

} // namespace vermilion
