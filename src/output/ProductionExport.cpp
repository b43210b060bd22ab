/*
 * Writes a production export, the black-ink form that a seal maker engraves from. Write resolves
 * the file and its form, refuses PDF and traces the ink outlines. It then sends those outlines
 * either to a DXF, HPGL or outline SVG document, or to a grey or 1-bit picture at the chosen
 * density. ProductionExportJob::write runs this with the caller's renderer, or with one of its own
 * that it frees afterwards.
 */
#include "ProductionExport.h"

#include "AtomicFile.h"
#include "DxfWriter.h"
#include "HpglWriter.h"
#include "InkOutlines.h"
#include "MonoPicture.h"
#include "OutlineSvgWriter.h"
#include "PictureEncoders.h"
#include "PictureFormat.h"
#include "RasterPicture.h"
#include "SealItem.h"
#include "SealRenderer.h"

#include <QDir>
#include <QFile>

namespace vermilion {

namespace {

// Sets the path on the failure as well, so the result and its failure name the same file.
PictureExportResult Failure(const QString& path, OutputFailure failure)
{
    failure.path = path;
    return {false, path, std::move(failure)};
}

// WriteFileAtomically returns 0 on success, else the system's error number, which becomes a file
// failure.
PictureExportResult WriteBytes(const QString& path, const QByteArray& bytes)
{
    if (const int error
        = WriteFileAtomically(QFile::encodeName(path).toStdString(), bytes.constData(), std::size_t(bytes.size())))
        return Failure(path, OutputFailure::File(error));
    return {true, path, {}};
}

// An empty or absolute path is returned unchanged; a relative one is joined to the current folder.
QString AbsolutePath(const QString& path)
{
    if (path.isEmpty() || !QDir::isRelativePath(path))
        return path;
    return QDir::currentPath() + QLatin1Char('/') + path;
}

PictureExportResult Write(const ProductionExportJob& job, QList<int>* leftOutPictures, SealRenderer& renderer)
{
    // The path is made absolute before it is resolved, so ResolveProductionPath sees at least a
    // folder before the name.
    const ResolvedPicturePath target = ResolveProductionPath(AbsolutePath(job.chosenPath));
    if (target.extension == QLatin1String("pdf"))
        return Failure(target.path, OutputFailure::Of(OutputFailureCode::ProductionFormat));
    // Outlines are traced before the format is chosen because every remaining form is built from
    // them, including the pictures.
    const InkOutlines outlines = TraceInkOutlines(renderer, job.record, job.extension, job.size, job.options);
    if (!outlines.ok())
        return Failure(target.path, outlines.failure);
    // Appends to the caller's list rather than replacing it.
    if (leftOutPictures != nullptr)
        *leftOutPictures << outlines.leftOutPictures;
    if (target.extension == QLatin1String("dxf"))
        return WriteBytes(target.path, DxfDocument(outlines));
    if (target.extension == QLatin1String("plt"))
        return WriteBytes(target.path, HpglDocument(outlines));
    if (target.extension == QLatin1String("svg"))
        return WriteBytes(target.path, OutlineSvgDocument(outlines));

    // A dpi of 0 or below means DefaultProductionDpi, 1200. For example, 20 mm becomes round(20 /
    // 25.4 × 1200) = 945 pixels.
    const double dpi = job.dpi > 0 ? job.dpi : DefaultProductionDpi;
    if (PixelsAtDensity(PhysicalSize{outlines.widthMm, outlines.heightMm}, dpi).isEmpty())
        return Failure(target.path, OutputFailure::AtDensity(dpi));
    const QImage picture = job.options.mono ? MonoPicture(outlines, dpi) : GreyPicture(outlines, dpi);
    if (picture.isNull())
        return Failure(target.path, OutputFailure::Of(OutputFailureCode::OutOfMemory));
    return WriteSealPicture(picture, ColorTransparent, target.path);
}

} // namespace

QStringList LeftOutPictureNotes(const QList<int>& shapes)
{
    QStringList notes;
    for (const int shape : shapes)
        notes << LeftOutPictureText(SealItemName(SealItemRef::shape(shape)));
    return notes;
}

bool IsOutlineExtension(QStringView extension)
{
    return extension == QLatin1String("dxf") || extension == QLatin1String("plt");
}

ResolvedPicturePath ResolveProductionPath(const QString& chosenPath)
{
    const qsizetype dot = chosenPath.lastIndexOf(QLatin1Char('.'));
    // The dot must be at index 4 or later: in "k.dxf" the dot is at 1, so the name falls to
    // ResolvePictureFormat. This is why callers make the path absolute first.
    if (dot >= 4) {
        const QString extension = chosenPath.mid(dot + 1).toLower();
        if (IsOutlineExtension(extension))
            return {chosenPath, extension};
    }
    return ResolvePictureFormat(chosenPath);
}

bool IsProductionOutput(const ProductionOptions& options, const QString& path)
{
    return options.any()
        || (!path.isEmpty() && IsOutlineExtension(ResolveProductionPath(AbsolutePicturePath(path)).extension));
}

PictureExportResult ProductionExportJob::write(QList<int>* leftOutPictures, SealRenderer* renderer) const
{
    if (renderer != nullptr)
        return Write(*this, leftOutPictures, *renderer);
    // A renderer built only for this export releases its resources once the file is written.
    SealRenderer own;
    PictureExportResult result = Write(*this, leftOutPictures, own);
    own.ReleaseRenderResources();
    return result;
}

} // namespace vermilion
