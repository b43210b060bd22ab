#include "VectorExport.h"

#include "PdfPageBox.h"
#include "SealRenderer.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QSvgGenerator>

#include <cmath>

namespace vermilion {

namespace {

// Device pixels per inch of the PDF page's drawing coordinates; only a unit
// of the page, since everything on it is vector.
constexpr int PdfResolution = 7200;

constexpr double PointsPerMm = 72.0 / 25.4;

} // namespace

QByteArray MillimetreText(double millimetres)
{
    QByteArray text = QByteArray::number(millimetres, 'f', 3);
    while (text.endsWith('0'))
        text.chop(1);
    if (text.endsWith('.'))
        text.chop(1);
    return text;
}

QByteArray SealSvgDocument(SealRenderer& renderer, const SealTemplate& record, const PhysicalSize& size,
                           const SealExtension& extension)
{
    if (record.width < 1 || record.height < 1 || !(size.widthMm > 0) || !(size.heightMm > 0))
        return {};
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QSvgGenerator generator;
        generator.setOutputDevice(&buffer);
        generator.setSize(QSize(record.width, record.height));
        generator.setViewBox(QRect(0, 0, record.width, record.height));
        generator.setTitle(QStringLiteral("印章"));
        generator.setDescription(QStringLiteral("印艺工坊"));
        QPainter painter(&generator);
        renderer.PaintSeal(painter, record, extension, SealPaintMode::Outlines);
    }
    // The generator derives the size in millimetres from pixels and its
    // resolution; the document states the physical size exactly.
    static const QRegularExpression header(QStringLiteral("<svg width=\"[^\"]*\" height=\"[^\"]*\""));
    QString text = QString::fromUtf8(bytes);
    const QRegularExpressionMatch match = header.match(text);
    if (!match.hasMatch())
        return {};
    // A physical size of another aspect than the pixels stretches the
    // drawing, as the pictures and the PDF do; by default a reader would
    // keep the view box's aspect and centre it instead.
    const double stretch = (size.widthMm / size.heightMm) / (double(record.width) / record.height);
    const QString aspect = std::abs(stretch - 1) > 1e-9 ? QStringLiteral(" preserveAspectRatio=\"none\"") : QString();
    text.replace(match.capturedStart(), match.capturedLength(),
                 QStringLiteral("<svg width=\"%1mm\" height=\"%2mm\"%3")
                     .arg(QString::fromLatin1(MillimetreText(size.widthMm)),
                          QString::fromLatin1(MillimetreText(size.heightMm)), aspect));
    return text.toUtf8();
}

QByteArray SealPdfDocument(SealRenderer& renderer, const SealTemplate& record, const PhysicalSize& size,
                           const SealExtension& extension)
{
    if (record.width < 1 || record.height < 1 || !(size.widthMm > 0) || !(size.heightMm > 0))
        return {};
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setCreator(QStringLiteral("印艺工坊"));
        writer.setTitle(QStringLiteral("印章"));
        writer.setResolution(PdfResolution);
        const QPageSize page(QSizeF(size.widthMm, size.heightMm), QPageSize::Millimeter, QString(),
                             QPageSize::ExactMatch);
        if (!writer.setPageLayout(QPageLayout(page, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                                              QPageLayout::Millimeter, QMarginsF(0, 0, 0, 0))))
            return {};
        QPainter painter;
        if (!painter.begin(&writer))
            return {};
        const double dotsPerMm = PdfResolution / 25.4;
        painter.scale(size.widthMm * dotsPerMm / record.width, size.heightMm * dotsPerMm / record.height);
        renderer.PaintSeal(painter, record, extension, SealPaintMode::Outlines);
        painter.end();
    }
    return WithExactPageBox(bytes, size.widthMm * PointsPerMm, size.heightMm * PointsPerMm);
}

} // namespace vermilion
