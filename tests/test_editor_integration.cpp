// The property pane inside the main window: the grid holds the design that
// every render reads, a committed edit queues exactly one render, and the
// restore commands and template loads show their record in the grid.

#include "BuiltinTemplates.h"
#include "CommandIds.h"
#include "MainFrame.h"
#include "PropertiesWnd.h"
#include "PropertyGridCtrl.h"
#include "PropertyGridProperty.h"
#include "SealColorProperty.h"
#include "SealDefaults.h"
#include "SealIntProperty.h"

#include <QApplication>
#include <QDockWidget>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QTemporaryDir>
#include <QLineEdit>
#include <QSpinBox>
#include <QComboBox>
#include <QTest>

#include <cstring>

using namespace vermilion;

namespace {

struct Frame {
    CMainFrame frame;
    int renders = 0;

    Frame()
    {
        frame.renderer().setRecordSource([this](SealTemplate& r) {
            ++renders;
            frame.GetSealTemplate(r);
        });
        frame.InitDefaultRecord();
        frame.RefreshPreview(true);
        frame.show();
        QApplication::setActiveWindow(&frame);
        if (!QTest::qWaitForWindowExposed(&frame))
            qWarning("main window not exposed");
    }
    CPropertiesWnd* pane() const { return frame.propertiesWnd(); }
    CPropertyGridCtrl* grid() const { return frame.propertiesWnd()->grid(); }
};

void TypeAndCommit(CPropertyGridCtrl* grid, CPropertyGridProperty* prop, const QString& text)
{
    QWidget* editor = grid->EditItem(prop);
    QVERIFY(editor);
    if (auto* spin = qobject_cast<QSpinBox*>(editor)) {
        spin->selectAll();
        QTest::keyClicks(spin, text);
        QTest::keyClick(spin, Qt::Key_Return);
    } else if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
        edit->selectAll();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
    } else if (auto* buttonEdit = qobject_cast<CButtonEdit*>(editor)) {
        buttonEdit->lineEdit()->selectAll();
        QTest::keyClicks(buttonEdit->lineEdit(), text);
        QTest::keyClick(buttonEdit->lineEdit(), Qt::Key_Return);
    }
    QTRY_VERIFY(!grid->InPlaceEditor());
}

// The file dialogs answer with the paths given (the picture at `dpi`); an
// error box fails the test.
MainFrameDialogs ScriptedDialogs(const QString& templatePath, const QString& picturePath = {}, double dpi = 0)
{
    MainFrameDialogs dialogs;
    dialogs.chooseTemplateToOpen = [templatePath] { return templatePath; };
    dialogs.chooseTemplateToSave = [templatePath](const QString&) { return templatePath; };
    dialogs.choosePicture = [picturePath, dpi] { return PictureChoice {picturePath, dpi, {}}; };
    dialogs.showError = [](const QString& message) { QFAIL(qPrintable(message)); };
    return dialogs;
}

} // namespace

class TestEditorIntegration : public QObject {
    Q_OBJECT

private slots:
    void thePropertyPaneShowsTheDesign()
    {
        Frame f;
        QVERIFY(f.pane());
        QCOMPARE(f.frame.propertiesPane()->widget(), f.pane());
        QCOMPARE(f.pane()->textProperties(0).content->text(1), QStringLiteral("岚舟科技发展有限公司"));
        SealTemplate defaults;
        FillDefaultTemplate(defaults);
        QVERIFY(std::memcmp(&f.frame.renderer().renderRecord(), &defaults, sizeof defaults) == 0);
    }

    void aCommittedEditRendersOnceAfterTheCommit()
    {
        Frame f;
        const int before = f.renders;
        TypeAndCommit(f.grid(), f.pane()->sealWidth(), QStringLiteral("360"));
        QCOMPARE(f.renders, before); // queued, not run inside the commit
        QTRY_COMPARE(f.renders, before + 1);
        QCOMPARE(f.frame.renderer().sealWidth(), 360);
        QTest::qWait(50);
        QCOMPARE(f.renders, before + 1);

        TypeAndCommit(f.grid(), f.pane()->textProperties(0).color, QStringLiteral("0000ff"));
        QTRY_COMPARE(f.renders, before + 2);
        QCOMPARE(f.frame.renderer().renderRecord().texts[0].color, MakeSealColor(0, 0, 255));

        // The same value again changes nothing and renders nothing.
        TypeAndCommit(f.grid(), f.pane()->sealWidth(), QStringLiteral("360"));
        QTest::qWait(50);
        QCOMPARE(f.renders, before + 2);
    }

    void showingARecordRendersOnlyThroughItsCaller()
    {
        Frame f;
        const int before = f.renders;
        f.frame.SetSealTemplate(*LoadBuiltinTemplate(330));
        QTest::qWait(50);
        QCOMPARE(f.renders, before);
        QCOMPARE(f.pane()->textProperties(0).content->text(1), QStringLiteral("墨林"));
        f.frame.RefreshPreview(true);
        QCOMPARE(f.renders, before + 1);
        QCOMPARE(f.frame.renderer().sealWidth(), 200);
    }

    void restoreCommandsWorkOnTheGrid()
    {
        Frame f;
        TypeAndCommit(f.grid(), f.pane()->sealWidth(), QStringLiteral("420"));
        TypeAndCommit(f.grid(), f.pane()->textProperties(1).color, QStringLiteral("00ff00"));
        TypeAndCommit(f.grid(), f.pane()->borderProperties(0).fillColor, QStringLiteral("ffff00"));
        QTRY_COMPARE(f.frame.renderer().sealWidth(), 420);

        QVERIFY(f.frame.RunCommand(ID_RESTORE_COLORS));
        QCOMPARE(f.pane()->textProperties(1).color->GetColor(), SealRed);
        QCOMPARE(f.pane()->borderProperties(0).fillColor->GetColor(), ColorTransparent);
        QCOMPARE(PropertyValueInt(f.pane()->sealWidth()), 420); // not a colour: kept

        QVERIFY(f.frame.RunCommand(ID_RESTORE_SETTINGS));
        QCOMPARE(PropertyValueInt(f.pane()->sealWidth()), 300);
        QCOMPARE(f.frame.renderer().sealWidth(), 300);
    }

    // A physical size typed into the grid shows in the status bar, sizes a
    // picture saved at a density, travels with the template file and goes
    // back to the default with a built-in template or the restore command.
    void physicalSizeThroughTheProgram()
    {
        QTemporaryDir dir;
        Frame f;
        QCOMPARE(f.frame.sealSizeLabel()->text(), QStringLiteral("300 × 300 像素   48.0 × 48.0 毫米"));
        TypeAndCommit(f.grid(), f.pane()->physicalWidth(), QStringLiteral("38"));
        QTRY_COMPARE(f.frame.sealSizeLabel()->text(), QStringLiteral("300 × 300 像素   38.0 × 38.0 毫米"));

        f.frame.setDialogs(ScriptedDialogs({}, dir.filePath(QStringLiteral("seal.png")), 300));
        QVERIFY(f.frame.RunCommand(ID_SAVE_PICTURE));
        QCOMPARE(QImage(dir.filePath(QStringLiteral("seal.png"))).size(), QSize(449, 449));

        const QString templatePath = dir.filePath(QStringLiteral("sized.cst"));
        f.frame.setDialogs(ScriptedDialogs(templatePath));
        QVERIFY(f.frame.RunCommand(ID_SAVE_TEMPLATE));
        QVERIFY(QFileInfo(templatePath).size() > 5512);

        f.frame.ApplyBuiltinTemplate(323);
        QCOMPARE(f.pane()->physicalWidth()->micrometres(), 0);
        QVERIFY(f.frame.OpenTemplateFile(templatePath));
        QCOMPARE(f.pane()->physicalWidth()->micrometres(), 38000);
        QVERIFY(f.frame.RunCommand(ID_RESTORE_SETTINGS));
        QCOMPARE(f.pane()->physicalWidth()->micrometres(), 0);
        QCOMPARE(f.frame.sealSizeLabel()->text(), QStringLiteral("300 × 300 像素   48.0 × 48.0 毫米"));
    }

    // An oval made in the grid: the preview's seal bitmap shows it, the
    // template file keeps it, a built-in template and the restore command
    // take it away.
    void ovalThroughTheProgram()
    {
        QTemporaryDir dir;
        Frame f;
        TypeAndCommit(f.grid(), f.pane()->borderProperties(0).height, QStringLiteral("180"));
        // The user picks 是 in the border's 椭圆 row.
        auto* combo = qobject_cast<QComboBox*>(f.grid()->EditItem(f.pane()->borderProperties(0).ellipse));
        QVERIFY(combo);
        combo->setCurrentIndex(1);
        emit combo->activated(1);
        QTRY_VERIFY(!f.grid()->InPlaceEditor());
        QTRY_VERIFY(f.frame.renderer().renderExtension().ellipseBorders[0] == 1);
        const QImage& seal = f.frame.renderer().sealBitmap();
        QVERIFY(qAlpha(seal.pixel(150, 61)) > 100);  // the top of the 256 x 180 ellipse
        QCOMPARE(qAlpha(seal.pixel(150, 23)), 0);    // the top of the circle of 256
        QVERIFY(qAlpha(seal.pixel(22, 150)) > 100);  // its left end

        const QString templatePath = dir.filePath(QStringLiteral("oval.cst"));
        f.frame.setDialogs(ScriptedDialogs(templatePath));
        QVERIFY(f.frame.RunCommand(ID_SAVE_TEMPLATE));
        f.frame.ApplyBuiltinTemplate(323);
        QCOMPARE(f.pane()->borderProperties(0).ellipse->text(1), QStringLiteral("否"));
        QVERIFY(f.frame.OpenTemplateFile(templatePath));
        QCOMPARE(f.pane()->borderProperties(0).ellipse->text(1), QStringLiteral("是"));
        QCOMPARE(f.frame.renderer().renderExtension().ellipseBorders[0], std::uint8_t(1));
        QVERIFY(f.frame.RunCommand(ID_RESTORE_SETTINGS));
        QCOMPARE(f.pane()->borderProperties(0).ellipse->text(1), QStringLiteral("否"));
    }

    // The aged look made in the grid reaches the seal on show, also when
    // seals are drawn on a thread of their own as in the running program,
    // and the template file keeps it.
    void agedLookThroughTheProgram_data()
    {
        QTest::addColumn<bool>("background");
        QTest::newRow("drawn on the window's thread") << false;
        QTest::newRow("drawn in the background") << true;
    }

    void agedLookThroughTheProgram()
    {
        QFETCH(bool, background);
        QTemporaryDir dir;
        Frame f;
        f.frame.setBackgroundRendering(background);
        const CPropertiesWnd::AgedProperties& aged = f.pane()->agedProperties();
        auto* combo = qobject_cast<QComboBox*>(f.grid()->EditItem(aged.look));
        QVERIFY(combo);
        combo->setCurrentIndex(1);
        emit combo->activated(1);
        QTRY_VERIFY(!f.grid()->InPlaceEditor());
        TypeAndCommit(f.grid(), aged.seed, QStringLiteral("77"));
        QTRY_VERIFY(!f.frame.isRendering());

        SealExtension expected;
        expected.agedLook = 1;
        expected.agedSeed = 77;
        QTRY_VERIFY(f.frame.renderer().renderExtension() == expected);
        const SealTemplate record = f.frame.renderer().renderRecord();
        SealRenderer direct([&record](SealTemplate& target) { target = record; });
        direct.setExtensionSource([&expected](SealExtension& target) { target = expected; });
        direct.RenderSeal();
        QCOMPARE(f.frame.renderer().sealBitmap(), direct.sealBitmap());

        const QString templatePath = dir.filePath(QStringLiteral("aged.cst"));
        f.frame.setDialogs(ScriptedDialogs(templatePath));
        QVERIFY(f.frame.RunCommand(ID_SAVE_TEMPLATE));
        QCOMPARE(QFileInfo(templatePath).size(), qint64(5512 + 16 + 8 + 8));
        f.frame.ApplyBuiltinTemplate(323);
        QCOMPARE(aged.look->text(1), QStringLiteral("关闭"));
        QVERIFY(f.frame.OpenTemplateFile(templatePath));
        QCOMPARE(aged.look->text(1), QStringLiteral("开启"));
        QCOMPARE(aged.seed->text(1), QStringLiteral("77"));
    }
};

QTEST_MAIN(TestEditorIntegration)
#include "test_editor_integration.moc"
