// The seal font's faces are registered as texts need them, in a process that
// has registered none yet: only the weights used, straight from the
// resources, and pictures that do not depend on which faces came first.

#include "FieldText.h"
#include "RenderFixtures.h"
#include "SealFontLoader.h"
#include "SealFontResolver.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QTest>

using namespace vermilion;
using namespace vermilion::test;

namespace {

const QString Family = QStringLiteral("Vermilion Seal Serif");

QStringList RegisteredFaces()
{
    QStringList styles = QFontDatabase::styles(Family);
    styles.sort();
    return styles;
}

QString StyleOf(std::u16string_view face, bool bold)
{
    SealFont font {};
    SetFieldText(font.faceName, face);
    font.bold = bold ? 1 : 0;
    SealFontState state;
    bool usesSealFont = false;
    return QFontInfo(*CreateTextFont(font, 40, usesSealFont, state)).styleName();
}

QImage DefaultSeal()
{
    SealTemplate t;
    FillDefaultTemplate(t);
    return Render(t);
}

} // namespace

class TestSealFontFaces : public QObject {
    Q_OBJECT

private slots:
    // One function: the steps depend on what the process has registered.
    void facesAreRegisteredAsTextsNeedThem()
    {
        QVERIFY(RegisteredFaces().isEmpty());

        // A bold text in another font has the Bold face behind it, and
        // finding the other font registers no other face.
        SealFont other {};
        SetFieldText(other.faceName, u"No Such Face 42");
        other.bold = 1;
        SealFontState state;
        bool usesSealFont = true;
        const std::optional<QFont> font = CreateTextFont(other, 40, usesSealFont, state);
        QVERIFY(font && font->families().contains(Family));
        QCOMPARE(RegisteredFaces(), QStringList {QStringLiteral("Bold")});

        // The default seal is all bold.
        const QImage boldOnly = DefaultSeal();
        QVERIFY(!boldOnly.isNull());
        QCOMPARE(RegisteredFaces(), QStringList {QStringLiteral("Bold")});
        QCOMPARE(SealFontLoadCount(), 1);

        // A regular text after the bold ones gets the Regular face, and bold
        // texts keep the Bold one.
        QCOMPARE(StyleOf(SealFontFaceName, false), QStringLiteral("Regular"));
        QCOMPARE(RegisteredFaces(), (QStringList {QStringLiteral("Bold"), QStringLiteral("Regular")}));
        QCOMPARE(StyleOf(SealFontFaceName, true), QStringLiteral("Bold"));
        QCOMPARE(SealFontLoadCount(), 1);

        // With both faces registered the seal is the same picture.
        QCOMPARE(LoadSealFontFamily(), Family);
        QCOMPARE(SealFontLoadCount(), 1);
        QCOMPARE(DefaultSeal(), boldOnly);
    }
};

QTEST_MAIN(TestSealFontFaces)
#include "test_seal_font_faces.moc"
