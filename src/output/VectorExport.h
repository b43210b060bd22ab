#pragma once

#include "PictureEncoders.h"
#include "SealExtension.h"
#include "SealTemplate.h"

#include <QByteArray>

namespace vermilion {

class SealRenderer;

// The design as an SVG document: width and height in millimetres (the
// physical size), a viewBox in design pixels, every text as outlines (no
// <text> elements), pictures embedded. The background colour when the
// design has one, transparent otherwise.
QByteArray SealSvgDocument(SealRenderer& renderer, const SealTemplate& record, const PhysicalSize& size,
                           const SealExtension& extension = {});

// The design as a PDF document of one page exactly the physical size, in
// vector form with no embedded fonts. Empty when the size is not a page.
QByteArray SealPdfDocument(SealRenderer& renderer, const SealTemplate& record, const PhysicalSize& size,
                           const SealExtension& extension = {});

} // namespace vermilion
