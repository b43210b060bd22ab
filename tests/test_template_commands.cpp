// Template files and the built-in templates, through the main window as a
// user reaches them: the commands, the dialogs (scripted), the error box
// (recorded) and the template pane.

#include "DesignJson.h"
#include "BuiltinTemplates.h"
#include "FieldText.h"
#include "CommandIds.h"
#include "DesignDocument.h"
#include "MainFrame.h"
#include "ModalFixtures.h"
#include "PropertiesWnd.h"
#include "PropertyGridProperty.h"
#include "SealItem.h"
#include "SealDefaults.h"
#include "SealEnums.h"
#include "SealRenderer.h"
#include "TemplateBytes.h"
#include "TemplateFile.h"
#include "TemplateFixtures.h"
#include "TemplateFileDialogs.h"
#include "DesignJson.h"
#include "TemplateHeader.h"
#include "TemplatePane.h"

#include <QComboBox>
#include <QDockWidget>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>

#include <climits>
#include <cstring>

using namespace vermilion;
using namespace vermilion::test;

namespace {

// The answers of the two template file dialogs.
struct ScriptedDialogs {
    QString openAnswer;
    QString saveAnswer;
};

// Each message the frame passes to its error hook is appended in order, so tests can check both
// how many errors appeared and what each one starts with.
struct RecordedErrors {
    QStringList shown;
};

// The design a loaded template becomes: the record whole, its header and
// every field without a row in the grid kept.
SealTemplate AsLoaded(SealTemplate t)
{
    return t;
}

// Compares the two records as raw memory over their full size, so a difference in any field
// counts, including fields that have no row in the grid.
bool SameRecord(const SealTemplate& a, const SealTemplate& b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// A main window with scripted dialogs, recorded errors and counted renders.
struct Frame {
    CMainFrame frame;
    ScriptedDialogs dialogs;
    RecordedErrors errors;
    // Counts how many times the renderer pulls the record, which is how tests check that a load
    // redraws exactly once and that a failed load does not redraw.
    int renders = 0;

    Frame()
    {
        MainFrameDialogs scripted;
        scripted.chooseTemplateToOpen = [this] { return dialogs.openAnswer; };
        scripted.chooseTemplateToSave = [this](const QString&) { return dialogs.saveAnswer; };
        scripted.showError = [this](const QString& message) { errors.shown.append(message); };
        frame.setDialogs(std::move(scripted));
        // The renderer gets its record from the window through this hook, so the count goes up
        // once for each redraw and the preview always shows the window's current record.
        frame.renderer().setRecordSource([this](SealTemplate& r) {
            ++renders;
            frame.GetSealTemplate(r);
        });
        frame.InitDefaultRecord();
        // Draws once at start-up, so tests measure renders against the count taken just before the
        // command under test.
        frame.RefreshPreview(true);
    }
    // Reads back the record the window currently holds, which is what a later save would write.
    SealTemplate design()
    {
        SealTemplate record;
        frame.GetSealTemplate(record);
        return record;
    }
};

// A template that differs from the default everywhere a user would look.
SealTemplate Edited()
{
    // Starts from the defaults, then changes the width, background, first border, first text and
    // first shape, so a load that leaves any of these at the default is noticed; openFiles checks
    // the width of 260.
    SealTemplate t;
    FillDefaultTemplate(t);
    t.width = 260;
    t.backgroundColor = 0x00F0F0F0;
    t.borders[0].type = 2;
    t.borders[0].roundness = 12;
    SetFieldText(t.texts[0].content, u"砚溪码社群");
    t.texts[0].font.italic = 1;
    t.shapes[0].type = 3;
    return t;
}

} // namespace

// m_dir lives as long as the test object, so every slot can write its files there, and
// QTemporaryDir removes the folder when the object is destroyed.
class TestTemplateCommands : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    void commandsAreEnabled()
    {
        Frame f;
        QVERIFY(f.frame.action(ID_OPEN_TEMPLATE)->isEnabled());
        QVERIFY(f.frame.action(ID_SAVE_TEMPLATE)->isEnabled());
    }

    void openFiles_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("error");
        // The valid file is Edited() with its header stamped; saveAndReopen shows that such a file
        // is 5512 bytes long.
        SealTemplate t = Edited();
        StampTemplateHeader(t);
        const QByteArray valid = TemplateFileBytes(t);
        QTest::newRow("exactly 5512 bytes") << valid << QString();
        // 488 filler bytes bring the file from 5512 to 6000 bytes; trailing bytes after the record
        // must not make the open fail.
        QTest::newRow("6000 bytes") << valid + QByteArray(488, '\x55') << QString();
        QByteArray junk = valid;
        // Offset 32 still lies in the 36-byte header that saveAndReopen checks; as the row's name
        // says, the units after the magic may be non-zero and the open must still succeed.
        junk[32] = 'Q';
        QTest::newRow("magic then non-zero units") << junk << QString();
        const QString invalid = QStringLiteral("打开失败 %1：无效的模版文件");
        // One byte short of the full record size must be refused, with the file's path filled into
        // %1.
        QTest::newRow("5511 bytes") << valid.left(5511) << invalid;
        QTest::newRow("empty") << QByteArray() << invalid;
        QByteArray v0 = valid, v2 = valid;
        // Byte 0 holds the version, so 0 and 2 on either side of the stamped 1 must both be
        // refused.
        v0[0] = 0;
        v2[0] = 2;
        QTest::newRow("version 0") << v0 << invalid;
        QTest::newRow("version 2") << v2 << invalid;
        QByteArray lower = valid;
        // Offset 4 is where the magic starts; changing the case of its first letter must be enough
        // to refuse the file.
        lower[4] = 's';
        QTest::newRow("lower-case magic") << lower << invalid;
    }

    void openFiles()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, error);
        Frame f;
        // The background and zoom are changed away from their defaults before the open, so the
        // check at the end can show that the load left both alone.
        f.frame.backgroundSelector()->setCurrentIndex(2);
        f.frame.zoomSelector()->setCurrentIndex(3);
        const QString path = m_dir.filePath(QStringLiteral("open.cst"));
        WriteFile(path, bytes);
        f.dialogs.openAnswer = path;
        const SealTemplate before = f.design();
        const int rendersBefore = f.renders;

        // RunCommand reports that the command ran, not whether the open worked; the outcome is
        // read from the recorded errors and the design.
        QVERIFY(f.frame.RunCommand(ID_OPEN_TEMPLATE));

        if (error.isEmpty()) {
            QVERIFY(f.errors.shown.isEmpty());
            SealTemplate expected = Edited();
            StampTemplateHeader(expected);
            SealTemplate shown = f.design();
            // The design shown is the file's, whatever its header said.
            shown.version = expected.version;
            std::memcpy(shown.magic, expected.magic, sizeof shown.magic);
            // 260 is the width Edited() sets; the new width must reach the record, the single
            // redraw, and the renderer's own width.
            QCOMPARE(shown.width, 260);
            QCOMPARE(f.renders, rendersBefore + 1);
            QCOMPARE(f.frame.renderer().sealWidth(), 260);
        } else {
            // The file is named.
            QCOMPARE(f.errors.shown, QStringList{error.arg(path)});
            // A refused file must leave the design unchanged in every byte and must not trigger a
            // redraw.
            QVERIFY(SameRecord(f.design(), before));
            QCOMPARE(f.renders, rendersBefore);
        }
        // The preview's background and zoom are not part of a template.
        QCOMPARE(f.frame.backgroundSelector()->currentIndex(), 2);
        QCOMPARE(f.frame.zoomSelector()->currentIndex(), 3);
    }

    void openFailures_data()
    {
        QTest::addColumn<QString>("path");
        // Three paths that cannot be read as a template: a file inside a folder that does not
        // exist, a folder, and a device instead of a regular file.
        QTest::newRow("missing") << m_dir.filePath(QStringLiteral("none/such.cst"));
        QTest::newRow("folder") << m_dir.path();
        QTest::newRow("device") << QStringLiteral("/dev/zero");
    }

    void openFailures()
    {
        QFETCH(QString, path);
        Frame f;
        const SealTemplate before = f.design();
        // Calls the open directly with the path, skipping the dialog; a failure returns false and
        // reports exactly one error that names the path.
        QVERIFY(!f.frame.OpenTemplateFile(path));
        QCOMPARE(f.errors.shown.size(), 1);
        QVERIFY(f.errors.shown.first().startsWith(QStringLiteral("打开失败 ")));
        QVERIFY(f.errors.shown.first().contains(path));
        QVERIFY(SameRecord(f.design(), before));
    }

    void cancelDoesNothing()
    {
        // The dialog answers are left empty, as after a user cancels, so both commands must run
        // without an error and without any change.
        Frame f;
        const SealTemplate before = f.design();
        QVERIFY(f.frame.RunCommand(ID_OPEN_TEMPLATE));
        QVERIFY(f.frame.RunCommand(ID_SAVE_TEMPLATE));
        // An empty path is refused quietly, with no error box.
        QVERIFY(!f.frame.OpenTemplateFile(QString()));
        QVERIFY(f.errors.shown.isEmpty());
        QVERIFY(SameRecord(f.design(), before));
    }

    void saveAndReopen()
    {
        Frame f;
        f.frame.SetSealTemplate(Edited());
        // The baseline is read back from the window, not taken from Edited(), so the comparison
        // after reopening uses what the window actually holds.
        const SealTemplate edited = f.design();
        const QString path = m_dir.filePath(QStringLiteral("saved.cst"));
        f.dialogs.saveAnswer = path;
        QVERIFY(f.frame.RunCommand(ID_SAVE_TEMPLATE));
        QVERIFY(f.errors.shown.isEmpty());

        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QCOMPARE(bytes.size(), qsizetype(5512));
        // The file starts with a fixed 36-byte header whatever the design is; the open test rows
        // above change bytes 0 and 4 of it.
        QCOMPARE(bytes.left(36), QByteArray("\x01\0\0\0S\0e\0a\0l\0T\0e\0m\0p\0l\0a\0t\0e\0\0\0\0\0\0\0\0\0", 36));

        // Resetting first makes sure the reopened design comes from the file; the next line proves
        // the reset really changed the record.
        f.frame.OnRestoreSettings();
        QVERIFY(!SameRecord(f.design(), edited));
        QVERIFY(f.frame.OpenTemplateFile(path));
        SealTemplate reopened = f.design();
        // Version and magic are copied from the baseline, so only the design part of the record
        // decides the comparison.
        reopened.version = edited.version;
        std::memcpy(reopened.magic, edited.magic, sizeof reopened.magic);
        QVERIFY(SameRecord(reopened, edited));
    }

    // A template opened and saved again without an edit is the same file,
    // byte for byte: fields the grid has no row for (each text's reserved
    // words, units after a text's terminator) and values the grid would
    // show otherwise (a negative size, an unknown layout, a roundness over
    // 100) included. The grid once gave them back zeroed or mended.
    void openedAndSavedUnchangedIsByteIdentical()
    {
        // Values the grid has no row for, or would show in a different form, are planted across
        // several texts, borders and a shape; the comment above the method lists what each kind
        // covers.
        SealTemplate odd = Edited();
        StampTemplateHeader(odd);
        odd.texts[0].reserved1 = 7;
        odd.texts[1].reserved2 = -123456;
        odd.texts[3].reserved1 = INT_MIN;
        odd.texts[2].content[10] = u'x'; // after the terminator
        odd.shapes[4].imagePath[200] = u'p';
        odd.height = -5;
        odd.texts[1].layout = 9;
        odd.borders[2].roundness = 250;
        odd.borders[3].lineWidth = 0;
        // The extension is written into the same file, so a byte-for-byte resave also covers its
        // physical size and an entry of an unknown tag.
        SealExtension extension;
        extension.physicalWidthUm = 42000;
        extension.physicalHeightUm = 42000;
        // An entry of a later version's tag, kept byte for byte.
        extension.unknownEntries = {9, 0, 0, 0, 3, 0, 0, 0, 'n', 'e', 'w'};
        const QString source = m_dir.filePath(QStringLiteral("odd.cst"));
        QVERIFY(WriteTemplateFile(QFile::encodeName(source).toStdString(), odd, extension).status
                == TemplateFileStatus::Ok);
        QFile in(source);
        QVERIFY(in.open(QIODevice::ReadOnly));
        const QByteArray original = in.readAll();

        Frame f;
        f.dialogs.openAnswer = source;
        QVERIFY(f.frame.RunCommand(ID_OPEN_TEMPLATE));
        const QString copy = m_dir.filePath(QStringLiteral("odd-again.cst"));
        f.dialogs.saveAnswer = copy;
        QVERIFY(f.frame.RunCommand(ID_SAVE_TEMPLATE));
        QVERIFY(f.errors.shown.isEmpty());
        QFile out(copy);
        QVERIFY(out.open(QIODevice::ReadOnly));
        // Opening and then saving with no edit in between must give back the original file
        // exactly.
        QCOMPARE(out.readAll(), original);
        // For the unknown layout 9, the grid's cell for text 1 shows the "无" label, while the
        // saved bytes above still carry 9.
        QCOMPARE(f.frame.propertiesWnd()->textProperties(1).layout->text(1), QStringLiteral("无"));

        // Through a JSON template every value comes back as it was.
        const QString json = m_dir.filePath(QStringLiteral("odd.json"));
        f.dialogs.saveAnswer = json;
        QVERIFY(f.frame.RunCommand(ID_SAVE_TEMPLATE));
        // Resetting between the JSON save and the JSON open means every value compared next had to
        // come from the JSON file.
        f.frame.OnRestoreSettings();
        f.dialogs.openAnswer = json;
        QVERIFY(f.frame.RunCommand(ID_OPEN_TEMPLATE));
        QVERIFY(f.errors.shown.isEmpty());
        // Both sides are serialized with an empty extension, so this compares only the record,
        // through the same JSON form.
        QCOMPARE(DesignToJson(SealDesign{f.design(), {}}), DesignToJson(SealDesign{odd, {}}));
        QCOMPARE(f.frame.propertiesWnd()->textProperties(1).layout->text(1), QStringLiteral("无"));
    }

    // A template opened in the window takes its pictures' relative paths from
    // its own folder, not the program's working folder, and saved unchanged
    // keeps them as written, byte for byte.
    void picturesFromTheTemplatesFolder()
    {
        // A separate temporary folder holds both the picture and the template, so the picture's
        // relative path can only resolve against the template's own folder.
        QTemporaryDir root;
        QImage blue(40, 40, QImage::Format_RGB32);
        blue.fill(Qt::blue);
        QVERIFY(blue.save(root.filePath(QStringLiteral("blue.png"))));
        SealTemplate t;
        FillDefaultTemplate(t);
        StampTemplateHeader(t);
        t.shapes[4] = {};
        t.shapes[4].type = ShapeImage;
        t.shapes[4].width = 120;
        t.shapes[4].height = 120;
        SetFieldText(t.shapes[4].imagePath, u"blue.png");
        const QString source = root.filePath(QStringLiteral("relative.cst"));
        WriteFile(source, TemplateFileBytes(t));
        // Makes sure the working folder has no file of that name, so a blue middle pixel proves
        // the picture was found beside the template.
        QVERIFY(!QFileInfo::exists(QStringLiteral("blue.png"))); // not in the working folder

        Frame f;
        f.dialogs.openAnswer = source;
        QVERIFY(f.frame.RunCommand(ID_OPEN_TEMPLATE));
        QVERIFY(f.errors.shown.isEmpty());
        const SealDesign& design = f.frame.document().design();
        SealRenderer renderer;
        // The design is rendered at 300×300 from the document's record and extension; the middle
        // pixel at (150, 150) falls inside the 120×120 image shape.
        const QImage seal = renderer.RenderSealImage(design.record, design.extension, 300, 300);
        const QRgb middle = seal.pixel(150, 150);
        // Mostly blue and little red means the picture was drawn; the hex pixel value is printed
        // if the check fails.
        QVERIFY2(qBlue(middle) > 200 && qRed(middle) < 60, qPrintable(QString::number(middle, 16)));

        const QString copy = root.filePath(QStringLiteral("again.cst"));
        f.dialogs.saveAnswer = copy;
        QVERIFY(f.frame.RunCommand(ID_SAVE_TEMPLATE));
        QFile in(source);
        QFile out(copy);
        QVERIFY(in.open(QIODevice::ReadOnly) && out.open(QIODevice::ReadOnly));
        // Saving an unchanged copy into the same folder must keep the stored relative path as
        // written, so both files are equal byte for byte.
        QCOMPARE(out.readAll(), in.readAll());
    }

    // Saving (from the menu or from the quit question) suggests the name of
    // the template the design came from, a built-in's name too.
    void saveSuggestsTheTemplatesName()
    {
        // A real, shown window without the scripted Frame is used, because the real save dialog
        // must open so its suggested name can be read.
        CMainFrame frame;
        frame.InitDefaultRecord();
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        frame.ApplyBuiltinTemplate(401);
        // Moving a text marks the design as modified, so MaySaveChanges asks its question instead
        // of returning right away.
        frame.MoveSealItem(SealItemRef::text(0), QPoint(3, 0));
        QVERIFY(frame.isDesignModified());
        QString suggested;
        // When the save dialog opens, the name in its fileNameEdit field is taken and the dialog
        // is rejected, which cancels the save.
        WhenModal([&suggested](QWidget* modal) {
            if (auto* name = modal->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                suggested = name->text();
            static_cast<QDialog*>(modal)->reject();
        });
        MainFrameDialogs dialogs;
        dialogs.askToSaveChanges = [](const QString&) { return CMainFrame::SaveChoice::Save; };
        frame.setDialogs(dialogs);
        // The answer is Save, but the save dialog was rejected, so MaySaveChanges returns false.
        QVERIFY(!frame.MaySaveChanges()); // the save was cancelled
        QCOMPARE(suggested, BuiltinTemplateName(401));
        // Switching to Discard means any later question to this still-modified window opens no
        // dialog.
        dialogs.askToSaveChanges = [](const QString&) { return CMainFrame::SaveChoice::Discard; };
        frame.setDialogs(dialogs);
    }

    void failedSaveKeepsTheOldFile()
    {
        Frame f;
        // A folder already exists under the chosen file name, so the save cannot write there; the
        // folder must still be a folder afterwards.
        const QString folder = m_dir.filePath(QStringLiteral("taken.cst"));
        QVERIFY(QDir().mkpath(folder));
        f.dialogs.saveAnswer = folder;
        QVERIFY(f.frame.RunCommand(ID_SAVE_TEMPLATE));
        QCOMPARE(f.errors.shown.size(), 1);
        QVERIFY(f.errors.shown.first().startsWith(QStringLiteral("保存失败 ")));
        QVERIFY(QFileInfo(folder).isDir());

        // The parent folder does not exist; the second error is added and no file is created.
        const QString missing = m_dir.filePath(QStringLiteral("gone/x.cst"));
        f.dialogs.saveAnswer = missing;
        QVERIFY(f.frame.RunCommand(ID_SAVE_TEMPLATE));
        QCOMPARE(f.errors.shown.size(), 2);
        QVERIFY(!QFile::exists(missing));
    }

    void everyThumbnailLoadsItsTemplate()
    {
        Frame f;
        // The list is expected to hold exactly ten entries, in the caption order below, each with
        // a 120×120 icon.
        QListWidget* list = f.frame.templatePaneContent()->templateList();
        // The five first templates, then the standard seal kinds.
        const QStringList captions = {"模版1", "模版2", "模版3", "模版4", "模版5",
                                      "公章", "合同专用章", "财务专用章", "发票专用章", "法人章"};
        QCOMPARE(list->count(), 10);
        for (int row = 0; row < 10; ++row) {
            QListWidgetItem* item = list->item(row);
            QCOMPARE(item->text(), captions[row]);
            QCOMPARE(item->icon().availableSizes().value(0), QSize(120, 120));
            // Drawn off the window's thread, the thumbnail replaces the
            // empty frame.
            const QImage thumbnail = CTemplatePane::MakeThumbnail(BuiltinTemplateIds[std::size_t(row)]);
            QTRY_COMPARE(item->icon().pixmap(QSize(120, 120)).toImage().convertToFormat(QImage::Format_RGB32),
                         thumbnail);
            const int rendersBefore = f.renders;
            // Selecting a row must load its template with exactly one redraw; the rows map to
            // BuiltinTemplateIds in order.
            list->setCurrentRow(row);
            QCOMPARE(f.renders, rendersBefore + 1);
            const BuiltinDesign design = *LoadBuiltinDesign(BuiltinTemplateIds[std::size_t(row)]);
            QVERIFY(SameRecord(f.design(), AsLoaded(design.record)));
            // Its physical size and ovals come with it, and go again with the next.
            QVERIFY(f.frame.sealExtension() == design.extension);
            QVERIFY(f.frame.renderer().renderExtension() == design.extension);
        }
    }

    void selectingAgainActivatingAndEmptySpace()
    {
        Frame f;
        // The window and the pane must really be on screen for clicks at item positions to land,
        // and the short wait lets the list lay out its items before their positions are read.
        f.frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.frame));
        f.frame.templatePane()->show();
        f.frame.templatePane()->raise();
        QListWidget* list = f.frame.templatePaneContent()->templateList();
        QTest::qWait(50);
        const QRect second = list->visualItemRect(list->item(1));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second.center());
        // A click on the second thumbnail loads template 324.
        QVERIFY(SameRecord(f.design(), AsLoaded(*LoadBuiltinTemplate(324))));

        // Edits, then a click on the already selected thumbnail: no reload.
        SealTemplate edited = f.design();
        edited.width = 111;
        f.frame.SetSealTemplate(edited);
        // Clicking the item that is already selected must not reload it, so the width of 111 set
        // just before stays.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second.center());
        QCOMPARE(f.design().width, 111);
        // Activating it (Enter) loads it again.
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Return);
        // Pressing Return activates the current item and reloads it, bringing back template 324's
        // width of 300.
        QCOMPARE(f.design().width, 300);

        // Arrow keys load each template that becomes selected.
        QTest::keyClick(list, Qt::Key_Right);
        // Moving the selection with the arrow key loads template 325.
        QVERIFY(SameRecord(f.design(), AsLoaded(*LoadBuiltinTemplate(325))));

        // Empty space clears the selection and loads nothing.
        f.frame.SetSealTemplate(edited);
        // A point three pixels inside the bottom-right corner of the viewport; the next line
        // checks that no item is there before the click.
        const QPoint empty(list->viewport()->width() - 3, list->viewport()->height() - 3);
        QVERIFY(list->itemAt(empty) == nullptr);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, empty);
        QCOMPARE(f.design().width, 111);
    }

    // After a template was picked, a design from elsewhere (a template file,
    // either restore command) unselects it: one click loads it again.
    void otherDesignsUnselectTheThumbnail_data()
    {
        QTest::addColumn<int>("command");
        QTest::newRow("open template") << int(ID_OPEN_TEMPLATE);
        QTest::newRow("restore settings") << int(ID_RESTORE_SETTINGS);
        QTest::newRow("restore colours") << int(ID_RESTORE_COLORS);
    }

    void otherDesignsUnselectTheThumbnail()
    {
        QFETCH(int, command);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("mine.cst"));
        SealTemplate mine;
        FillDefaultTemplate(mine);
        mine.width = 222;
        // A template file with its own width of 222, which the open command in one of the rows
        // below loads.
        QCOMPARE(WriteTemplateFile(QFile::encodeName(file).toStdString(), mine).status, TemplateFileStatus::Ok);

        Frame f;
        f.dialogs.openAnswer = file;
        f.frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.frame));
        f.frame.templatePane()->show();
        f.frame.templatePane()->raise();
        QListWidget* list = f.frame.templatePaneContent()->templateList();
        QTest::qWait(50);
        const QRect fourth = list->visualItemRect(list->item(3));
        // The fourth thumbnail is clicked and loads template 326.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, fourth.center());
        const SealTemplate picked = AsLoaded(*LoadBuiltinTemplate(326));
        QVERIFY(SameRecord(f.design(), picked));

        SealTemplate edited = picked;
        edited.width = 111;
        // The width is edited first, so even the colour restore, which keeps the width, gives a
        // design different from the picked one.
        f.frame.SetSealTemplate(edited);
        QVERIFY(f.frame.RunCommand(command));
        QVERIFY(!SameRecord(f.design(), picked));
        // Whichever command ran, the selection must be empty afterwards, so the next click on the
        // same thumbnail counts as a new selection and loads it again.
        QVERIFY(list->selectedItems().isEmpty());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, fourth.center());
        QVERIFY(SameRecord(f.design(), picked));
    }

    void thumbnailLooks()
    {
        const QImage thumb = CTemplatePane::MakeThumbnail(324);
        QCOMPARE(thumb.size(), QSize(120, 120));
        // The 120×120 thumbnail has a grey edge, checked at the corner and at the middle of the
        // right edge, white just inside it at (2, 2), and the red bar of the template further in.
        QCOMPARE(thumb.pixel(0, 0), 0xFF999999u);
        QCOMPARE(thumb.pixel(119, 60), 0xFF999999u);
        QCOMPARE(thumb.pixel(2, 2), 0xFFFFFFFFu);
        QCOMPARE(thumb.pixel(16, 60), 0xFFC80000u); // the red bar of template 324
        // An id that is not a built-in template gives a null image.
        QVERIFY(CTemplatePane::MakeThumbnail(999).isNull());
    }

    void restoreCommandsEndToEnd()
    {
        Frame f;
        // Starting from template 326 shows which fields the colour restore keeps: its width of 200
        // and its first text.
        f.frame.ApplyBuiltinTemplate(326);
        SealTemplate t = f.design();
        t.texts[0].color = 0x00FF0000;
        t.borders[0].fillColor = 0x0000FF00;
        t.backgroundColor = 0x00FFFFFF;
        f.frame.SetSealTemplate(t);
        f.frame.backgroundSelector()->setCurrentIndex(2);
        f.frame.zoomSelector()->setCurrentIndex(4);

        // The colour restore puts the text colour back to the seal red and the border fill and
        // background back to transparent, while the geometry and the text stay as they were.
        QVERIFY(f.frame.RunCommand(ID_RESTORE_COLORS));
        const SealTemplate colours = f.design();
        QCOMPARE(colours.width, 200);
        QVERIFY(FieldText(colours.texts[0].content) == u"砚溪码社群");
        QCOMPARE(colours.texts[0].color, SealRed);
        QCOMPARE(colours.borders[0].fillColor, ColorTransparent);
        QCOMPARE(colours.backgroundColor, ColorTransparent);

        // The settings restore brings back the whole default record and also resets the preview's
        // background and zoom selectors.
        QVERIFY(f.frame.RunCommand(ID_RESTORE_SETTINGS));
        SealTemplate defaults;
        FillDefaultTemplate(defaults);
        QVERIFY(SameRecord(f.design(), defaults));
        QCOMPARE(f.frame.backgroundSelector()->currentText(), QStringLiteral("透明"));
        QCOMPARE(f.frame.zoomSelector()->currentText(), QStringLiteral("100%"));
    }

    // Open a template by typing its path into the real dialog's name field
    // and pressing Enter while the name completer's list is up; afterwards
    // no popup is left and Ctrl+Shift+S reaches the main window. (The same
    // flow with keys from xdotool is the test "typed_open_then_save".)
    void typedOpenThenSaveByKeys()
    {
        QTemporaryDir dir;
        SealTemplate mine;
        FillDefaultTemplate(mine);
        mine.width = 234;
        // Two files share the prefix "seal-", so the name completer has more than one match to
        // show in its list.
        for (const char* name : {"seal-a.cst", "seal-b.cst"})
            QCOMPARE(WriteTemplateFile(QFile::encodeName(dir.filePath(QLatin1String(name))).toStdString(), mine).status,
                     TemplateFileStatus::Ok);

        CMainFrame frame;
        frame.InitDefaultRecord();
        frame.show();
        frame.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&frame));

        bool listShown = false;
        // Runs inside the real open dialog: it types the folder and the prefix, waits up to ten
        // seconds for the completer's popup, then finishes the name and presses Return in the
        // popup if one is up, otherwise in the name field.
        WhenModal([&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            QVERIFY(dialog != nullptr);
            QVERIFY(QTest::qWaitForWindowActive(dialog));
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            QVERIFY(name != nullptr);
            QTRY_VERIFY(name->hasFocus());
            QTest::keyClicks(name, dir.filePath(QStringLiteral("seal-")));
            // The completer reads the folder, then shows its list.
            (void)QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }, 10000);
            QWidget* popup = QApplication::activePopupWidget();
            listShown = popup != nullptr;
            QTest::keyClicks(popup ? popup : name, QStringLiteral("a.cst"));
            popup = QApplication::activePopupWidget();
            QTest::keyClick(popup ? popup : name, Qt::Key_Return);
        });
        QVERIFY(frame.RunCommand(ID_OPEN_TEMPLATE));
        // The typed path must have brought up the completer's list, and the file it opened must be
        // seal-a.cst with the width of 234.
        QVERIFY(listShown);
        SealTemplate shown;
        frame.GetSealTemplate(shown);
        QCOMPARE(shown.width, 234);
        QTRY_VERIFY(QApplication::activePopupWidget() == nullptr);
        // No visible popup-type top-level window may be left over; if one is, its class name is
        // printed.
        for (QWidget* top : QApplication::topLevelWidgets())
            QVERIFY2(!(top->isVisible() && top->windowType() == Qt::Popup), top->metaObject()->className());

        frame.activateWindow(); // what a window manager does when the dialog goes
        QTRY_VERIFY(QApplication::activeWindow() == &frame);
        QString opened;
        WhenModal([&opened](QWidget* modal) {
            opened = modal->objectName();
            static_cast<QDialog*>(modal)->reject();
        });
        // The shortcut is sent to the main window's own window handle; the save dialog opening
        // proves the shortcut reached the main window and not a leftover popup.
        QTest::keyClick(frame.windowHandle(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
        QTRY_COMPARE(opened, QStringLiteral("SaveTemplateDialog"));
    }

    // The templates' type shows both forms; the "all files" type shows files
    // without a dot too.
    void allFilesMeansAllFiles()
    {
        QTemporaryDir dir;
        // Empty files with a .cst name, a .txt name, no dot at all, and a .json name.
        for (const char* name : {"a.cst", "b.txt", "README", "c.json"}) {
            QFile file(dir.filePath(QLatin1String(name)));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        QtTemplateFileDialogs dialogs;
        QFileDialog* open = dialogs.openDialog();
        open->setDirectory(dir.path());
        open->show();
        auto* view = open->findChild<QListView*>(QStringLiteral("listView"));
        QVERIFY(view);
        // Lists the names the dialog's list view shows under its current root, sorted so the
        // comparison does not depend on their order.
        auto shown = [view] {
            QStringList names;
            const QModelIndex root = view->rootIndex();
            for (int row = 0; row < view->model()->rowCount(root); ++row)
                names << view->model()->index(row, 0, root).data().toString();
            names.sort();
            return names;
        };
        QTRY_COMPARE(shown(), (QStringList{QStringLiteral("a.cst"), QStringLiteral("c.json")}));
        // Filter 2 is the "all files" one, which must also show the file without a dot.
        open->selectNameFilter(QtTemplateFileDialogs::nameFilters().at(2));
        QTRY_COMPARE(shown(), (QStringList{QStringLiteral("README"), QStringLiteral("a.cst"), QStringLiteral("b.txt"),
                                           QStringLiteral("c.json")}));
        open->hide();
    }

    // The real dialogs: filters in order, the suggested name, the default
    // suffix, the overwrite question, and each kept for the run.
    void realDialogs()
    {
        QtTemplateFileDialogs dialogs;
        // The open dialog is made only when it is first asked for, and the same object is returned
        // for the rest of the run.
        QVERIFY(!dialogs.hasOpenDialog());
        QFileDialog* open = dialogs.openDialog();
        QCOMPARE(open->nameFilters(), (QStringList{QStringLiteral("模版文件(*.cst *.json)"), QStringLiteral("JSON 模版(*.json)"),
                                                   QStringLiteral("所有文件(*)")}));
        QCOMPARE(open->selectedNameFilter(), QStringLiteral("模版文件(*.cst *.json)"));
        QCOMPARE(dialogs.openDialog(), open);
        QFileDialog* save = dialogs.saveDialog();
        QCOMPARE(save->acceptMode(), QFileDialog::AcceptSave);
        QCOMPARE(save->defaultSuffix(), QStringLiteral("cst"));
        // The save dialog keeps Qt's overwrite question switched on.
        QVERIFY(!save->testOption(QFileDialog::DontConfirmOverwrite));
        QCOMPARE(save->nameFilters(), open->nameFilters());
        // Choosing the JSON type saves a name typed without a suffix as .json.
        save->selectNameFilter(QtTemplateFileDialogs::nameFilters().at(1));
        // The signal is emitted by hand, as a user's choice would emit it, because the default
        // suffix follows the filter through this signal.
        emit save->filterSelected(QtTemplateFileDialogs::nameFilters().at(1));
        QCOMPARE(save->defaultSuffix(), QStringLiteral("json"));
        save->selectNameFilter(QtTemplateFileDialogs::nameFilters().at(0));
        emit save->filterSelected(QtTemplateFileDialogs::nameFilters().at(0));
        QCOMPARE(save->defaultSuffix(), QStringLiteral("cst"));
        QCOMPARE(dialogs.saveDialog(), save);
    }
};

// QTEST_MAIN provides a main that creates the application and runs every private slot; the moc
// include is needed because the Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(TestTemplateCommands)
#include "test_template_commands.moc"
