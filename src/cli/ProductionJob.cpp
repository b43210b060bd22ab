#include "ProductionJob.h"

#include "ProductionExport.h"
#include "RasterPicture.h"

#include <cstdio>

namespace vermilion {

bool IsProductionRun(const ProductionOptions& options, const QString& path)
{
    // A relative name is judged as the export judges it: from the current folder
    // ("k.dxf" is an outline, not a picture named "k.dxf.png").
    return options.any()
        || (!path.isEmpty() && IsOutlineExtension(ResolveProductionPath(AbsolutePicturePath(path)).extension));
}

int RunProductionJob(const SealTemplate& record, const SealExtension& extension, const PhysicalSize& size,
                     const QString& path, const ProductionOptions& options, double dpi)
{
    ProductionExportJob job;
    job.record = record;
    job.extension = extension;
    job.size = size;
    job.chosenPath = path;
    job.options = options;
    job.dpi = dpi;
    QList<int> leftOut;
    const PictureExportResult result = job.write(&leftOut);
    for (const QString& warning : LeftOutPictureNotes(leftOut))
        std::fprintf(stderr, "warning: %s\n", warning.toLocal8Bit().constData());
    if (!result.ok) {
        std::fprintf(stderr, "%s\n", OutputFailureText(result.failure).toLocal8Bit().constData());
        return 1;
    }
    return 0;
}

} // namespace vermilion
