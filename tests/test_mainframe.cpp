// The main window: commands, menus, toolbar, selectors, panes and the
// refresh road.

#include "CommandIds.h"
#include "MainFrame.h"
#include "AboutDlg.h"
#include "HomePage.h"
#include "ModalFixtures.h"
#include "SealDefaults.h"
#include "ToolbarCustomizeDlg.h"
#include "UserGuide.h"
#include "VermilionView.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDockWidget>
#include <QFileInfo>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QLabel>
#include <QTest>
#include "RecentFiles.h"
#include <QToolBar>
#include <QToolButton>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QPdfDocument>
#include <QPrinter>
#include <QWidgetAction>

#include <cstring>

using namespace vermilion;

namespace {

// Two records count as equal only when all their bytes match across the whole struct, so every
// field takes part without being listed, including the border, text and shape arrays.
bool SameRecord(const SealTemplate& a, const SealTemplate& b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// A main window with its default record, a counted renderer and a recorded
// web-site opener.
struct Frame {
    // The window under test. It is declared first so that it already exists when the constructor's
    // lambdas capture `this` and reach it.
    CMainFrame frame;
    // Goes up once each time the renderer pulls the record, which happens once per real render.
    // Tests compare it against expected counts to tell a render apart from a plain redraw.
    int renders = 0;
    // Every URL the window asks to open, in call order. This list takes the place of a real
    // browser.
    QList<QUrl> opened;
    // What the fake opener returns. Setting it to false makes the window's open step fail, so its
    // error report can be checked.
    bool openWorks = true;

    // The record source is hooked before InitDefaultRecord and the first RefreshPreview(true).
    // That first render is therefore counted, and every test starts with renders at 1.
    Frame()
    {
        // The count is kept here rather than around RefreshPreview. A refresh that only redraws
        // never pulls the record, so it leaves the count alone.
        frame.renderer().setRecordSource([this](SealTemplate& r) {
            ++renders;
            frame.GetSealTemplate(r);
        });
        // Only openUrl is filled in. Tests that need other hooks copy frame.dialogs(), change the
        // copy and set it back, so this opener is kept.
        MainFrameDialogs dialogs;
        dialogs.openUrl = [this](const QUrl& url) {
            opened.append(url);
            return openWorks;
        };
        frame.setDialogs(std::move(dialogs));
        frame.InitDefaultRecord();
        // With true the record is rendered, which gives the first count of 1. Later tests pass
        // false to apply only the selectors' current values without a render.
        frame.RefreshPreview(true);
    }
    // Key clicks reach only the active window, so this waits for activation. A QVERIFY failing
    // here returns from this helper only, not from the calling test.
    void show()
    {
        frame.show();
        frame.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&frame));
    }
    // Returns a copy of the window's current record, filled in through GetSealTemplate.
    SealTemplate design()
    {
        SealTemplate record;
        frame.GetSealTemplate(record);
        return record;
    }
};

// Matches the title exactly, including the "(&X)" mnemonic part. Returns null when nothing
// matches; callers either check the result or use titles just read from the bar.
QMenu* TopMenu(CMainFrame& frame, const QString& title)
{
    for (QAction* a : frame.menuBar()->actions()) {
        if (a->text() == title)
            return a->menu();
    }
    return nullptr;
}

} // namespace

// Each slot builds its own Frame, so no window state carries over between tests. QSettings is
// shared through the test folder, so the tests that use it clear it before and after.
class TestMainFrame : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();

    void menuBar();
    void menuItems_data();
    void menuItems();
    void accelerators_data();
    void accelerators();
    void prompts_data();
    void prompts();
    void everyCommandExplainsItself();
    void shortcutsRunCommands();

    void toolBar();
    void selectors_data();
    void selectors();
    void selectorChangesRedrawWithoutRender();
    void restoreSettings();
    void restoreColors();
    void refreshIsQueuedWhenPosted();
    void printAndWebsite();
    void websiteThatCannotOpen();
    void userGuideShown();
    void printToFileRemembered();
    void printFailureTold();
    void emptyDialogsAreTheStandardOnes_data();
    void emptyDialogsAreTheStandardOnes();
    void savePictureAndCopy();
    void sealWithoutSizeSaysWhy_data();
    void sealWithoutSizeSaysWhy();

    void windowAndPanes();
    void paneMenuAndCustomize();
    void statePersists();
    void recentTemplates();

private:
    // Holds the user-scope native-format settings files for the whole run, so the real user
    // settings are never read or written. It is removed when the test object is destroyed.
    QTemporaryDir m_settingsDir;
};

void TestMainFrame::initTestCase()
{
    // Test mode sends QStandardPaths lookups to test locations instead of the user's real folders.
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_settingsDir.isValid());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settingsDir.path());
    // Tests create, show and destroy many windows. Without this, closing the last one could quit
    // the application in the middle of the run.
    QApplication::setQuitOnLastWindowClosed(false);
}

void TestMainFrame::menuBar()
{
    Frame f;
    QStringList titles;
    for (QAction* a : f.frame.menuBar()->actions())
        titles << a->text();
    QCOMPARE(titles, (QStringList{QStringLiteral("文件(&F)"), QStringLiteral("编辑(&E)"), QStringLiteral("视图(&V)"),
                                  QStringLiteral("工具(&T)"), QStringLiteral("帮助(&H)")}));
    // Sizes count every entry, separators and submenus included. For example, File has thirteen:
    // positions 0 to 12 in menuItems_data, three of them separators.
    const QList<int> sizes = {13, 2, 2, 2, 3};
    for (int i = 0; i < titles.size(); ++i)
        QCOMPARE(TopMenu(f.frame, titles[i])->actions().size(), sizes[i]);

    // The bars submenu lists the toolbar and both panes, then the customisation.
    QMenu* bars = f.frame.toolbarsAndPanesMenu();
    QCOMPARE(bars->title(), QStringLiteral("工具栏和停靠窗口(&T)"));
    // The bars submenu must be the first entry of the third menu, 视图.
    QCOMPARE(TopMenu(f.frame, titles[2])->actions().value(0), bars->menuAction());
    // Separators are written as "-", so the expected list pins where they sit as well as the item
    // texts.
    QStringList items;
    for (QAction* a : bars->actions())
        items << (a->isSeparator() ? QStringLiteral("-") : a->text());
    // This is the same list that the window's popup menu shows in paneMenuAndCustomize.
    QCOMPARE(items, (QStringList{QStringLiteral("工具条"), QStringLiteral("图章样式"), QStringLiteral("模版"),
                                 QStringLiteral("-"), QStringLiteral("自定义...")}));
}

void TestMainFrame::menuItems_data()
{
    QTest::addColumn<QString>("menu");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("id");
    QTest::addColumn<QKeySequence>("shortcut");
    QTest::addColumn<int>("enabled"); // 1 enabled, 0 disabled, -1 wired elsewhere

    const QString file = QStringLiteral("文件(&F)");
    const QString edit = QStringLiteral("编辑(&E)");
    const QString view = QStringLiteral("视图(&V)");
    const QString tools = QStringLiteral("工具(&T)");
    const QString help = QStringLiteral("帮助(&H)");
    const QString sep = QStringLiteral("-");
    // Each row is named "menu position", so a failure points straight to the menu entry concerned.
    auto row = [](const QString& menu, int position, const QString& text, int id, const QKeySequence& key,
                  int enabled) {
        QTest::addRow("%s %d", qPrintable(menu), position) << menu << position << text << id << key << enabled;
    };
    row(file, 0, QStringLiteral("刷新(&R)"), ID_REFRESH, QKeySequence(Qt::Key_F5), 1);
    row(file, 1, QStringLiteral("保存图片(&S)"), ID_SAVE_PICTURE, QKeySequence(Qt::CTRL | Qt::Key_S), 1);
    row(file, 2, QStringLiteral("复制到剪贴板(&C)"), ID_COPY_TO_CLIPBOARD, QKeySequence(), 1);
    // Separator rows check only isSeparator. Their id, shortcut and enabled columns are not read.
    row(file, 3, sep, 0, QKeySequence(), -1);
    row(file, 4, QStringLiteral("打开模版(&M)"), ID_OPEN_TEMPLATE, QKeySequence(Qt::CTRL | Qt::Key_O), 1);
    row(file, 5, QStringLiteral("保存模版"), ID_SAVE_TEMPLATE, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), 1);
    // The recent-files submenu has no command id. Id 0 makes menuItems skip the id and lookup
    // checks.
    row(file, 6, QStringLiteral("最近打开(&E)"), 0, QKeySequence(), 1);
    row(file, 7, sep, 0, QKeySequence(), -1);
    row(file, 8, QStringLiteral("打印(&P)"), ID_FILE_PRINT, QKeySequence(Qt::CTRL | Qt::Key_P), 1);
    row(file, 9, QStringLiteral("打印预览"), ID_PRINT_PREVIEW, QKeySequence(), 1);
    row(file, 10, QStringLiteral("盖章到PDF(&D)..."), ID_STAMP_PDF, QKeySequence(), 1);
    row(file, 11, sep, 0, QKeySequence(), -1);
    row(file, 12, QStringLiteral("退出(&X)"), ID_APP_EXIT, QKeySequence(), 1);
    // Nothing to undo or redo yet.
    row(edit, 0, QStringLiteral("撤销(&U)"), ID_EDIT_UNDO, QKeySequence(Qt::CTRL | Qt::Key_Z), 0);
    row(edit, 1, QStringLiteral("重做(&R)"), ID_EDIT_REDO, QKeySequence(Qt::CTRL | Qt::Key_Y), 0);
    // The submenu entry, also with id 0, is checked by text and by its empty shortcut only.
    row(view, 0, QStringLiteral("工具栏和停靠窗口(&T)"), 0, QKeySequence(), 1);
    row(view, 1, QStringLiteral("状态栏(&S)"), ID_VIEW_STATUS_BAR, QKeySequence(), 1);
    row(tools, 0, QStringLiteral("还原默认颜色(&C)"), ID_RESTORE_COLORS, QKeySequence(), 1);
    row(tools, 1, QStringLiteral("还原默认设置(&S)"), ID_RESTORE_SETTINGS, QKeySequence(), 1);
    row(help, 0, QStringLiteral("用户指南(&G)"), ID_USER_GUIDE, QKeySequence(Qt::Key_F1), 1);
    row(help, 1, QStringLiteral("关于本程序(&A)..."), ID_APP_ABOUT, QKeySequence(), 1);
    row(help, 2, QStringLiteral("访问作者网站(&W)..."), ID_VISIT_WEBSITE, QKeySequence(), 1);
}

void TestMainFrame::menuItems()
{
    QFETCH(QString, menu);
    QFETCH(int, position);
    QFETCH(QString, text);
    QFETCH(int, id);
    QFETCH(QKeySequence, shortcut);
    QFETCH(int, enabled);

    Frame f;
    QMenu* m = TopMenu(f.frame, menu);
    QVERIFY(m);
    // value() returns null past the end of the list, so a menu that is too short fails the QVERIFY
    // instead of crashing.
    QAction* item = m->actions().value(position);
    QVERIFY(item);
    if (text == QLatin1String("-")) {
        QVERIFY(item->isSeparator());
        return;
    }
    QCOMPARE(item->text(), text);
    QCOMPARE(item->shortcut(), shortcut);
    // Rows with id 0 (separators and submenus) skip this. For real commands, the action's data
    // must hold the id, and action(id) must return this very object, so the menu entry and the
    // command lookup share one QAction.
    if (id != 0) {
        QCOMPARE(item->data().toInt(), id);
        QCOMPARE(f.frame.action(id), item);
    }
    // -1 leaves the enabled state unchecked. The only rows with -1 are separators, which return
    // above.
    if (enabled >= 0)
        QCOMPARE(item->isEnabled(), enabled == 1);
}

void TestMainFrame::accelerators_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QKeySequence>("key");
    // Ctrl+N and the two pane commands have no menu entry in menuItems_data. Their shortcuts are
    // pinned only here.
    QTest::newRow("Ctrl+N new") << ID_FILE_NEW << QKeySequence(Qt::CTRL | Qt::Key_N);
    QTest::newRow("Ctrl+O open template") << ID_OPEN_TEMPLATE << QKeySequence(Qt::CTRL | Qt::Key_O);
    QTest::newRow("F5 refresh") << ID_REFRESH << QKeySequence(Qt::Key_F5);
    QTest::newRow("Ctrl+S save picture") << ID_SAVE_PICTURE << QKeySequence(Qt::CTRL | Qt::Key_S);
    QTest::newRow("F6 next pane") << ID_NEXT_PANE << QKeySequence(Qt::Key_F6);
    QTest::newRow("Shift+F6 previous pane") << ID_PREV_PANE << QKeySequence(Qt::SHIFT | Qt::Key_F6);
    QTest::newRow("Ctrl+Shift+S save template") << ID_SAVE_TEMPLATE << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S);
}

void TestMainFrame::accelerators()
{
    QFETCH(int, id);
    QFETCH(QKeySequence, key);
    Frame f;
    // A null action would mean the id is unknown to the window.
    QAction* command = f.frame.action(id);
    QVERIFY(command);
    QCOMPARE(command->shortcut(), key);
    // Shortcuts live on the window, so they work with the menu bar hidden.
    QVERIFY(f.frame.actions().contains(command));
    // The pane commands have nothing to switch between.
    if (id == ID_NEXT_PANE || id == ID_PREV_PANE)
        QVERIFY(!command->isEnabled());
}

void TestMainFrame::prompts_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("prompt");
    QTest::addColumn<QString>("tip");
    auto row = [](int id, const char* prompt, const char* tip) {
        QTest::addRow("%d", id) << id << QString::fromUtf8(prompt) << QString::fromUtf8(tip);
    };
    row(ID_REFRESH, "刷新显示", "刷新");
    row(ID_PRINT_PREVIEW, "打印预览", "预览");
    row(ID_VISIT_WEBSITE, "访问岚舟网络官方网站", "作者网站");
    row(ID_COPY_TO_CLIPBOARD, "复制图片到剪贴板", "复制");
    row(ID_PREVIEW_BACKGROUND, "预览区背景颜色", "背景");
    row(ID_PREVIEW_SCALE, "预览比例", "比例");
    row(ID_RESTORE_COLORS, "还原默认图章颜色", "还原颜色");
    row(ID_RESTORE_SETTINGS, "还原所有设置", "还原设置");
    row(ID_SAVE_PICTURE, "保存图片文件", "保存图片");
    row(ID_FILE_SAVE, "保存图片文件", "保存");
    row(ID_FILE_PRINT, "打印图章", "打印");
    row(ID_APP_ABOUT, "显示程序信息、版本号和版权信息", "关于");
    row(ID_APP_EXIT, "退出应用程序；提示保存文档", "退出");
    row(ID_NEXT_PANE, "切换到下一个窗格", "下一窗格");
    row(ID_PREV_PANE, "切换回上一个窗格", "上一窗格");
    row(ID_VIEW_STATUS_BAR, "显示或隐藏状态栏", "切换状态栏");
    // The two template commands expect empty prompts. Because of that, prompts skips their tooltip
    // check, since Qt falls back to the action's text for an unset tooltip.
    QTest::newRow("open template has none") << ID_OPEN_TEMPLATE << QString() << QString();
    QTest::newRow("save template has none") << ID_SAVE_TEMPLATE << QString() << QString();
}

void TestMainFrame::prompts()
{
    QFETCH(int, id);
    QFETCH(QString, prompt);
    QFETCH(QString, tip);
    Frame f;
    QAction* command = f.frame.action(id);
    QVERIFY(command);
    QCOMPARE(command->statusTip(), prompt);
    // The tooltip is compared only when a prompt is expected.
    if (!prompt.isEmpty())
        QCOMPARE(command->toolTip(), tip);
}

// Every command carries a status-bar prompt and a tooltip, both in the
// interface's language, but the two template commands, which the design
// leaves without (and which the table above pins).
void TestMainFrame::everyCommandExplainsItself()
{
    Frame f;
    const QList<int> ids = f.frame.commandIds();
    // Guards against a short or empty id list, which would let the loop below pass without
    // checking anything.
    QVERIFY(ids.size() > 20);
    for (int id : ids) {
        QAction* command = f.frame.action(id);
        QVERIFY(command);
        // Names the failing command by id and text, so a failure message shows which command broke
        // the rule.
        const QString what = QStringLiteral("%1 (%2)").arg(id).arg(command->text());
        if (id == ID_OPEN_TEMPLATE || id == ID_SAVE_TEMPLATE) {
            QVERIFY2(command->statusTip().isEmpty(), qPrintable(what));
            continue;
        }
        QVERIFY2(!command->statusTip().isEmpty(), qPrintable(what));
        QVERIFY2(!command->toolTip().isEmpty(), qPrintable(what));
        // One line each: the prompt and the tooltip were split apart.
        QVERIFY2(!command->statusTip().contains(QLatin1Char('\n')), qPrintable(what));
        QVERIFY2(!command->toolTip().contains(QLatin1Char('\n')), qPrintable(what));
    }
}

void TestMainFrame::shortcutsRunCommands()
{
    Frame f;
    f.show();
    // The one render comes from the Frame constructor. Showing the window does not render again.
    QCOMPARE(f.renders, 1);
    // Other test programs may share the X server: take the focus back first.
    auto press = [&f](Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        f.frame.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f.frame));
        // The key goes to the window itself, so only shortcuts registered on the window, not on a
        // menu, can fire.
        QTest::keyClick(&f.frame, key, modifiers);
    };
    // F5 renders again even when nothing changed.
    press(Qt::Key_F5);
    QCOMPARE(f.renders, 2);
    // Ctrl+N: the empty document only lays the view out again.
    const SealTemplate before = f.design();
    press(Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(f.renders, 2);
    QVERIFY(SameRecord(f.design(), before));
    // The status bar shows "就绪" when no prompt is shown.
    QCOMPARE(f.frame.statusBar()->currentMessage(), QStringLiteral("就绪"));
    // Showing a prompt and then clearing it must bring back the 就绪 text, not leave the bar blank.
    f.frame.statusBar()->showMessage(QStringLiteral("刷新显示"));
    f.frame.statusBar()->clearMessage();
    QCOMPARE(f.frame.statusBar()->currentMessage(), QStringLiteral("就绪"));
}

void TestMainFrame::toolBar()
{
    Frame f;
    QToolBar* bar = f.frame.toolBar();
    QCOMPARE(bar->windowTitle(), QStringLiteral("工具条"));
    // The icons must be 16×16, matching the check on each button's icon below.
    QCOMPARE(bar->iconSize(), QSize(16, 16));
    // The toolbar's own toggle action doubles as the ID_VIEW_TOOLBAR command. The menu entry and
    // the bar's visibility therefore cannot drift apart.
    QCOMPARE(f.frame.action(ID_VIEW_TOOLBAR), bar->toggleViewAction());

    // Buttons left to right; 0 is a separator.
    QList<int> order;
    for (QAction* item : bar->actions()) {
        if (item->isSeparator()) {
            order << 0;
            continue;
        }
        // Command actions get tool buttons. The two selectors are combo boxes placed on the bar,
        // so they are recognised by widget rather than by action data.
        QWidget* widget = bar->widgetForAction(item);
        if (auto* button = qobject_cast<QToolButton*>(widget)) {
            QVERIFY(button->defaultAction());
            QVERIFY(!button->defaultAction()->icon().isNull());
            // Checks that the icon is available at 16×16 instead of scaling a different size.
            QCOMPARE(button->defaultAction()->icon().actualSize(QSize(16, 16)), QSize(16, 16));
            // Hovering a button shows its prompt in the status bar.
            QCOMPARE(button->statusTip(), button->defaultAction()->statusTip());
            QVERIFY(!button->statusTip().isEmpty());
            order << button->defaultAction()->data().toInt();
        } else if (widget == f.frame.backgroundSelector()) {
            order << ID_PREVIEW_BACKGROUND;
        } else if (widget == f.frame.zoomSelector()) {
            order << ID_PREVIEW_SCALE;
        } else {
            // Any other widget means an item was added that the order list does not know about.
            QFAIL("unexpected toolbar item");
        }
    }
    // Sixteen entries: twelve items and four separators. Twelve is also the count of buttons
    // listed by the customize dialog.
    QCOMPARE(order, (QList<int>{ID_REFRESH, ID_SAVE_PICTURE, ID_COPY_TO_CLIPBOARD, 0, ID_EDIT_UNDO, ID_EDIT_REDO, 0,
                                ID_PREVIEW_BACKGROUND,
                                ID_PREVIEW_SCALE, 0, ID_PRINT_PREVIEW, ID_FILE_PRINT, ID_STAMP_PDF, 0,
                                ID_APP_ABOUT, ID_VISIT_WEBSITE}));
}

void TestMainFrame::selectors_data()
{
    QTest::addColumn<bool>("background");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QList<int>>("values");
    QTest::addColumn<int>("initial");
    // Background values are colours in 0x00BBGGRR order, with -1 meaning transparent. The zoom
    // value is a percentage, with -1 meaning fit (缩放). The last column is the starting index:
    // transparent for the background, 100% for the zoom.
    QTest::newRow("background") << true
                                << QStringList{QStringLiteral("透明"), QStringLiteral("白色"), QStringLiteral("黑色"),
                                               QStringLiteral("蓝色"), QStringLiteral("绿色"), QStringLiteral("红色"),
                                               QStringLiteral("黄色"), QStringLiteral("紫色")}
                                << QList<int>{-1, 0x00FFFFFF, 0x00000000, 0x00FF0000, 0x00006600, 0x000000FF,
                                              0x000099FF, 0x00FF0066}
                                << 0;
    QTest::newRow("zoom") << false
                          << QStringList{QStringLiteral("50%"), QStringLiteral("100%"), QStringLiteral("200%"),
                                         QStringLiteral("400%"), QStringLiteral("缩放")}
                          << QList<int>{50, 100, 200, 400, -1} << 1;
}

void TestMainFrame::selectors()
{
    QFETCH(bool, background);
    QFETCH(QStringList, texts);
    QFETCH(QList<int>, values);
    QFETCH(int, initial);
    Frame f;
    QComboBox* combo = background ? f.frame.backgroundSelector() : f.frame.zoomSelector();
    QVERIFY(!combo->isEditable());
    // Both selectors have a fixed width of 100 pixels.
    QCOMPARE(combo->width(), 100);
    QCOMPARE(combo->count(), texts.size());
    for (int i = 0; i < combo->count(); ++i) {
        QCOMPARE(combo->itemText(i), texts[i]);
        // The value for each entry is stored as item data next to the visible text.
        QCOMPARE(combo->itemData(i).toInt(), values[i]);
    }
    QCOMPARE(combo->currentIndex(), initial);
    // Each selector's tooltip comes from its command, which the customize dialog also lists by
    // that text.
    QCOMPARE(f.frame.action(background ? ID_PREVIEW_BACKGROUND : ID_PREVIEW_SCALE)->toolTip(),
             background ? QStringLiteral("背景") : QStringLiteral("比例"));
}

void TestMainFrame::selectorChangesRedrawWithoutRender()
{
    Frame f;
    f.show();
    CVermilionView* view = f.frame.view();
    QCOMPARE(f.renders, 1);
    // Transparent is shown as a textured brush, not as a solid colour.
    QVERIFY(!view->backgroundBrush().texture().isNull()); // the checkerboard
    QCOMPARE(view->zoomFactor(), 1.0f);

    // As the user picks: keys on the closed drop-down list.
    QTest::keyClick(f.frame.backgroundSelector(), Qt::Key_Down); // 白色
    QTest::keyClick(f.frame.backgroundSelector(), Qt::Key_Down); // 黑色
    QCOMPARE(f.frame.backgroundSelector()->currentIndex(), 2);
    QCOMPARE(view->backgroundBrush().style(), Qt::SolidPattern);
    QCOMPARE(view->backgroundBrush().color(), QColor(0, 0, 0));
    QTest::keyClick(f.frame.backgroundSelector(), Qt::Key_End); // 紫色 0x00FF0066
    // 0x00FF0066 read as 0x00BBGGRR gives blue 0xFF = 255, green 0 and red 0x66 = 102, hence
    // QColor(102, 0, 255).
    QCOMPARE(view->backgroundBrush().color(), QColor(102, 0, 255));

    QTest::keyClick(f.frame.zoomSelector(), Qt::Key_Down); // 200%
    QCOMPARE(view->zoomFactor(), 2.0f);
    // The default seal is 300 pixels wide, and 300 × 2.0 gives 600.
    QCOMPARE(view->displayWidth(), 600);
    // End jumps to the last entry, fit, whose stored value is -1.
    QTest::keyClick(f.frame.zoomSelector(), Qt::Key_End); // 缩放
    QCOMPARE(view->zoomFactor(), ZoomFit);
    // Fit scales the seal so it never needs more width than the viewport has.
    QVERIFY(view->displayWidth() <= view->viewport()->width());
    // Neither the colour nor the zoom changes rendered again; they only redrew the existing
    // bitmap.
    QCOMPARE(f.renders, 1);

    // A selection made in code changes nothing until the next refresh.
    f.frame.zoomSelector()->setCurrentIndex(0);
    QCOMPARE(view->zoomFactor(), ZoomFit);
    // A refresh without render applies index 0, 50%, from the selector. The render count stays
    // unchanged.
    f.frame.RefreshPreview(false);
    QCOMPARE(view->zoomFactor(), 0.5f);
    QCOMPARE(f.renders, 1);
}

void TestMainFrame::restoreSettings()
{
    Frame f;
    // Index 3 is blue and index 4 is fit, both away from the defaults of 0 and 1.
    f.frame.backgroundSelector()->setCurrentIndex(3);
    f.frame.zoomSelector()->setCurrentIndex(4);
    SealTemplate edited = f.design();
    edited.width = 500;
    edited.texts[0].color = 0x00123456;
    // The edited record is installed and then rendered, giving the second render.
    f.frame.SetSealTemplate(edited);
    f.frame.RefreshPreview(true);
    QCOMPARE(f.renders, 2);

    // RunCommand returns whether the command ran. printAndWebsite shows it returning false for a
    // disabled command.
    QVERIFY(f.frame.RunCommand(ID_RESTORE_SETTINGS));
    QCOMPARE(f.frame.backgroundSelector()->currentIndex(), 0);
    QCOMPARE(f.frame.zoomSelector()->currentIndex(), 1);
    SealTemplate defaults;
    FillDefaultTemplate(defaults);
    QVERIFY(SameRecord(f.design(), defaults));
    // The stored default record must also equal the freshly filled defaults, not only the current
    // design.
    QVERIFY(SameRecord(f.frame.defaultRecord(), defaults));
    // One render, with the restored record, and the view follows the selectors.
    QCOMPARE(f.renders, 3);
    // The renderer worked from the restored width of 300, not the edited 500.
    QCOMPARE(f.frame.renderer().sealWidth(), 300);
    QCOMPARE(f.frame.view()->zoomFactor(), 1.0f);
    // Background index 0 is transparent again, shown as the textured brush.
    QVERIFY(!f.frame.view()->backgroundBrush().texture().isNull());
}

void TestMainFrame::restoreColors()
{
    Frame f;
    // Black background at 400%. The zoom must survive the colour restore.
    f.frame.backgroundSelector()->setCurrentIndex(2);
    f.frame.zoomSelector()->setCurrentIndex(3);
    SealTemplate edited = f.design();
    edited.width = 420;
    edited.borders[0].lineWidth = 7;
    edited.texts[1].size = 44;
    // White background, so the restore has to turn it back to the default.
    edited.backgroundColor = 0x00FFFFFF;
    for (SealBorder& border : edited.borders) {
        border.lineColor = 0x00FF0000;
        border.fillColor = 0x0000FF00;
    }
    for (SealText& text : edited.texts)
        text.color = 0x00FF00FF;
    for (SealShape& shape : edited.shapes)
        shape.color = 0x00000000;
    // No refresh here. Only the restore command renders, which is why the count goes from 1 to
    // exactly 2.
    f.frame.SetSealTemplate(edited);

    QVERIFY(f.frame.RunCommand(ID_RESTORE_COLORS));
    const SealTemplate& defaults = f.frame.defaultRecord();
    // Starts from the edited record and swaps in only the default colours. Width 420, line width 7
    // and text size 44 must all survive.
    SealTemplate expected = edited;
    expected.backgroundColor = defaults.backgroundColor;
    for (std::size_t i = 0; i < BorderCount; ++i) {
        expected.borders[i].lineColor = defaults.borders[i].lineColor;
        expected.borders[i].fillColor = defaults.borders[i].fillColor;
    }
    for (std::size_t i = 0; i < TextCount; ++i)
        expected.texts[i].color = defaults.texts[i].color;
    for (std::size_t i = 0; i < ShapeCount; ++i)
        expected.shapes[i].color = defaults.shapes[i].color;
    QVERIFY(SameRecord(f.design(), expected));
    QCOMPARE(f.design().width, 420);
    // The first text's colour goes back to SealRed, replacing the 0x00FF00FF set above.
    QCOMPARE(f.design().texts[0].color, SealRed);
    // The default seal has no background: "透明"; the zoom stays.
    QCOMPARE(f.frame.backgroundSelector()->currentIndex(), 0);
    QCOMPARE(f.frame.zoomSelector()->currentIndex(), 3);
    QCOMPARE(f.frame.view()->zoomFactor(), 4.0f);
    // The restore command rendered exactly once.
    QCOMPARE(f.renders, 2);
    // That render used the kept width of 420.
    QCOMPARE(f.frame.renderer().sealWidth(), 420);
}

void TestMainFrame::refreshIsQueuedWhenPosted()
{
    Frame f;
    QCOMPARE(f.renders, 1);
    // A posted command is only queued. Nothing renders until the event loop runs.
    f.frame.PostCommand(ID_REFRESH);
    QCOMPARE(f.renders, 1);
    // QTRY_COMPARE runs the event loop until the queued refresh has happened, or fails when it
    // times out.
    QTRY_COMPARE(f.renders, 2);
    // Posting twice renders twice, in order, after the caller has finished.
    f.frame.PostCommand(ID_REFRESH);
    f.frame.PostCommand(ID_REFRESH);
    QCOMPARE(f.renders, 2);
    QTRY_COMPARE(f.renders, 4);
}

void TestMainFrame::printAndWebsite()
{
    Frame f;
    const SealTemplate before = f.design();
    // The print dialog and the preview window are asked for; cancelled,
    // nothing is printed.
    int printDialogs = 0;
    int windows = 0;
    // Starts from the current dialogs so the recording opener set up by Frame stays in place.
    MainFrameDialogs dialogs = f.frame.dialogs();
    // Returning false stands for the user cancelling the print dialog.
    dialogs.choosePrinter = [&printDialogs](QPrinter&) {
        ++printDialogs;
        return false;
    };
    // An empty path stands for a cancelled PDF choice for the stamp command.
    dialogs.choosePdf = [] { return QString(); };
    // Replaces showing the preview window. The count shows the preview asked for exactly one
    // window.
    dialogs.runWindow = [&windows](QDialog&) { ++windows; };
    f.frame.setDialogs(std::move(dialogs));
    QVERIFY(f.frame.RunCommand(ID_FILE_PRINT));
    QVERIFY(f.frame.RunCommand(ID_PRINT_PREVIEW));
    QVERIFY(f.frame.RunCommand(ID_STAMP_PDF));
    // Only ID_FILE_PRINT asked for a printer. Neither the preview nor the stamp command did.
    QCOMPARE(printDialogs, 1);
    QCOMPARE(windows, 1);
    // Printing and previewing drew no new render and left the record unchanged.
    QCOMPARE(f.renders, 1);
    QVERIFY(SameRecord(f.design(), before));
    // The pane command is disabled, and RunCommand reports that it did not run.
    QVERIFY(!f.frame.RunCommand(ID_NEXT_PANE));

    QVERIFY(f.frame.RunCommand(ID_VISIT_WEBSITE));
    // The recording opener received the home page exactly once.
    QCOMPARE(f.opened, (QList<QUrl>{ProjectHomePage()}));
}

namespace {

// The save-picture dialog answers in turn, counting the questions.
struct ScriptedDialog {
    // Answers are handed out in order, one per question.
    QStringList answers;
    // Number of questions asked so far. It also picks the next answer: question n gets answers[n -
    // 1].
    int asked = 0;
};

// The frame's dialogs with the picture answers of `script` and the errors
// recorded in `shown`.
MainFrameDialogs WithScript(MainFrameDialogs dialogs, ScriptedDialog* script, QStringList* shown)
{
    // A null script leaves choosePicture as it was, so callers can record errors alone.
    if (script) {
        dialogs.choosePicture = [script] {
            ++script->asked;
            // Past the last answer, value() gives an empty path. savePictureAndCopy treats an
            // empty path as a cancel.
            return PictureChoice {script->answers.value(script->asked - 1), 0, {}};
        };
    }
    // Captures the pointer, so the list it points to must outlive the dialogs.
    dialogs.showError = [shown](const QString& message) { shown->append(message); };
    return dialogs;
}

} // namespace

// F1 shows the guide in a window of the program's own, offline, with its
// pictures, from the build folder too; asked for again, the same window. A
// guide that is missing or no file is told, not only printed.
void TestMainFrame::userGuideShown()
{
    const QString guide = UserGuideFile();
    // The guide must exist where UserGuideFile looks, or the rest of the test means nothing.
    QVERIFY2(QFileInfo(guide).isFile(), qPrintable(guide));
    Frame f;
    QStringList errors;
    // A null script: only errors are recorded, and the picture dialog stays as it was.
    f.frame.setDialogs(WithScript(f.frame.dialogs(), nullptr, &errors));
    QVERIFY(f.frame.RunCommand(ID_USER_GUIDE));
    UserGuideWindow* window = f.frame.userGuideWindow();
    QVERIFY(window && window->isVisible());
    QVERIFY(errors.isEmpty());
    QTextBrowser* text = window->browser();
    // The text check shows that the guide's content was loaded and not just an empty window.
    QVERIFY(text->toPlainText().contains(QStringLiteral("Vermilion")));
    // The picture beside the guide is found and drawn.
    const QVariant picture = text->document()->resource(QTextDocument::ImageResource,
                                                        QUrl(QStringLiteral("docs/default-seal.png")));
    // The document may not have cached the picture yet. In that case it is fetched through the
    // browser's own loadResource, which resolves relative names.
    const QVariant loaded = picture.isValid() ? picture
                                              : text->loadResource(QTextDocument::ImageResource,
                                                                   QUrl(QStringLiteral("docs/default-seal.png")));
    // The loaded resource can arrive as a QImage, a QPixmap or raw bytes. Each form is turned into
    // a QImage so that one null check covers all three.
    const QImage image = loaded.typeId() == QMetaType::QImage    ? loaded.value<QImage>()
                         : loaded.typeId() == QMetaType::QPixmap ? loaded.value<QPixmap>().toImage()
                                                                 : QImage::fromData(loaded.toByteArray());
    QVERIFY(!image.isNull());
    // Asking again must reuse the first window instead of opening a second.
    QVERIFY(f.frame.RunCommand(ID_USER_GUIDE));
    QCOMPARE(f.frame.userGuideWindow(), window);

    QTemporaryDir dir;
    // Two failing cases: a file that does not exist, and a folder that exists but is not a file.
    // Each must produce exactly one error naming the path. takeFirst empties the list, so the
    // second case counts from zero again.
    for (const QString& missing : {dir.filePath(QStringLiteral("none.md")), dir.path()}) {
        f.frame.ShowUserGuide(missing);
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors.takeFirst().contains(missing), qPrintable(missing));
    }
}

// The home page names nothing that is missing, even from the build folder;
// when it cannot be opened, the user is told.
void TestMainFrame::websiteThatCannotOpen()
{
    const QUrl home = ProjectHomePage();
    QVERIFY(home.isValid());
    // Only a local-file page can be checked for existence here.
    if (home.isLocalFile())
        QVERIFY2(QFileInfo::exists(home.toLocalFile()), qPrintable(home.toString()));
    Frame f;
    QStringList errors;
    f.frame.setDialogs(WithScript(f.frame.dialogs(), nullptr, &errors));
    f.openWorks = false;
    // The command still counts as run even though opening failed.
    QVERIFY(f.frame.RunCommand(ID_VISIT_WEBSITE));
    QCOMPARE(errors.size(), 1);
    // The error names the page in display form, which for a local file is its plain path.
    QVERIFY2(errors.first().contains(home.toDisplayString(QUrl::PreferLocalFile)), qPrintable(errors.first()));
    // The about box's link says so too.
    QStringList aboutErrors;
    // The about box gets its own hooks: an opener that always fails and a recorder for its errors.
    CAboutDlg about(AboutBoxDialogs {[](const QUrl&) { return false; },
                                     [&aboutErrors](const QString& message) { aboutErrors << message; }});
    // The label is rich text, so the page is compared in HTML-escaped form.
    QVERIFY(about.linkLabel()->text().contains(home.toDisplayString(QUrl::PreferLocalFile).toHtmlEscaped()));
    // Clicking the link with the encoded URL must report the failure once.
    about.OnClickLink(QString::fromUtf8(home.toEncoded()));
    QCOMPARE(aboutErrors.size(), 1);
}

// The print dialog offers the file printed to last time, and the printed
// PDF names the program that made it.
void TestMainFrame::printToFileRemembered()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("printed.pdf"));
    Frame f;
    QStringList offered;
    MainFrameDialogs dialogs = f.frame.dialogs();
    // Records the file name the dialog offered, then prints to a PDF at the chosen path.
    dialogs.choosePrinter = [&](QPrinter& printer) {
        offered << printer.outputFileName();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        return true;
    };
    dialogs.choosePdf = [] { return QString(); };
    dialogs.runWindow = [](QDialog&) {};
    f.frame.setDialogs(std::move(dialogs));
    QVERIFY(f.frame.RunCommand(ID_FILE_PRINT));
    QVERIFY(f.frame.RunCommand(ID_FILE_PRINT));
    // The first print offers nothing. The second offers the file printed to before, so the window
    // keeps that path between prints.
    QCOMPARE(offered, (QStringList{QString(), path}));
    QPdfDocument document;
    QCOMPARE(document.load(path), QPdfDocument::Error::None);
    const QString creator = document.metaData(QPdfDocument::MetaDataField::Creator).toString();
    // The creator's fixed prefix is five characters long, so size > 5 also demands some text after
    // it.
    QVERIFY2(creator.startsWith(QStringLiteral("印艺工坊 ")) && creator.size() > 5, qPrintable(creator));
}

// A print that cannot be made is told once, through the window's error step,
// and nothing is written.
void TestMainFrame::printFailureTold()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The folder "missing" does not exist, so writing the PDF must fail.
    const QString path = dir.filePath(QStringLiteral("missing/printed.pdf"));
    Frame f;
    QStringList errors;
    MainFrameDialogs dialogs = WithScript(f.frame.dialogs(), nullptr, &errors);
    dialogs.choosePrinter = [&](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        return true;
    };
    f.frame.setDialogs(std::move(dialogs));
    // The command still returns true; the failure is reported through showError instead.
    QVERIFY(f.frame.RunCommand(ID_FILE_PRINT));
    QCOMPARE(errors.size(), 1);
    QVERIFY2(errors.first().startsWith(QStringLiteral("打印失败")), qPrintable(errors.first()));
    // The failed print must not leave a file behind.
    QVERIFY(!QFileInfo::exists(path));
}

void TestMainFrame::emptyDialogsAreTheStandardOnes_data()
{
    QTest::addColumn<int>("command");
    QTest::newRow("open template") << ID_OPEN_TEMPLATE;
    QTest::newRow("save template") << ID_SAVE_TEMPLATE;
    QTest::newRow("save picture") << ID_SAVE_PICTURE;
    QTest::newRow("stamp PDF") << ID_STAMP_PDF;
}

// Dialogs given once and then left empty: the command asks with the
// standard file dialog again, never with an answer given before.
void TestMainFrame::emptyDialogsAreTheStandardOnes()
{
    QFETCH(int, command);
    QTemporaryDir dir;
    Frame f;
    f.show();
    int scripted = 0;
    MainFrameDialogs given;
    // Each hook counts its call and returns the empty answer, which each command treats as a
    // cancel.
    given.chooseTemplateToOpen = [&scripted] { ++scripted; return QString(); };
    given.chooseTemplateToSave = [&scripted](const QString&) { ++scripted; return QString(); };
    given.choosePicture = [&scripted] { ++scripted; return std::optional<PictureChoice>(); };
    given.choosePdf = [&scripted] { ++scripted; return QString(); };
    f.frame.setDialogs(given);
    QVERIFY(f.frame.RunCommand(command));
    // Exactly one hook was asked, the one belonging to this command.
    QCOMPARE(scripted, 1);

    // Empty dialogs: the command must fall back to the standard file dialog.
    f.frame.setDialogs({});
    QString shown;
    // The callback records the class of the modal dialog that opens and rejects it, so RunCommand
    // can return.
    test::WhenModal([&shown](QWidget* modal) {
        shown = QString::fromLatin1(modal->metaObject()->className());
        static_cast<QDialog*>(modal)->reject();
    });
    QVERIFY(f.frame.RunCommand(command));
    QCOMPARE(shown, QStringLiteral("QFileDialog"));
    // The count is still 1, so none of the earlier hooks was kept and used again.
    QCOMPARE(scripted, 1);
}

void TestMainFrame::savePictureAndCopy()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    Frame f;
    ScriptedDialog scripted;
    ScriptedDialog* script = &scripted;
    // Three answers in order: a real file, a cancel, and a path inside folders that do not exist.
    script->answers = {dir.filePath(QStringLiteral("seal.png")), QString(),
                       dir.filePath(QStringLiteral("missing/folder/seal.png"))};
    QStringList errors;
    f.frame.setDialogs(WithScript(f.frame.dialogs(), script, &errors));

    // Ctrl+S and the hidden save command go the same way; a cancel writes nothing.
    QVERIFY(f.frame.RunCommand(ID_SAVE_PICTURE));
    // The default seal is saved at its full size of 300×300.
    QCOMPARE(QImage(dir.filePath(QStringLiteral("seal.png"))).size(), QSize(300, 300));
    // The hidden save command asks the same dialog and gets the empty second answer, a cancel, so
    // nothing is written.
    QVERIFY(f.frame.RunCommand(ID_FILE_SAVE));
    QCOMPARE(script->asked, 2);
    QVERIFY(errors.isEmpty());
    // A failed save says so.
    QVERIFY(f.frame.RunCommand(ID_SAVE_PICTURE));
    QCOMPARE(errors.size(), 1);
    QVERIFY(errors.first().startsWith(QStringLiteral("保存失败")));
    // Saving used the existing bitmap; no new render was made.
    QCOMPARE(f.renders, 1);

    QVERIFY(f.frame.RunCommand(ID_COPY_TO_CLIPBOARD));
    // Copying puts the same 300×300 image on the clipboard, again without a render.
    QCOMPARE(QGuiApplication::clipboard()->image().size(), QSize(300, 300));
    QCOMPARE(f.renders, 1);
}

void TestMainFrame::sealWithoutSizeSaysWhy_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    // A negative width and a zero height are both sizes that cannot be drawn.
    QTest::newRow("width -10") << -10 << 300;
    QTest::newRow("height 0") << 300 << 0;
}

// A seal that cannot be drawn: the preview says why in the status bar, and
// saving and copying say why in a box instead of doing nothing; once the
// size is valid again both work.
void TestMainFrame::sealWithoutSizeSaysWhy()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QTemporaryDir dir;
    Frame f;
    f.show();
    ScriptedDialog scripted;
    ScriptedDialog* script = &scripted;
    script->answers = {dir.filePath(QStringLiteral("seal.png"))};
    QStringList errors;
    f.frame.setDialogs(WithScript(f.frame.dialogs(), script, &errors));
    // The note may not exist until the first problem, so either "no note" or "a hidden note"
    // passes.
    QVERIFY(!f.frame.sealProblemNote() || !f.frame.sealProblemNote()->isVisible());

    SealTemplate t = f.design();
    t.width = width;
    t.height = height;
    f.frame.SetSealTemplate(t);
    f.frame.RefreshPreview(true);
    // With an invalid size the renderer keeps no bitmap.
    QVERIFY(!f.frame.renderer().hasSealBitmap());
    QLabel* note = f.frame.sealProblemNote();
    QVERIFY(note && note->isVisible());
    // The grid keeps sizes below 0 as 0.
    const QString size = QStringLiteral("%1 × %2").arg(std::max(0, width)).arg(std::max(0, height));
    QVERIFY2(note->text().contains(size), qPrintable(note->text()));

    // Marks the clipboard so that any write to it can be noticed.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    QVERIFY(f.frame.RunCommand(ID_SAVE_PICTURE));
    QVERIFY(f.frame.RunCommand(ID_COPY_TO_CLIPBOARD));
    // The save dialog is never opened while the size is invalid.
    QCOMPARE(script->asked, 0);
    // One error for saving and one for copying, each naming the size.
    QCOMPARE(errors.size(), 2);
    for (const QString& error : std::as_const(errors))
        QVERIFY2(error.contains(size), qPrintable(error));
    // The clipboard still holds the marker, so copying wrote nothing.
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("before"));

    t.width = 120;
    t.height = 80;
    f.frame.SetSealTemplate(t);
    // Rendering a valid size hides the note again.
    f.frame.RefreshPreview(true);
    QVERIFY(!note->isVisible());
    QVERIFY(f.frame.RunCommand(ID_SAVE_PICTURE));
    QCOMPARE(script->asked, 1);
    QCOMPARE(QImage(dir.filePath(QStringLiteral("seal.png"))).size(), QSize(120, 80));
    QVERIFY(f.frame.RunCommand(ID_COPY_TO_CLIPBOARD));
    QCOMPARE(QGuiApplication::clipboard()->image().size(), QSize(120, 80));
    // No new errors once the size is valid.
    QCOMPARE(errors.size(), 2);
}

void TestMainFrame::windowAndPanes()
{
    Frame f;
    f.show();
    QCOMPARE(f.frame.minimumSize(), QSize(640, 480));
    // Asking for less than the minimum size leaves the window at 640×480 or larger.
    f.frame.resize(300, 200);
    QVERIFY(f.frame.width() >= 640 && f.frame.height() >= 480);

    QDockWidget* properties = f.frame.propertiesPane();
    QDockWidget* templates = f.frame.templatePane();
    QCOMPARE(properties->windowTitle(), QStringLiteral("图章样式"));
    QCOMPARE(templates->windowTitle(), QStringLiteral("模版"));
    QCOMPARE(properties->minimumSize(), QSize(200, 300));
    QCOMPARE(templates->minimumSize(), QSize(150, 150));
    QCOMPARE(f.frame.dockWidgetArea(properties), Qt::RightDockWidgetArea);
    QCOMPARE(f.frame.dockWidgetArea(templates), Qt::RightDockWidgetArea);
    // The two panes share one tabbed area on the right.
    QCOMPARE(f.frame.tabifiedDockWidgets(properties), QList<QDockWidget*>{templates});
    // The properties pane can float but cannot be closed.
    QVERIFY(!(properties->features() & QDockWidget::DockWidgetClosable));
    QVERIFY(properties->features() & QDockWidget::DockWidgetFloatable);
    QCOMPARE(f.frame.action(ID_VIEW_PROPERTIESWND)->text(), QStringLiteral("图章样式"));
    QCOMPARE(f.frame.action(ID_VIEW_TEMPLATEWND)->text(), QStringLiteral("模版"));
    QVERIFY(f.frame.action(ID_VIEW_TEMPLATEWND)->isChecked());

    // The property pane is the tab in front.
    QTabBar* tabs = nullptr;
    // Looks for the visible tab bar holding two tabs, which is the one joining the two panes.
    for (QTabBar* bar : f.frame.findChildren<QTabBar*>()) {
        if (bar->isVisible() && bar->count() == 2)
            tabs = bar;
    }
    QVERIFY(tabs);
    QCOMPARE(tabs->tabText(tabs->currentIndex()), QStringLiteral("图章样式"));
    // The properties pane is the one showing; the templates pane sits behind it with nothing
    // visible.
    QVERIFY(!properties->visibleRegion().isEmpty());
    QVERIFY(templates->visibleRegion().isEmpty());

    // The status bar: "就绪", and it can be hidden.
    QCOMPARE(f.frame.statusBar()->currentMessage(), QStringLiteral("就绪"));
    // Running the command twice hides the status bar and then shows it again.
    QVERIFY(f.frame.RunCommand(ID_VIEW_STATUS_BAR));
    QVERIFY(!f.frame.statusBar()->isVisible());
    QVERIFY(f.frame.RunCommand(ID_VIEW_STATUS_BAR));
    QVERIFY(f.frame.statusBar()->isVisible());
}

void TestMainFrame::paneMenuAndCustomize()
{
    Frame f;
    f.show();
    // createPopupMenu returns a new menu that the caller owns, so unique_ptr deletes it.
    std::unique_ptr<QMenu> menu(f.frame.createPopupMenu());
    QStringList items;
    for (QAction* a : menu->actions())
        items << (a->isSeparator() ? QStringLiteral("-") : a->text());
    QCOMPARE(items, (QStringList{QStringLiteral("工具条"), QStringLiteral("图章样式"), QStringLiteral("模版"),
                                 QStringLiteral("-"), QStringLiteral("自定义...")}));
    QCOMPARE(menu->actions().last(), f.frame.action(ID_VIEW_CUSTOMIZE));

    // Hiding the template pane from the menu, and back: it comes back in front.
    QVERIFY(menu->actions()[2]->isEnabled());
    menu->actions()[2]->trigger();
    QVERIFY(f.frame.templatePane()->isHidden());
    QVERIFY(!menu->actions()[2]->isChecked());
    menu->actions()[2]->trigger();
    QVERIFY(!f.frame.templatePane()->isHidden());
    // Shown again, the pane must come to the front. That can take event processing, hence QTRY.
    QTRY_VERIFY(!f.frame.templatePane()->visibleRegion().isEmpty());
    QVERIFY(menu->actions()[2]->isChecked());

    menu->actions().last()->trigger();
    CToolbarCustomizeDlg* dlg = f.frame.customizeDialog();
    QVERIFY(dlg);
    QVERIFY(dlg->isVisible());
    // The customize dialog is modeless, so the window stays usable while it is open.
    QVERIFY(!dlg->isModal());
    QListWidget* list = dlg->buttonList();
    QCOMPARE(list->count(), 12); // the twelve buttons of the toolbar, 盖章到PDF and 撤销/重做 among them

    // Hide the zoom selector: the refresh keeps its zoom working.
    QListWidgetItem* zoomItem = nullptr;
    for (int i = 0; i < list->count(); ++i) {
        // UserRole holds the command id of each listed button.
        if (list->item(i)->data(Qt::UserRole).toInt() == ID_PREVIEW_SCALE)
            zoomItem = list->item(i);
    }
    QVERIFY(zoomItem);
    QCOMPARE(zoomItem->text(), QStringLiteral("比例"));
    zoomItem->setCheckState(Qt::Unchecked);
    QVERIFY(!f.frame.isToolbarButtonShown(ID_PREVIEW_SCALE));
    // The selector's visibility may change only after queued events, hence QTRY.
    QTRY_VERIFY(!f.frame.zoomSelector()->isVisible());
    // The hidden selector's value still applies on refresh: index 2, 200%, gives a zoom of 2.0.
    f.frame.zoomSelector()->setCurrentIndex(2);
    f.frame.RefreshPreview(false);
    QCOMPARE(f.frame.view()->zoomFactor(), 2.0f);
    // The command itself stays in the menu when its button is hidden.
    list->item(0)->setCheckState(Qt::Unchecked);
    QVERIFY(!f.frame.isToolbarButtonShown(ID_REFRESH));
    QVERIFY(f.frame.action(ID_REFRESH)->isVisible());

    dlg->resetButton()->click();
    QVERIFY(f.frame.isToolbarButtonShown(ID_PREVIEW_SCALE));
    QVERIFY(f.frame.isToolbarButtonShown(ID_REFRESH));
    // After reset, the zoom selector sits at index 6, counting the toolbar without separators:
    // refresh, save, copy, undo, redo, background, zoom.
    QCOMPARE(list->item(6)->data(Qt::UserRole).toInt(), ID_PREVIEW_SCALE);
    QCOMPARE(list->item(6)->checkState(), Qt::Checked);
}

void TestMainFrame::statePersists()
{
    // Opens the same settings the window uses, inside the test folder. They are cleared so nothing
    // from earlier tests leaks in.
    QSettings settings(QString::fromLatin1(SettingsOrganization), QString::fromLatin1(SettingsApplication));
    settings.clear();
    {
        Frame f;
        f.show();
        // Index 5 is red and index 4 is fit, both away from the defaults.
        f.frame.backgroundSelector()->setCurrentIndex(5);
        f.frame.zoomSelector()->setCurrentIndex(4);
        f.frame.setToolbarButtonShown(ID_FILE_PRINT, false);
        f.frame.action(ID_VIEW_STATUS_BAR)->setChecked(false);
        // Raising the templates pane changes the tab in front. The check afterwards pins only that
        // the panes stay tabbed together.
        f.frame.templatePane()->raise();
        f.frame.SaveState(settings);
    }
    Frame g;
    // State is loaded before the window is shown.
    g.frame.LoadState(settings);
    g.show();
    QCOMPARE(g.frame.backgroundSelector()->currentIndex(), 5);
    QCOMPARE(g.frame.zoomSelector()->currentIndex(), 4);
    QVERIFY(!g.frame.isToolbarButtonShown(ID_FILE_PRINT));
    QVERIFY(g.frame.isToolbarButtonShown(ID_REFRESH));
    QVERIFY(!g.frame.statusBar()->isVisible());
    QCOMPARE(g.frame.tabifiedDockWidgets(g.frame.propertiesPane()), QList<QDockWidget*>{g.frame.templatePane()});

    // Values from elsewhere that do not fit keep the defaults.
    settings.setValue(QStringLiteral("ToolBar/background"), 99);
    settings.setValue(QStringLiteral("ToolBar/zoom"), QStringLiteral("wide"));
    settings.setValue(QStringLiteral("MainFrame/state"), QByteArray("garbage"));
    Frame h;
    h.frame.LoadState(settings);
    QCOMPARE(h.frame.backgroundSelector()->currentIndex(), 0);
    QCOMPARE(h.frame.zoomSelector()->currentIndex(), 1);
    QCOMPARE(h.frame.dockWidgetArea(h.frame.propertiesPane()), Qt::RightDockWidgetArea);
    // Cleared so the values written here do not reach other tests.
    settings.clear();
}

// 文件 › 最近打开: templates opened or saved, newest first, each once, at
// most ten; an item opens its file; a file gone is reported and dropped.
void TestMainFrame::recentTemplates()
{
    {
        // The settings object is scoped so it is gone before the window reads the list.
        QSettings settings(QString::fromLatin1(SettingsOrganization), QString::fromLatin1(SettingsApplication));
        RecentFiles(settings).clear();
    }
    QTemporaryDir folder;
    Frame f;
    QStringList errors;
    QString saveAs;
    MainFrameDialogs dialogs;
    // Each save answers with whatever path saveAs holds at that moment.
    dialogs.chooseTemplateToSave = [&saveAs](const QString&) { return saveAs; };
    dialogs.showError = [&errors](const QString& message) { errors << message; };
    f.frame.setDialogs(std::move(dialogs));
    // Refills the menu, then collects each entry's tooltip (the native full path), skipping
    // separators.
    auto items = [&f]() {
        f.frame.FillRecentMenu();
        QStringList texts;
        for (QAction* item : f.frame.recentMenu()->actions()) {
            if (!item->isSeparator())
                texts << item->toolTip();
        }
        return texts;
    };
    // An empty list shows a single （无） entry.
    QCOMPARE(items(), QStringList{QStringLiteral("（无）")});

    // Twelve saves: the last ten, newest first.
    for (int i = 0; i < 12; ++i) {
        saveAs = folder.filePath(QStringLiteral("t%1.cst").arg(i));
        QVERIFY(f.frame.OnSaveTemplate());
    }
    QStringList listed = items();
    // Newest first: t11 is at index 0, and index 9 is t2.
    QCOMPARE(listed.size(), 11); // ten files and 清除列表
    QCOMPARE(listed.first(), QDir::toNativeSeparators(folder.filePath(QStringLiteral("t11.cst"))));
    QCOMPARE(listed.at(9), QDir::toNativeSeparators(folder.filePath(QStringLiteral("t2.cst"))));

    // Opening one moves it first, once; its item opens it again.
    QVERIFY(f.frame.OpenTemplateFile(folder.filePath(QStringLiteral("t5.cst"))));
    listed = items();
    QCOMPARE(listed.first(), QDir::toNativeSeparators(folder.filePath(QStringLiteral("t5.cst"))));
    QCOMPARE(listed.count(listed.first()), 1);
    // Deleting t11's file makes its still-listed entry fail when triggered.
    QVERIFY(QFile::remove(folder.filePath(QStringLiteral("t11.cst"))));
    QAction* gone = nullptr;
    for (QAction* item : f.frame.recentMenu()->actions()) {
        if (item->toolTip() == QDir::toNativeSeparators(folder.filePath(QStringLiteral("t11.cst"))))
            gone = item;
    }
    QVERIFY(gone);
    gone->trigger();
    // The failure is reported once, and the entry disappears from the list.
    QCOMPARE(errors.size(), 1);
    QVERIFY(!items().contains(QDir::toNativeSeparators(folder.filePath(QStringLiteral("t11.cst")))));

    // 清除列表 empties it.
    f.frame.recentMenu()->actions().last()->trigger();
    QCOMPARE(items(), QStringList{QStringLiteral("（无）")});
}

// Creates the application object and runs the slots in the order they are declared, with
// initTestCase first.
QTEST_MAIN(TestMainFrame)
#include "test_mainframe.moc"
