// The floor for a one-shot start: a bare Qt program that starts a
// QGuiApplication offscreen, paints one ring and saves a PNG. The headless
// renderer's start is measured against it (bench/time-start-vs-qt-floor).
//   qt_floor OUT.png
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPen>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc < 2)
        return 2;
    QImage image(300, 300, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor(200, 0, 0), 8));
        painter.drawEllipse(QRectF(10, 10, 280, 280));
    }
    return image.save(QString::fromLocal8Bit(argv[1]), "PNG") ? 0 : 1;
}
