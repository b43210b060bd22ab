/*
 * Checks a stamping request before anything is read, reads the source once, and picks a writer
 * from how the source is signed. A source with signatures or a certification goes whole to
 * StampSignedPdf, which appends a revision. Any other source has its seals planned by PlanSeals,
 * and each placement is drawn into its page's content with one shared indirect ink state. qpdf
 * then rewrites the whole document in memory. The file is written atomically only after the whole
 * PDF is built, so a failure or a cancellation leaves no output file.
 */
#include "PdfStamper.h"

#include "AtomicFile.h"
#include "PdfInput.h"
#include "PdfPageGeometry.h"
#include "RevisionStamp.h"
#include "PlannedSeals.h"
#include "SealForm.h"
#include "StampPlan.h"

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

// A result with only `failure` set, so neither ok nor cancelled.
StampResult Failure(const StampFailure& failure)
{
    StampResult result;
    result.failure = failure;
    return result;
}

} // namespace

// PdfInput throws PdfProblem carrying its own failure; any other exception is reported as an
// unreadable PDF. Both cases return -1.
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

// A path that cannot be stat'ed (an output that does not exist yet) makes this false, so a new
// output never counts as the source.
bool IsSameFile(const QString& first, const QString& second)
{
    struct stat a {};
    struct stat b {};
    return ::stat(QFile::encodeName(first).constData(), &a) == 0
        && ::stat(QFile::encodeName(second).constData(), &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Pointers into this request and its moreSeals; they stay valid only while the request lives and
// moreSeals is not resized.
std::vector<const SealStamp*> StampRequest::seals() const
{
    std::vector<const SealStamp*> all{this};
    for (const SealStamp& seal : moreSeals)
        all.push_back(&seal);
    return all;
}

// Seals are checked in order and the first refusal is returned; the output is checked only after
// every seal passes.
std::optional<StampFailure> CheckStampRequest(const StampRequest& request)
{
    for (const SealStamp* seal : request.seals()) {
        // A blank keyword refuses only a seal that also has no pages and no page list.
        if (seal->pages.empty() && seal->pageList.isEmpty() && seal->keyword.trimmed().isEmpty())
            return StampFailure(StampError::NoPagesChosen);
        // `!(w > 0)` refuses zero, negatives and NaN; isfinite also refuses infinities.
        if (!(seal->sealSizeMm.width() > 0) || !(seal->sealSizeMm.height() > 0)
            || !std::isfinite(seal->sealSizeMm.width()) || !std::isfinite(seal->sealSizeMm.height()))
            return StampFailure(StampError::InvalidSealSize);
        // The keyword offset is checked even for a seal without a keyword.
        for (const QPointF& point : {seal->centreMm, seal->keywordOffsetMm}) {
            if (!std::isfinite(point.x()) || !std::isfinite(point.y()))
                return StampFailure(StampError::InvalidCentre);
        }
    }
    return CheckStampOutput(request.sourcePath, request.outputPath);
}

std::optional<StampFailure> CheckStampOutput(const QString& sourcePath, const QString& outputPath)
{
    // The suffix is what follows the last dot and is compared case-insensitively: "out.PDF"
    // passes, while "out.pdf.tmp" and "out" are refused.
    if (QFileInfo(outputPath).suffix().compare(QLatin1String("pdf"), Qt::CaseInsensitive) != 0)
        return FileStampFailure(StampError::OutputNotPdf, outputPath);
    // The same file under another name (a hard link, a bind mount, a
    // symbolic link) is the source too.
    if (IsSameFile(sourcePath, outputPath))
        return FileStampFailure(StampError::OverwritesSource, outputPath);
    return std::nullopt;
}

namespace {

// The rewriting writer (a source without signatures): the seal is drawn in
// the page's content after the page's own drawing, which is closed in
// q ... Q so that whatever state it leaves cannot move the seal.
void DrawInPage(QPDF& pdf, QPDFPageObjectHelper& page, QPDFObjectHandle form, QPDFObjectHandle ink,
                const PagePlacement& placement)
{
    // With true, qpdf gives this page its own copy of an inherited or shared /Resources, so the
    // names added below belong to this page only.
    QPDFObjectHandle resources = page.getAttribute("/Resources", true);
    if (!resources.isDictionary()) {
        resources = QPDFObjectHandle::newDictionary();
        page.getObjectHandle().replaceKey("/Resources", resources);
    }
    if (!resources.getKey("/XObject").isDictionary())
        resources.replaceKey("/XObject", QPDFObjectHandle::newDictionary());
    if (!resources.getKey("/ExtGState").isDictionary())
        resources.replaceKey("/ExtGState", QPDFObjectHandle::newDictionary());
    // getUniqueResourceName returns a name beginning /VmSeal that no key of the resources uses
    // yet. It advances `suffix`, which is reset before the second call.
    int suffix = 1;
    const std::string name = resources.getUniqueResourceName("/VmSeal", suffix);
    resources.getKey("/XObject").replaceKey(name, form);
    suffix = 1;
    const std::string state = resources.getUniqueResourceName("/VmInk", suffix);
    resources.getKey("/ExtGState").replaceKey(state, ink);
    // The q stream goes first and the Q stream last, so the page's own streams are bracketed and
    // the seal is drawn after them in the restored state.
    page.addPageContents(QPDFObjectHandle::newStream(&pdf, "q\n"), true);
    page.addPageContents(
        QPDFObjectHandle::newStream(&pdf, "Q\n" + PlaceFormContent(name, state, placement.matrix,
                                                                   placement.clip ? &*placement.clip : nullptr)),
        false);
}

} // namespace

StampResult StampPdf(const StampRequest& request)
{
    if (const std::optional<StampFailure> refused = CheckStampRequest(request))
        return Failure(*refused);

    QByteArray written;
    std::optional<double> narrowSlice;
    std::vector<PlacedSeal> placed;
    std::vector<int> ocrPages;
    try {
        auto input = std::make_unique<PdfInput>(request.sourcePath);
        QPDF& pdf = input->pdf();
        // A signed document is only ever appended to; it is not read again.
        const SignatureState signatures = ReadSignatureState(pdf);
        if (signatures.signatures > 0 || signatures.docMdp > 0)
            return StampSignedPdf(request, std::move(input));
        std::vector<QPDFPageObjectHelper>& pages = input->pages();
        StampFailure failure;
        const std::optional<PlannedSeals> planned = PlanSeals(pdf, pages, input->bytes(), request, &failure);
        if (!planned)
            return Failure(failure);
        narrowSlice = planned->plan.narrowSliceMm;
        placed = PlacedSeals(planned->plan.placements);
        // Plan page indices count from 0; the result counts pages from 1.
        for (const int index : planned->plan.ocrPages)
            ocrPages.push_back(index + 1);
        // One indirect ink state serves every placement, so it is written once.
        QPDFObjectHandle ink = pdf.makeIndirectObject(InkState());
        const int total = int(planned->plan.placements.size());
        int done = 0;
        // Progress is told per placement, not per page, so a cross-page seal counts once for each
        // slice. A cancel returns before anything is written.
        for (const PagePlacement& placement : planned->plan.placements) {
            DrawInPage(pdf, pages[std::size_t(placement.pageIndex)], planned->forms[std::size_t(placement.seal)].form,
                       ink, placement);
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
        // The same stamping of the same source gives the same bytes.
        writer.setDeterministicID(true);
        writer.write();
        // QPDFWriter::getBuffer hands the buffer to the caller, and the unique_ptr frees it after
        // its bytes are copied.
        std::unique_ptr<Buffer> buffer(writer.getBuffer());
        written = QByteArray(reinterpret_cast<const char*>(buffer->getBuffer()), qsizetype(buffer->getSize()));
    } catch (const PdfProblem& problem) {
        return Failure(problem.failure);
    } catch (const std::exception& e) {
        return Failure(LibraryStampFailure(e.what()));
    }

    // A nonzero return is the save error, and it is kept in the failure.
    if (const int error = WriteFileAtomically(QFile::encodeName(request.outputPath).toStdString(),
                                              written.constData(), std::size_t(written.size())))
        return Failure(FileStampFailure(StampError::SaveFailed, request.outputPath, error));
    StampResult result;
    result.ok = true;
    result.narrowSliceMm = narrowSlice;
    result.placed = std::move(placed);
    result.ocrPages = std::move(ocrPages);
    return result;
}

} // namespace vermilion
