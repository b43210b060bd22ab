// The save-picture dialog object and the error box, driven without anyone
// clicking: the dialog's state is read directly, and a modal step is
// answered from a timer while it runs.

#include "ModalFixtures.h"
#include "PictureFormat.h"
#include "SavePictureDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace vermilion;
using namespace vermilion::test;

namespace {

// Types a file name as a user would: into the name field, in the dialog's
// folder. (QFileDialog::selectFile leaves the field alone once it has the
// focus, which made a test that used it depend on timing.)
void TypeFileName(QFileDialog* files, const QString& path)
{
    // The folder is set first and only the bare name typed, so the dialog joins them as it does
    // for a user.
    files->setDirectory(QFileInfo(path).absolutePath());
    auto* edit = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    // QVERIFY here returns from this helper only; the calling test goes on and fails later on the
    // path it compares.
    QVERIFY(edit != nullptr);
    edit->setText(QFileInfo(path).fileName());
}

QString Stamp()
{
    // Minute precision gives the 12 digits the suggested-name pattern expects.
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmm"));
}

} // namespace

class TestExportDialog : public QObject {
    Q_OBJECT

private slots:
    void firstSuggestionIsTimeStamped()
    {
        SavePictureDialog dialog;
        // No file dialog exists until fileDialog() is first called.
        QVERIFY(dialog.existingFileDialog() == nullptr); // created at first use
        // Stamps taken on both sides of the creation; if the minute turns in between, the name may
        // carry either one, so both are accepted.
        const QString before = Stamp();
        QFileDialog* files = dialog.fileDialog();
        const QString after = Stamp();
        QVERIFY(files != nullptr);
        QCOMPARE(dialog.fileDialog(), files); // kept

        QCOMPARE(files->acceptMode(), QFileDialog::AcceptSave);
        // The order matters: densityOnlyForPictures picks filters by index, 1 for JPG, 4 for SVG,
        // 6 for DXF and 7 for PLT.
        QCOMPARE(files->nameFilters(),
                 (QStringList{QStringLiteral("PNG图片(*.png)"), QStringLiteral("JPG图片(*.jpg)"),
                              QStringLiteral("GIF图片(*.gif)"), QStringLiteral("BMP位图(*.bmp)"),
                              QStringLiteral("SVG矢量图(*.svg)"), QStringLiteral("PDF文档(*.pdf)"),
                              QStringLiteral("DXF切割轮廓(*.dxf)"), QStringLiteral("PLT切割轮廓(*.plt)")}));
        QCOMPARE(files->selectedNameFilter(), QStringLiteral("PNG图片(*.png)"));
        QCOMPARE(files->defaultSuffix(), QStringLiteral("png"));
        // Overwrite confirmation stays on.
        QVERIFY(!files->testOption(QFileDialog::DontConfirmOverwrite));

        QCOMPARE(files->selectedFiles().size(), 1);
        const QString name = QFileInfo(files->selectedFiles().first()).fileName();
        const QRegularExpressionMatch match
            = QRegularExpression(QStringLiteral("^图章_(\\d{12})\\.png$")).match(name);
        QVERIFY2(match.hasMatch(), qPrintable(name));
        QVERIFY(match.captured(1) == before || match.captured(1) == after);
    }

    void laterUsesOfferThePreviousFile()
    {
        QTemporaryDir dir;
        SavePictureDialog dialog;
        const QString chosen = dir.filePath(QStringLiteral("mine.jpg"));
        // WhenModal is armed before choosePicturePath, which blocks while the file dialog is
        // modal; the callback then gets that dialog.
        WhenModal([&chosen](QWidget* modal) {
            auto* files = qobject_cast<QFileDialog*>(modal);
            QVERIFY(files != nullptr);
            TypeFileName(files, chosen);
            // QFileDialog's accept is not public, so it is reached through QDialog's public
            // virtual.
            static_cast<QDialog*>(files)->accept(); // QFileDialog::accept, as the Save button
        });
        QCOMPARE(dialog.choosePicturePath(), chosen);

        QString offered;
        WhenModal([&offered](QWidget* modal) {
            auto* files = qobject_cast<QFileDialog*>(modal);
            QVERIFY(files != nullptr);
            // value(0) gives an empty string when nothing is selected, instead of failing on
            // first().
            offered = files->selectedFiles().value(0);
            files->reject();
        });
        QCOMPARE(dialog.choosePicturePath(), QString()); // cancelled
        // The second opening preselects the path accepted the first time.
        QCOMPARE(offered, chosen);
    }

    // The open document's name is offered in place of the time-stamped
    // one, in the folder chosen last, with the chosen type's suffix.
    void offersTheDocumentName_data()
    {
        QTest::addColumn<QString>("before"); // the file chosen the time before; empty: none
        QTest::addColumn<QString>("offered");
        // On first use only the file name is compared, since the folder is the dialog's default;
        // "v1.2" keeps its dot and ".png" is appended after it.
        QTest::newRow("first use") << QString() << "公司章 v1.2.png";
        // After earlier/mine.jpg was chosen, the folder and the JPG type carry over, giving
        // earlier/公司章 v1.2.jpg.
        QTest::newRow("after a JPG") << "earlier/mine.jpg" << "earlier/公司章 v1.2.jpg";
    }

    void offersTheDocumentName()
    {
        QFETCH(QString, before);
        QFETCH(QString, offered);
        QTemporaryDir dir;
        // The folder must exist for the dialog to open in it.
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("earlier")));
        SavePictureDialog dialog;
        if (!before.isEmpty()) {
            WhenModal([&](QWidget* modal) {
                auto* files = qobject_cast<QFileDialog*>(modal);
                QVERIFY(files != nullptr);
                // The JPG filter is chosen before typing, so the type recorded with the choice is
                // JPG.
                files->selectNameFilter(QStringLiteral("JPG图片(*.jpg)"));
                TypeFileName(files, dir.filePath(before));
                static_cast<QDialog*>(files)->accept();
            });
            QCOMPARE(dialog.choosePicturePath(), dir.filePath(before));
        }
        // Set after the first choice, to show the document name replaces the previous file name
        // while the folder is kept.
        dialog.setSuggestedName(QStringLiteral("公司章 v1.2"));
        QString shown;
        WhenModal([&shown](QWidget* modal) {
            auto* files = qobject_cast<QFileDialog*>(modal);
            QVERIFY(files != nullptr);
            shown = files->selectedFiles().value(0);
            files->reject();
        });
        QCOMPARE(dialog.choosePicturePath(), QString());
        if (before.isEmpty())
            QCOMPARE(QFileInfo(shown).fileName(), offered);
        else
            QCOMPARE(shown, dir.filePath(offered));
    }

    void chosenTypeGivesItsSuffix()
    {
        QTemporaryDir dir;
        SavePictureDialog dialog;
        WhenModal([&dir](QWidget* modal) {
            auto* files = qobject_cast<QFileDialog*>(modal);
            QVERIFY(files != nullptr);
            files->selectNameFilter(QStringLiteral("GIF图片(*.gif)"));
            TypeFileName(files, dir.filePath(QStringLiteral("plain")));
            static_cast<QDialog*>(files)->accept(); // QFileDialog::accept, as the Save button
        });
        // A name typed without a suffix gets the chosen filter's ".gif", not the default "png".
        QCOMPARE(dialog.choosePicturePath(), dir.filePath(QStringLiteral("plain.gif")));
    }

    // The density under the file name: the design's own pixels first, three
    // common densities, or a typed number.
    void densityChoice_data()
    {
        QTest::addColumn<QString>("density");
        QTest::addColumn<double>("dpi");
        // A chosen density of 0 is what "actual pixels" gives.
        QTest::newRow("actual pixels") << QStringLiteral("实际像素") << 0.0;
        QTest::newRow("600 from the list") << QStringLiteral("600 dpi") << 600.0;
        QTest::newRow("typed") << QStringLiteral("450") << 450.0;
    }

    void densityChoice()
    {
        QFETCH(QString, density);
        QFETCH(double, dpi);
        QTemporaryDir dir;
        SavePictureDialog dialog;
        // Before any choice the density is 0.
        QCOMPARE(dialog.chosenDpi(), 0.0);
        QComboBox* selector = dialog.fileDialog()->findChild<QComboBox*>(QStringLiteral("density"));
        QVERIFY(selector != nullptr);
        QCOMPARE(selector, dialog.densitySelector());
        // Four entries: actual pixels plus three listed densities.
        QCOMPARE(selector->count(), 4);
        QCOMPARE(selector->currentText(), QStringLiteral("实际像素"));
        WhenModal([&](QWidget* modal) {
            auto* files = qobject_cast<QFileDialog*>(modal);
            QVERIFY(files != nullptr);
            // The text is set while the dialog is up; the density is read when the dialog is
            // accepted.
            selector->setEditText(density);
            TypeFileName(files, dir.filePath(QStringLiteral("dense.png")));
            static_cast<QDialog*>(files)->accept();
        });
        QCOMPARE(dialog.choosePicturePath(), dir.filePath(QStringLiteral("dense.png")));
        QCOMPARE(dialog.chosenDpi(), dpi);
        // Text that is not a number parses to -1.
        QCOMPARE(SavePictureDialog::DensityFromText(QStringLiteral("abc")), -1.0);
    }

    // Cut outlines have no density: the selector is off for them and back
    // for pictures.
    void densityOnlyForPictures_data()
    {
        QTest::addColumn<int>("filter"); // index into the name filters
        QTest::addColumn<bool>("enabled");
        QTest::newRow("jpg") << 1 << true;
        QTest::newRow("svg") << 4 << true;
        QTest::newRow("dxf") << 6 << false;
        QTest::newRow("plt") << 7 << false;
    }

    void densityOnlyForPictures()
    {
        QFETCH(int, filter);
        QFETCH(bool, enabled);
        SavePictureDialog dialog;
        QFileDialog* files = dialog.fileDialog();
        // Checks the index lands on a real "(*.ext)" filter.
        QVERIFY(SavePictureDialog::nameFilters().at(filter).contains(QLatin1String("(*.")));
        files->selectNameFilter(SavePictureDialog::nameFilters().at(filter));
        // The signal is emitted by hand, as a user's pick would emit it, since the selector's
        // state follows this signal.
        emit files->filterSelected(SavePictureDialog::nameFilters().at(filter));
        QCOMPARE(dialog.densitySelector()->isEnabled(), enabled);
        // Switching back to PNG, index 0, turns the selector on again.
        emit files->filterSelected(SavePictureDialog::nameFilters().at(0));
        QVERIFY(dialog.densitySelector()->isEnabled());
    }

    // The 制作 group: the options ticked when the file is chosen are the
    // export's; the margin counts only with the negative.
    void productionChoice()
    {
        QTemporaryDir dir;
        SavePictureDialog dialog;
        // No production option is on at the start.
        QCOMPARE(dialog.chosenProduction().any(), false);
        QFileDialog* files = dialog.fileDialog();
        QGroupBox* group = files->findChild<QGroupBox*>(QStringLiteral("production"));
        QVERIFY(group != nullptr);
        QCOMPARE(group->title(), QStringLiteral("制作"));
        auto* mirror = group->findChild<QCheckBox*>(QStringLiteral("mirror"));
        auto* negative = group->findChild<QCheckBox*>(QStringLiteral("negative"));
        auto* margin = group->findChild<QDoubleSpinBox*>(QStringLiteral("margin"));
        auto* mono = group->findChild<QCheckBox*>(QStringLiteral("mono"));
        auto* offset = group->findChild<QDoubleSpinBox*>(QStringLiteral("offset"));
        QVERIFY(mirror && negative && margin && mono && offset);
        QVERIFY(!margin->isEnabled());
        // A margin set while the negative is off does not count.
        margin->setValue(3);
        QCOMPARE(dialog.productionShown().negativeMarginMm, 0.0);
        offset->setValue(5); // beyond the largest offset
        // The spin box clamps 5 to its maximum, 1.
        QCOMPARE(offset->value(), 1.0);
        WhenModal([&](QWidget* modal) {
            auto* shown = qobject_cast<QFileDialog*>(modal);
            QVERIFY(shown != nullptr);
            mirror->setChecked(true);
            negative->setChecked(true);
            // Ticking the negative turns the margin on at once.
            QVERIFY(margin->isEnabled());
            mono->setChecked(true);
            offset->setValue(0.2);
            TypeFileName(shown, dir.filePath(QStringLiteral("face.dxf")));
            static_cast<QDialog*>(shown)->accept();
        });
        QCOMPARE(dialog.choosePicturePath(), dir.filePath(QStringLiteral("face.dxf")));
        const ProductionOptions chosen = dialog.chosenProduction();
        QVERIFY(chosen.mirror && chosen.negative && chosen.mono);
        // The margin of 3 set earlier now counts, since the negative is on.
        QCOMPARE(chosen.negativeMarginMm, 3.0);
        QCOMPARE(chosen.offsetMm, 0.2);
        // Changing the boxes afterwards does not change what was chosen.
        mirror->setChecked(false);
        // chosenProduction is a copy taken when the dialog was accepted.
        QVERIFY(dialog.chosenProduction().mirror);
    }

    // A name typed with another spelling of JPEG, the JPEG type chosen, is
    // saved under that name as a JPEG picture.
    void otherJpegSpellingsStayJpeg_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("jpeg") << QStringLiteral("图章_1.jpeg");
        // Neither suffix is replaced by or extended with ".jpg".
        QTest::newRow("upper-case JPE") << QStringLiteral("图章_2.JPE");
    }

    void otherJpegSpellingsStayJpeg()
    {
        QFETCH(QString, typed);
        QTemporaryDir dir;
        SavePictureDialog dialog;
        WhenModal([&](QWidget* modal) {
            auto* files = qobject_cast<QFileDialog*>(modal);
            QVERIFY(files != nullptr);
            files->selectNameFilter(QStringLiteral("JPG图片(*.jpg)"));
            TypeFileName(files, dir.filePath(typed));
            static_cast<QDialog*>(files)->accept(); // QFileDialog::accept, as the Save button
        });
        const QString chosen = dialog.choosePicturePath();
        QCOMPARE(chosen, dir.filePath(typed));
        const ResolvedPicturePath resolved = ResolvePictureFormat(chosen);
        QCOMPARE(resolved.path, chosen);
        // The path stays as typed while the format resolves to "jpg".
        QCOMPARE(resolved.extension, QStringLiteral("jpg"));
    }

    void errorBox()
    {
        MessageBoxErrorReporter reporter;
        QString title;
        QString text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QMessageBox::StandardButtons buttons;
        // Armed before showError, which blocks while the box is shown; accepting the box lets it
        // return.
        WhenModal([&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            QVERIFY(box != nullptr);
            title = box->windowTitle();
            text = box->text();
            icon = box->icon();
            buttons = box->standardButtons();
            box->accept();
        });
        reporter.showError(QStringLiteral("保存失败 /x/a.png：没有访问权限"));
        QCOMPARE(title, QStringLiteral("错误"));
        QCOMPARE(text, QStringLiteral("保存失败 /x/a.png：没有访问权限"));
        QCOMPARE(icon, QMessageBox::Critical);
        // Only the OK button is offered.
        QCOMPARE(buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    }
};

QTEST_MAIN(TestExportDialog)
#include "test_export_dialog.moc"
