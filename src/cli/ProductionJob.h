#pragma once

#include "ProductionOptions.h"

#include <QString>

namespace vermilion {

// Whether vermilion-render writes production output: any production option
// is given, or the file is a .dxf or .plt (always outlines).
bool IsProductionRun(const ProductionOptions& options, const QString& path);

} // namespace vermilion
