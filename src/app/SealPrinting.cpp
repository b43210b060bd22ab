#include "SealPrinting.h"

#include "AtomicFile.h"
#include "FileFailureText.h"
#include "SealRenderer.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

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

namespace {

// A PDF file is whole when its last bytes hold the end-of-file mark.
bool EndsLikeAPdf(const QByteArray& bytes)
{
    return bytes.startsWith("%PDF-") && bytes.right(64).contains("%%EOF");
}

} // namespace

bool PrintSeal(QPrinter& printer, SealRenderer& renderer, const SealTemplate& record, const SealExtension& extension,
               const PhysicalSize& size, std::optional<QPointF> centreMm, QString* error)
{
    const QString target = printer.outputFileName();
    if (printer.outputFormat() != QPrinter::PdfFormat || target.isEmpty())
        return PaintOnPrinter(printer, renderer, record, extension, size, centreMm);

    // Printing to a PDF file: into a temporary file first, which replaces
    // the target only once it is whole, so that a full disk never leaves a
    // cut-off file in place of the one that was there.
    QTemporaryDir folder;
    if (!folder.isValid()) {
        if (error)
            *error = QCoreApplication::translate("SealPrinting", "无法创建临时文件：%1").arg(folder.errorString());
        return false;
    }
    const QString temporary = folder.filePath(QStringLiteral("print.pdf"));
    printer.setOutputFileName(temporary);
    const bool painted = PaintOnPrinter(printer, renderer, record, extension, size, centreMm);
    printer.setOutputFileName(target);
    if (!painted)
        return false;
    QFile file(temporary);
    const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    if (!EndsLikeAPdf(bytes)) {
        if (error)
            *error = QCoreApplication::translate("SealPrinting", "保存失败 %1：临时文件没有写完整（磁盘可能已满）").arg(target);
        return false;
    }
    if (const int failed
        = WriteFileAtomically(QFile::encodeName(target).toStdString(), bytes.constData(), std::size_t(bytes.size()))) {
        if (error)
            *error = FileFailureText(FileAction::Save, target, failed);
        return false;
    }
    return true;
}

bool PaintOnPrinter(QPrinter& printer, SealRenderer& renderer, const SealTemplate& record,
                    const SealExtension& extension, const PhysicalSize& size, std::optional<QPointF> centreMm)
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
