/*
 * Chooses the kind of file each job output makes and writes it: a design file directly, a stamped
 * PDF (signed if asked), production output, or a picture through the writer's renderer. The
 * renderer reads its template and extension from m_design through callbacks, so write copies each
 * design into m_design before drawing. Errors and notes are returned in OutputResult rather than
 * shown.
 */
#include "OutputWriter.h"

#include "CliLanguage.h"
#include "DesignFile.h"
#include "FieldText.h"
#include "FileFailureText.h"
#include "LeftOutPictures.h"
#include "PdfStamper.h"
#include "PictureExport.h"
#include "PictureFormat.h"
#include "ProductionExport.h"
#include "StampFailureText.h"

namespace vermilion {

// The order sets priority. A design file is made only when no stamp is asked for, and a stamp wins
// over production output and pictures whatever the path looks like.
OutputKind outputKind(const JobOutput& output)
{
    if (output.designFile && !output.stamp)
        return OutputKind::DesignFile;
    if (output.stamp)
        return OutputKind::Stamp;
    if (IsProductionOutput(output.production, output.path))
        return OutputKind::Production;
    return OutputKind::Picture;
}

QString densityFailure(const JobOutput& output, const PhysicalSize& physical)
{
    // No failure is given for an empty path, a density of 0 or less, a vector extension, or a size
    // PixelsAtDensity accepts. Only a raster picture whose pixel size it refuses gets a message.
    if (output.path.isEmpty() || output.dpi <= 0 || IsVectorPictureExtension(ResolvePictureFormat(output.path).extension)
        || !PixelsAtDensity(physical, output.dpi).isEmpty())
        return QString();
    return CliText::tr("%1 dpi 下的图片（%2 x %3 毫米）不在 1 到 2^28 像素之间")
        .arg(output.dpi)
        .arg(physical.widthMm)
        .arg(physical.heightMm);
}

OutputWriter::OutputWriter()
    : m_renderer([this](SealTemplate& target) { target = m_design.record; })
{
    m_renderer.setExtensionSource([this](SealExtension& target) { target = m_design.extension; });
}

QString StampNotices(const StampResult& stamped, const QString& sourcePath)
{
    QStringList notices;
    if (stamped.unsignedAfterSignatures)
        notices << UnsignedChangeNoticeText(sourcePath);
    // The width is printed with two decimals, for example 0.75.
    if (stamped.narrowSliceMm)
        notices << CliText::tr("注意：骑缝章的竖条只有 %1 毫米宽，拼对时不易看清").arg(*stamped.narrowSliceMm, 0, 'f', 2);
    return notices.join(QLatin1Char('\n'));
}

OutputResult OutputWriter::write(const SealDesign& design, const JobOutput& output)
{
    OutputResult result;
    const OutputKind kind = outputKind(output);
    // A design file is written straight from the argument, and m_design is left as it was.
    if (kind == OutputKind::DesignFile) {
        const DesignFileResult saved = WriteDesignFile(output.path, design);
        if (saved.status != TemplateFileStatus::Ok)
            result.error = DesignFileFailureText(saved);
        return result;
    }
    // This must come before anything is drawn, so that the renderer's callbacks see this design
    // and not the previous one.
    m_design = design;
    const PhysicalSize physical = DesignPhysicalSize(design.record, design.extension);
    const std::u16string& pictureFolder = design.extension.pictureFolder.path;

    if (kind == OutputKind::Stamp) {
        // The stamp is copied so the output's path can be set on it without changing the
        // JobOutput.
        StampJob stamp = *output.stamp;
        stamp.outputPath = output.path;
        StampRequest request;
        result.error = PrepareStamp(stamp, design.record, design.extension, physical, request);
        if (!result.error.isEmpty())
            return result;
        result.pictureNotes = LeftOutPictures(design.record, pictureFolder);
        // When signing, SignStampedPdf produces the PDF, and no notice is set on this path.
        if (output.sign) {
            result.error = SignStampedPdf(request, *output.sign);
            return result;
        }
        const StampResult stamped = StampPdf(request);
        if (!stamped.ok)
            result.error = StampFailureText(stamped.failure.value_or(StampFailure()));
        else
            result.notice = StampNotices(stamped, request.sourcePath);
        return result;
    }

    if (kind == OutputKind::Production) {
        ProductionExportJob job;
        job.record = design.record;
        job.extension = design.extension;
        job.size = physical;
        job.chosenPath = output.path;
        job.options = output.production;
        job.dpi = output.dpi;
        QList<int> leftOut;
        // The writer's renderer is lent to the production write, which fills leftOut for
        // LeftOutPictureNotes to word.
        const PictureExportResult written = job.write(&leftOut, &m_renderer);
        result.outlineNotes = LeftOutPictureNotes(leftOut);
        if (!written.ok)
            result.error = OutputFailureText(written.failure);
        return result;
    }

    // Density is checked before rendering, so a refused density draws nothing.
    result.error = densityFailure(output, physical);
    if (!result.error.isEmpty())
        return result;
    // This design's seal, not the last one's.
    m_renderer.RenderSeal();
    const PictureExportResult written = ExportSealPicture(m_renderer, output.path, PictureDensity{output.dpi, physical});
    result.pictureNotes = LeftOutPictures(design.record, pictureFolder);
    // NoSealPicture gets its own message naming the size limits; every other failure uses the
    // common wording.
    if (!written.ok)
        result.error = written.failure.code == OutputFailureCode::NoSealPicture
            ? CliText::tr("没有图章图片：图章的宽度和高度至少为 1，总像素不超过 2^28")
            : OutputFailureText(written.failure);
    return result;
}

} // namespace vermilion
