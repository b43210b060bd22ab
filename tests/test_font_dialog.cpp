// The font dialog: its face list, the face it starts with, the search box
// (Enter selects the first face beginning with the text and never closes the
// dialog), the check boxes, the preview, OK and Cancel.

#include "ModalFixtures.h"
#include "EditorSeams.h"
#include "SealFontLoader.h"
#include "SealFontSelectDlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QFontDatabase>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace vermilion;
using namespace vermilion::test;

namespace {

// Reads every row's text in row order, so a test can compare what the list shows as one string
// list; an empty list gives an empty result.
QStringList Entries(const QListWidget* list)
{
    QStringList entries;
    for (int i = 0; i < list->count(); ++i)
        entries.append(list->item(i)->text());
    return entries;
}

// Takes the first selected item's text, or an empty string when nothing is selected, so a data
// row's "" for "none" compares directly with the result.
QString Selected(const QListWidget* list)
{
    const QList<QListWidgetItem*> items = list->selectedItems();
    return items.isEmpty() ? QString() : items.first()->text();
}

// The first shown entry that begins with `prefix`, letter case ignored.
QString FirstWithPrefix(const QStringList& entries, const QString& prefix)
{
    for (const QString& entry : entries) {
        if (entry.startsWith(prefix, Qt::CaseInsensitive))
            return entry;
    }
    // No entry matches, so an empty string comes back; a search for "zzzz" gives "".
    return {};
}

} // namespace

// QtTest runs each private slot as one test, initTestCase before all of them, and the `_data`
// slots feed one row at a time to the slot of the same name.
class TestFontDialog : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Several rows name DejaVu faces, so a missing font fails here with a clear message rather
        // than later with a puzzling comparison.
        QVERIFY2(QFontDatabase::families().contains(QStringLiteral("DejaVu Sans")),
                 "the tests need the DejaVu fonts (fonts-dejavu-core)");
    }

    // The list shows the seal font's display name once, at the top. It does not show the family
    // name the loader registers, and it shows no '@' faces. The system faces after it are sorted
    // without regard to letter case.
    void faceListSealFontFirstThenSortedSystemFaces()
    {
        CSealFontSelectDlg dialog;
        dialog.show();
        const QStringList entries = Entries(dialog.faceList());
        QCOMPARE(entries.value(0), QStringLiteral("图章专用字体"));
        QCOMPARE(entries.count(QStringLiteral("图章专用字体")), 1);
        const QString sealFamily = LoadSealFontFamily();
        QVERIFY(!sealFamily.isEmpty());
        QVERIFY(!entries.contains(sealFamily, Qt::CaseInsensitive));
        for (const QString& entry : entries)
            QVERIFY2(!entry.startsWith(QLatin1Char('@')), qPrintable(entry));
        QVERIFY(entries.contains(QStringLiteral("DejaVu Sans")));
        // Starting at 2 compares pairs from (1, 2) on, so the seal entry at row 0 stays out of the
        // sort check.
        for (qsizetype i = 2; i < entries.size(); ++i)
            QVERIFY2(QString::compare(entries.at(i - 1), entries.at(i), Qt::CaseInsensitive) <= 0,
                     qPrintable(entries.at(i)));
        // The list shown and the static FaceNames() have the same length, so the dialog shows
        // every name and adds none.
        QCOMPARE(entries.size(), CSealFontSelectDlg::FaceNames().size());
    }

    void faceListIsBuiltOncePerRun()
    {
        { CSealFontSelectDlg first; first.show(); }
        const int builds = CSealFontSelectDlg::FaceNameListBuildCount();
        // The earlier test already showed a dialog, so a count of 1 here means neither that dialog
        // nor this one built the list again.
        QCOMPARE(builds, 1);
        CSealFontSelectDlg second;
        second.show();
        QCOMPARE(CSealFontSelectDlg::FaceNameListBuildCount(), 1);
        QCOMPARE(Entries(second.faceList()).value(0), QStringLiteral("图章专用字体"));
    }

    void faceItStartsWith_data()
    {
        QTest::addColumn<QString>("given");
        // In the "face" column, "*" is replaced at run time by the system's default face, because
        // that face differs between machines.
        QTest::addColumn<QString>("selected"); // "" for none
        QTest::addColumn<QString>("face");     // "*" for the default face
        QTest::newRow("seal font") << "图章专用字体" << "图章专用字体" << "图章专用字体";
        QTest::newRow("installed face") << "DejaVu Sans" << "DejaVu Sans" << "DejaVu Sans";
        // The list selects the installed spelling, but m_lf and the search box keep the spelling
        // as given.
        QTest::newRow("other letter case") << "dejavu sans" << "DejaVu Sans" << "dejavu sans";
        // "DejaVu Se" does not begin "DejaVu Sans", so the first face that begins with it is
        // taken, here "DejaVu Serif".
        QTest::newRow("beginning of a face") << "DejaVu Se" << "DejaVu Serif" << "DejaVu Se";
        QTest::newRow("not installed") << "No Such Face 42" << "" << "*";
    }

    void faceItStartsWith()
    {
        QFETCH(QString, given);
        QFETCH(QString, selected);
        QFETCH(QString, face);
        if (face == QLatin1String("*"))
            face = DefaultGuiLogFont().faceName;

        CSealFontSelectDlg dialog;
        // The face is set before show(), because the dialog reads m_lf when it is shown and picks
        // its row then.
        dialog.m_lf.faceName = given;
        dialog.show();
        const QStringList entries = Entries(dialog.faceList());
        // The expected row is worked out from the list actually shown. Moving the seal entry from
        // the front to the end makes the system faces come first in the search, and the seal entry
        // is matched last.
        if (!selected.isEmpty())
            selected = FirstWithPrefix(entries.mid(1) + entries.mid(0, 1), given);
        QCOMPARE(Selected(dialog.faceList()), selected);
        QCOMPARE(dialog.m_lf.faceName, face);
        QCOMPARE(dialog.searchBox()->text(), face);
        // The preview fonts are built even when the given face is not installed.
        QVERIFY(dialog.HasPreviewFonts());
    }

    void checkBoxesFollowTheFont()
    {
        CSealFontSelectDlg dialog;
        // The fields are face, weight, italic and underline, so weight 700 with both flags set
        // should tick all three boxes.
        dialog.m_lf = SealLogFont{QStringLiteral("DejaVu Sans"), 700, 1, 1};
        dialog.show();
        QVERIFY(dialog.boldBox()->isChecked());
        QVERIFY(dialog.italicBox()->isChecked());
        QVERIFY(dialog.underlineBox()->isChecked());

        // Unticking bold writes weight 400 back into m_lf and updates the first preview line at
        // once.
        QTest::mouseClick(dialog.boldBox(), Qt::LeftButton);
        QCOMPARE(dialog.m_lf.weight, 400);
        QVERIFY(dialog.PreviewFont(0).weight() == QFont::Normal);
        // Underline is cleared on the fourth preview line while italic stays on it, so each box
        // changes only its own attribute.
        QTest::mouseClick(dialog.underlineBox(), Qt::LeftButton);
        QCOMPARE(dialog.m_lf.underline, quint8(0));
        QVERIFY(!dialog.PreviewFont(3).underline());
        QVERIFY(dialog.PreviewFont(3).italic());

        CSealFontSelectDlg other;
        // A weight of 600 leaves the bold box unticked while 700 ticks it, so the line for bold
        // lies above 600 and no higher than 700.
        other.m_lf = SealLogFont{QStringLiteral("DejaVu Sans"), 600, 0, 0};
        other.show();
        QVERIFY(!other.boldBox()->isChecked());
    }

    void enterInTheSearchBoxSelectsAndStaysOpen()
    {
        CSealFontSelectDlg dialog;
        dialog.m_lf.faceName = QStringLiteral("图章专用字体");
        dialog.show();
        // The dialog must be on screen before the key events, or the line edit would not get them.
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        const QStringList entries = Entries(dialog.faceList());
        QLineEdit* search = dialog.searchBox();

        // Showing the dialog writes the face name into the search box, so the box is cleared
        // before typing.
        search->clear();
        QTest::keyClicks(search, QStringLiteral("dejavu s"));
        QTest::keyClick(search, Qt::Key_Return);
        // The expected face uses the same case-blind prefix rule as the dialog, so "dejavu s"
        // matches the first "DejaVu S…" face in list order.
        const QString expected = FirstWithPrefix(entries, QStringLiteral("dejavu s"));
        QVERIFY(expected.startsWith(QStringLiteral("DejaVu S")));
        QCOMPARE(Selected(dialog.faceList()), expected);
        QCOMPARE(dialog.m_lf.faceName, expected);
        QCOMPARE(search->text(), QStringLiteral("dejavu s")); // the typed text stays
        QVERIFY(dialog.isVisible());
        // A result of 0 means Enter neither accepted nor rejected the dialog.
        QCOMPARE(dialog.result(), 0);

        // Nothing matches: selection and face stay.
        search->setText(QStringLiteral("zzzz no face"));
        // The keypad's Enter is tried as well, and it is handled like Return.
        QTest::keyClick(search, Qt::Key_Enter);
        QCOMPARE(Selected(dialog.faceList()), expected);
        QCOMPARE(dialog.m_lf.faceName, expected);
        QVERIFY(dialog.isVisible());

        // An empty search box: nothing, and still open.
        search->clear();
        QTest::keyClick(search, Qt::Key_Return);
        QCOMPARE(dialog.m_lf.faceName, expected);
        QVERIFY(dialog.isVisible());
    }

    void choosingInTheListWritesTheSearchBox()
    {
        CSealFontSelectDlg dialog;
        dialog.show();
        QListWidget* list = dialog.faceList();
        const int row = Entries(list).indexOf(QStringLiteral("DejaVu Serif"));
        // Row 0 is the seal entry and -1 means the face is not listed, so only a row above 0 is a
        // real system entry.
        QVERIFY(row > 0);
        // The row is scrolled into view first, so that its rectangle's centre lies inside the
        // viewport when it is clicked.
        list->scrollToItem(list->item(row));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
        QCOMPARE(dialog.searchBox()->text(), QStringLiteral("DejaVu Serif"));
        QCOMPARE(dialog.m_lf.faceName, QStringLiteral("DejaVu Serif"));
        QCOMPARE(dialog.PreviewFont(0).families().value(0), QStringLiteral("DejaVu Serif"));
    }

    void previewShowsFourGrowingLinesCentred()
    {
        CSealFontSelectDlg dialog;
        dialog.m_lf.faceName = QStringLiteral("图章专用字体");
        dialog.resize(600, 400);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // The seal face is previewed in the seal font itself.
        QCOMPARE(dialog.PreviewFont(0).families().value(0), LoadSealFontFamily());

        // The four bands are stacked with no gap. Each band's height is its font's line height
        // times 1.2, cut to an int, so a 25 px line gives int(30.0) = 30, and each band is taller
        // than the one above it.
        const QList<QRect> bands = dialog.preview()->BandRects();
        QCOMPARE(bands.size(), 4);
        for (int i = 0; i < 4; ++i) {
            const int measured = QFontMetrics(dialog.PreviewFont(i)).height();
            QCOMPARE(bands.at(i).height(), int(float(measured) * 1.2f));
            // The fixed cell height for each line may differ from the measured font height by at
            // most 2 px.
            QVERIFY(qAbs(measured - CSealFontSelectDlg::PreviewCellHeight(i)) <= 2);
            if (i > 0) {
                QVERIFY(bands.at(i).height() > bands.at(i - 1).height());
                QCOMPARE(bands.at(i).top(), bands.at(i - 1).bottom() + 1);
            }
        }
        // The block of bands is centred vertically in the widget, within one pixel of rounding.
        const QRect area = dialog.preview()->contentsRect();
        const int above = bands.first().top() - area.top();
        const int below = area.bottom() - bands.last().bottom();
        QVERIFY(qAbs(above - below) <= 1);

        // Something is drawn in the largest band's middle, nothing at the edges.
        const QImage shot = dialog.preview()->grab().toImage();
        const QRect big = bands.last();
        bool ink = false;
        for (int x = big.left(); x <= big.right() && !ink; ++x)
            ink = shot.pixelColor(x, big.center().y()) != QColor(Qt::white);
        QVERIFY(ink);
        QCOMPARE(shot.pixelColor(area.left() + 1, area.top() + 1), QColor(Qt::white));
    }

    void cancelReturnsNothingAndOkReturnsTheChoice()
    {
        SealLogFont font{QStringLiteral("DejaVu Sans"), 700, 1, 1};
        // The handler is set before StandardChooseFont, which only returns once the handler's key
        // or click has closed the dialog.
        WhenModal([](QWidget* modal) {
            auto* dialog = qobject_cast<CSealFontSelectDlg*>(modal);
            QVERIFY(dialog);
            QTest::mouseClick(dialog->boldBox(), Qt::LeftButton);
            QTest::keyClick(dialog, Qt::Key_Escape);
        });
        // After Escape the call returns false and leaves `font` as it was, even though bold was
        // unticked inside the dialog.
        QVERIFY(!StandardChooseFont(font, nullptr));
        QCOMPARE(font, (SealLogFont{QStringLiteral("DejaVu Sans"), 700, 1, 1}));

        WhenModal([](QWidget* modal) {
            auto* dialog = qobject_cast<CSealFontSelectDlg*>(modal);
            QVERIFY(dialog);
            QTest::mouseClick(dialog->italicBox(), Qt::LeftButton);
            dialog->searchBox()->setText(QStringLiteral("dejavu serif"));
            QTest::keyClick(dialog->searchBox(), Qt::Key_Return); // selects, stays open
            QVERIFY(dialog->isVisible());
            QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
        });
        QVERIFY(StandardChooseFont(font, nullptr));
        // Clicking the italic box turns italic from 1 to 0. Weight 700 and underline 1 come back
        // unchanged, and the face is the first listed face that begins with "dejavu serif".
        QCOMPARE(font.faceName, FirstWithPrefix(CSealFontSelectDlg::FaceNames(), QStringLiteral("dejavu serif")));
        QCOMPARE(font.weight, 700);
        QCOMPARE(font.italic, quint8(0));
        QCOMPARE(font.underline, quint8(1));

        // An unknown face comes back as the default face when OK is pressed at once.
        font = SealLogFont{QStringLiteral("No Such Face 42"), 400, 0, 0};
        // Return straight away presses the default button. A face that is not installed was
        // replaced by the default face when the dialog opened.
        WhenModal([](QWidget* modal) { QTest::keyClick(modal, Qt::Key_Return); });
        QVERIFY(StandardChooseFont(font, nullptr));
        QCOMPARE(font.faceName, DefaultGuiLogFont().faceName);
    }
};

QTEST_MAIN(TestFontDialog)
#include "test_font_dialog.moc"
