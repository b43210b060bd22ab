// The colour, font and file properties of the grid: palette, "透明", typed
// hex digits, the swatch; the font dialog's answers and when they notify;
// the picture file dialog. Every dialog is answered through the editor's
// seams.

#include "EditorFixtures.h"
#include "PropertiesWnd.h"
#include "PropertyGridCtrl.h"
#include "PropertyGridProperty.h"
#include "SealColorProperty.h"
#include "SealDefaults.h"
#include "SealFontProperty.h"
#include "SealIntProperty.h"

#include <QApplication>
#include <QImage>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPainter>
#include <QSignalSpy>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QToolButton>

#include <memory>

using namespace vermilion;
using namespace vermilion::test;

// Drives the grid's colour, font and picture-file properties through their in-place editors,
// palette popups and dialogs, then checks the stored value, the cell text and how many
// templateEdited notifications each action raised. Seams stands in for every dialog: each lambda
// it hands to SetDialogs records what it was given and returns a canned answer. Every test that
// uses Seams creates it before the pane, so the pane is destroyed first and never calls a lambda
// whose captured this is gone. OpenPalette and DrawCell serve the colour tests, while the font and
// file tests read results back through GetSealTemplate.
Q_DECLARE_METATYPE(vermilion::SealColor)

namespace {

// What the font dialog was given and what it answers.
struct FontAnswer {
    // When false, chooseFont leaves the caller's font untouched and reports a cancel, so the
    // answer below is ignored.
    bool accept = true;
    SealLogFont answer;
    // A copy of the font the property handed in, taken before any answer overwrites it, so tests
    // can check which face and flags the dialog was opened with.
    SealLogFont given;
    // Counts calls, so a test can prove the dialog ran exactly once per click or key.
    int runs = 0;
};

// Recorded arguments and canned reply for the open-file dialog; an empty optional answer plays the
// part of a cancel.
struct FileAnswer {
    std::optional<QString> answer;
    QString current;
    QStringList filters;
    QString suffix;
    int runs = 0;
};

// Holds the canned answers and call records for all three dialogs; its fields may be changed
// between clicks, because the lambdas read them at call time rather than copying them.
struct Seams {
    FontAnswer font;
    FileAnswer file;
    // Reply of the colour dialog; nullopt means the user cancelled it.
    std::optional<QColor> color;
    int colorRuns = 0;

    // Builds a fresh EditorDialogs whose callbacks capture this, so the Seams object must outlive
    // the pane that holds them.
    EditorDialogs dialogs()
    {
        EditorDialogs d;
        // The font is passed by reference: it is in-out, and the property reads back the accepted
        // answer from the same object.
        d.chooseFont = [this](SealLogFont& lf, QWidget*) {
            ++font.runs;
            font.given = lf;
            // On cancel lf keeps exactly what the property sent, so a cancelled dialog cannot
            // change the stored font.
            if (font.accept)
                lf = font.answer;
            return font.accept;
        };
        d.chooseOpenFile = [this](const QString& current, const QStringList& filters, const QString& suffix,
                                  QWidget*) {
            ++file.runs;
            file.current = current;
            file.filters = filters;
            file.suffix = suffix;
            return file.answer;
        };
        // The starting colour is ignored; only the number of calls and the canned reply matter to
        // these tests.
        d.chooseColor = [this](const QColor&, QWidget*) {
            ++colorRuns;
            return color;
        };
        return d;
    }
};

// Opens the property's editor and clicks its button.
CColorPalettePopup* OpenPalette(CPropertyGridCtrl* grid, CSealColorProperty* prop)
{
    // Begins in-place editing of the property; any editor that is not a CButtonEdit yields
    // nullptr, which the tests catch with QVERIFY.
    auto* edit = qobject_cast<CButtonEdit*>(grid->EditItem(prop));
    if (!edit)
        return nullptr;
    QTest::mouseClick(edit->button(), Qt::LeftButton);
    // The popup is taken from the property rather than searched for among top-level widgets, so
    // the test gets the one this click opened.
    return prop->Popup();
}

// The value cell drawn into a picture.
QImage DrawCell(const CSealColorProperty& prop, QSize size = QSize(120, 20))
{
    // Filling with gray first means any pixel the property does not paint stays gray, which lets
    // the test tell the swatch apart from the untouched background.
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::gray);
    QPainter painter(&image);
    QStyleOptionViewItem option;
    option.rect = QRect(QPoint(0, 0), size);
    option.font = QApplication::font();
    option.palette = QApplication::palette();
    // OnDrawValue is called directly on the painter, without a view, so only the property's own
    // drawing ends up in the image.
    prop.OnDrawValue(&painter, option);
    return image;
}

} // namespace

// Each slot builds its own pane or property, so no state carries over from one test to the next.
class TestPropertyCustom : public QObject {
    Q_OBJECT

private slots:
    // Checks the palette table itself and that a colour property exposes that same table laid out
    // in 5 columns, giving 4 rows for the 20 entries.
    void paletteHasTheSealRedSecond()
    {
        const QList<SealColor> palette = SealColorPalette();
        QCOMPARE(palette.size(), 20);
        QCOMPARE(palette.at(0), MakeSealColor(0, 0, 0));
        QCOMPARE(palette.at(1), MakeSealColor(200, 0, 0));
        QCOMPARE(palette.at(2), MakeSealColor(0, 128, 0));
        QCOMPARE(palette.at(8), MakeSealColor(192, 220, 192));
        QCOMPARE(palette.at(10), MakeSealColor(255, 251, 240));
        QCOMPARE(palette.at(19), MakeSealColor(255, 255, 255));
        // The property is built with SealRed as its initial value; the palette it reports does not
        // depend on that value.
        CSealColorProperty prop(QStringLiteral("颜色"), SealRed, QString());
        QCOMPARE(prop.GetPalette(), palette);
        QCOMPARE(prop.GetColumnsNumber(), 5);
        QCOMPARE(prop.GetOtherLabel(), QStringLiteral("其他..."));
    }

    void cellTextAndSwatch_data()
    {
        QTest::addColumn<SealColor>("color");
        QTest::addColumn<bool>("allowNone");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QColor>("swatch");
        QTest::addColumn<bool>("crossed");
        // SealColor keeps red in its lowest byte: 0x000000C8 has red 0xC8 = 200, green 0 and blue
        // 0, so the text reads c80000 in RRGGBB order.
        QTest::newRow("seal red") << SealColor(0x000000C8) << false << "c80000" << QColor(200, 0, 0) << false;
        QTest::newRow("blue-ish") << MakeSealColor(0x40, 0x80, 0xff) << true << "4080ff" << QColor(0x40, 0x80, 0xff)
                                  << false;
        // 0x7F0000C8 differs only in the top byte, yet gives the same text and swatch as
        // 0x000000C8.
        QTest::newRow("top byte ignored") << SealColor(0x7F0000C8) << false << "c80000" << QColor(200, 0, 0) << false;
        // With allowNone set, no colour is shown as the label and a white swatch crossed in black.
        QTest::newRow("no colour where allowed") << ColorTransparent << true << "透明" << QColor(Qt::white) << true;
        // Where no colour is not offered, the renderer draws the value as
        // opaque white, and the cell says so.
        QTest::newRow("no colour elsewhere") << ColorTransparent << false << "ffffff" << QColor(Qt::white) << false;
    }

    // Checks the round trip through SetColor and GetColor, the text in both FormatProperty and
    // column 1, and the drawn swatch pixels.
    void cellTextAndSwatch()
    {
        QFETCH(SealColor, color);
        QFETCH(bool, allowNone);
        QFETCH(QString, text);
        QFETCH(QColor, swatch);
        QFETCH(bool, crossed);

        CSealColorProperty prop(QStringLiteral("颜色"), SealRed, QString(), allowNone);
        prop.SetColor(color);
        QCOMPARE(prop.GetColor(), color);
        QCOMPARE(prop.FormatProperty(), text);
        QCOMPARE(prop.text(1), text);

        const QImage cell = DrawCell(prop);
        // For a 120 by 20 cell the swatch is the square from (2,2) to (18,18); the checks below
        // sample its frame corners, its inside and its centre.
        const QRect square = CSealColorProperty::SwatchRect(QRect(0, 0, 120, 20));
        QCOMPARE(square, QRect(2, 2, 17, 17));
        QCOMPARE(cell.pixelColor(square.topLeft()), QColor(Qt::black));     // frame
        QCOMPARE(cell.pixelColor(square.bottomRight()), QColor(Qt::black)); // frame
        // (6,16) sits inside the frame but away from the centre, where a cross would run, so it
        // shows the fill colour in every row.
        QCOMPARE(cell.pixelColor(square.left() + 4, square.bottom() - 2), swatch);
        // The centre (10,10) lies on both diagonals of the square, so it is black when the cross
        // is drawn and shows the fill colour otherwise.
        QCOMPARE(cell.pixelColor(square.center()), crossed ? QColor(Qt::black) : swatch);
        // (1,1) lies outside the swatch frame and must keep the gray fill from DrawCell.
        QCOMPARE(cell.pixelColor(1, 1), QColor(Qt::gray)); // outside the swatch
    }

    // Only some colour properties offer a no-colour button: the seal background and the border
    // fill and outline colours do, while the text and shape colours do not.
    void noColourEntryOnlyWhereAllowed()
    {
        Seams seams;
        auto wnd = ShownPane(true, [&seams](CPropertiesWnd& pane) { pane.SetDialogs(seams.dialogs()); });
        CColorPalettePopup* popup = OpenPalette(wnd->grid(), wnd->sealBackground());
        QVERIFY(popup);
        QVERIFY(popup->noneButton());
        QCOMPARE(popup->noneButton()->text(), QStringLiteral("透明"));
        QCOMPARE(popup->swatchCount(), 20);
        QCOMPARE(popup->otherButton()->text(), QStringLiteral("其他..."));
        // Each popup is closed and the edit ended before the next property is opened, so only one
        // in-place editor exists at a time.
        popup->close();
        wnd->grid()->EndEditItem(false);

        popup = OpenPalette(wnd->grid(), wnd->borderProperties(2).fillColor);
        QVERIFY(popup && popup->noneButton());
        popup->close();
        wnd->grid()->EndEditItem(false);

        // A border's outline offers "no outline" under its own name.
        popup = OpenPalette(wnd->grid(), wnd->borderProperties(0).lineColor);
        QVERIFY(popup && popup->noneButton());
        QCOMPARE(popup->noneButton()->text(), QStringLiteral("无边线"));
        popup->close();
        wnd->grid()->EndEditItem(false);

        // Both of these colour properties are expected to open a palette without the no-colour
        // button.
        for (CSealColorProperty* prop : {wnd->textProperties(0).color, wnd->shapeProperties(0).color}) {
            popup = OpenPalette(wnd->grid(), prop);
            QVERIFY(popup);
            QVERIFY(!popup->noneButton());
            popup->close();
            wnd->grid()->EndEditItem(false);
        }
    }

    // The renderer draws no outline for no colour: the cell says so, and a
    // typed or picked white is white.
    void borderWithoutOutlineCanBecomeWhite()
    {
        Seams seams;
        auto wnd = ShownPane(true, [&seams](CPropertiesWnd& pane) { pane.SetDialogs(seams.dialogs()); });
        CPropertyGridCtrl* grid = wnd->grid();
        CSealColorProperty* prop = wnd->borderProperties(0).lineColor;
        // The spy is set up after the pane exists, so only the edits made in this test are
        // counted.
        QSignalSpy edits(wnd.get(), &CPropertiesWnd::templateEdited);
        const SealColor white = MakeSealColor(255, 255, 255);
        SealTemplate out;

        // SetColor is called directly on the property; it is not counted as a template edit, since
        // the spy stays at 1 after the typed commit that follows.
        prop->SetColor(ColorTransparent);
        QCOMPARE(prop->text(1), QStringLiteral("无边线"));
        auto* edit = qobject_cast<CButtonEdit*>(grid->EditItem(prop));
        QVERIFY(edit);
        QCOMPARE(edit->lineEdit()->text(), QStringLiteral("无边线"));
        // Selecting everything first makes the typed digits replace the label instead of being
        // appended to it.
        edit->lineEdit()->selectAll();
        QTest::keyClicks(edit->lineEdit(), QStringLiteral("ffffff"));
        QTest::keyClick(edit->lineEdit(), Qt::Key_Return);
        // Return commits and closes the in-place editor; QTRY waits until the grid has torn it
        // down.
        QTRY_VERIFY(!grid->InPlaceEditor());
        wnd->GetSealTemplate(out);
        QCOMPARE(out.borders[0].lineColor, white);
        QCOMPARE(prop->text(1), QStringLiteral("ffffff"));
        QCOMPARE(edits.count(), 1);

        prop->SetColor(ColorTransparent);
        CColorPalettePopup* popup = OpenPalette(grid, prop);
        QVERIFY(popup);
        // The popup marks the current value, here no colour, by checking its no-colour button.
        QVERIFY(popup->noneButton()->isChecked());
        QTest::mouseClick(popup->swatchButton(19), Qt::LeftButton); // (255, 255, 255)
        QTRY_VERIFY(!grid->InPlaceEditor());
        wnd->GetSealTemplate(out);
        QCOMPARE(out.borders[0].lineColor, white);
        // Picking white over no colour is a change, so the second commit notifies as well,
        // bringing the total to 2.
        QCOMPARE(edits.count(), 2);
    }

    // The palette opened from the keyboard is walked with the arrow keys,
    // Enter picks, and the swatch with the focus is plain to see. Keys go
    // through the window system, as a user's do.
    void paletteFromTheKeyboard()
    {
        Seams seams;
        auto wnd = ShownPane(true, [&seams](CPropertiesWnd& pane) { pane.SetDialogs(seams.dialogs()); });
        CPropertyGridCtrl* grid = wnd->grid();
        CSealColorProperty* prop = wnd->shapeProperties(0).color; // seal red: swatch 1
        auto* edit = qobject_cast<CButtonEdit*>(grid->EditItem(prop));
        QVERIFY(edit);
        // Focus has to sit in the editor's line edit before Alt+Down can open the palette.
        edit->lineEdit()->setFocus();
        QTRY_VERIFY(edit->lineEdit()->hasFocus());
        // The key goes to the window handle rather than a widget, so it passes through Qt's normal
        // event delivery and focus handling.
        QTest::keyClick(edit->window()->windowHandle(), Qt::Key_Down, Qt::AltModifier);
        CColorPalettePopup* popup = nullptr;
        QTRY_VERIFY((popup = prop->Popup()) != nullptr);
        QVERIFY(QTest::qWaitForWindowExposed(popup));
        // The popup opens with focus on the swatch of the current value, index 1 for seal red.
        QTRY_COMPARE(QApplication::focusWidget(), popup->swatchButton(1));

        // Sends each key through the popup's window handle, as a user's keystroke would arrive.
        auto press = [popup](Qt::Key key) { QTest::keyClick(popup->windowHandle(), key); };
        press(Qt::Key_Right);
        QCOMPARE(QApplication::focusWidget(), popup->swatchButton(2));
        // With 5 columns, Down adds 5 to the index: 2 becomes 7. Left then takes 7 to 6, and Up
        // takes 6 back to 1.
        press(Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(), popup->swatchButton(7));
        press(Qt::Key_Left);
        QCOMPARE(QApplication::focusWidget(), popup->swatchButton(6));
        press(Qt::Key_Up);
        QCOMPARE(QApplication::focusWidget(), popup->swatchButton(1));

        // The focused swatch looks unlike the others around it.
        press(Qt::Key_Down);
        press(Qt::Key_Right);
        QCOMPARE(QApplication::focusWidget(), popup->swatchButton(7));
        const QImage focused = popup->swatchButton(7)->grab().toImage();
        // Right moves focus on to swatch 8, so the second grab shows swatch 7 without focus.
        press(Qt::Key_Right);
        const QImage unfocused = popup->swatchButton(7)->grab().toImage();
        int changed = 0;
        for (int y = 0; y < focused.height(); ++y)
            for (int x = 0; x < focused.width(); ++x) {
                const QRgb a = focused.pixel(x, y), b = unfocused.pixel(x, y);
                // Counts the pixels whose gray level differs by more than 60 between the focused
                // and unfocused images of the same swatch.
                changed += qAbs(qGray(a) - qGray(b)) > 60;
            }
        // Requires at least twice the sum of width and height, about the size of a ring around the
        // button; a 20 by 20 button would need 80 changed pixels.
        QVERIFY2(changed >= 2 * (focused.width() + focused.height()), qPrintable(QString::number(changed)));

        // Return picks the focused swatch, index 8, which matches palette entry 8 in the first
        // test, and closes both the popup and the editor.
        press(Qt::Key_Return); // swatch 8: RGB(192, 220, 192)
        QTRY_VERIFY(!prop->Popup());
        QTRY_VERIFY(!grid->InPlaceEditor());
        QCOMPARE(prop->GetColor(), MakeSealColor(192, 220, 192));
    }

    // Shows that picking a swatch commits at once and notifies only when the value changes,
    // including the no-colour choice on the background.
    void choosingFromThePalette()
    {
        Seams seams;
        auto wnd = ShownPane(true, [&seams](CPropertiesWnd& pane) { pane.SetDialogs(seams.dialogs()); });
        CPropertyGridCtrl* grid = wnd->grid();
        QSignalSpy edits(wnd.get(), &CPropertiesWnd::templateEdited);

        CColorPalettePopup* popup = OpenPalette(grid, wnd->shapeProperties(0).color);
        QVERIFY(popup);
        // Swatch 13 is (255,0,0), which differs from the starting seal red, so this click yields
        // one notification.
        QTest::mouseClick(popup->swatchButton(13), Qt::LeftButton); // (255, 0, 0)
        QTRY_VERIFY(!grid->InPlaceEditor());
        QCOMPARE(wnd->shapeProperties(0).color->GetColor(), MakeSealColor(255, 0, 0));
        QCOMPARE(edits.count(), 1);

        // The colour already chosen: no notification.
        popup = OpenPalette(grid, wnd->shapeProperties(0).color);
        QVERIFY(popup);
        QVERIFY(popup->swatchButton(13)->isChecked());
        // Clicking the swatch that is already checked still closes the editor, but adds no
        // notification because the stored value is unchanged.
        QTest::mouseClick(popup->swatchButton(13), Qt::LeftButton);
        QTRY_VERIFY(!grid->InPlaceEditor());
        QCOMPARE(edits.count(), 1);

        // The background is set to white directly first, so the no-colour click below is a real
        // change and notifies.
        wnd->sealBackground()->SetColor(MakeSealColor(255, 255, 255));
        popup = OpenPalette(grid, wnd->sealBackground());
        QVERIFY(popup);
        QTest::mouseClick(popup->noneButton(), Qt::LeftButton);
        QTRY_VERIFY(!grid->InPlaceEditor());
        SealTemplate out;
        wnd->GetSealTemplate(out);
        QCOMPARE(out.backgroundColor, ColorTransparent);
        QCOMPARE(edits.count(), 2);
    }

    // The button at the end of the palette hands off to the colour dialog. A cancel leaves both
    // the value and the open editor alone, and an accepted colour is committed in the same way as
    // a swatch.
    void otherColourComesFromTheColourDialog()
    {
        Seams seams;
        auto wnd = ShownPane(true, [&seams](CPropertiesWnd& pane) { pane.SetDialogs(seams.dialogs()); });
        CPropertyGridCtrl* grid = wnd->grid();
        QSignalSpy edits(wnd.get(), &CPropertiesWnd::templateEdited);
        CSealColorProperty* prop = wnd->textProperties(1).color;

        // With a nullopt answer the dialog reports a cancel, so the seal red starting value must
        // survive.
        seams.color = std::nullopt; // cancelled
        CColorPalettePopup* popup = OpenPalette(grid, prop);
        QVERIFY(popup);
        QTest::mouseClick(popup->otherButton(), Qt::LeftButton);
        QTRY_COMPARE(seams.colorRuns, 1);
        QCOMPARE(prop->GetColor(), SealRed);
        QCOMPARE(edits.count(), 0);
        // Ending the edit after the cancel still adds no notification, because the value never
        // changed.
        grid->EndEditItem(true);
        QCOMPARE(edits.count(), 0);

        // An accepted (1,2,3) is stored as is and shown in the cell as 010203.
        seams.color = QColor(1, 2, 3);
        popup = OpenPalette(grid, prop);
        QVERIFY(popup);
        QTest::mouseClick(popup->otherButton(), Qt::LeftButton);
        QTRY_COMPARE(seams.colorRuns, 2);
        QTRY_VERIFY(!grid->InPlaceEditor());
        QCOMPARE(prop->GetColor(), MakeSealColor(1, 2, 3));
        QCOMPARE(prop->text(1), QStringLiteral("010203"));
        QCOMPARE(edits.count(), 1);
    }

    void typedColours_data()
    {
        // The background row uses the seal background, which allows no colour; every other row
        // edits the first border's outline colour, which starts at seal red.
        QTest::addColumn<bool>("background");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<SealColor>("stored");
        QTest::addColumn<int>("notifications");
        QTest::newRow("six digits") << false << "00ff00" << MakeSealColor(0, 255, 0) << 1;
        QTest::newRow("capitals and #") << false << "#0000FF" << MakeSealColor(0, 0, 255) << 1;
        // Three hex digits are expanded by doubling each digit: #ABC gives aa, bb and cc, and #f00
        // gives ff, 00 and 00.
        QTest::newRow("three digits with #, as CSS") << false << "#f00" << MakeSealColor(255, 0, 0) << 1;
        QTest::newRow("three digits") << false << "0f0" << MakeSealColor(0, 255, 0) << 1;
        QTest::newRow("three digits, capitals") << false << "#ABC" << MakeSealColor(0xaa, 0xbb, 0xcc) << 1;
        // Colour names are accepted in any case, so DarkOrange yields (255,140,0).
        QTest::newRow("a colour name") << false << "blue" << MakeSealColor(0, 0, 255) << 1;
        QTest::newRow("a colour name in capitals") << false << "DarkOrange" << MakeSealColor(255, 140, 0) << 1;
        // Typing the value the property already holds commits without a notification.
        QTest::newRow("the same colour") << false << "c80000" << SealRed << 0;
        // Digit counts other than 3 or 6, and words that are not colour names, are rejected: the
        // value stays seal red and nothing is notified.
        QTest::newRow("two digits") << false << "ff" << SealRed << 0;
        QTest::newRow("five digits") << false << "12345" << SealRed << 0;
        QTest::newRow("four digits") << false << "#1234" << SealRed << 0;
        QTest::newRow("not a colour") << false << "reddish" << SealRed << 0;
        // transparent is turned down as a name here, so no colour can only be chosen through its
        // own label.
        QTest::newRow("transparent is no colour name here") << false << "transparent" << SealRed << 0;
        QTest::newRow("seven digits") << false << "1234567" << SealRed << 0;
        // The no-colour label is refused where no colour is not offered, and accepted on the
        // background, where it stores ColorTransparent.
        QTest::newRow("透明 where not offered") << false << "透明" << SealRed << 0;
        QTest::newRow("透明 on the background") << true << "透明" << ColorTransparent << 1;
    }

    void typedColours()
    {
        QFETCH(bool, background);
        QFETCH(QString, typed);
        QFETCH(SealColor, stored);
        QFETCH(int, notifications);

        Seams seams;
        auto wnd = ShownPane(true, [&seams](CPropertiesWnd& pane) { pane.SetDialogs(seams.dialogs()); });
        CPropertyGridCtrl* grid = wnd->grid();
        // The background is set to seal red below, so both kinds of property open their editor
        // showing c80000.
        CSealColorProperty* prop = background ? wnd->sealBackground() : wnd->borderProperties(0).lineColor;
        if (background)
            prop->SetColor(SealRed);
        // The spy starts after the direct SetColor, so that call is never counted.
        QSignalSpy edits(wnd.get(), &CPropertiesWnd::templateEdited);

        auto* edit = qobject_cast<CButtonEdit*>(grid->EditItem(prop));
        QVERIFY(edit);
        QCOMPARE(edit->lineEdit()->text(), QStringLiteral("c80000"));
        edit->lineEdit()->selectAll();
        // Text starting with a non-ASCII character is delivered as an input-method commit; ASCII
        // text is typed as key clicks.
        if (typed.at(0).unicode() < 0x80) {
            QTest::keyClicks(edit->lineEdit(), typed);
        } else {
            QInputMethodEvent commit; // typed through the input method
            commit.setCommitString(typed);
            QApplication::sendEvent(edit->lineEdit(), &commit);
        }
        QTest::keyClick(edit->lineEdit(), Qt::Key_Return);
        QTRY_VERIFY(!grid->InPlaceEditor());
        QCOMPARE(prop->GetColor(), stored);
        QCOMPARE(edits.count(), notifications);
        // Whether the input was accepted or refused, the cell text afterwards matches what
        // FormatProperty reports for the stored value.
        QCOMPARE(prop->text(1), prop->FormatProperty());
    }

    // Opening the editor of "透明" and pressing Return keeps it.
    void noColourSurvivesAnUntouchedEditor()
    {
        // On the background the default value is no colour, so its editor opens showing the label
        // rather than hex digits.
        Seams seams;
        auto wnd = ShownPane(true, [&seams](CPropertiesWnd& pane) { pane.SetDialogs(seams.dialogs()); });
        QSignalSpy edits(wnd.get(), &CPropertiesWnd::templateEdited);
        auto* edit = qobject_cast<CButtonEdit*>(wnd->grid()->EditItem(wnd->sealBackground()));
        QVERIFY(edit);
        QCOMPARE(edit->lineEdit()->text(), QStringLiteral("透明"));
        QTest::keyClick(edit->lineEdit(), Qt::Key_Return);
        QTRY_VERIFY(!wnd->grid()->InPlaceEditor());
        QCOMPARE(wnd->sealBackground()->GetColor(), ColorTransparent);
        QCOMPARE(edits.count(), 0);
    }

    // Each row gives the dialog's reply, whether it is accepted, and the face,
    // bold/italic/underline flags and notification count expected afterwards.
    void fontDialogAnswers_data()
    {
        QTest::addColumn<QString>("answerFace");
        QTest::addColumn<int>("answerWeight");
        QTest::addColumn<int>("answerItalic");
        QTest::addColumn<int>("answerUnderline");
        QTest::addColumn<bool>("accept");
        QTest::addColumn<QString>("face");
        QTest::addColumn<QList<int>>("flags");
        QTest::addColumn<int>("notifications");

        // The text starts as "图章专用字体", bold, not italic, not underlined.
        const QString seal = QStringLiteral("图章专用字体");
        QTest::newRow("same face and flags") << seal << 700 << 0 << 0 << true << seal << QList<int>{1, 0, 0} << 0;
        QTest::newRow("only underline") << seal << 700 << 0 << 1 << true << seal << QList<int>{1, 0, 1} << 1;
        QTest::newRow("another face") << "DejaVu Sans" << 700 << 0 << 0 << true << "DejaVu Sans"
                                       << QList<int>{1, 0, 0} << 1;
        QTest::newRow("face and flags at once") << "DejaVu Serif" << 400 << 1 << 0 << true << "DejaVu Serif"
                                                << QList<int>{0, 1, 0} << 1;
        // Weight 600 is stored as not bold while 700 is bold, so the boundary lies between the
        // two.
        QTest::newRow("weight 600 is not bold") << seal << 600 << 0 << 0 << true << seal << QList<int>{0, 0, 0} << 1;
        // When cancelled, the reply is ignored and the starting font and flags stay, with no
        // notification.
        QTest::newRow("cancelled") << "DejaVu Sans" << 400 << 1 << 1 << false << seal << QList<int>{1, 0, 0} << 0;
    }

    // Each case clicks the font button once and checks what the dialog was handed and what the
    // property, its cell and its editor show afterwards.
    void fontDialogAnswers()
    {
        QFETCH(QString, answerFace);
        QFETCH(int, answerWeight);
        QFETCH(int, answerItalic);
        QFETCH(int, answerUnderline);
        QFETCH(bool, accept);
        QFETCH(QString, face);
        QFETCH(QList<int>, flags);
        QFETCH(int, notifications);

        Seams seams;
        seams.font.accept = accept;
        seams.font.answer = SealLogFont{answerFace, answerWeight, quint8(answerItalic), quint8(answerUnderline)};
        auto wnd = ShownPane(true, [&seams](CPropertiesWnd& pane) { pane.SetDialogs(seams.dialogs()); });
        CSealFontProperty* prop = wnd->textProperties(0).font;
        QSignalSpy edits(wnd.get(), &CPropertiesWnd::templateEdited);
        // Stays -1 unless templateEdited fires. Otherwise the handler sets it to 1 when the
        // template it reads already holds the expected face, proving the font is stored before the
        // signal goes out.
        int faceSeenBySignal = -1;
        connect(wnd.get(), &CPropertiesWnd::templateEdited, this, [&] {
            SealTemplate seen;
            wnd->GetSealTemplate(seen);
            faceSeenBySignal = QString::fromUtf16(seen.texts[0].font.faceName) == face ? 1 : 0;
        });

        auto* edit = qobject_cast<CButtonEdit*>(wnd->grid()->EditItem(prop));
        QVERIFY(edit);
        // The font editor is read-only, so the face changes only through the dialog.
        QVERIFY(edit->lineEdit()->isReadOnly());
        QTest::mouseClick(edit->button(), Qt::LeftButton);
        // The dialog is opened with the current font: the starting face, weight 700 and not
        // italic.
        QCOMPARE(seams.font.runs, 1);
        QCOMPARE(seams.font.given.faceName, QStringLiteral("图章专用字体"));
        QCOMPARE(seams.font.given.weight, 700);
        QCOMPARE(seams.font.given.italic, quint8(0));

        QCOMPARE(prop->FormatProperty(), face);
        QCOMPARE(prop->text(1), face);
        QCOMPARE(edit->lineEdit()->text(), face);
        // The flags are compared as a list in the order bold, italic, underline, matching the
        // table column.
        QCOMPARE((QList<int>{prop->m_bBold, prop->m_bItalic, prop->m_bUnderline}), flags);
        QCOMPARE(edits.count(), notifications);
        if (notifications > 0)
            QCOMPARE(faceSeenBySignal, 1);
        // The change is applied and notified at the click itself, so the property is not left
        // modified, and ending the edit with true adds no further notification.
        QVERIFY(!prop->IsModified());
        wnd->grid()->EndEditItem(true);
        QCOMPARE(edits.count(), notifications);
    }

    // Shows how raw flag values in a stored SealFont become the font handed to the dialog: bold 2
    // becomes weight 700, and only the low byte of italic and underline counts.
    void fontDialogGetsTheStoredFlags()
    {
        Seams seams;
        seams.font.accept = true;
        auto wnd = ShownPane(true, [&seams](CPropertiesWnd& pane) { pane.SetDialogs(seams.dialogs()); });
        CSealFontProperty* prop = wnd->textProperties(1).font;
        SealFont font{};
        font.bold = 2;
        font.italic = 0x101; // low byte 1
        font.underline = 0x100; // low byte 0
        // The SealFont is value-initialised, so its face is empty, and the cell shows an empty
        // string.
        prop->SetSealFont(font);
        QCOMPARE(prop->text(1), QString()); // empty face
        seams.font.answer = SealLogFont{QStringLiteral("DejaVu Sans"), 700, 1, 0};

        auto* edit = qobject_cast<CButtonEdit*>(wnd->grid()->EditItem(prop));
        QVERIFY(edit);
        // F4 in the line edit acts like a click on the button and opens the dialog once.
        QTest::keyClick(edit->lineEdit(), Qt::Key_F4); // the button from the keyboard
        QCOMPARE(seams.font.runs, 1);
        QCOMPARE(seams.font.given.faceName, QString()); // the dialog keeps its own default face
        QCOMPARE(seams.font.given.weight, 700);
        QCOMPARE(seams.font.given.italic, quint8(1));
        QCOMPARE(seams.font.given.underline, quint8(0));
        // 2 became 1: the flags are stored as 0 or 1.
        QCOMPARE((QList<int>{prop->m_bBold, prop->m_bItalic, prop->m_bUnderline}), (QList<int>{1, 1, 0}));
        QCOMPARE(prop->FormatProperty(), QStringLiteral("DejaVu Sans"));
    }

    // A face name of 40 units comes back from the template as its first 31 units followed by a
    // terminating zero at index 31.
    void longFaceNamesAreCutTo31Units()
    {
        Seams seams;
        seams.font.answer = SealLogFont{QString(40, QLatin1Char('F')), 400, 0, 0};
        auto wnd = ShownPane(true, [&seams](CPropertiesWnd& pane) { pane.SetDialogs(seams.dialogs()); });
        CSealFontProperty* prop = wnd->textProperties(0).font;
        // OnClickButton is called directly, with no editor open, and still stores the dialog's
        // answer in the template.
        prop->OnClickButton();
        SealTemplate out;
        wnd->GetSealTemplate(out);
        QCOMPARE(QString::fromUtf16(out.texts[0].font.faceName), QString(31, QLatin1Char('F')));
        QCOMPARE(out.texts[0].font.faceName[31], u'\0');
    }

    // The picture path property uses an open-file dialog. An answer is written into the editor and
    // notified at once, while a cancel leaves the path as it was.
    void pictureFileDialog()
    {
        Seams seams;
        auto wnd = ShownPane(true, [&seams](CPropertiesWnd& pane) { pane.SetDialogs(seams.dialogs()); });
        CPropertyGridCtrl* grid = wnd->grid();
        QSignalSpy edits(wnd.get(), &CPropertiesWnd::templateEdited);
        CPropertyGridFileProperty* prop = wnd->shapeProperties(0).imagePath;
        QVERIFY(prop->IsOpenDialog());

        seams.file.answer = QStringLiteral("/home/me/印.png");
        auto* edit = qobject_cast<CButtonEdit*>(grid->EditItem(prop));
        QVERIFY(edit);
        // Unlike the font editor, the path can also be typed, so the line edit stays writable.
        QVERIFY(!edit->lineEdit()->isReadOnly());
        QTest::mouseClick(edit->button(), Qt::LeftButton);
        QCOMPARE(seams.file.runs, 1);
        // No path is stored yet, so the dialog starts from an empty current path.
        QCOMPARE(seams.file.current, QString());
        QCOMPARE(seams.file.filters,
                 (QStringList{"图片文件(*.jpg *.gif *.png *.ico)", "JPG图片(*.jpg)", "PNG图片(*.png)",
                              "GIF图片(*.gif)", "图标文件(*.ico)"}));
        // The dialog is handed png as the default suffix, with the image filters listed first and
        // then one per type.
        QCOMPARE(seams.file.suffix, QStringLiteral("png"));
        QCOMPARE(edit->lineEdit()->text(), QStringLiteral("/home/me/印.png"));
        QCOMPARE(edits.count(), 1);
        grid->EndEditItem(true);
        // The path was already notified when the dialog answered, so ending the edit adds nothing
        // more.
        QCOMPARE(edits.count(), 1);
        SealTemplate out;
        wnd->GetSealTemplate(out);
        QCOMPARE(QString::fromUtf16(out.shapes[0].imagePath), QStringLiteral("/home/me/印.png"));

        // The second click is cancelled: the dialog receives the stored path as its current value,
        // and both the text and the notification count stay unchanged.
        seams.file.answer = std::nullopt;
        edit = qobject_cast<CButtonEdit*>(grid->EditItem(prop));
        QVERIFY(edit);
        QTest::mouseClick(edit->button(), Qt::LeftButton);
        QCOMPARE(seams.file.current, QStringLiteral("/home/me/印.png"));
        QCOMPARE(prop->text(1), QStringLiteral("/home/me/印.png"));
        QCOMPARE(edits.count(), 1);
    }

    // A click on the button drawn in the selected row opens the dialog at once.
    void clickOnTheRowButtonOpensTheDialog()
    {
        // The font dialog is set to cancel, so the click opens it without changing anything, and
        // only the call count and the edited property are checked.
        Seams seams;
        seams.font.accept = false;
        auto wnd = ShownPane(true, [&seams](CPropertiesWnd& pane) { pane.SetDialogs(seams.dialogs()); });
        CPropertyGridTree* tree = wnd->grid()->tree();
        CSealFontProperty* prop = wnd->textProperties(0).font;
        // Selecting the row first is what makes the tree draw a button in its value cell, so the
        // rectangle below has a button to hit.
        wnd->grid()->SetCurSel(prop);
        const QRect button = tree->ButtonRect(tree->ValueIndex(prop));
        // The click goes to the viewport at the centre of the button's rectangle, as a real mouse
        // click would.
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, button.center());
        QCOMPARE(seams.font.runs, 1);
        // The same click also starts in-place editing of that property.
        QCOMPARE(wnd->grid()->EditedProperty(), prop);
    }
};

// Creates the application object and runs every private slot of TestPropertyCustom as a test
// function.
QTEST_MAIN(TestPropertyCustom)
#include "test_property_custom.moc"
