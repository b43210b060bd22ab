#include "QuickPicture.h"

#include "PictureFormat.h"
#include "RasterPicture.h"

namespace vermilion {

namespace {

bool EndsWithCaseless(const QString& text, const char* ending)
{
    return text.endsWith(QLatin1String(ending), Qt::CaseInsensitive);
}

} // namespace

bool isQuickPictureJob(const RenderJob& job)
{
    const bool otherAnswer = job.help || job.version || job.schema || job.listBuiltins || !job.verifyPath.isEmpty()
        || !job.extendPath.isEmpty() || !job.stampingJobPath.isEmpty()
        || !job.caFile.isEmpty() || job.json || !job.saveTemplatePath.isEmpty() || job.batch;
    const bool changed = job.changes.physical || job.changes.agedStrength || job.changes.agedSeed
        || job.changes.agedEdge;
    const JobOutput& output = job.output;
    const bool otherOutput = output.stamp || output.sign || output.designFile || output.production.any();
    if (otherAnswer || changed || otherOutput || job.source.builtin || output.path.isEmpty())
        return false;
    if (!job.source.path.isEmpty() && !EndsWithCaseless(job.source.path, ".cst"))
        return false;
    // Named as a raster picture and taken as one (a short name or a full stop
    // in a folder's name goes by other rules: the whole tool's).
    if (IsVectorPictureExtension(ResolvePictureFormat(AbsolutePicturePath(output.path)).extension))
        return false;
    for (const char* named : {".png", ".bmp", ".gif", ".jpg", ".jpeg", ".jpe"}) {
        if (EndsWithCaseless(output.path, named))
            return true;
    }
    return false;
}

} // namespace vermilion
