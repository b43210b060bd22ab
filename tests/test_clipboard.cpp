// The clipboard copy read back by another program: xclip asks this process,
// the selection owner, for image/png while the event loop keeps serving it.

#include "ClipboardCopy.h"
#include "SealDefaults.h"
#include "SealRenderer.h"

#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <algorithm>
#include <cstdlib>

using namespace vermilion;

class TestClipboard : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("needs an X server");
        if (QStandardPaths::findExecutable(QStringLiteral("xclip")).isEmpty())
            QSKIP("needs xclip");
    }

    void pastedByAnotherProgram_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<uint>("background");
        QTest::addColumn<QString>("target"); // the type the other program asks for
        QTest::addColumn<bool>("alpha");     // pasted with the seal's transparency

        // A seal without background keeps its transparency as PNG (what
        // office programs and image editors take), and is laid on white for
        // targets that take no alpha.
        QTest::newRow("no background, PNG: transparent") << 300 << 300 << uint(ColorTransparent) << "image/png" << true;
        QTest::newRow("no background, BMP: on white") << 300 << 300 << uint(ColorTransparent) << "image/bmp" << false;
        QTest::newRow("background fills the picture") << 160 << 120 << uint(MakeSealColor(20, 40, 160)) << "image/png"
                                                      << false;
    }

    void pastedByAnotherProgram()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(uint, background);
        QFETCH(QString, target);
        QFETCH(bool, alpha);

        SealTemplate record;
        FillDefaultTemplate(record);
        record.width = width;
        record.height = height;
        record.backgroundColor = background;
        SealRenderer renderer([&record](SealTemplate& t) { t = record; });
        QVERIFY(CopySealToClipboard(renderer));

        QProcess xclip;
        xclip.start(QStringLiteral("xclip"),
                    {QStringLiteral("-selection"), QStringLiteral("clipboard"), QStringLiteral("-t"), target,
                     QStringLiteral("-o")});
        QTRY_VERIFY_WITH_TIMEOUT(xclip.state() == QProcess::NotRunning, 20000);
        QCOMPARE(xclip.exitCode(), 0);
        const QImage pasted = QImage::fromData(xclip.readAllStandardOutput()).convertToFormat(QImage::Format_ARGB32);
        QVERIFY(!pasted.isNull());
        QCOMPARE(pasted.size(), QSize(width, height));
        if (alpha)
            QCOMPARE(qAlpha(pasted.pixel(0, 0)), 0);
        else
            QCOMPARE(pasted.pixel(0, 0), background == ColorTransparent ? 0xFFFFFFFFu : ToArgb(background));

        // Every pixel is the seal itself, or the seal laid on white.
        const QImage seal = renderer.sealBitmap().convertToFormat(QImage::Format_ARGB32);
        int worst = 0;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const QRgb s = seal.pixel(x, y);
                const QRgb p = pasted.pixel(x, y);
                const int a = qAlpha(s);
                if (alpha) {
                    worst = std::max(worst, std::abs(qAlpha(p) - a));
                    if (a > 0)
                        worst = std::max({worst, std::abs(qRed(p) - qRed(s)), std::abs(qGreen(p) - qGreen(s)),
                                          std::abs(qBlue(p) - qBlue(s))});
                    continue;
                }
                auto onWhite = [a](int c) { return (c * a + 255 * (255 - a) + 127) / 255; };
                worst = std::max({worst, std::abs(qAlpha(p) - 255), std::abs(qRed(p) - onWhite(qRed(s))),
                                  std::abs(qGreen(p) - onWhite(qGreen(s))), std::abs(qBlue(p) - onWhite(qBlue(s)))});
            }
        }
        QVERIFY2(worst <= 1, qPrintable(QString::number(worst)));
    }
};

int main(int argc, char** argv)
{
    // Without any display, run (and skip) on the offscreen platform.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    TestClipboard test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "test_clipboard.moc"
