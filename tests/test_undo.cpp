// Editing the design in the main window: every committed change is one undo
// step with the grid and the seal following, live values apply at once and
// merge, a typed value is never lost to a command, and quitting asks about
// unsaved changes.

#include "CommandIds.h"
#include "DesignChangeText.h"
#include "FieldText.h"
#include "DesignDocument.h"
#include "MainFrame.h"
#include "PropertiesWnd.h"
#include "PropertyGridCtrl.h"
#include "PropertyGridProperty.h"
#include "SealColorProperty.h"
#include "SealDefaults.h"
#include "SealIntProperty.h"
#include "TemplateFile.h"
#include <QFileDialog> // SavePictureDialog.h needs the complete type
#include "SavePictureDialog.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>
#include <QWheelEvent>

using namespace vermilion;

namespace {

// A shown main window holding the default design with its preview drawn. Each test builds its own,
// so every test starts from an empty undo stack.
struct Frame {
    CMainFrame frame;

    Frame()
    {
        // The default record is filled before the first refresh, so that the preview and the grid
        // both start at width 300.
        frame.InitDefaultRecord();
        frame.RefreshPreview(true);
        frame.show();
        // The window is made active because the tests send key clicks such as Ctrl+Z to it, and Qt
        // handles shortcuts only in the active window.
        QApplication::setActiveWindow(&frame);
        // A window that never appears only gives a warning. The test then goes on, and its own
        // checks fail.
        if (!QTest::qWaitForWindowExposed(&frame))
            qWarning("main window not exposed");
    }
    ~Frame()
    {
        // This copies the dialogs the test installed and replaces only the unsaved-changes
        // question, so that closing an edited design at the end answers Discard instead of waiting
        // on a dialog or saving.
        MainFrameDialogs dialogs = frame.dialogs();
        dialogs.askToSaveChanges = [](const QString&) { return CMainFrame::SaveChoice::Discard; };
        frame.setDialogs(std::move(dialogs));
    }
    CPropertiesWnd* pane() const { return frame.propertiesWnd(); }
    CPropertyGridCtrl* grid() const { return frame.propertiesWnd()->grid(); }
    QUndoStack* stack() const { return frame.document().undoStack(); }
    // The width as the grid shows it. The tests compare it with the renderer's width to see that
    // both follow each undo and redo.
    int gridWidth() const { return PropertyValueInt(pane()->sealWidth()); }
};

// A failed QVERIFY here returns from this helper only. The calling test carries on from there.
void TypeAndCommit(CPropertyGridCtrl* grid, CPropertyGridProperty* prop, const QString& text)
{
    auto* spin = qobject_cast<QSpinBox*>(grid->EditItem(prop));
    QVERIFY(spin);
    // Selecting the text first makes the typed digits replace the 300 already there instead of
    // being added to it.
    spin->selectAll();
    QTest::keyClicks(spin, text);
    QTest::keyClick(spin, Qt::Key_Return);
    // This polls until the in-place editor has closed, which is the sign that Return committed the
    // value.
    QTRY_VERIFY(!grid->InPlaceEditor());
}

// The file dialogs answer with the paths given; an error box fails the test.
MainFrameDialogs ScriptedDialogs(const QString& templatePath, const QString& picturePath = {})
{
    MainFrameDialogs dialogs;
    dialogs.chooseTemplateToOpen = [templatePath] { return templatePath; };
    // The same template path answers both the open and the save dialog, and the suggested name is
    // ignored.
    dialogs.chooseTemplateToSave = [templatePath](const QString&) { return templatePath; };
    dialogs.choosePicture = [picturePath] { return PictureChoice {picturePath, 0, {}}; };
    // QFAIL records the failure and returns from this lambda only, so the command that showed the
    // error carries on.
    dialogs.showError = [](const QString& message) { QFAIL(qPrintable(message)); };
    return dialogs;
}

// Writes a default template with only its width changed, so a load is recognised by the grid width
// alone. It returns an empty path if writing fails.
QString WriteTemplate(const QTemporaryDir& dir, const QString& name, int width)
{
    SealTemplate record;
    FillDefaultTemplate(record);
    record.width = width;
    const QString path = dir.filePath(name);
    // QFile::encodeName turns the path into the local 8-bit file name, because the file functions
    // take a std::string.
    if (WriteTemplateFile(QFile::encodeName(path).toStdString(), record, SealExtension{}).status
        != TemplateFileStatus::Ok)
        return {};
    return path;
}

} // namespace

class TestUndo : public QObject {
    Q_OBJECT

private slots:
    void changeTexts_data();
    void changeTexts();
    void gridEditUndoneAndRedoneByKeys();
    void templateLoadsAreSteps();
    void spinStepsApplyAtOnceAndMerge();
    void typedValueReachesTheCommand_data();
    void typedValueReachesTheCommand();
    void quittingAsksAboutUnsavedChanges_data();
    void quittingAsksAboutUnsavedChanges();
};

// The step's text names the one value that changed, in the grid's words.
void TestUndo::changeTexts_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::newRow("seal width") << "width" << QStringLiteral("宽度 300 → 200");
    QTest::newRow("text size") << "text size" << QStringLiteral("文字1 大小 24 → 30");
    QTest::newRow("border outline off") << "border none" << QStringLiteral("边框1 颜色 ff0000 → 无边线");
    QTest::newRow("text content") << "content" << QStringLiteral("文字2 文本 “专用章” → “合同专用章”");
    QTest::newRow("oval mark") << "mark" << QStringLiteral("边框2 椭圆 否 → 是");
    QTest::newRow("physical width") << "physical" << QStringLiteral("实际宽度 自动 → 40 毫米");
    QTest::newRow("aged look on") << "aged" << QStringLiteral("做旧 效果 关闭 → 开启");
    QTest::newRow("aged seed") << "seed" << QStringLiteral("做旧 种子 0 → 42");
    // Two values change in this row, so no text is expected for the step.
    QTest::newRow("two values") << "two" << QString();
}

void TestUndo::changeTexts()
{
    QFETCH(QString, field);
    QFETCH(QString, text);
    // The fields that the expected texts name are pinned here, so the left side of each "→" is
    // known: size 24, line ff0000 and content 专用章.
    SealTemplate before{};
    FillDefaultTemplate(before);
    before.texts[0].size = 24;
    before.borders[0].lineColor = MakeSealColor(255, 0, 0);
    SetFieldText(before.texts[1].content, u"专用章");
    // The extension rows start from its defaults, which the expected texts show as 否, 自动, 关闭 and
    // 0.
    const SealExtension beforeExtension;
    SealTemplate after = before;
    SealExtension afterExtension;
    if (field == "width") {
        after.width = 200;
    } else if (field == "text size") {
        after.texts[0].size = 30;
    } else if (field == "border none") {
        after.borders[0].lineColor = ColorTransparent;
    } else if (field == "content") {
        SetFieldText(after.texts[1].content, u"合同专用章");
    } else if (field == "mark") {
        afterExtension.ellipseBorders[1] = 1;
    } else if (field == "physical") {
        afterExtension.physicalWidthUm = 40000;
    } else if (field == "aged") {
        afterExtension.agedLook = 1;
    } else if (field == "seed") {
        afterExtension.agedSeed = 42;
    } else {
        after.width = 200;
        after.height = 200;
    }
    const DesignChange change = DescribeDesignChange(before, beforeExtension, after, afterExtension);
    QCOMPARE(change.text, text);
    QCOMPARE(change.changedFields, text.isEmpty() ? 2 : 1);
    QCOMPARE(change.fieldKey.isEmpty(), text.isEmpty());
}

void TestUndo::gridEditUndoneAndRedoneByKeys()
{
    Frame f;
    // On a fresh window the stack is empty: both actions are disabled and the window is
    // unmodified.
    QVERIFY(!f.frame.action(ID_EDIT_UNDO)->isEnabled());
    QVERIFY(!f.frame.action(ID_EDIT_REDO)->isEnabled());
    QVERIFY(!f.frame.isWindowModified());

    TypeAndCommit(f.grid(), f.pane()->sealWidth(), QStringLiteral("200"));
    // The commit redraws later, so this is polled. The undo below is checked at once.
    QTRY_COMPARE(f.frame.renderer().sealWidth(), 200);
    QCOMPARE(f.stack()->undoText(), QStringLiteral("宽度 300 → 200"));
    QVERIFY(f.frame.action(ID_EDIT_UNDO)->isEnabled());
    QVERIFY(f.frame.isWindowModified());

    // Ctrl+Z and Ctrl+Y are pressed with focus in the grid, so undo and redo must work from there
    // too.
    f.grid()->setFocus();
    QTest::keyClick(&f.frame, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(f.gridWidth(), 300);
    QCOMPARE(f.frame.renderer().sealWidth(), 300); // redrawn at once
    // Undoing back to the opened state clears the modified mark again.
    QVERIFY(!f.frame.isWindowModified());
    QVERIFY(f.frame.action(ID_EDIT_REDO)->isEnabled());

    QTest::keyClick(&f.frame, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(f.gridWidth(), 200);
    QCOMPARE(f.frame.renderer().sealWidth(), 200);
    QTest::keyClick(&f.frame, Qt::Key_Z, Qt::ControlModifier);
    // Ctrl+Shift+Z is a second redo key: after Ctrl+Z has put 300 back, it brings 200 back.
    QTest::keyClick(&f.frame, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(f.gridWidth(), 200);

    // 还原默认设置 is a step too.
    QVERIFY(f.frame.RunCommand(ID_RESTORE_SETTINGS));
    QCOMPARE(f.gridWidth(), 300);
    QCOMPARE(f.stack()->undoText(), QStringLiteral("还原默认设置"));
    QVERIFY(f.frame.RunCommand(ID_EDIT_UNDO));
    QCOMPARE(f.gridWidth(), 200);
}

// Opening a file or a built-in is a step; what was opened, saved or loaded
// is the unmodified state, named in the title.
void TestUndo::templateLoadsAreSteps()
{
    QTemporaryDir dir;
    // A width of 420 differs from both the default 300 and the 250 typed below, so each state can
    // be told apart.
    const QString path = WriteTemplate(dir, QStringLiteral("合同章.cst"), 420);
    QVERIFY(!path.isEmpty());
    Frame f;
    TypeAndCommit(f.grid(), f.pane()->sealWidth(), QStringLiteral("250"));

    // Opening a file pushes a step, yet the opened state counts as clean even though an edit came
    // before it.
    QVERIFY(f.frame.OpenTemplateFile(path));
    QCOMPARE(f.gridWidth(), 420);
    QVERIFY(!f.frame.isWindowModified());
    QCOMPARE(f.frame.windowTitle(), QStringLiteral("合同章.cst[*] - 印艺工坊"));
    QCOMPARE(f.stack()->undoText(), QStringLiteral("打开模版 合同章.cst"));

    QVERIFY(f.frame.RunCommand(ID_EDIT_UNDO));
    QCOMPARE(f.gridWidth(), 250);
    QCOMPARE(f.frame.renderer().sealWidth(), 250);
    // Going back past the open returns to the typed 250, which was never saved, so the window is
    // modified again.
    QVERIFY(f.frame.isWindowModified());
    QVERIFY(f.frame.RunCommand(ID_EDIT_REDO));
    QCOMPARE(f.gridWidth(), 420);
    QVERIFY(!f.frame.isWindowModified());

    f.frame.ApplyBuiltinTemplate(324);
    // The built-in template's width is not fixed here, so it is read back from the grid and
    // checked after the redo.
    const int builtinWidth = f.gridWidth();
    QVERIFY(f.stack()->undoText().startsWith(QStringLiteral("载入模版 ")));
    QVERIFY(!f.frame.isWindowModified());
    QVERIFY(f.frame.RunCommand(ID_EDIT_UNDO));
    QCOMPARE(f.gridWidth(), 420);
    QVERIFY(f.frame.RunCommand(ID_EDIT_REDO));
    QCOMPARE(f.gridWidth(), builtinWidth);
}

// Arrow keys and the wheel on a spin value change the design at once, and
// one value that keeps changing is one step.
void TestUndo::spinStepsApplyAtOnceAndMerge()
{
    Frame f;
    auto* spin = qobject_cast<QSpinBox*>(f.grid()->EditItem(f.pane()->sealWidth()));
    QVERIFY(spin);
    // The Up arrow applies at once: the grid reads 301 while the editor stays open.
    QTest::keyClick(spin, Qt::Key_Up);
    QCOMPARE(f.gridWidth(), 301);
    QTRY_COMPARE(f.frame.renderer().sealWidth(), 301);
    QVERIFY(f.grid()->InPlaceEditor()); // still editing

    // One notch is 120 units upwards, which steps the value by 1, from 301 to 302.
    QWheelEvent wheel(QPointF(5, 5), spin->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(spin, &wheel);
    QCOMPARE(f.gridWidth(), 302);
    QTest::keyClick(spin, Qt::Key_Up);
    QTRY_COMPARE(f.frame.renderer().sealWidth(), 303);
    // Three changes to the same value merged into one step, named from the first old value to the
    // last new one: 300 to 303.
    QCOMPARE(f.stack()->count(), 1);
    QCOMPARE(f.stack()->undoText(), QStringLiteral("宽度 300 → 303"));

    // Another value starts a new step; back where it began, a step is gone.
    auto* height = qobject_cast<QSpinBox*>(f.grid()->EditItem(f.pane()->sealHeight()));
    QVERIFY(height);
    // A change to another value pushes a second step. Bringing the height back to where it began
    // drops that step, leaving a count of 1.
    QTest::keyClick(height, Qt::Key_Down);
    QCOMPARE(f.stack()->count(), 2);
    QTest::keyClick(height, Qt::Key_Up);
    QCOMPARE(f.stack()->count(), 1);

    // The editor is closed before undoing, and the undo takes back the whole merged width change.
    f.grid()->EndEditItem(true);
    QVERIFY(f.frame.RunCommand(ID_EDIT_UNDO));
    QCOMPARE(f.gridWidth(), 300);
    QCOMPARE(f.frame.renderer().sealWidth(), 300);
}

// A value typed and not committed with Return reaches the command that
// reads the design, through the command's real shortcut.
void TestUndo::typedValueReachesTheCommand_data()
{
    QTest::addColumn<int>("command");
    QTest::newRow("save picture (Ctrl+S)") << ID_SAVE_PICTURE;
    QTest::newRow("save template (Ctrl+Shift+S)") << ID_SAVE_TEMPLATE;
}

void TestUndo::typedValueReachesTheCommand()
{
    QFETCH(int, command);
    QTemporaryDir dir;
    Frame f;
    // Both commands get a scripted path in the temporary folder, so nothing real is asked for.
    f.frame.setDialogs(ScriptedDialogs(dir.filePath(QStringLiteral("seal.cst")), dir.filePath(QStringLiteral("seal.png"))));

    auto* spin = qobject_cast<QSpinBox*>(f.grid()->EditItem(f.pane()->sealWidth()));
    QVERIFY(spin);
    spin->setFocus();
    spin->selectAll();
    // The typed value is not committed; only the shortcut that follows sends it on.
    QTest::keyClicks(spin, QStringLiteral("222"));
    // The key comes from the action itself, so the test follows whatever the command is bound to.
    const QKeySequence shortcut = f.frame.action(command)->shortcut();
    QTest::keySequence(spin, shortcut);

    if (command == ID_SAVE_PICTURE) {
        QTRY_VERIFY(QFile::exists(dir.filePath(QStringLiteral("seal.png"))));
        // A picture 222 pixels wide shows that the typed width, not the old 300, reached the
        // export.
        QCOMPARE(QImage(dir.filePath(QStringLiteral("seal.png"))).width(), 222);
    } else {
        QTRY_VERIFY(QFile::exists(dir.filePath(QStringLiteral("seal.cst"))));
        const TemplateFileResult read
            = ReadTemplateFile(QFile::encodeName(dir.filePath(QStringLiteral("seal.cst"))).toStdString());
        QVERIFY(read.record);
        QCOMPARE(read.record->width, 222);
        // Saving the template marks the design clean.
        QVERIFY(!f.frame.isWindowModified()); // saved
    }
    // In both rows the typed value also became one undo step.
    QCOMPARE(f.stack()->undoText(), QStringLiteral("宽度 300 → 222"));
}

void TestUndo::quittingAsksAboutUnsavedChanges_data()
{
    QTest::addColumn<bool>("edited");
    QTest::addColumn<int>("choice");
    // An empty save path makes the scripted save dialog answer empty, which counts as cancelling
    // it.
    QTest::addColumn<QString>("savePath"); // for 保存: "" cancels the file dialog
    QTest::addColumn<bool>("closes");
    QTest::addColumn<bool>("asked");
    QTest::newRow("nothing changed") << false << int(CMainFrame::SaveChoice::Cancel) << QString() << true << false;
    QTest::newRow("取消") << true << int(CMainFrame::SaveChoice::Cancel) << QString() << false << true;
    QTest::newRow("不保存") << true << int(CMainFrame::SaveChoice::Discard) << QString() << true << true;
    QTest::newRow("保存") << true << int(CMainFrame::SaveChoice::Save) << QStringLiteral("kept.cst") << true << true;
    // Here Save is chosen but the file dialog is cancelled, so the window stays open.
    QTest::newRow("保存, file dialog cancelled")
        << true << int(CMainFrame::SaveChoice::Save) << QString() << false << true;
}

void TestUndo::quittingAsksAboutUnsavedChanges()
{
    QFETCH(bool, edited);
    QFETCH(int, choice);
    QFETCH(QString, savePath);
    QFETCH(bool, closes);
    QFETCH(bool, asked);
    QTemporaryDir dir;
    Frame f;
    // The dialogs are built before the edit and installed only after the question has been added
    // to them.
    MainFrameDialogs dialogs = ScriptedDialogs(savePath.isEmpty() ? QString() : dir.filePath(savePath));
    if (edited)
        TypeAndCommit(f.grid(), f.pane()->sealWidth(), QStringLiteral("280"));
    int questions = 0;
    // The question is counted through a reference, and the row's choice is captured by value.
    dialogs.askToSaveChanges = [&questions, choice](const QString&) {
        ++questions;
        return CMainFrame::SaveChoice(choice);
    };
    f.frame.setDialogs(std::move(dialogs));

    // RunCommand reports success in every row, cancelled or not. Whether the window closed is read
    // from its visibility.
    QVERIFY(f.frame.RunCommand(ID_APP_EXIT));
    QCOMPARE(f.frame.isVisible(), !closes);
    QCOMPARE(questions, asked ? 1 : 0);
    // Only the row that saves to a path checks the written file, which must hold the edited 280.
    if (!savePath.isEmpty()) {
        const TemplateFileResult read = ReadTemplateFile(QFile::encodeName(dir.filePath(savePath)).toStdString());
        QVERIFY(read.record);
        QCOMPARE(read.record->width, 280);
    }
    // Whatever happened, the design on show is the edited one.
    QCOMPARE(f.gridWidth(), edited ? 280 : 300);
}

QTEST_MAIN(TestUndo)
#include "test_undo.moc"
