#pragma once

#include "ProductionOptions.h"
#include "SealExtension.h"
#include "SealTemplate.h"

#include <QString>

namespace vermilion {

// Whether vermilion-render writes production output: any production option
// is given, or the file is a .dxf or .plt (always outlines).
bool IsProductionRun(const ProductionOptions& options, const QString& path);

// Writes the production file; what was left out goes to standard error as
// "warning: ..." lines. 0 on success, 1 with a message on failure.
int RunProductionJob(const SealTemplate& record, const SealExtension& extension, const PhysicalSize& size,
                     const QString& path, const ProductionOptions& options, double dpi);

} // namespace vermilion
