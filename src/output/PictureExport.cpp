/*
 * Writes the seal picture the user chose. SaveSealPicture renders the seal if needed and asks for
 * a file. It then sends production output to ProductionExportJob, or builds a PictureExportJob
 * that writes an SVG or PDF document itself or passes other formats to the raster writer. Either
 * job can run through a RunExport callback; without a renderer, the job makes and releases one of
 * its own.
 */
#include "PictureExport.h"

#include "AtomicFile.h"
#include "PictureEncoders.h"
#include "PictureFormat.h"
#include "RasterPicture.h"
#include "ProductionExport.h"
#include "SealRenderer.h"
#include "VectorExport.h"
#include "SealSizeCheck.h"

#include <QDir>
#include <QFile>
#include <QPainter>

#include <cerrno>
#include <cmath>
#include <memory>

namespace vermilion {

namespace {

// A non-zero return is an operating-system error number. It is reported against the path, which
// goes to the file system through QFile::encodeName.
PictureExportResult WriteBytes(const QString& path, const QByteArray& bytes)
{
    if (const int error
        = WriteFileAtomically(QFile::encodeName(path).toStdString(), bytes.constData(), std::size_t(bytes.size())))
        return PictureExportFailure(path, error);
    return {true, path, {}};
}

PictureExportResult WriteJob(const PictureExportJob& job, SealRenderer& renderer, ProgressMeter& progress)
{
    // An empty path is refused as ENOENT before any drawing starts.
    if (job.chosenPath.isEmpty())
        return PictureExportFailure(job.chosenPath, ENOENT);
    const SealTemplate& record = job.record;
    const ResolvedPicturePath target = ResolvePictureFormat(AbsolutePicturePath(job.chosenPath));
    if (IsVectorPictureExtension(target.extension)) {
        const PhysicalSize size = PictureExportSize(record, job.density);
        progress.advance(0);
        const QByteArray document = target.extension == QLatin1String("svg")
            ? SealSvgDocument(renderer, record, size, job.extension)
            : SealPdfDocument(renderer, record, size, job.extension);
        if (document.isEmpty())
            return PictureExportFailure(target.path, OutputFailure::WithDetail(OutputFailureCode::VectorDocument, target.extension));
        // Cancelling is checked only after the document is built and before writing, so a stop
        // here leaves no file.
        if (!progress.advance(PictureDrawingShare))
            return PictureExportCancelled(target.path);
        PictureExportResult written = WriteBytes(target.path, document);
        progress.finish();
        return written;
    }
    return WriteRasterPicture(job, renderer, progress);
}

} // namespace

PictureExportResult PictureExportJob::write(const ExportProgress& progress, SealRenderer* renderer) const
{
    ProgressMeter meter(progress);
    if (renderer != nullptr)
        return WriteJob(*this, *renderer, meter);
    // A renderer made here uses the job's picture wait, and its render resources are released
    // before the result returns.
    SealRenderer own;
    own.setPictureWait(pictureWait);
    PictureExportResult result = WriteJob(*this, own, meter);
    own.ReleaseRenderResources();
    return result;
}

PictureExportResult ExportSealPicture(SealRenderer& renderer, const QString& chosenPath,
                                      const PictureDensity& density)
{
    if (!renderer.hasSealBitmap())
        renderer.RenderSeal();
    // The second check catches a design that still gives no bitmap after rendering; the reason
    // comes from its render record.
    if (!renderer.hasSealBitmap())
        return {false, chosenPath, OutputFailure::NoSeal(NoSealPictureReason(renderer.renderRecord()))};
    return PictureExportJob::FromRenderer(renderer, chosenPath, density).write({}, &renderer);
}

PictureExportResult SaveSealPicture(SealRenderer& renderer, const ChoosePicture& choose,
                                    const PhysicalSize& physical, const RunExport& run)
{
    if (!renderer.hasSealBitmap())
        renderer.RenderSeal();
    if (!renderer.hasSealBitmap()) {
        PictureExportResult nothing;
        nothing.failure = OutputFailure::NoSeal(NoSealPictureReason(renderer.renderRecord()));
        return nothing;
    }
    const std::optional<PictureChoice> choice = choose();
    // A cancelled or empty choice gives the default result: ok is false and there is no failure.
    if (!choice || choice->path.isEmpty())
        return {};
    const QString chosen = choice->path;
    const ProductionOptions production = choice->production;
    if (IsProductionOutput(production, chosen)) {
        // Black ink on white for the seal maker: drawn from the design, with
        // what outlines cannot hold listed once the file is written.
        ProductionExportJob job;
        job.record = renderer.renderRecord();
        job.extension = renderer.renderExtension();
        // If either side of the physical size is zero or negative, the design's own size is used.
        job.size = physical.widthMm > 0 && physical.heightMm > 0
            ? physical
            : DesignPhysicalSize(job.record, job.extension);
        job.chosenPath = chosen;
        job.options = production;
        job.dpi = choice->dpi;
        // The list is shared so that the copy of the lambda given to run can fill it; it reaches
        // the result only when the file was written.
        auto leftOut = std::make_shared<QList<int>>();
        PictureExportResult result = run ? run([job, leftOut](const ExportProgress&) { return job.write(leftOut.get()); })
                                         : job.write(leftOut.get(), &renderer);
        if (result.ok)
            result.leftOutPictures = *leftOut;
        return result;
    }
    // The job holds copies rather than the renderer, so the lambda passed to run can write
    // elsewhere; without run, it writes at once with the caller's renderer.
    const PictureExportJob job = PictureExportJob::FromRenderer(renderer, chosen, {choice->dpi, physical});
    return run ? run([job](const ExportProgress& progress) { return job.write(progress); })
               : job.write({}, &renderer);
}

} // namespace vermilion
