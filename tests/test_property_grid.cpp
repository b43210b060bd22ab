// The property pane's tree: its groups, labels, descriptions, initial values,
// option lists, spin ranges and expansion; the grid's look and behaviour
// (name column, font, description area, changed marks, spin arrows) and what
// accessibility tools read from it.

#include "EditorFixtures.h"
#include "PropertiesWnd.h"
#include "PropertyGridCtrl.h"
#include "PropertyGridProperty.h"
#include "SealColorProperty.h"
#include "SealDefaults.h"
#include "SealFontProperty.h"
#include "SealIntProperty.h"

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace vermilion;
using namespace vermilion::test;

namespace {

// Names collects the names of a group's direct sub-items in index order, from 0 up to
// GetSubItemsCount. Deeper levels are not visited, so comparing the result with a list checks one
// level's membership and display order at once. A group with no children yields an empty list.
QStringList Names(const CPropertyGridProperty* group)
{
    QStringList names;
    for (int i = 0; i < group->GetSubItemsCount(); ++i)
        names.append(group->GetSubItem(i)->GetName());
    return names;
}

// TopNames does the same for the grid's top-level properties, so tests can assert the order of the
// groups themselves.
QStringList TopNames(const CPropertyGridCtrl* grid)
{
    QStringList names;
    for (int i = 0; i < grid->GetPropertyCount(); ++i)
        names.append(grid->GetProperty(i)->GetName());
    return names;
}

} // namespace

// Each slot builds its own pane. Tests that need no layout, mouse or painting build a
// CPropertiesWnd on the stack. The others use ShownPane from the fixtures, whose result is reached
// through get() and ->. Apart from the QMenu application font, which gridFontFollowsTheMenuFont
// changes and then sets back, no test relies on state left by another.
class TestPropertyGrid : public QObject {
    Q_OBJECT

private slots:
    void fiveGroupsAndTheirSubGroups()
    {
        CPropertiesWnd wnd;
        CPropertyGridCtrl* grid = wnd.grid();
        // The top level holds seven groups in this order. Indices 1, 2 and 3, used just below, are
        // the text, border and shape groups.
        QCOMPARE(TopNames(grid),
                 (QStringList{"图章规格", "图章文字", "图章边框", "附加图形", "做旧", "防伪纹", "微缩文字"}));
        QCOMPARE(Names(grid->GetProperty(1)), (QStringList{"文字1", "文字2", "文字3", "文字4"}));
        // The border group holds five numbered borders, with the clip area as its sixth child.
        QCOMPARE(Names(grid->GetProperty(2)), (QStringList{"边框1", "边框2", "边框3", "边框4", "边框5", "剪辑区域"}));
        QCOMPARE(Names(grid->GetProperty(3)), (QStringList{"图形1", "图形2", "图形3", "图形4", "图形5"}));

        // The list has one description per top-level group, indexed like TopNames. The shape
        // group's description is empty. The loop checks both that each top-level row is a group
        // and that its text matches.
        const QStringList groupDescriptions
            = {"整个图章的规格", "指定图章的文字", "指定图章的圆形边框", "", "像真实盖出的印章一样磨损印迹",
               "外圈以内交织的细线花纹，按实际尺寸印出", "沿外圈内侧的一圈极小文字，放大后可读"};
        for (int i = 0; i < groupDescriptions.size(); ++i) {
            QVERIFY(grid->GetProperty(i)->IsGroup());
            QCOMPARE(grid->GetProperty(i)->GetDescription(), groupDescriptions.at(i));
        }
        // Sub-groups follow no single rule. A text or shape sub-group has no description, a border
        // sub-group repeats its group's description, and the clip area has its own.
        QCOMPARE(grid->FindProperty({"图章文字", "文字3"})->GetDescription(), QString());
        QCOMPARE(grid->FindProperty({"图章边框", "边框4"})->GetDescription(), QStringLiteral("指定图章的圆形边框"));
        QCOMPARE(grid->FindProperty({"图章边框", "剪辑区域"})->GetDescription(), QStringLiteral("剪辑区域不画出边框"));
        QCOMPARE(grid->FindProperty({"附加图形", "图形2"})->GetDescription(), QString());
    }

    // Each data row gives a path of names from the top level down to one group, and the labels its
    // children must show, in order. Labels may repeat: border 5 lists "直径" twice. That is why the
    // value test looks rows up by path plus an occurrence index.
    void displayOrderOfEachBlock_data()
    {
        QTest::addColumn<QStringList>("group");
        QTest::addColumn<QStringList>("labels");
        QTest::newRow("seal") << QStringList{"图章规格"}
                              << QStringList{"宽度", "高度", "背景", "实际宽度", "实际高度", "锁定宽高比"};
        QTest::newRow("text 3") << QStringList{"图章文字", "文字3"}
                                << QStringList{"文本", "宽度", "高度", "字体", "大小", "颜色", "间距", "横向偏移",
                                               "纵向偏移", "排版", "沿椭圆"};
        QTest::newRow("border 5") << QStringList{"图章边框", "边框5"}
                                  << QStringList{"类型", "直径", "直径", "圆度", "线宽", "颜色", "背景", "椭圆"};
        QTest::newRow("clip") << QStringList{"图章边框", "剪辑区域"}
                              << QStringList{"左边", "顶边", "宽度", "高度", "圆角"};
        QTest::newRow("shape 1") << QStringList{"附加图形", "图形1"}
                                 << QStringList{"类型", "宽度", "高度", "线宽", "圆度", "颜色", "横向偏移",
                                                "纵向偏移", "图片文件"};
        QTest::newRow("aged look") << QStringList{"做旧"} << QStringList{"效果", "强度", "种子", "毛边"};
        QTest::newRow("line pattern") << QStringList{"防伪纹"} << QStringList{"效果", "线宽", "线数", "振幅", "种子"};
        QTest::newRow("micro-text") << QStringList{"微缩文字"} << QStringList{"文本", "字高", "内缩"};
    }

    // FindProperty walks the path by name. A null result fails the row at QVERIFY, before Names
    // would dereference it.
    void displayOrderOfEachBlock()
    {
        QFETCH(QStringList, group);
        QFETCH(QStringList, labels);
        CPropertiesWnd wnd;
        const CPropertyGridProperty* found = wnd.grid()->FindProperty(group);
        QVERIFY(found);
        QCOMPARE(Names(found), labels);
    }

    // Label, description, shown initial value and spin range of every kind
    // of row; "-" for no spin arrows.
    void initialValuesDescriptionsAndSpinRanges_data()
    {
        QTest::addColumn<QStringList>("path");
        QTest::addColumn<int>("occurrence");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("initial");
        QTest::addColumn<QString>("spin");

        // row folds one QTest::newRow into a single call per case. The C strings go through
        // fromUtf8 because labels, descriptions, values and unit suffixes are Chinese text.
        auto row = [](const char* name, QStringList path, int occurrence, const char* description,
                      const char* initial, const char* spin) {
            QTest::newRow(name) << path << occurrence << QString::fromUtf8(description) << QString::fromUtf8(initial)
                                << QString::fromUtf8(spin);
        };
        // A spin range is written "min..max", exactly as the test below formats GetSpinMin and
        // GetSpinMax. "-" marks a row without spin arrows.
        row("seal width", {"图章规格", "宽度"}, 0, "指定图章宽度", "300", "50..1000");
        row("seal height", {"图章规格", "高度"}, 0, "指定图章高度", "300", "50..1000");
        // Colour rows show their value as six hex digits with no leading mark, for example white
        // as "ffffff", and they have no spin arrows.
        row("seal background", {"图章规格", "背景"}, 0, "指定图章的背景颜色", "ffffff", "-");
        row("text content", {"图章文字", "文字2", "文本"}, 0, "指定文字内容", "文字内容", "-");
        row("text width", {"图章文字", "文字1", "宽度"}, 0, "指定文字区域宽度", "100", "50..500");
        row("text height", {"图章文字", "文字4", "高度"}, 0, "指定文字区域高度", "100", "50..500");
        row("text size", {"图章文字", "文字1", "大小"}, 0, "指定文字大小", "20", "6..100");
        row("text colour", {"图章文字", "文字1", "颜色"}, 0, "指定文字颜色", "c80000", "-");
        row("text spacing", {"图章文字", "文字1", "间距"}, 0, "文字间距", "0", "-50..50");
        row("text offset x", {"图章文字", "文字1", "横向偏移"}, 0, "指定横向偏移位置", "0", "0..100");
        row("text offset y", {"图章文字", "文字1", "纵向偏移"}, 0, "指定纵向偏移位置", "0", "0..100");
        row("text layout", {"图章文字", "文字1", "排版"}, 0, "指定文字排版风格", "无", "-");
        // With no record loaded, the font row and the picture-file row start with empty text.
        row("text font", {"图章文字", "文字1", "字体"}, 0, "指定文字使用的字体", "", "-");
        row("border type", {"图章边框", "边框1", "类型"}, 0, "指定边框的类型", "无", "-");
        row("border width", {"图章边框", "边框1", "直径"}, 0, "指定边框大小", "256", "50..1000");
        // Occurrence 1 selects the second "直径" under 边框1. It shares its label, description,
        // initial value and range with the first.
        row("border height", {"图章边框", "边框1", "直径"}, 1, "指定边框大小", "256", "50..1000");
        row("border roundness", {"图章边框", "边框2", "圆度"}, 0, "指定圆角大小", "0", "0..100");
        row("border line width", {"图章边框", "边框3", "线宽"}, 0, "边框线条粗细", "4", "1..100");
        row("border line colour", {"图章边框", "边框1", "颜色"}, 0, "指定边框的线条颜色", "c80000", "-");
        row("border fill", {"图章边框", "边框1", "背景"}, 0, "指定边框的背景颜色", "ffffff", "-");
        // The four clip position and size rows start at 0 even though their spin range starts at
        // 50. The shown initial value is not moved into the range.
        row("clip left", {"图章边框", "剪辑区域", "左边"}, 0, "指定剪辑区左边位置", "0", "50..1000");
        row("clip top", {"图章边框", "剪辑区域", "顶边"}, 0, "指定剪辑区顶边位置", "0", "50..1000");
        row("clip width", {"图章边框", "剪辑区域", "宽度"}, 0, "指定剪辑区宽度", "0", "50..1000");
        row("clip height", {"图章边框", "剪辑区域", "高度"}, 0, "指定剪辑区高度", "0", "50..1000");
        row("clip corner", {"图章边框", "剪辑区域", "圆角"}, 0, "指定剪辑区圆角角度", "0", "0..100");
        row("shape type", {"附加图形", "图形1", "类型"}, 0, "指定图形的类型", "无", "-");
        row("shape width", {"附加图形", "图形1", "宽度"}, 0, "指定图形宽度", "100", "50..1000");
        row("shape height", {"附加图形", "图形5", "高度"}, 0, "指定图形高度", "100", "50..1000");
        row("shape line width", {"附加图形", "图形1", "线宽"}, 0, "指定线条宽度", "1", "1..100");
        row("shape roundness", {"附加图形", "图形1", "圆度"}, 0, "指定圆角大小", "0", "0..100");
        row("shape colour", {"附加图形", "图形1", "颜色"}, 0, "指定图形颜色", "c80000", "-");
        row("shape offset x", {"附加图形", "图形1", "横向偏移"}, 0, "指定横向偏移位置", "0", "0..100");
        row("shape offset y", {"附加图形", "图形1", "纵向偏移"}, 0, "指定纵向偏移位置", "0", "0..100");
        row("shape picture", {"附加图形", "图形1", "图片文件"}, 0, "自定义图形文件路径", "", "-");
        row("aged look", {"做旧", "效果"}, 0,
            "开启：印迹像真实盖出的印章一样有细小断笔、浓淡不匀和毛边；同一种子每次都得到同样的印迹", "关闭", "-");
        row("aged strength", {"做旧", "强度"}, 0, "做旧的程度（0～100）；0且毛边为0时与关闭相同", "50", "0..100");
        // The seed's spin maximum, 2147483647, is the largest 32-bit signed integer.
        row("aged seed", {"做旧", "种子"}, 0, "磨损花样的编号；换一个数得到另一种印迹", "0", "0..2147483647");
        row("aged edge", {"做旧", "毛边"}, 0, "环和笔画的轮廓像旧印面一样起毛、参差的程度（0～100）；0为原样的轮廓", "0",
            "0..100");
        row("pattern", {"防伪纹", "效果"}, 0,
            "开启：在外圈以内印上交织的细线花纹，难以仿制；同一种子每次都得到同样的花纹", "关闭", "-");
        // Unit rows show the number, a space, then the unit, for example 80 as "80 微米". Their spin
        // range is given in plain numbers.
        row("pattern line width", {"防伪纹", "线宽"}, 0, "花纹线条的实际粗细（微米，50～300，即0.05～0.3毫米）", "80 微米",
            "50..300");
        row("pattern count", {"防伪纹", "线数"}, 0, "交织的花纹线条数（1～60）", "24", "1..60");
        row("pattern amplitude", {"防伪纹", "振幅"}, 0, "花纹起伏的幅度（0～100）；0为同心圆", "70", "0..100");
        row("micro-text", {"微缩文字", "文本"}, 0, "沿外圈内侧一圈重复排列的微缩文字；留空则不印", "", "-");
        row("micro-text height", {"微缩文字", "字高"}, 0, "微缩文字的实际高度（微米，500～1000，即0.5～1毫米）", "600 微米",
            "500..1000");
        row("micro-text inset", {"微缩文字", "内缩"}, 0, "文字外缘到外圈内边的距离（微米）", "300 微米", "0..5000");
    }

    // For each row, the formatted value and the tree cell's column-1 text must both equal the
    // expected text. The row must not be marked modified, since no record was loaded. The spin
    // branch either requires no spin control at all or compares the formatted range.
    void initialValuesDescriptionsAndSpinRanges()
    {
        QFETCH(QStringList, path);
        QFETCH(int, occurrence);
        QFETCH(QString, description);
        QFETCH(QString, initial);
        QFETCH(QString, spin);

        CPropertiesWnd wnd; // no record shown: the initial values
        // The occurrence chooses among same-named siblings at the last step of the path; 0 is the
        // first match.
        CPropertyGridProperty* prop = wnd.grid()->FindProperty(path, occurrence);
        QVERIFY(prop);
        QVERIFY(!prop->IsGroup());
        QCOMPARE(prop->GetDescription(), description);
        QCOMPARE(prop->FormatProperty(), initial);
        QCOMPARE(prop->text(1), initial);
        QVERIFY(!prop->IsModified());
        if (spin == QLatin1String("-")) {
            QVERIFY(!prop->HasSpinControl());
        } else {
            QVERIFY(prop->HasSpinControl());
            // Chained arg calls build, for example, "-50..50" from min -50 and max 50. The data
            // text must therefore match character for character, including the minus sign.
            QCOMPARE(QStringLiteral("%1..%2").arg(prop->GetSpinMin()).arg(prop->GetSpinMax()), spin);
        }
    }

    // The seal background and every border's fill and line colour accept "no colour". The five
    // shape colours and four text colours do not. For a border line, the no-colour choice carries
    // its own label, which reads as no outline.
    void colourRowsOfferNoColourOnlyWhereAllowed()
    {
        CPropertiesWnd wnd;
        QVERIFY(wnd.sealBackground()->IsAllowNone());
        // Borders and shapes both number five and share this loop. Texts number four, so they get
        // a loop of their own.
        for (int i = 0; i < 5; ++i) {
            QVERIFY(wnd.borderProperties(i).fillColor->IsAllowNone());
            // No colour on a border's line is no outline, and says so.
            QVERIFY(wnd.borderProperties(i).lineColor->IsAllowNone());
            QCOMPARE(wnd.borderProperties(i).lineColor->GetAutomaticLabel(), QStringLiteral("无边线"));
            QVERIFY(!wnd.shapeProperties(i).color->IsAllowNone());
        }
        for (int i = 0; i < 4; ++i)
            QVERIFY(!wnd.textProperties(i).color->IsAllowNone());
    }

    void optionListsInOrder()
    {
        CPropertiesWnd wnd;
        CPropertyGridCtrl* grid = wnd.grid();
        // Options must come back in display order. Each list begins with "无", the same text these
        // rows show as their initial value.
        QCOMPARE(grid->FindProperty({"图章边框", "边框2", "类型"})->GetOptions(), (QStringList{"无", "圆形", "矩形"}));
        QCOMPARE(grid->FindProperty({"图章文字", "文字4", "排版"})->GetOptions(),
                 (QStringList{"无", "顶部环排", "底部环排", "横向排列"}));
        QCOMPARE(grid->FindProperty({"附加图形", "图形3", "类型"})->GetOptions(),
                 (QStringList{"无", "自定义图片", "实心五星 ★", "空心五星 ☆", "实心矩形 ■", "空心矩形 □",
                              "实心椭圆 ●", "空心椭圆 ○"}));
    }

    void groupsAndFirstTwoSubGroupsExpanded()
    {
        CPropertiesWnd wnd;
        CPropertyGridCtrl* grid = wnd.grid();
        // The first four top-level groups must be expanded. The aged-look, pattern and micro-text
        // groups are not checked.
        for (int i = 0; i < 4; ++i)
            QVERIFY(grid->GetProperty(i)->isExpanded());
        for (int group = 1; group < 4; ++group) {
            const CPropertyGridProperty* top = grid->GetProperty(group);
            for (int i = 0; i < top->GetSubItemsCount(); ++i) {
                const CPropertyGridProperty* sub = top->GetSubItem(i);
                // Within the text, border and shape groups, only sub-items at index 0 and 1 may be
                // open. Every later one must be collapsed, the clip area at index 5 among them;
                // QVERIFY2 names the row that fails.
                const bool expected = i < 2 && sub->GetName() != QStringLiteral("剪辑区域");
                QVERIFY2(sub->isExpanded() == expected, qPrintable(sub->GetName()));
            }
        }
    }

    // The name column starts at 100. Pressing at x=100 grabs the divider between the name and
    // value columns. The move is sent as a raw QMouseEvent whose buttons include LeftButton, so
    // the drag sees the button held; the release at 160 leaves the column at 160. Resizing the
    // pane afterwards must put it back to 100. QTRY_COMPARE waits, since the reset can follow
    // pending layout events.
    void nameColumnBackTo100OnResize()
    {
        auto wnd = ShownPane();
        CPropertyGridCtrl* grid = wnd->grid();
        QCOMPARE(grid->GetLeftColumnWidth(), 100);

        // The user drags the divider to 160.
        QWidget* viewport = grid->tree()->viewport();
        // y is the vertical centre of the seal-width row, so the press lands on a real row rather
        // than on empty viewport.
        const int y = grid->tree()->visualItemRect(wnd->sealWidth()).center().y();
        QTest::mousePress(viewport, Qt::LeftButton, {}, QPoint(100, y));
        QMouseEvent move(QEvent::MouseMove, QPointF(160, y), viewport->mapToGlobal(QPointF(160, y)), Qt::NoButton,
                         Qt::LeftButton, {});
        QApplication::sendEvent(viewport, &move);
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, QPoint(160, y));
        QCOMPARE(grid->GetLeftColumnWidth(), 160);

        wnd->resize(320, 700);
        QTRY_COMPARE(grid->GetLeftColumnWidth(), 100);
    }

    void gridFontFollowsTheMenuFont()
    {
        // The QMenu font is saved first and restored at the end, so later tests see the
        // application's original menu font.
        const QFont savedMenu = QApplication::font("QMenu");
        CPropertiesWnd wnd;
        QFont menu = QApplication::font();
        menu.setPointSize(17);
        menu.setWeight(QFont::DemiBold);
        menu.setItalic(true);
        QApplication::setFont(menu, "QMenu");
        // The pane picks up the new menu font on a ThemeChange event. The grid takes point size,
        // weight and italic from the QMenu font but keeps the general application font's family.
        // The inner tree must follow the same size.
        QEvent change(QEvent::ThemeChange);
        QApplication::sendEvent(&wnd, &change);
        const QFont gridFont = wnd.grid()->font();
        QCOMPARE(gridFont.pointSize(), 17);
        QCOMPARE(gridFont.weight(), QFont::DemiBold);
        QVERIFY(gridFont.italic());
        QCOMPARE(gridFont.family(), QApplication::font().family());
        QCOMPARE(wnd.grid()->tree()->font().pointSize(), 17);
        QApplication::setFont(savedMenu, "QMenu");
    }

    void descriptionAreaShowsTheSelectedRow()
    {
        auto wnd = ShownPane();
        CPropertyGridCtrl* grid = wnd->grid();
        // The description area is on and has two rows. SetCurSel updates the shown name and text
        // directly, for a leaf row and for a sub-group such as the clip area alike.
        QVERIFY(grid->IsDescriptionArea());
        QCOMPARE(grid->GetDescriptionRows(), 2);
        grid->SetCurSel(wnd->textProperties(0).spacing);
        QCOMPARE(grid->DescriptionName(), QStringLiteral("间距"));
        QCOMPARE(grid->DescriptionText(), QStringLiteral("文字间距"));
        grid->SetCurSel(grid->FindProperty({"图章边框", "剪辑区域"}));
        QCOMPARE(grid->DescriptionName(), QStringLiteral("剪辑区域"));
        QCOMPARE(grid->DescriptionText(), QStringLiteral("剪辑区域不画出边框"));
    }

    // A long description is shown whole, in a narrow pane too: the area
    // grows to the wrapped text and goes back to its rows for a short one.
    void descriptionAreaShowsLongTextsWhole_data()
    {
        QTest::addColumn<int>("paneWidth");
        QTest::addColumn<bool>("wraps"); // the long text needs more than the area's rows
        // At 420 the long aged-look text fits within the area's rows; at 220 it must wrap beyond
        // them.
        QTest::newRow("wide") << 420 << false;
        QTest::newRow("narrow") << 220 << true;
    }

    void descriptionAreaShowsLongTextsWhole()
    {
        QFETCH(int, paneWidth);
        QFETCH(bool, wraps);
        auto wnd = ShownPane();
        wnd->resize(paneWidth, 700);
        CPropertyGridCtrl* grid = wnd->grid();
        auto* text = grid->findChild<QLabel*>(QStringLiteral("descriptionText"));
        auto* area = grid->findChild<QFrame*>(QStringLiteral("descriptionArea"));
        QVERIFY(text && area);
        grid->SetCurSel(wnd->textProperties(0).spacing);
        // Each wait holds until the label is at least as tall as heightForWidth at its current
        // width, so no line is cut off. The spacing row's short text sets the baseline area
        // height.
        QTRY_VERIFY(text->height() >= text->heightForWidth(text->width()));
        const int shortHeight = area->height();
        grid->SetCurSel(grid->FindProperty({"做旧", "效果"}));
        // endsWith checks that the whole long description was set, not a cut-down copy.
        QVERIFY(grid->DescriptionText().endsWith(QStringLiteral("同样的印迹")));
        QTRY_VERIFY2(text->height() >= text->heightForWidth(text->width()),
                     qPrintable(QStringLiteral("%1 < %2 at %3").arg(text->height()).arg(text->heightForWidth(text->width())).arg(text->width())));
        // Only the narrow case must make the area taller than the baseline. Selecting the short
        // text again must bring it back to exactly the baseline height.
        if (wraps)
            QVERIFY2(area->height() > shortHeight, qPrintable(QStringLiteral("%1, %2").arg(area->height()).arg(shortHeight)));
        grid->SetCurSel(wnd->textProperties(0).spacing);
        QTRY_COMPARE(area->height(), shortHeight);
    }

    // A picture shape whose file cannot be read says so under the picture
    // row's description; a readable file, or a shape of another type, does not.
    void unreadablePictureIsNamedInTheDescription_data()
    {
        // none.png never exists in the folder, bad.png holds plain text, and good.png is a valid
        // 4x4 image. The last row keeps a missing file but sets a non-picture type, so whether the
        // note appears depends on the type too.
        QTest::addColumn<QString>("file"); // in a fresh folder; "" for no path
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("noted");
        QTest::newRow("missing file") << "none.png" << "自定义图片" << true;
        QTest::newRow("not a picture") << "bad.png" << "自定义图片" << true;
        QTest::newRow("a readable picture") << "good.png" << "自定义图片" << false;
        QTest::newRow("no path") << "" << "自定义图片" << false;
        QTest::newRow("another shape type") << "none.png" << "实心矩形 ■" << false;
    }

    void unreadablePictureIsNamedInTheDescription()
    {
        QFETCH(QString, file);
        QFETCH(QString, type);
        QFETCH(bool, noted);
        // Both files are written for every row, so each row sees the same folder contents.
        // QTemporaryDir removes the folder when the test ends.
        QTemporaryDir dir;
        QFile bad(dir.filePath(QStringLiteral("bad.png")));
        QVERIFY(bad.open(QIODevice::WriteOnly));
        bad.write("not a picture at all");
        bad.close();
        QImage good(4, 4, QImage::Format_RGB32);
        good.fill(Qt::red);
        QVERIFY(good.save(dir.filePath(QStringLiteral("good.png"))));
        // An empty file name becomes a null QString rather than the folder path, so the "no path"
        // row really clears the picture row.
        const QString path = file.isEmpty() ? QString() : dir.filePath(file);

        auto wnd = ShownPane();
        CPropertyGridCtrl* grid = wnd->grid();
        // Shape index 2 is the third shape. Its type is set before its path, and the description
        // is read only after the picture row is selected.
        const CPropertiesWnd::ShapeProperties& shape = wnd->shapeProperties(2);
        shape.type->SetValue(type);
        shape.imagePath->SetValue(path);
        grid->SetCurSel(shape.imagePath);
        QCOMPARE(grid->DescriptionName(), QStringLiteral("图片文件"));
        // The note names the file; a picture the decoder refused also says why.
        const QString note = QStringLiteral("无法读取图片：") + path;
        // When noted, the text is the plain description, a newline, then the note naming the path.
        // startsWith lets any further text after the note vary, such as the decoder's reason for
        // bad.png.
        if (noted)
            QVERIFY2(grid->DescriptionText().startsWith(QStringLiteral("自定义图形文件路径\n") + note),
                     qPrintable(grid->DescriptionText()));
        else
            QCOMPARE(grid->DescriptionText(), QStringLiteral("自定义图形文件路径"));
    }

    void valuesThatDifferFromTheTableAreMarked()
    {
        // SetSealTemplate loads the record, and a row is marked when its loaded value differs from
        // the value it shows with no record. FillDefaultTemplate's record differs in several rows,
        // as the trailing comments trace.
        CPropertiesWnd wnd;
        SealTemplate record;
        FillDefaultTemplate(record);
        wnd.SetSealTemplate(record);
        QVERIFY(!wnd.sealWidth()->IsModified());                       // 300 = 300
        QVERIFY(wnd.sealBackground()->IsModified());                   // transparent, not white
        QVERIFY(wnd.borderProperties(0).lineWidth->IsModified());      // 3, not 4
        QVERIFY(wnd.textProperties(0).content->IsModified());
        QVERIFY(!wnd.textProperties(0).offsetX->IsModified());
        QVERIFY(!wnd.textProperties(0).font->IsModified());            // never marked
        QVERIFY(wnd.textProperties(2).layout->IsModified());             // "横向排列", not "无"

        // Setting the background to 255,255,255 equals the initial "ffffff", so reloading clears
        // that mark. A width of 300 keeps its row unmarked as before.
        record.width = 300;
        record.backgroundColor = MakeSealColor(255, 255, 255);
        wnd.SetSealTemplate(record);
        QVERIFY(!wnd.sealBackground()->IsModified());
    }

    void spinArrowsStopAtTheRangeButTypingDoesNot()
    {
        auto wnd = ShownPane();
        QSignalSpy edits(wnd.get(), &CPropertiesWnd::templateEdited);
        // The text area width's range is 50..500, so 500 sits at the top. There the up step is
        // disabled, and neither the Up key nor stepBy(3) moves the value or emits templateEdited.
        CSealIntProperty* width = wnd->textProperties(0).areaWidth;
        width->SetIntValue(500);

        auto* spin = qobject_cast<CPropertySpinBox*>(wnd->grid()->EditItem(width));
        QVERIFY(spin);
        QCOMPARE(spin->value(), 500);
        QVERIFY(!(spin->stepEnabled() & QAbstractSpinBox::StepUpEnabled));
        QTest::keyClick(spin, Qt::Key_Up);
        spin->stepBy(3);
        QCOMPARE(spin->value(), 500);
        QCOMPARE(edits.count(), 0); // no step, no change
        QTest::keyClick(spin, Qt::Key_Down);
        // A Down step gives 499. It is written to the property at once, with the editor still
        // open. stepBy(-1000) is clamped at the minimum 50. Each step that changes the value adds
        // one edit signal.
        QCOMPARE(spin->value(), 499);
        // A step applies at once, with the editor still open.
        QCOMPARE(PropertyValueInt(width), 499);
        QCOMPARE(edits.count(), 1);
        QVERIFY(wnd->grid()->InPlaceEditor());
        spin->stepBy(-1000);
        QCOMPARE(spin->value(), 50);
        QCOMPARE(PropertyValueInt(width), 50);
        QCOMPARE(edits.count(), 2);

        // Typing 800 over the selected text and pressing Return is accepted although it exceeds
        // the maximum. The editor closes, and the count reaches three.
        spin->selectAll();
        QTest::keyClicks(spin, QStringLiteral("800"));
        QTest::keyClick(spin, Qt::Key_Return);
        QTRY_VERIFY(!wnd->grid()->InPlaceEditor());
        QCOMPARE(PropertyValueInt(width), 800);
        QCOMPARE(edits.count(), 3);

        // From outside the range the arrows bring the value back into it.
        spin = qobject_cast<CPropertySpinBox*>(wnd->grid()->EditItem(width));
        QVERIFY(spin);
        QCOMPARE(spin->value(), 800);
        QTest::keyClick(spin, Qt::Key_Down);
        QCOMPARE(spin->value(), 500);
    }

    // A row with a unit shows it after the number and in its spin box, and
    // takes a number typed with or without it.
    void unitRowsTakeNumbers()
    {
        auto wnd = ShownPane();
        QSignalSpy edits(wnd.get(), &CPropertiesWnd::templateEdited);
        // The pattern line width's spin box carries the suffix " 微米", with the same leading space
        // as the shown "80 微米". A bare 120 typed over the selection is stored as 120, and the cell
        // reformats it with the unit, giving one edit signal.
        CPropertyGridProperty* width = wnd->grid()->FindProperty({QStringLiteral("防伪纹"), QStringLiteral("线宽")}, 0);
        QVERIFY(width);
        auto* spin = qobject_cast<CPropertySpinBox*>(wnd->grid()->EditItem(width));
        QVERIFY(spin);
        QCOMPARE(spin->suffix(), QStringLiteral(" 微米"));
        spin->selectAll();
        QTest::keyClicks(spin, QStringLiteral("120"));
        QTest::keyClick(spin, Qt::Key_Return);
        QTRY_VERIFY(!wnd->grid()->InPlaceEditor());
        QCOMPARE(PropertyValueInt(width), 120);
        QCOMPARE(width->text(1), QStringLiteral("120 微米"));
        QCOMPARE(edits.count(), 1);
    }

    // What a screen reader reads: every group, label and shown value is the
    // text of a cell of the tree.
    void cellsCarryTheShownValues()
    {
        auto wnd = ShownPane();
        QTreeWidget* tree = wnd->grid()->tree();
        // The pane from ShownPane shows values that differ from the bare initial ones: the
        // background shows "透明" instead of hex, and the layout shows "顶部环排" instead of "无".
        QCOMPARE(wnd->sealBackground()->text(1), QStringLiteral("透明"));
        QCOMPARE(wnd->textProperties(0).font->text(1), QStringLiteral("图章专用字体"));
        QCOMPARE(wnd->textProperties(0).color->text(1), QStringLiteral("c80000"));
        QCOMPARE(wnd->textProperties(0).layout->text(1), QStringLiteral("顶部环排"));

        // The tree's accessible interface must offer a table. Every cell's Name text is collected
        // across all rows and columns, skipping null cells. Each expected string only has to
        // appear somewhere, not at a fixed cell.
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(tree);
        QVERIFY(iface);
        QAccessibleTableInterface* table = iface->tableInterface();
        QVERIFY(table);
        QStringList texts;
        for (int row = 0; row < table->rowCount(); ++row) {
            for (int column = 0; column < table->columnCount(); ++column) {
                if (QAccessibleInterface* cell = table->cellAt(row, column))
                    texts.append(cell->text(QAccessible::Name));
            }
        }
        for (const char* expected : {"图章规格", "宽度", "300", "背景", "透明", "文字1", "岚舟科技发展有限公司",
                                     "图章专用字体", "c80000", "顶部环排", "剪辑区域"})
            QVERIFY2(texts.contains(QString::fromUtf8(expected)), expected);

        // An open editor is announced with the row's label.
        QWidget* editor = wnd->grid()->EditItem(wnd->textProperties(0).color);
        QVERIFY(editor);
        // An editor may pass focus to an inner widget, so the accessible name and value are read
        // from its focus proxy when there is one. The name must be the row label and the value the
        // shown colour text.
        QWidget* focused = editor->focusProxy() ? editor->focusProxy() : editor;
        QAccessibleInterface* editorIface = QAccessible::queryAccessibleInterface(focused);
        QVERIFY(editorIface);
        QCOMPARE(editorIface->text(QAccessible::Name), QStringLiteral("颜色"));
        QCOMPARE(editorIface->text(QAccessible::Value), QStringLiteral("c80000"));
    }

    // The pane with the default design, as a user first sees it. With
    // VERMILION_SHOT_DIR set the picture is kept there to be looked at.
    void paneWithTheDefaultDesign()
    {
        auto wnd = ShownPane();
        // Selecting a row and waiting 50 ms lets the selection and description paint before grab.
        // The grabbed image divided by its device pixel ratio must equal the pane's size in
        // logical pixels.
        wnd->grid()->SetCurSel(wnd->textProperties(0).color);
        QTest::qWait(50);
        const QImage shot = wnd->grab().toImage();
        QCOMPARE(shot.size() / shot.devicePixelRatio(), wnd->size());
        const QByteArray dir = qgetenv("VERMILION_SHOT_DIR");
        // The image is saved as property-pane.png only when VERMILION_SHOT_DIR is set and
        // non-empty.
        if (!dir.isEmpty())
            QVERIFY(shot.save(QDir(QString::fromLocal8Bit(dir)).filePath(QStringLiteral("property-pane.png"))));

        // A colour row shows its red swatch.
        CPropertyGridTree* tree = wnd->grid()->tree();
        // The swatch rectangle comes from the value cell of text 2's colour row, computed by
        // CSealColorProperty::SwatchRect. Its centre is mapped from viewport to pane coordinates,
        // then scaled by the device pixel ratio to index the image. That pixel must be exactly
        // (200, 0, 0), which is hex c80000.
        const QRect cell = tree->visualRect(tree->ValueIndex(wnd->textProperties(1).color));
        const QRect swatch = CSealColorProperty::SwatchRect(cell);
        const QPoint centre = tree->viewport()->mapTo(wnd.get(), swatch.center());
        QCOMPARE(shot.pixelColor(centre * shot.devicePixelRatio()), QColor(200, 0, 0));
    }
};

// QTEST_MAIN supplies main with a QApplication, which the widgets, fonts and accessibility queries
// need. The moc include supplies the Q_OBJECT code for the class defined in this source file.
QTEST_MAIN(TestPropertyGrid)
#include "test_property_grid.moc"
