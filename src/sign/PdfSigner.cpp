#include "PdfSigner.h"

#include "AtomicFile.h"
#include "ByteRangeGap.h"
#include "PdfRevision.h"
#include "RevisionStamp.h"
#include "SignatureField.h"
#include "SigningIdentity.h"

#include <QFile>

#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>

#include <exception>

namespace vermilion {

namespace {

SignResult Failure(const SignFailure& failure)
{
    SignResult result;
    result.failure = failure;
    return result;
}

// The first stage: the seal on the chosen pages and the signature field on
// the first (or an invisible field), in a revision of the source; the
// signature dictionary's number. Nothing with `failure` set, or with
// `cancelled`.
std::optional<int> PrepareField(PdfRevision& revision, const SignRequest& request, SignFailure* failure,
                                bool* cancelled, std::vector<PlacedSeal>* placed, std::vector<int>* ocrPages)
{
    const StampRequest& stamp = request.stamp;
    if (revision.repaired()) {
        *failure = PathSignFailure(SignError::RepairedDocument, stamp.sourcePath);
        return std::nullopt;
    }
    const SignatureState state = ReadSignatureState(revision.pdf());
    if (state.docMdp == 1) {
        *failure = FileStampFailure(StampError::CertifiedNoChanges, stamp.sourcePath);
        return std::nullopt;
    }
    // A certification is the document's first signature.
    if (request.certify > 0 && (state.signatures > 0 || state.docMdp > 0)) {
        *failure = PathSignFailure(SignError::CertifyAfterSignatures, stamp.sourcePath);
        return std::nullopt;
    }
    const bool certifies = request.certify > 0;
    if (request.invisible) {
        std::vector<QPDFPageObjectHelper> pages = QPDFPageDocumentHelper(revision.pdf()).getAllPages();
        if (pages.empty()) {
            *failure = FileStampFailure(StampError::NoPageInDocument, stamp.sourcePath);
            return std::nullopt;
        }
        return AddInvisibleSignatureField(revision, pages.front().getObjectHandle(), certifies).getObjectID();
    }
    // A certified document may gain invisible signatures or fill its
    // empty fields, never a new visible signature field.
    if (state.docMdp > 1) {
        *failure = FileStampFailure(StampError::CertifiedVisibleSignature, stamp.sourcePath);
        return std::nullopt;
    }
    QPDFObjectHandle form;
    StampFailure stampFailure;
    const std::optional<std::vector<RevisionStampPlace>> places
        = StampRevision(revision, stamp, form, false, &stampFailure, cancelled, nullptr, ocrPages);
    if (!places) {
        if (!*cancelled)
            *failure = stampFailure;
        return std::nullopt;
    }
    *placed = PlacedSeals({places->begin(), places->end()});
    return AddSignatureField(revision, form, places->front(), certifies).getObjectID();
}

} // namespace

SignResult SignPdf(const SignRequest& request)
{
    const StampRequest& stamp = request.stamp;
    // What a plain stamp refuses, signing refuses by the same check; an
    // invisible signature has no placement to check.
    const std::optional<StampFailure> refused
        = request.invisible ? CheckStampOutput(stamp.sourcePath, stamp.outputPath) : CheckStampRequest(stamp);
    if (refused)
        return Failure(*refused);
    if (request.certify < 0 || request.certify > 3)
        return Failure(LimitSignFailure(SignError::CertificationLevel, request.certify));

    SignFailure failure;
    const std::unique_ptr<SigningIdentity> identity = SigningIdentity::load(request.p12, request.password, &failure);
    if (!identity)
        return Failure(failure);
    SignatureDetails details;
    details.when = request.when.isValid() ? request.when.toUTC() : QDateTime::currentDateTimeUtc();
    details.reason = request.reason;
    details.location = request.location;
    details.contactInfo = request.contactInfo;
    details.docMdp = request.certify;
    if (!identity->usableAt(details.when, &failure))
        return Failure(failure);

    StampFailure stampFailure;
    std::unique_ptr<PdfRevision> revision = PdfRevision::open(stamp.sourcePath, &stampFailure);
    if (!revision)
        return Failure(stampFailure);

    // Prepare the field, reserve the gap, digest the byte range, fill.
    const qint64 reserved = 2 * (identity->certificateBytes() + 8192 + (request.timeStamp ? 16384 : 0));
    const SignatureDictionaryText dictionary = SignatureDictionary(details, reserved);
    std::optional<int> number;
    std::vector<PlacedSeal> placed;
    std::vector<int> ocrPages;
    try {
        bool cancelled = false;
        number = PrepareField(*revision, request, &failure, &cancelled, &placed, &ocrPages);
        if (cancelled) {
            SignResult result;
            result.cancelled = true;
            return result;
        }
    } catch (const std::exception& e) {
        SignFailure library(SignError::PdfLibrary);
        library.detail = QString::fromLocal8Bit(e.what());
        return Failure(library);
    }
    if (!number)
        return Failure(failure);
    std::optional<AppendedUpdate> update = revision->write({{*number, dictionary.body}}, &stampFailure);
    if (!update)
        return Failure(stampFailure);
    std::optional<ByteRangeGap> gap = ReserveGap(std::move(*update), *number, dictionary, &failure);
    if (!gap)
        return Failure(failure);
    const std::optional<QByteArray> cms
        = BuildCmsSignature(*identity, DigestByteRange(*gap), request.timeStamp, &failure);
    if (!cms || !FillGap(*gap, *cms, &failure))
        return Failure(failure);

    if (const int error = WriteFileAtomically(QFile::encodeName(stamp.outputPath).toStdString(),
                                              gap->bytes.constData(), std::size_t(gap->bytes.size())))
        return Failure(FileStampFailure(StampError::SaveFailed, stamp.outputPath, error));
    SignResult result;
    result.ok = true;
    result.placed = std::move(placed);
    result.ocrPages = std::move(ocrPages);
    return result;
}

} // namespace vermilion
