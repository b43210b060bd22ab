// make-app-icons: draws the desktop program's pictures into res/app/:
// the 16 x 16 toolbar and pane icons, the application icon in four sizes and
// the 500 x 120 about banner. Every picture is drawn here from scratch; the
// banner and the application icon use the embedded seal font.
//
//   cmake --build build --target make-app-icons
//   build/src/make-app-icons res
//
// The first argument is the res/ folder: the font is read from res/fonts/,
// the pictures are written to res/app/.

#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>
#include <cstdio>
#include <functional>
#include <numbers>

namespace {

const QColor SealRed(200, 0, 0);
const QColor Ink(40, 48, 64);
const QColor Blue(32, 96, 192);
const QColor Paper(255, 255, 255);

// This is set once in main, from the loaded font, before AppIcon or Banner draws any text; it is
// empty until then.
QString g_sealFamily;

using Draw = std::function<void(QPainter&)>;

// Writes the image as PNG. On success it prints the path to stdout and returns true; on failure it
// reports to stderr and returns false, so that main can go on with the other pictures.
bool Save(const QImage& image, const QString& path)
{
    if (!image.save(path, "PNG")) {
        std::fprintf(stderr, "make-app-icons: cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}

// A picture drawn on a 16 x 16 grid, scaled to size x size.
QImage Icon(int size, const Draw& draw)
{
    // The painting happens in premultiplied ARGB and is converted to plain ARGB32 before the
    // result is returned to be saved.
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // The scale lets each Draw function use 16 x 16 grid coordinates at every size. Coordinates
    // such as 1.5 put a 1-wide pen on pixel centres, so at size 16 its lines cover whole pixels.
    p.scale(size / 16.0, size / 16.0);
    draw(p);
    p.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

QPen Pen(const QColor& color, qreal width)
{
    QPen pen(color, width);
    pen.setJoinStyle(Qt::RoundJoin);
    pen.setCapStyle(Qt::RoundCap);
    return pen;
}

// Draws a white rectangle with an ink outline; the copy, print-preview and properties-pane icons
// share it.
void Sheet(QPainter& p, const QRectF& r)
{
    p.setPen(Pen(Ink, 1));
    p.setBrush(Paper);
    p.drawRect(r);
}

void DrawRefresh(QPainter& p)
{
    // An arc of nearly a full turn ending in an arrow head.
    p.setPen(Pen(QColor(24, 128, 72), 2));
    p.setBrush(Qt::NoBrush);
    const QRectF ring(3, 3, 10, 10);
    // Qt measures angles in sixteenths of a degree, counter-clockwise from three o'clock; the arc
    // starts at 100 degrees and spans 280, so it ends at 380, that is 20 degrees.
    p.drawArc(ring, 100 * 16, 280 * 16);
    // The arc ends at 20 degrees; the head points along the turn (clockwise).
    const double a = 20.0 * std::numbers::pi / 180.0;
    // The end point is on the circle with centre (8, 8) and radius 5; y is subtracted because
    // screen y grows downward, which gives about (12.70, 6.29).
    const QPointF end(8 + 5 * std::cos(a), 8 - 5 * std::sin(a));
    QPainterPath head;
    head.moveTo(end + QPointF(-3.2, -2.4));
    head.lineTo(end + QPointF(2.6, -3.0));
    head.lineTo(end + QPointF(1.0, 2.8));
    head.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(24, 128, 72));
    p.drawPath(head);
}

void DrawSavePicture(QPainter& p)
{
    // A disk with a small seal on its label.
    QPainterPath disk;
    // The outline cuts the top-right corner from (12.5, 1.5) to (14.5, 3.5).
    disk.moveTo(1.5, 1.5);
    disk.lineTo(12.5, 1.5);
    disk.lineTo(14.5, 3.5);
    disk.lineTo(14.5, 14.5);
    disk.lineTo(1.5, 14.5);
    disk.closeSubpath();
    p.setPen(Pen(Ink, 1));
    p.setBrush(Blue);
    p.drawPath(disk);
    p.setBrush(QColor(220, 228, 240));
    p.drawRect(QRectF(4.5, 1.5, 7, 4.5));
    p.setBrush(Paper);
    p.drawRect(QRectF(3.5, 8.5, 9, 6));
    p.setPen(Qt::NoPen);
    p.setBrush(SealRed);
    p.drawEllipse(QRectF(6, 9.5, 4, 4));
}

void DrawCopy(QPainter& p)
{
    Sheet(p, QRectF(1.5, 1.5, 8, 10));
    Sheet(p, QRectF(6.5, 4.5, 8, 10));
    p.setPen(Pen(SealRed, 1));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(8.5, 7, 4, 4));
    p.drawLine(QPointF(8.5, 12.5), QPointF(12.5, 12.5));
}

void DrawPrint(QPainter& p)
{
    p.setPen(Pen(Ink, 1));
    p.setBrush(Paper);
    p.drawRect(QRectF(4.5, 1.5, 7, 5));
    p.setBrush(QColor(150, 156, 168));
    p.drawRoundedRect(QRectF(1.5, 6.5, 13, 6), 1.5, 1.5);
    p.setBrush(Paper);
    p.drawRect(QRectF(4.5, 10.5, 7, 4));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(64, 200, 96));
    p.drawRect(QRectF(11.5, 8, 1.5, 1.5));
}

void DrawPrintPreview(QPainter& p)
{
    Sheet(p, QRectF(1.5, 1.5, 9, 12));
    p.setPen(Pen(QColor(150, 156, 168), 1));
    // Three grey lines stand for text on the sheet, under the magnifier.
    for (qreal y : {4.5, 6.5, 8.5})
        p.drawLine(QPointF(3.5, y), QPointF(8.5, y));
    p.setPen(Pen(Ink, 1.6));
    p.setBrush(QColor(210, 230, 250, 220));
    // The lens fill is partly transparent (alpha 220), so the lines stay faintly visible through
    // it.
    p.drawEllipse(QRectF(6.5, 6.5, 6, 6));
    p.setPen(Pen(Ink, 2.2));
    p.drawLine(QPointF(11.8, 11.8), QPointF(14.5, 14.5));
}

void DrawAbout(QPainter& p)
{
    p.setPen(Pen(QColor(20, 70, 150), 1));
    p.setBrush(Blue);
    p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
    p.setPen(Qt::NoPen);
    p.setBrush(Paper);
    // A dot over a rounded stem, in white on the blue disc.
    p.drawEllipse(QRectF(7, 3.6, 2.2, 2.2));
    p.drawRoundedRect(QRectF(7.05, 6.8, 2.1, 6), 0.8, 0.8);
}

void DrawWebsite(QPainter& p)
{
    const QRectF globe(1.5, 1.5, 13, 13);
    p.setPen(Pen(QColor(20, 70, 150), 1));
    QRadialGradient shade(QPointF(6, 5.5), 9);
    shade.setColorAt(0, QColor(140, 200, 255));
    shade.setColorAt(1, Blue);
    p.setBrush(shade);
    p.drawEllipse(globe);
    p.setPen(Pen(QColor(255, 255, 255, 200), 0.8));
    p.setBrush(Qt::NoBrush);
    // The narrow ellipse, with the vertical line, draws the meridians; the three horizontal lines
    // draw the parallels.
    p.drawEllipse(QRectF(5, 1.5, 6, 13));
    p.drawLine(QPointF(8, 1.5), QPointF(8, 14.5));
    p.drawLine(QPointF(1.5, 8), QPointF(14.5, 8));
    p.drawLine(QPointF(2.8, 4.8), QPointF(13.2, 4.8));
    p.drawLine(QPointF(2.8, 11.2), QPointF(13.2, 11.2));
}

void DrawPropertiesPane(QPainter& p)
{
    Sheet(p, QRectF(1.5, 1.5, 13, 13));
    for (int row = 0; row < 3; ++row) {
        // The rows sit at y = 4, 7.5 and 11; the first swatch is red and the others blue.
        const qreal y = 4 + row * 3.5;
        p.setPen(Qt::NoPen);
        p.setBrush(row == 0 ? SealRed : Blue);
        p.drawRect(QRectF(3.5, y, 2, 2));
        p.setPen(Pen(Ink, 1));
        p.drawLine(QPointF(7, y + 1), QPointF(12.5, y + 1));
    }
}

void DrawTemplatesPane(QPainter& p)
{
    for (int i = 0; i < 4; ++i) {
        // i % 2 picks the column and i / 2 the row, which puts the cells at 1.5 and 8.5 on a 2 x 2
        // grid.
        const QRectF cell(1.5 + (i % 2) * 7, 1.5 + (i / 2) * 7, 6, 6);
        p.setPen(Pen(QColor(153, 153, 153), 1));
        p.setBrush(Paper);
        p.drawRect(cell);
        p.setPen(Pen(SealRed, 1));
        p.setBrush(Qt::NoBrush);
        // i % 3 == 0 is true for i = 0 and 3, so the diagonal cells show a circle and the other
        // two a square.
        if (i % 3 == 0)
            p.drawEllipse(cell.adjusted(1.2, 1.2, -1.2, -1.2));
        else
            p.drawRect(cell.adjusted(1.5, 1.5, -1.5, -1.5));
    }
}

// The character 印 in the seal font, white on a red rounded square.
QImage AppIcon(int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const qreal s = size;
    const QRectF body(s * 0.04, s * 0.04, s * 0.92, s * 0.92);
    QLinearGradient fill(body.topLeft(), body.bottomRight());
    fill.setColorAt(0, QColor(222, 24, 16));
    fill.setColorAt(1, QColor(168, 0, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(body, s * 0.16, s * 0.16);
    // The inner ring is drawn only from 32 pixels up; at 16 pixels it would crowd the glyph.
    if (size >= 32) {
        p.setPen(QPen(QColor(255, 240, 230), s * 0.035));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(body.adjusted(s * 0.07, s * 0.07, -s * 0.07, -s * 0.07), s * 0.1, s * 0.1);
    }
    QFont font(g_sealFamily);
    font.setBold(true);
    // The glyph takes 62% of the size when the ring is drawn and 78% without it: 0.78 x 16 = 12.48
    // is cut to 12 pixels, and 0.62 x 256 = 158.72 to 158.
    font.setPixelSize(int(s * (size >= 32 ? 0.62 : 0.78)));
    p.setFont(font);
    p.setPen(QColor(255, 248, 240));
    p.drawText(body, Qt::AlignCenter, QStringLiteral("印"));
    p.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

QImage Banner()
{
    // There is no fill here, because the gradient at the next step covers every pixel.
    QImage image(500, 120, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    QLinearGradient paper(0, 0, 500, 120);
    paper.setColorAt(0, QColor(253, 249, 240));
    paper.setColorAt(1, QColor(240, 226, 204));
    p.fillRect(image.rect(), paper);
    // An 8-pixel red strip runs along the bottom edge, rows 112 to 119.
    p.fillRect(QRect(0, 112, 500, 8), QColor(176, 0, 0));

    // A round seal: two rings and a star.
    const QPointF centre(64, 56);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(SealRed, 4));
    p.drawEllipse(centre, 44, 44);
    p.setPen(QPen(SealRed, 1.5));
    p.drawEllipse(centre, 38, 38);
    QPainterPath star;
    // Ten points, 36 degrees apart from the top (-90 degrees), alternate between radius 17 at even
    // i and radius 7 at odd i, which makes a five-pointed star.
    for (int i = 0; i < 10; ++i) {
        const double r = (i % 2 == 0) ? 17 : 7;
        const double a = (-90 + i * 36) * std::numbers::pi / 180.0;
        const QPointF pt(centre.x() + r * std::cos(a), centre.y() + r * std::sin(a));
        if (i == 0)
            star.moveTo(pt);
        else
            star.lineTo(pt);
    }
    star.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(SealRed);
    p.drawPath(star);
    QFont small(g_sealFamily);
    small.setBold(true);
    small.setPixelSize(11);
    p.setFont(small);
    p.setPen(SealRed);
    const QString ring = QStringLiteral("印艺工坊");
    // Each character is drawn upright in a box above the centre, then turned by -45 + i x 30
    // degrees: -45, -15, 15 and 45 for four characters, spread evenly over the top of the inner
    // ring.
    for (int i = 0; i < ring.size(); ++i) {
        // save and restore undo each translate and rotate, so every character's turn starts from
        // the unrotated painter.
        p.save();
        p.translate(centre);
        p.rotate(-45 + i * 30);
        p.drawText(QRectF(-8, -35, 16, 14), Qt::AlignCenter, ring.mid(i, 1));
        p.restore();
    }

    QFont title(g_sealFamily);
    title.setBold(true);
    title.setPixelSize(46);
    p.setFont(title);
    p.setPen(QColor(60, 20, 16));
    p.drawText(QRectF(132, 14, 360, 58), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("印艺工坊"));

    QFont latin(g_sealFamily);
    latin.setPixelSize(20);
    latin.setLetterSpacing(QFont::AbsoluteSpacing, 3);
    p.setFont(latin);
    p.setPen(QColor(150, 20, 10));
    p.drawText(QRectF(134, 72, 360, 30), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("VERMILION"));
    p.end();
    // The banner is opaque, so the alpha channel is dropped.
    return image.convertToFormat(QImage::Format_RGB32);
}

} // namespace

int main(int argc, char* argv[])
{
    // Unless the caller has chosen a platform, Qt runs offscreen, so the tool can run with no
    // display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The application object comes before the argument check, since the font database and text
    // drawing need it.
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: make-app-icons RES_DIR\n");
        return 2;
    }
    const QDir res(QString::fromLocal8Bit(argv[1]));
    const int id = QFontDatabase::addApplicationFont(res.filePath(QStringLiteral("fonts/VermilionSealSerif-Bold.otf")));
    // Without the seal font the application icon and the banner cannot be drawn, so the tool stops
    // here before writing anything.
    if (id < 0 || QFontDatabase::applicationFontFamilies(id).isEmpty()) {
        std::fprintf(stderr, "make-app-icons: cannot load %s\n",
                     qPrintable(res.filePath(QStringLiteral("fonts/VermilionSealSerif-Bold.otf"))));
        return 1;
    }
    g_sealFamily = QFontDatabase::applicationFontFamilies(id).first();

    const QString out = res.filePath(QStringLiteral("app"));
    // mkpath creates both app/ and app/icons/ when they are missing.
    if (!QDir().mkpath(out + QStringLiteral("/icons"))) {
        std::fprintf(stderr, "make-app-icons: cannot create %s/icons\n", qPrintable(out));
        return 1;
    }

    const struct {
        const char* name;
        void (*draw)(QPainter&);
    } icons[] = {
        {"refresh", DrawRefresh},
        {"save-picture", DrawSavePicture},
        {"copy", DrawCopy},
        {"print-preview", DrawPrintPreview},
        {"print", DrawPrint},
        {"about", DrawAbout},
        {"website", DrawWebsite},
        {"pane-properties", DrawPropertiesPane},
        {"pane-templates", DrawTemplatesPane},
    };
    bool ok = true;
    for (const auto& icon : icons) {
        // Save is called before the && ok, so each picture is still written after an earlier
        // failure; written the other way round, the && would skip the remaining saves once ok
        // became false.
        ok = Save(Icon(16, icon.draw), QStringLiteral("%1/icons/%2.png").arg(out, QLatin1String(icon.name))) && ok;
    }
    // The application icon is written once per size, as vermilion-16.png through
    // vermilion-256.png.
    for (int size : {16, 32, 48, 256})
        ok = Save(AppIcon(size), QStringLiteral("%1/vermilion-%2.png").arg(out).arg(size)) && ok;
    ok = Save(Banner(), out + QStringLiteral("/about-banner.png")) && ok;
    // The exit code is 1 if any picture failed to save, even when all the others were written.
    return ok ? 0 : 1;
}
