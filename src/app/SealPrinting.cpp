#include "SealPrinting.h"

#include "SealRenderer.h"

#include <QPageLayout>
#include <QPainter>
#include <QPrinter>

#ifndef VERMILION_VERSION
#error "VERMILION_VERSION is set by the build"
#endif

namespace vermilion {

QString ProgramCreator()
{
    return QStringLiteral("印艺工坊 ") + QString::fromLatin1(VERMILION_VERSION);
}

bool PrintSeal(QPrinter& printer, SealRenderer& renderer, const SealTemplate& record, const SealExtension& extension,
               const PhysicalSize& size, std::optional<QPointF> centreMm)
{
    if (record.width < 1 || record.height < 1 || !(size.widthMm > 0) || !(size.heightMm > 0))
        return false;
    // Coordinates from the paper's corner, not from the printable area.
    printer.setFullPage(true);
    // A PDF written by printing names the program that made it.
    printer.setCreator(ProgramCreator());
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    const QRectF paper = printer.paperRect(QPrinter::Millimeter);
    const QPointF centre = centreMm.value_or(QPointF(paper.width() / 2, paper.height() / 2));
    const double dotsPerMm = printer.resolution() / 25.4;
    painter.translate((centre.x() - size.widthMm / 2) * dotsPerMm, (centre.y() - size.heightMm / 2) * dotsPerMm);
    painter.scale(size.widthMm * dotsPerMm / record.width, size.heightMm * dotsPerMm / record.height);
    renderer.PaintSeal(painter, record, extension, SealPaintMode::Outlines);
    return painter.end();
}

} // namespace vermilion
