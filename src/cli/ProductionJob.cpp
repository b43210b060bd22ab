#include "ProductionJob.h"

#include "ProductionExport.h"
#include "RasterPicture.h"

namespace vermilion {

bool IsProductionRun(const ProductionOptions& options, const QString& path)
{
    // A relative name is judged as the export judges it: from the current folder
    // ("k.dxf" is an outline, not a picture named "k.dxf.png").
    return options.any()
        || (!path.isEmpty() && IsOutlineExtension(ResolveProductionPath(AbsolutePicturePath(path)).extension));
}

} // namespace vermilion
