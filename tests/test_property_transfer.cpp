// Records into the grid and back: round trips of the default and built-in
// designs with every field kept (the grid is a view: what it was shown and
// nobody edited comes back as it was), the limits applied to values typed
// through the real in-place editors, the value conversions, and the one
// change notification per committed edit.

#include "EditorFixtures.h"
#include "BuiltinTemplates.h"
#include "FieldText.h"
#include "MillimetreProperty.h"
#include "PropertiesWnd.h"
#include "PropertyGridCtrl.h"
#include "PropertyGridProperty.h"
#include "SealColorProperty.h"
#include "SealDefaults.h"
#include "SealFontProperty.h"
#include "SealIntProperty.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>

#include <climits>

#include <cstring>
#include <functional>
#include <limits>
#include <map>
#include <memory>

using namespace vermilion;
using namespace vermilion::test;

namespace {

// The first byte where two records differ, or -1.
int FirstDifference(const SealTemplate& a, const SealTemplate& b)
{
    const auto* pa = reinterpret_cast<const unsigned char*>(&a);
    const auto* pb = reinterpret_cast<const unsigned char*>(&b);
    for (std::size_t i = 0; i < sizeof(SealTemplate); ++i) {
        if (pa[i] != pb[i])
            return int(i);
    }
    return -1;
}

SealTemplate ThroughGrid(CPropertiesWnd& wnd, const SealTemplate& record)
{
    wnd.SetSealTemplate(record);
    SealTemplate out;
    std::memset(&out, 0xA5, sizeof out); // the transfer must overwrite every byte
    wnd.GetSealTemplate(out);
    return out;
}

// Types text as a user does: ASCII on the keyboard, the rest through the
// input method.
void TypeText(QWidget* target, const QString& text)
{
    qsizetype i = 0;
    while (i < text.size()) {
        const bool ascii = text.at(i).unicode() < 0x80;
        qsizetype end = i;
        while (end < text.size() && (text.at(end).unicode() < 0x80) == ascii)
            ++end;
        const QString run = text.mid(i, end - i);
        if (ascii) {
            QTest::keyClicks(target, run);
        } else {
            QInputMethodEvent commit;
            commit.setCommitString(run);
            QApplication::sendEvent(target, &commit);
        }
        i = end;
    }
}

// Types `text` into the property's in-place editor and presses Return, as a user would.
void TypeAndCommit(CPropertyGridCtrl* grid, CPropertyGridProperty* prop, const QString& text)
{
    QWidget* editor = grid->EditItem(prop);
    QVERIFY(editor);
    QWidget* target = nullptr;
    if (auto* spin = qobject_cast<QSpinBox*>(editor)) {
        spin->selectAll();
        target = spin;
    } else if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        combo->lineEdit()->selectAll();
        target = combo->lineEdit();
    } else if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
        edit->selectAll();
        target = edit;
    } else if (auto* buttonEdit = qobject_cast<CButtonEdit*>(editor)) {
        buttonEdit->lineEdit()->selectAll();
        target = buttonEdit->lineEdit();
    }
    QVERIFY(target);
    TypeText(target, text);
    QTest::keyClick(target, Qt::Key_Return);
    QTRY_VERIFY(!grid->InPlaceEditor());
}

using Field = std::function<std::int32_t(const SealTemplate&)>;

const std::map<QString, Field>& Fields()
{
    static const std::map<QString, Field> fields = {
        {"seal.width", [](const SealTemplate& r) { return r.width; }},
        {"seal.height", [](const SealTemplate& r) { return r.height; }},
        {"clip.left", [](const SealTemplate& r) { return r.clipLeft; }},
        {"border1.lineWidth", [](const SealTemplate& r) { return r.borders[0].lineWidth; }},
        {"border2.lineWidth", [](const SealTemplate& r) { return r.borders[1].lineWidth; }},
        {"border1.roundness", [](const SealTemplate& r) { return r.borders[0].roundness; }},
        {"border1.type", [](const SealTemplate& r) { return r.borders[0].type; }},
        {"border1.height", [](const SealTemplate& r) { return r.borders[0].height; }},
        {"text1.areaWidth", [](const SealTemplate& r) { return r.texts[0].areaWidth; }},
        {"text1.offsetX", [](const SealTemplate& r) { return r.texts[0].offsetX; }},
        {"text1.size", [](const SealTemplate& r) { return r.texts[0].size; }},
        {"text1.layout", [](const SealTemplate& r) { return r.texts[0].layout; }},
        {"text2.layout", [](const SealTemplate& r) { return r.texts[1].layout; }},
        {"text3.layout", [](const SealTemplate& r) { return r.texts[2].layout; }},
        {"shape1.roundness", [](const SealTemplate& r) { return r.shapes[0].roundness; }},
        {"shape1.lineWidth", [](const SealTemplate& r) { return r.shapes[0].lineWidth; }},
        {"shape1.type", [](const SealTemplate& r) { return r.shapes[0].type; }},
        {"shape2.type", [](const SealTemplate& r) { return r.shapes[1].type; }},
    };
    return fields;
}

} // namespace

class TestPropertyTransfer : public QObject {
    Q_OBJECT

private slots:
    void defaultRecordComesBackIdentical()
    {
        CPropertiesWnd wnd;
        SealTemplate record;
        FillDefaultTemplate(record);
        const SealTemplate out = ThroughGrid(wnd, record);
        QCOMPARE(FirstDifference(out, record), -1);
    }

    void builtinTemplatesComeBackIdentical_data()
    {
        QTest::addColumn<int>("id");
        for (int id : BuiltinTemplateIds)
            QTest::newRow(QByteArray::number(id).constData()) << id;
    }

    void builtinTemplatesComeBackIdentical()
    {
        QFETCH(int, id);
        const std::optional<SealTemplate> builtin = LoadBuiltinTemplate(id);
        QVERIFY(builtin);
        QCOMPARE(builtin->version, 1);
        // The header has no row; it is kept all the same.
        const SealTemplate expected = *builtin;

        CPropertiesWnd wnd;
        const SealTemplate out = ThroughGrid(wnd, *builtin);
        QCOMPARE(FirstDifference(out, expected), -1);
    }

    // Values the grid shows as they are and, untouched, gives back as they
    // are: the grid once mended some of them on the way out and zeroed the
    // reserved words it has no row for, so that a template opened and saved
    // without an edit lost them. The limits apply to values typed
    // (limitsOfTypedValues).
    void unusualRecordValues()
    {
        SealTemplate record;
        FillDefaultTemplate(record);
        record.width = -5;
        record.height = 4000;
        record.clipLeft = -20;
        record.clipCorner = 900;
        record.borders[0].type = 3;
        record.borders[1].type = -1;
        record.borders[2].lineWidth = 0;
        record.borders[3].roundness = 250;
        record.borders[4].roundness = -4;
        record.borders[0].lineColor = 0x01020304;
        record.texts[0].layout = 9;
        record.texts[0].size = 5000;
        record.texts[0].spacing = -80;
        record.texts[0].offsetY = -200;
        record.texts[0].color = ColorTransparent;
        record.texts[0].reserved1 = 7;
        record.texts[1].reserved2 = -7;
        record.texts[1].font.bold = 2;
        record.texts[1].font.italic = -1;
        record.texts[1].font.underline = 5;
        SetFieldText(record.texts[2].font.faceName, std::u16string(31, u'字'));
        for (char16_t& unit : record.texts[3].font.faceName)
            unit = u'F'; // no terminator: all 32 units
        record.shapes[0].type = 8;
        record.shapes[1].lineWidth = -3;
        record.shapes[2].roundness = 101;
        SetFieldText(record.shapes[3].imagePath, u"/tmp/图章/印.png");

        CPropertiesWnd wnd;
        const SealTemplate out = ThroughGrid(wnd, record);

        QCOMPARE(wnd.borderProperties(0).type->text(1), QStringLiteral("无"));
        QCOMPARE(wnd.textProperties(0).layout->text(1), QStringLiteral("无"));
        QCOMPARE(wnd.sealWidth()->text(1), QStringLiteral("-5"));

        QCOMPARE(FirstDifference(out, record), -1);
        QCOMPARE(out.texts[0].reserved1, 7);
        QCOMPARE(out.texts[1].reserved2, -7);
    }

    // The ends of the int32 range, as a template file from anyone can carry
    // them: shown and taken back without overflow.
    void extremeRecordValues()
    {
        for (int value : {INT_MIN, INT_MAX}) {
            SealTemplate record;
            FillDefaultTemplate(record);
            record.width = record.height = value;
            record.clipLeft = record.clipCorner = value;
            record.borders[0].type = value;
            record.borders[0].roundness = value;
            record.borders[0].lineWidth = value;
            record.texts[0].size = value;
            record.texts[0].spacing = value;
            record.texts[0].layout = value;
            record.shapes[0].offsetX = value;
            record.shapes[0].roundness = value;
            record.shapes[0].lineWidth = value;

            CPropertiesWnd wnd;
            const SealTemplate out = ThroughGrid(wnd, record);
            QCOMPARE(FirstDifference(out, record), -1);
            // Set through the field table, each under its rule.
            SealDesign design{record, {}};
            for (const char* name : {"width", "height"})
                FindDesignField(FieldGroup::Seal, name)->set(design, 0, std::int32_t(value));
            FindDesignField(FieldGroup::Border, "roundness")->set(design, 0, std::int32_t(value));
            FindDesignField(FieldGroup::Border, "lineWidth")->set(design, 0, std::int32_t(value));
            QCOMPARE(design.record.width, value < 0 ? 0 : value);
            QCOMPARE(design.record.height, value < 0 ? 0 : value);
            QCOMPARE(design.record.borders[0].roundness, value < 0 ? 0 : 100);
            QCOMPARE(design.record.borders[0].lineWidth, value < 0 ? 1 : value);
        }
    }

    void longTextsAreCutTo259Units()
    {
        SealTemplate record;
        FillDefaultTemplate(record);
        for (char16_t& unit : record.texts[0].content)
            unit = u'印'; // 260 units, no terminator
        for (char16_t& unit : record.shapes[0].imagePath)
            unit = u'p';

        // Shown cut; given back untouched as it was.
        CPropertiesWnd wnd;
        SealTemplate out = ThroughGrid(wnd, record);
        QCOMPARE(PropertyValueText(wnd.textProperties(0).content), QString(259, QChar(u'印')));
        QCOMPARE(FirstDifference(out, record), -1);

        // A longer text set through the field table (as an edit is) is cut to 259 units.
        SealDesign design{record, {}};
        const DesignField* content = FindDesignField(FieldGroup::Text, "content");
        content->set(design, 0, CPropertiesWnd::CellValue(*content, wnd.textProperties(0).content));
        QCOMPARE(FieldText(design.record.texts[0].content), std::u16string_view(std::u16string(259, u'印')));
        QCOMPARE(design.record.texts[0].content[259], u'\0');
        content->set(design, 1, std::u16string(400, u'x'));
        QCOMPARE(FieldText(design.record.texts[1].content).size(), std::size_t(259));
    }

    void nullRecordsDoNothing()
    {
        CPropertiesWnd wnd;
        SealTemplate record;
        FillDefaultTemplate(record);
        wnd.SetSealTemplate(record);
        wnd.SetSealTemplate(nullptr);
        wnd.GetSealTemplate(nullptr);
        SealTemplate out;
        wnd.GetSealTemplate(&out);
        QCOMPARE(FirstDifference(out, record), -1);
    }

    void limitsOfTypedValues_data()
    {
        QTest::addColumn<QStringList>("path");
        QTest::addColumn<int>("occurrence");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("stored");

        QTest::addColumn<QString>("shown");

        // shown: what the cell shows afterwards, when not what was typed.
        auto row = [](const char* name, QStringList path, int occurrence, const char* typed, const char* field,
                      int stored, const char* shown = nullptr) {
            QTest::newRow(name) << path << occurrence << QString::fromUtf8(typed) << QString::fromUtf8(field)
                                << stored << QString::fromUtf8(shown ? shown : typed);
        };
        row("0 into a border line width", {"图章边框", "边框1", "线宽"}, 0, "0", "border1.lineWidth", 1);
        row("-7 into a border line width", {"图章边框", "边框2", "线宽"}, 0, "-7", "border2.lineWidth", 1);
        row("0 into a shape line width", {"附加图形", "图形1", "线宽"}, 0, "0", "shape1.lineWidth", 1);
        row("150 into a shape roundness", {"附加图形", "图形1", "圆度"}, 0, "150", "shape1.roundness", 100);
        row("-3 into a shape roundness", {"附加图形", "图形1", "圆度"}, 0, "-3", "shape1.roundness", 0);
        row("101 into a border roundness", {"图章边框", "边框1", "圆度"}, 0, "101", "border1.roundness", 100);
        row("-10 into the seal width", {"图章规格", "宽度"}, 0, "-10", "seal.width", 0);
        row("-1 into the seal height", {"图章规格", "高度"}, 0, "-1", "seal.height", 0);
        row("-10 into a text area width", {"图章文字", "文字1", "宽度"}, 0, "-10", "text1.areaWidth", -10);
        row("800 into a text area width", {"图章文字", "文字1", "宽度"}, 0, "800", "text1.areaWidth", 800);
        row("-30 into a text offset", {"图章文字", "文字1", "横向偏移"}, 0, "-30", "text1.offsetX", -30);
        row("0 into a text size", {"图章文字", "文字1", "大小"}, 0, "0", "text1.size", 0);
        row("-5 into the clip left", {"图章边框", "剪辑区域", "左边"}, 0, "-5", "clip.left", -5);
        row("the second 直径 is the height", {"图章边框", "边框1", "直径"}, 1, "123", "border1.height", 123);
        // An option is matched after trimming blanks; text that names no
        // option puts the stored option back in the cell.
        row("a layout with a trailing blank", {"图章文字", "文字3", "排版"}, 0, "底部环排 ", "text3.layout", 2,
            "底部环排");
        row("a layout between blanks", {"图章文字", "文字1", "排版"}, 0, "  横向排列 ", "text1.layout", 3, "横向排列");
        row("a layout typed exactly", {"图章文字", "文字3", "排版"}, 0, "底部环排", "text3.layout", 2);
        row("a border type typed", {"图章边框", "边框1", "类型"}, 0, "矩形", "border1.type", 2);
        row("a shape type without its blank", {"附加图形", "图形1", "类型"}, 0, "实心五星★", "shape1.type", 2,
            "实心五星 ★");
        row("no such layout", {"图章文字", "文字2", "排版"}, 0, "环排", "text2.layout", 2, "底部环排");
        row("a shape type typed exactly", {"附加图形", "图形2", "类型"}, 0, "空心椭圆 ○", "shape2.type", 7);
    }

    void limitsOfTypedValues()
    {
        QFETCH(QStringList, path);
        QFETCH(int, occurrence);
        QFETCH(QString, typed);
        QFETCH(QString, field);
        QFETCH(int, stored);
        QFETCH(QString, shown);

        auto wnd = ShownPane();
        CPropertyGridProperty* prop = wnd->grid()->FindProperty(path, occurrence);
        QVERIFY(prop);
        TypeAndCommit(wnd->grid(), prop, typed);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(prop->text(1), shown);
        SealTemplate out;
        wnd->GetSealTemplate(out);
        QCOMPARE(Fields().at(field)(out), stored);
    }

    void oneNotificationPerCommittedChange()
    {
        auto wnd = ShownPane();
        CPropertyGridCtrl* grid = wnd->grid();
        QSignalSpy edits(wnd.get(), &CPropertiesWnd::templateEdited);

        TypeAndCommit(grid, wnd->sealWidth(), QStringLiteral("320"));
        QCOMPARE(edits.count(), 1);
        TypeAndCommit(grid, wnd->sealWidth(), QStringLiteral("320")); // the same value again
        QCOMPARE(edits.count(), 1);

        // Showing a record tells nobody.
        SealTemplate record;
        FillDefaultTemplate(record);
        wnd->SetSealTemplate(record);
        QCOMPARE(edits.count(), 1);

        // Picking an option commits it at once.
        auto* combo = qobject_cast<QComboBox*>(grid->EditItem(wnd->textProperties(0).layout));
        QVERIFY(combo);
        combo->setCurrentIndex(3);
        emit combo->activated(3);
        QTRY_VERIFY(!grid->InPlaceEditor());
        QCOMPARE(wnd->textProperties(0).layout->text(1), QStringLiteral("横向排列"));
        QCOMPARE(edits.count(), 2);

        // A typed text is committed when the user moves to another row.
        auto* edit = qobject_cast<QLineEdit*>(grid->EditItem(wnd->textProperties(1).content));
        QVERIFY(edit);
        TypeText(edit, QStringLiteral("章"));
        QCOMPARE(edits.count(), 2);
        grid->SetCurSel(wnd->textProperties(1).size);
        QTRY_VERIFY(!grid->InPlaceEditor());
        QCOMPARE(edits.count(), 3);

        // The signal comes after the value is stored.
        SealTemplate seen{};
        connect(wnd.get(), &CPropertiesWnd::templateEdited, this, [&] { wnd->GetSealTemplate(seen); });
        TypeAndCommit(grid, wnd->textProperties(1).size, QStringLiteral("44"));
        QCOMPARE(edits.count(), 4);
        QCOMPARE(seen.texts[1].size, 44);

        // Escape throws the typed value away.
        auto* spin = qobject_cast<QSpinBox*>(grid->EditItem(wnd->sealHeight()));
        QVERIFY(spin);
        spin->selectAll();
        QTest::keyClicks(spin, QStringLiteral("999"));
        QTest::keyClick(spin, Qt::Key_Escape);
        QTRY_VERIFY(!grid->InPlaceEditor());
        QCOMPARE(PropertyValueInt(wnd->sealHeight()), 300);
        QCOMPARE(edits.count(), 4);
    }

    // Return in the tree opens the editor, also right after Return committed one.
    void returnOpensTheEditorAgainAfterACommit()
    {
        auto wnd = ShownPane();
        CPropertyGridCtrl* grid = wnd->grid();
        for (const char* typed : {"310", "320"}) {
            TypeAndCommit(grid, wnd->sealWidth(), QString::fromLatin1(typed));
            QCOMPARE(grid->GetCurSel(), static_cast<CPropertyGridProperty*>(wnd->sealWidth()));
            QTest::keyClick(grid->tree(), Qt::Key_Return);
            QCOMPARE(grid->EditedProperty(), static_cast<CPropertyGridProperty*>(wnd->sealWidth()));
            grid->EndEditItem(false);
        }
        QCOMPARE(PropertyValueInt(wnd->sealWidth()), 320);
    }

    // Closing the pane while a typed value is still in its editor drops the
    // value quietly: nothing is told about a pane that is going away.
    void closingThePaneWithAnOpenEditor()
    {
        auto wnd = ShownPane();
        int edits = 0;
        QObject listener;
        connect(wnd.get(), &CPropertiesWnd::templateEdited, &listener, [&edits] { ++edits; });
        auto* spin = qobject_cast<QSpinBox*>(wnd->grid()->EditItem(wnd->sealWidth()));
        QVERIFY(spin);
        spin->selectAll();
        QTest::keyClicks(spin, QStringLiteral("640"));
        wnd.reset();
        QCoreApplication::processEvents();
        QCOMPARE(edits, 0);
    }

    void recordShownWhileEditingReplacesTheTypedValue()
    {
        auto wnd = ShownPane();
        CPropertyGridCtrl* grid = wnd->grid();
        QSignalSpy edits(wnd.get(), &CPropertiesWnd::templateEdited);
        TypeAndCommit(grid, wnd->sealWidth(), QStringLiteral("420"));
        QCOMPARE(edits.count(), 1);

        auto* spin = qobject_cast<QSpinBox*>(grid->EditItem(wnd->sealWidth()));
        QVERIFY(spin);
        spin->selectAll();
        QTest::keyClicks(spin, QStringLiteral("77"));
        SealTemplate record;
        FillDefaultTemplate(record);
        wnd->SetSealTemplate(record); // e.g. a built-in template chosen meanwhile
        QCOMPARE(spin->value(), 300);
        QTest::keyClick(spin, Qt::Key_Return);
        QTRY_VERIFY(!grid->InPlaceEditor());
        QCOMPARE(PropertyValueInt(wnd->sealWidth()), 300);
        QCOMPARE(edits.count(), 1);
    }

    void valueConversions_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("asInt");
        QTest::addColumn<QString>("asText");
        QTest::newRow("int") << QVariant(300) << 300 << "300";
        QTest::newRow("short") << QVariant::fromValue<short>(-2) << -2 << "-2";
        QTest::newRow("real 12.9") << QVariant(12.9) << 12 << "12.900000";
        QTest::newRow("real -12.9") << QVariant(-12.9) << -12 << "-12.900000";
        QTest::newRow("float") << QVariant::fromValue(2.5f) << 2 << "2.500000";
        QTest::newRow("huge real") << QVariant(1e12) << std::numeric_limits<int>::max() << "1000000000000.000000";
        QTest::newRow("not a number") << QVariant(std::numeric_limits<double>::quiet_NaN()) << 0 << "nan";
        QTest::newRow("true") << QVariant(true) << 1 << "true";
        QTest::newRow("false") << QVariant(false) << 0 << "false";
        QTest::newRow("text") << QVariant(QStringLiteral("42")) << 0 << "42";
        QTest::newRow("nothing") << QVariant() << 0 << "";
        QTest::newRow("a date") << QVariant(QDate(2024, 1, 2)) << 0 << "";
        QTest::newRow("long text") << QVariant(QString(300, QLatin1Char('x'))) << 0 << QString(259, QLatin1Char('x'));
        const QString pair = QString(258, QLatin1Char('a')) + QString::fromUtf8("\xF0\xA0\x80\x80") + "b";
        QTest::newRow("a pair at the cut") << QVariant(pair) << 0 << QString(258, QLatin1Char('a'));
    }

    void valueConversions()
    {
        QFETCH(QVariant, value);
        QFETCH(int, asInt);
        QFETCH(QString, asText);
        CPropertyGridProperty prop(QStringLiteral("值"), value, QString());
        QCOMPARE(PropertyValueInt(&prop), asInt);
        QCOMPARE(PropertyValueText(&prop), asText);
    }

    void integerSetFromRecordReplacesAnyValue()
    {
        CSealIntProperty prop(QStringLiteral("宽度"), 100, QString());
        prop.SetValue(QVariant(12.9));
        QCOMPARE(PropertyValueInt(&prop), 12);
        prop.SetIntValue(300);
        QCOMPARE(prop.GetValue().typeId(), int(QMetaType::Int));
        QCOMPARE(PropertyValueInt(&prop), 300);
    }

    // The physical size: unset cells show the size that applies (0.16 mm a
    // pixel, the height following the aspect), typed lengths are stored,
    // an empty text unsets, other text puts the cell back.
    void physicalSizeCells()
    {
        auto wnd = ShownPane();
        CPropertyGridCtrl* grid = wnd->grid();
        MillimetreProperty* width = wnd->physicalWidth();
        MillimetreProperty* height = wnd->physicalHeight();
        QCOMPARE(width->text(1), QStringLiteral("48 毫米"));
        QCOMPARE(height->text(1), QStringLiteral("48 毫米"));
        QVERIFY(!width->IsModified());

        TypeAndCommit(grid, wnd->sealHeight(), QStringLiteral("200"));
        QCOMPARE(height->text(1), QStringLiteral("32 毫米"));

        QSignalSpy edited(wnd.get(), &CPropertiesWnd::templateEdited);
        TypeAndCommit(grid, width, QStringLiteral("40mm"));
        QCOMPARE(edited.count(), 1);
        QCOMPARE(width->text(1), QStringLiteral("40 毫米"));
        QVERIFY(width->IsModified());
        QCOMPARE(height->text(1), QStringLiteral("26.667 毫米"));
        SealExtension extension;
        wnd->GetSealExtension(extension);
        QCOMPARE(extension.physicalWidthUm, 40000);
        QCOMPARE(extension.physicalHeightUm, 0);

        TypeAndCommit(grid, height, QStringLiteral("30.5"));
        TypeAndCommit(grid, width, QStringLiteral("abc"));
        TypeAndCommit(grid, width, QStringLiteral("-4"));
        TypeAndCommit(grid, width, QStringLiteral("20000"));
        wnd->GetSealExtension(extension);
        QCOMPARE(extension.physicalWidthUm, 40000);
        QCOMPARE(extension.physicalHeightUm, 30500);
        QCOMPARE(width->text(1), QStringLiteral("40 毫米"));

        TypeAndCommit(grid, width, QStringLiteral(" ")); // blank: unset
        wnd->GetSealExtension(extension);
        QCOMPARE(extension.physicalWidthUm, 0);
        QCOMPARE(width->text(1), QStringLiteral("48 毫米"));

        // Showing a design's extension tells nobody.
        edited.clear();
        wnd->SetSealExtension(SealExtension{42000, 0});
        QCOMPARE(edited.count(), 0);
        QCOMPARE(width->text(1), QStringLiteral("42 毫米"));
        QCOMPARE(height->text(1), QStringLiteral("28 毫米"));
        wnd->SetSealExtension(SealExtension{});
        QCOMPARE(height->text(1), QStringLiteral("32 毫米"));
    }

    // 锁定宽高比 (on at first, not part of the design): with both physical
    // sides set, typing one sets the other in the same edit so that a round
    // seal stays round; unlocked, the other side stays; with one side unset
    // there is no aspect to keep.
    void aspectLockOfThePhysicalSize()
    {
        auto wnd = ShownPane();
        CPropertyGridCtrl* grid = wnd->grid();
        QVERIFY(wnd->isAspectLocked());
        QCOMPARE(wnd->aspectLockProperty()->text(1), QStringLiteral("是"));
        SealExtension both;
        both.physicalWidthUm = 42000;
        both.physicalHeightUm = 42000;
        wnd->SetSealExtension(both);

        qRegisterMetaType<std::vector<FieldEdit>>();
        QSignalSpy sent(wnd.get(), &CPropertiesWnd::fieldsEdited);
        TypeAndCommit(grid, wnd->physicalWidth(), QStringLiteral("40"));
        QCOMPARE(sent.count(), 1); // one edit of both sides
        QCOMPARE(sent.at(0).at(0).value<std::vector<FieldEdit>>().size(), std::size_t(2));
        SealExtension extension;
        wnd->GetSealExtension(extension);
        QCOMPARE(extension.physicalWidthUm, 40000);
        QCOMPARE(extension.physicalHeightUm, 40000);
        QCOMPARE(wnd->physicalHeight()->text(1), QStringLiteral("40 毫米"));

        // A 2:1 design keeps 2:1 from either side.
        both.physicalWidthUm = 40000;
        both.physicalHeightUm = 20000;
        wnd->SetSealExtension(both);
        TypeAndCommit(grid, wnd->physicalHeight(), QStringLiteral("15"));
        wnd->GetSealExtension(extension);
        QCOMPARE(extension.physicalWidthUm, 30000);
        QCOMPARE(extension.physicalHeightUm, 15000);

        // Unlocked, typed in the grid: the other side stays.
        TypeAndCommit(grid, wnd->aspectLockProperty(), QStringLiteral("否"));
        QVERIFY(!wnd->isAspectLocked());
        TypeAndCommit(grid, wnd->physicalWidth(), QStringLiteral("50"));
        wnd->GetSealExtension(extension);
        QCOMPARE(extension.physicalWidthUm, 50000);
        QCOMPARE(extension.physicalHeightUm, 15000);

        // Locked again, one side unset: nothing to keep.
        wnd->setAspectLocked(true);
        QCOMPARE(wnd->aspectLockProperty()->text(1), QStringLiteral("是"));
        wnd->SetSealExtension(SealExtension{42000, 0});
        TypeAndCommit(grid, wnd->physicalWidth(), QStringLiteral("40"));
        wnd->GetSealExtension(extension);
        QCOMPARE(extension.physicalWidthUm, 40000);
        QCOMPARE(extension.physicalHeightUm, 0);
    }

    // The oval rows: "是" marks the border or text as an ellipse, anything
    // else does not; shown marks tell nobody and survive a record shown after them.
    void ovalCells()
    {
        auto wnd = ShownPane();
        CPropertyGridCtrl* grid = wnd->grid();
        SealExtension extension;
        wnd->GetSealExtension(extension);
        QVERIFY(extension.isEmpty());
        QCOMPARE(wnd->borderProperties(4).ellipse->text(1), QStringLiteral("否"));
        QCOMPARE(wnd->borderProperties(4).ellipse->GetOptions(), (QStringList{"否", "是"}));

        QSignalSpy edited(wnd.get(), &CPropertiesWnd::templateEdited);
        TypeAndCommit(grid, wnd->borderProperties(2).ellipse, QStringLiteral("是"));
        TypeAndCommit(grid, wnd->textProperties(1).ellipse, QStringLiteral("是"));
        QCOMPARE(edited.count(), 2);
        wnd->GetSealExtension(extension);
        QCOMPARE(extension.ellipseBorders, (std::array<std::uint8_t, 5>{0, 0, 1, 0, 0}));
        QCOMPARE(extension.ellipseTexts, (std::array<std::uint8_t, 4>{0, 1, 0, 0}));

        // Blanks around an option still name it; text that names no option
        // keeps the stored one.
        TypeAndCommit(grid, wnd->borderProperties(2).ellipse, QStringLiteral("是 "));
        TypeAndCommit(grid, wnd->borderProperties(2).ellipse, QStringLiteral("也许"));
        wnd->GetSealExtension(extension);
        QCOMPARE(extension.ellipseBorders[2], std::uint8_t(1));
        TypeAndCommit(grid, wnd->borderProperties(2).ellipse, QStringLiteral("否"));
        wnd->GetSealExtension(extension);
        QCOMPARE(extension.ellipseBorders[2], std::uint8_t(0));

        edited.clear();
        SealExtension shown;
        shown.physicalWidthUm = 40000;
        shown.ellipseBorders = {1, 0, 0, 0, 7};
        shown.ellipseTexts = {0, 0, 0, 1};
        wnd->SetSealExtension(shown);
        SealTemplate record;
        FillDefaultTemplate(record);
        wnd->SetSealTemplate(record);
        QCOMPARE(edited.count(), 0);
        QCOMPARE(wnd->borderProperties(0).ellipse->text(1), QStringLiteral("是"));
        QCOMPARE(wnd->borderProperties(4).ellipse->text(1), QStringLiteral("否"));
        wnd->GetSealExtension(extension);
        QCOMPARE(extension.physicalWidthUm, 40000);
        // A mark the grid shows as "否" but nobody edited is kept as it was.
        QCOMPARE(extension.ellipseBorders, (std::array<std::uint8_t, 5>{1, 0, 0, 0, 7}));
        QCOMPARE(extension.ellipseTexts, (std::array<std::uint8_t, 4>{0, 0, 0, 1}));
    }

    // The aged look's rows: 开启 turns it on, the strength is held to 0..100
    // and the seed to 0 or more; each commit tells once, showing a design's
    // look tells nobody and survives a record shown after it.
    void agedLookCells()
    {
        auto wnd = ShownPane();
        CPropertyGridCtrl* grid = wnd->grid();
        const CPropertiesWnd::AgedProperties& aged = wnd->agedProperties();
        SealExtension extension;
        wnd->GetSealExtension(extension);
        QVERIFY(extension.isEmpty());
        QCOMPARE(aged.look->text(1), QStringLiteral("关闭"));
        QCOMPARE(aged.look->GetOptions(), (QStringList{"关闭", "开启"}));

        QSignalSpy edited(wnd.get(), &CPropertiesWnd::templateEdited);
        TypeAndCommit(grid, aged.look, QStringLiteral("开启"));
        TypeAndCommit(grid, aged.strength, QStringLiteral("75"));
        TypeAndCommit(grid, aged.seed, QStringLiteral("2000000000"));
        QCOMPARE(edited.count(), 3);
        wnd->GetSealExtension(extension);
        QVERIFY(extension.isAged());
        QVERIFY(!extension.isEmpty());
        QCOMPARE(extension.agedStrength, 75);
        QCOMPARE(extension.agedSeed, 2000000000);

        TypeAndCommit(grid, aged.strength, QStringLiteral("150"));
        TypeAndCommit(grid, aged.seed, QStringLiteral("-5"));
        wnd->GetSealExtension(extension);
        QCOMPARE(extension.agedStrength, 100);
        QCOMPARE(extension.agedSeed, 0);
        // The worn edge: held to 0..100 like the strength.
        QCOMPARE(aged.edge->text(1), QStringLiteral("0"));
        for (const auto& [typed, held] : {std::pair{"40", 40}, std::pair{"250", 100}, std::pair{"-3", 0}}) {
            TypeAndCommit(grid, aged.edge, QString::fromLatin1(typed));
            wnd->GetSealExtension(extension);
            QCOMPARE(extension.agedEdge, held);
        }
        TypeAndCommit(grid, aged.edge, QStringLiteral("65"));
        TypeAndCommit(grid, aged.look, QStringLiteral("关闭"));
        wnd->GetSealExtension(extension);
        QVERIFY(!extension.isAged());
        QVERIFY(extension.isEmpty());

        edited.clear();
        SealExtension shown;
        shown.agedLook = 1;
        shown.agedStrength = 30;
        shown.agedSeed = 9;
        shown.agedEdge = 35;
        wnd->SetSealExtension(shown);
        SealTemplate record;
        FillDefaultTemplate(record);
        wnd->SetSealTemplate(record);
        QCOMPARE(edited.count(), 0);
        QCOMPARE(aged.look->text(1), QStringLiteral("开启"));
        QCOMPARE(aged.strength->text(1), QStringLiteral("30"));
        QCOMPARE(aged.seed->text(1), QStringLiteral("9"));
        QCOMPARE(aged.edge->text(1), QStringLiteral("35"));
        wnd->GetSealExtension(extension);
        QVERIFY(extension == shown);
    }
};

QTEST_MAIN(TestPropertyTransfer)
#include "test_property_transfer.moc"
