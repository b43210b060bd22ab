#include "ProductionJob.h"

#include <QDir>

#include "ProductionExport.h"

#include <cstdio>

namespace vermilion {

bool IsProductionRun(const ProductionOptions& options, const QString& path)
{
    if (options.any())
        return true;
    if (path.isEmpty())
        return false;
    // Resolved as the export resolves it, from the whole path: a short
    // relative name such as "a.dxf" is an outline file too.
    const QString absolute = QDir::isRelativePath(path) ? QDir::currentPath() + QLatin1Char('/') + path : path;
    return IsOutlineExtension(ResolveProductionPath(absolute).extension);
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
    QStringList warnings;
    const PictureExportResult result = job.write(&warnings);
    for (const QString& warning : warnings)
        std::fprintf(stderr, "warning: %s\n", warning.toLocal8Bit().constData());
    if (!result.ok) {
        std::fprintf(stderr, "%s\n", result.message.toLocal8Bit().constData());
        return 1;
    }
    return 0;
}

} // namespace vermilion
