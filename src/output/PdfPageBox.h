#pragma once

#include <QByteArray>

namespace vermilion {

// A one-page PDF from Qt's PDF writer with its page box set to exactly
// width x height points. Qt's writer rounds the page to whole points and
// draws from the page's top edge down, so the box is set below that same top
// edge. Empty when the document is not one page qpdf can read.
QByteArray WithExactPageBox(const QByteArray& document, double widthPt, double heightPt);

} // namespace vermilion
