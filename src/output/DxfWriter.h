#pragma once

#include <QByteArray>

namespace vermilion {

struct InkOutlines;

// The outlines as an ASCII DXF drawing of release 2000 (AC1015) in
// millimetres ($INSUNITS 4): one closed LWPOLYLINE per polygon on layer
// SEAL, y upward with the origin at the frame's bottom-left corner.
QByteArray DxfDocument(const InkOutlines& outlines);

} // namespace vermilion
