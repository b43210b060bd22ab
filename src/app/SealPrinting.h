#pragma once

#include "SealExtension.h"
#include "SealTemplate.h"

#include <QPointF>
#include <QString>

#include <optional>

class QPrinter;

namespace vermilion {

class SealRenderer;

// The program's name and version, as printed documents carry it (Creator).
QString ProgramCreator();

// Prints the design (record and extension) on one page at its physical size, in vector form: its
// centre at `centreMm` (millimetres from the paper's top-left corner), or
// in the middle of the paper. False when there is nothing to print or the
// printer cannot be painted on. A printer that writes a PDF file writes it
// to a temporary file that replaces the file named only once it is whole;
// `error` then says why it could not.
bool PrintSeal(QPrinter& printer, SealRenderer& renderer, const SealTemplate& record, const SealExtension& extension,
               const PhysicalSize& size, std::optional<QPointF> centreMm = std::nullopt, QString* error = nullptr);

// Paints the design on the printer's page as PrintSeal places it.
bool PaintOnPrinter(QPrinter& printer, SealRenderer& renderer, const SealTemplate& record,
                    const SealExtension& extension, const PhysicalSize& size, std::optional<QPointF> centreMm);

} // namespace vermilion
