#include "PdfStamper.h"

#include "AtomicFile.h"
#include "PdfInput.h"
#include "PdfPageGeometry.h"
#include "RevisionStamp.h"
#include "StampPlacement.h"

#include <QFile>
#include <QFileInfo>

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFExc.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <cmath>
#include <cstdio>
#include <sys/stat.h>
#include <exception>
#include <memory>
#include <optional>
#include <sstream>

namespace vermilion {

namespace {

constexpr double PointsPerMm = 72.0 / 25.4;

StampResult Failure(const StampFailure& failure)
{
    StampResult result;
    result.failure = failure;
    return result;
}

} // namespace

int PdfPageCount(const QString& path, StampFailure* failure)
{
    try {
        PdfInput input(path);
        return int(input.pages().size());
    } catch (const PdfProblem& problem) {
        if (failure)
            *failure = problem.failure;
    } catch (const std::exception&) {
        if (failure)
            *failure = FileStampFailure(StampError::NotReadablePdf, path);
    }
    return -1;
}

bool IsSameFile(const QString& first, const QString& second)
{
    struct stat a {};
    struct stat b {};
    return ::stat(QFile::encodeName(first).constData(), &a) == 0
        && ::stat(QFile::encodeName(second).constData(), &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

std::optional<StampFailure> RefusedStampRequest(const StampRequest& request)
{
    if (request.pages.empty())
        return StampFailure(StampError::NoPagesChosen);
    if (!(request.sealSizeMm.width() > 0) || !(request.sealSizeMm.height() > 0)
        || !std::isfinite(request.sealSizeMm.width()) || !std::isfinite(request.sealSizeMm.height()))
        return StampFailure(StampError::InvalidSealSize);
    if (!std::isfinite(request.centreMm.x()) || !std::isfinite(request.centreMm.y()))
        return StampFailure(StampError::InvalidCentre);
    if (QFileInfo(request.outputPath).suffix().compare(QLatin1String("pdf"), Qt::CaseInsensitive) != 0)
        return FileStampFailure(StampError::OutputNotPdf, request.outputPath);
    // The same file under another name (a hard link, a bind mount, a
    // symbolic link) is the source too.
    if (IsSameFile(request.sourcePath, request.outputPath))
        return FileStampFailure(StampError::OverwritesSource, request.outputPath);
    return std::nullopt;
}

StampResult StampPdf(const StampRequest& request)
{
    if (const std::optional<StampFailure> refused = RefusedStampRequest(request))
        return Failure(*refused);

    QByteArray written;
    try {
        PdfInput input(request.sourcePath);
        QPDF& pdf = input.pdf();
        // A signed document is only ever appended to.
        const SignatureState signatures = ReadSignatureState(pdf);
        if (signatures.signatures > 0 || signatures.docMdp > 0)
            return StampSignedPdf(request);
        std::vector<QPDFPageObjectHelper>& pages = input.pages();
        const int total = int(request.pages.size());
        for (int index : request.pages) {
            if (index < 0 || index >= int(pages.size()))
                return Failure(PageStampFailure(StampError::PageMissing, index + 1, int(pages.size())));
        }

        QPDF seal;
        seal.setSuppressWarnings(true);
        seal.processMemoryFile("seal", request.sealPdf.constData(), std::size_t(request.sealPdf.size()));
        std::vector<QPDFPageObjectHelper> sealPages = QPDFPageDocumentHelper(seal).getAllPages();
        if (sealPages.size() != 1)
            return Failure(StampError::InvalidSealPdf);
        const QRectF formBox = PdfBox(sealPages.front().getMediaBox());
        QPDFObjectHandle form = pdf.copyForeignObject(sealPages.front().getFormXObjectForPage(false));
        // Ink is laid on, not painted over: black text stays black under it.
        QPDFObjectHandle ink = pdf.makeIndirectObject(QPDFObjectHandle::parse("<< /Type /ExtGState /BM /Multiply >>"));

        const QSizeF sealPt(request.sealSizeMm.width() * PointsPerMm, request.sealSizeMm.height() * PointsPerMm);
        const QPointF centrePt(request.centreMm.x() * PointsPerMm, request.centreMm.y() * PointsPerMm);
        // The cross-page seal is cut from the ink's extent, so that every
        // page's slice reaches its edge and all slices are equal.
        double inkLeftPt = 0;
        double inkWidthPt = sealPt.width();
        if (request.inkSpanMm.second > request.inkSpanMm.first && request.inkSpanMm.first >= 0
            && request.inkSpanMm.second <= request.sealSizeMm.width()) {
            inkLeftPt = request.inkSpanMm.first * PointsPerMm;
            inkWidthPt = (request.inkSpanMm.second - request.inkSpanMm.first) * PointsPerMm;
        }
        int done = 0;
        for (int index : request.pages) {
            QPDFPageObjectHelper& page = pages[std::size_t(index)];
            const std::optional<PageGeometry> known = ReadPageGeometry(page);
            if (!known)
                return Failure(PageStampFailure(StampError::InvalidPageSize, index + 1));
            const PageGeometry& geometry = *known;
            const QSizeF shown = ShownPageSize(geometry);
            QPointF centre = centrePt;
            QRectF clipShown;
            if (request.straddle) {
                // Slice `done` of `total`: its right side on the page's right edge.
                const double slice = inkWidthPt / total;
                const double left = shown.width() - inkLeftPt - double(done + 1) * slice;
                centre = QPointF(left + sealPt.width() / 2, centrePt.y());
                clipShown = QRectF(shown.width() - slice, centrePt.y() - sealPt.height() / 2, slice, sealPt.height());
                if (!IsOnShownPage(geometry, QPointF(shown.width(), centrePt.y())))
                    return Failure(OffPage(StampError::CrossPageSealOffPage, request, index));
            } else if (!IsOnShownPage(geometry, centre)) {
                return Failure(OffPage(StampError::CentreOffPage, request, index));
            }
            const PdfMatrix matrix = PlaceOnShownPage(geometry, formBox, centre, sealPt);
            const QRectF clip = ShownRectToUserSpace(geometry, clipShown);
            if (!UsableMatrix(matrix))
                return Failure(PageStampFailure(StampError::InvalidPageSize, index + 1));

            QPDFObjectHandle resources = page.getAttribute("/Resources", true);
            if (!resources.isDictionary()) {
                resources = QPDFObjectHandle::newDictionary();
                page.getObjectHandle().replaceKey("/Resources", resources);
            }
            if (!resources.getKey("/XObject").isDictionary())
                resources.replaceKey("/XObject", QPDFObjectHandle::newDictionary());
            if (!resources.getKey("/ExtGState").isDictionary())
                resources.replaceKey("/ExtGState", QPDFObjectHandle::newDictionary());
            int suffix = 1;
            const std::string name = resources.getUniqueResourceName("/VmSeal", suffix);
            resources.getKey("/XObject").replaceKey(name, form);
            suffix = 1;
            const std::string state = resources.getUniqueResourceName("/VmInk", suffix);
            resources.getKey("/ExtGState").replaceKey(state, ink);

            // The page's own drawing is closed in q ... Q so that whatever
            // state it leaves cannot move the seal.
            page.addPageContents(QPDFObjectHandle::newStream(&pdf, "q\n"), true);
            page.addPageContents(QPDFObjectHandle::newStream(
                                     &pdf, "Q\n" + PlaceFormContent(name, state, matrix, request.straddle ? &clip : nullptr)),
                                 false);
            ++done;
            if (request.progress && !request.progress(done, total)) {
                StampResult cancelled;
                cancelled.cancelled = true;
                return cancelled;
            }
        }

        QPDFWriter writer(pdf);
        writer.setOutputMemory();
        writer.setPreserveEncryption(false);
        // Soft masks, constant alpha and blending need PDF 1.4.
        writer.setMinimumPDFVersion("1.4");
        writer.write();
        std::unique_ptr<Buffer> buffer(writer.getBuffer());
        written = QByteArray(reinterpret_cast<const char*>(buffer->getBuffer()), qsizetype(buffer->getSize()));
    } catch (const PdfProblem& problem) {
        return Failure(problem.failure);
    } catch (const std::exception& e) {
        return Failure(LibraryStampFailure(e.what()));
    }

    AtomicFile file(QFile::encodeName(request.outputPath).toStdString());
    if (!file.open() || !file.write(written.constData(), std::size_t(written.size())) || !file.commit())
        return Failure(FileStampFailure(StampError::SaveFailed, request.outputPath, file.error()));
    StampResult result;
    result.ok = true;
    return result;
}

} // namespace vermilion
