/*
 * Runs a whole signing in memory and writes the output once at the end. It checks the request,
 * loads the PKCS#12 identity and opens the source as a revision. PrepareField then adds the seal
 * and the signature field, the revision is written, and the /Contents gap is reserved. A CMS
 * signature is built over the digested byte range, asking the time-stamp source above B-B, and
 * fills the gap. At B-LT and B-LTA, validation data and a document time stamp are appended to the
 * bytes. Since only the final atomic write touches the output path, any earlier failure leaves no
 * output file.
 */
#include "PdfSigner.h"

#include "AtomicFile.h"
#include "ByteRangeGap.h"
#include "LongTermUpdates.h"
#include "OpenSslSupport.h"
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

// The first stage: the seal on the chosen pages and the signature field on
// the first (or an invisible field), in a revision of the source; the
// signature dictionary's number. Nothing with `failure` set, or with
// `cancelled`.
std::optional<int> PrepareField(PdfRevision& revision, const SignRequest& request, SignFailure* failure,
                                bool* cancelled, std::vector<PlacedSeal>* placed, std::vector<int>* ocrPages)
{
    // Refusals go from the document's state to the placement: a repaired file, DocMDP 1 (no
    // changes allowed), certifying a file that already has signatures, and, for a visible seal
    // only, DocMDP 2 or 3.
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
        // An invisible field still needs a page to hold its widget; the first page is used, and a
        // document without pages is refused.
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
    // When the stamp was cancelled, `failure` is left untouched so the caller reports a
    // cancellation instead of an error.
    if (!places) {
        if (!*cancelled)
            *failure = stampFailure;
        return std::nullopt;
    }
    *placed = PlacedSeals({places->begin(), places->end()});
    // The signature's widget takes the first place the seal went to, so it shows the seal on the
    // first chosen page.
    return AddSignatureField(revision, form, places->front(), certifies).getObjectID();
}

// The validation data of the signer's chain and, with `token`, the
// authority's.
std::optional<ValidationData> ValidationDataFor(const SignRequest& request, const SigningIdentity& identity,
                                                const QByteArray& token, SignFailure* failure)
{
    // The trust store is loaded first, so an unreadable caFile fails before the token is examined.
    const X509StorePtr store = LoadTrustStore(request.caFile);
    if (!store) {
        *failure = PathSignFailure(SignError::TrustStoreUnreadable, request.caFile);
        return std::nullopt;
    }
    X509* authority = nullptr;
    STACK_OF(X509)* carried = nullptr;
    // With a token, its signing authority and the certificates it carries are taken out so the
    // authority's chain can be checked as well; a token that yields none fails as a missing time
    // stamp.
    if (!token.isEmpty() && !TimeStampTokenCertificates(token, &authority, &carried)) {
        *failure = SignError::TimeStampMissing;
        return std::nullopt;
    }
    STACK_OF(X509)* available = sk_X509_new_null();
    // Each certificate pushed gets a reference of its own, so `available` can be freed with
    // pop_free below whoever owns the originals; a push that fails drops that reference at once.
    auto push = [available](X509* certificate) {
        if (certificate && X509_up_ref(certificate) == 1 && !sk_X509_push(available, certificate))
            X509_free(certificate);
    };
    push(identity.certificate());
    for (int i = 0; identity.chain() && i < sk_X509_num(identity.chain()); ++i)
        push(sk_X509_value(identity.chain(), i));
    for (int i = 0; carried && i < sk_X509_num(carried); ++i)
        push(sk_X509_value(carried, i));
    // The signer's certificate and the authority (null without a token) are the two chains whose
    // validation data is gathered from the pooled certificates.
    std::optional<ValidationData> data = GatherValidationData({identity.certificate(), authority}, available,
                                                              store.get(), request.revocationFiles, failure);
    sk_X509_pop_free(available, X509_free);
    sk_X509_pop_free(carried, X509_free);
    X509_free(authority);
    return data;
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
        return SignFailed(*refused);
    // DocMDP permissions run from 1 to 3 and 0 means an approval signature; any other value is
    // refused before the key is loaded.
    if (request.certify < 0 || request.certify > 3)
        return SignFailed(LimitSignFailure(SignError::CertificationLevel, request.certify));
    // Without a level, the default is B-T when a time-stamp source is given and B-B otherwise. For
    // example, asking for B-LT without a source is refused on the next line.
    const PadesLevel level = request.level.value_or(request.timeStamp ? PadesLevel::BT : PadesLevel::BB);
    if (level != PadesLevel::BB && !request.timeStamp)
        return SignFailed(SignError::LevelNeedsTimeStamp);
    // Revocation files are checked before the identity is loaded, so a file that holds no
    // revocation data fails early.
    for (const RevocationFile& file : request.revocationFiles) {
        if (const std::optional<SignFailure> notData = CheckRevocationFile(file))
            return SignFailed(*notData);
    }
    const bool longTerm = level == PadesLevel::BLT || level == PadesLevel::BLTA;

    SignFailure failure;
    const std::unique_ptr<SigningIdentity> identity = SigningIdentity::load(request.p12, request.password, &failure);
    if (!identity)
        return SignFailed(failure);
    SignatureDetails details;
    // An invalid `when` means now; either way the time is kept in UTC, and the identity must be
    // usable at that moment.
    details.when = request.when.isValid() ? request.when.toUTC() : QDateTime::currentDateTimeUtc();
    details.reason = request.reason;
    details.location = request.location;
    details.contactInfo = request.contactInfo;
    details.docMdp = request.certify;
    if (!identity->usableAt(details.when, &failure))
        return SignFailed(failure);

    StampFailure stampFailure;
    std::unique_ptr<PdfRevision> revision = PdfRevision::open(stamp.sourcePath, &stampFailure);
    if (!revision)
        return SignFailed(stampFailure);

    // Prepare the field, reserve the gap, digest the byte range, fill.
    const qint64 reserved = 2 * (identity->certificateBytes() + 8192 + (level != PadesLevel::BB ? 16384 : 0));
    const SignatureDictionaryText dictionary = SignatureDictionary(details, reserved);
    std::optional<int> number;
    std::vector<PlacedSeal> placed;
    std::vector<int> ocrPages;
    // qpdf reports malformed input by throwing; the exception becomes a PdfLibrary failure that
    // carries the library's message.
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
        return SignFailed(library);
    }
    if (!number)
        return SignFailed(failure);
    // The signature dictionary's body is written as the object `number` that PrepareField
    // returned, in the same appended revision as the field.
    std::optional<AppendedUpdate> update = revision->write({{*number, dictionary.body}}, &stampFailure);
    if (!update)
        return SignFailed(stampFailure);
    std::optional<ByteRangeGap> gap = ReserveGap(std::move(*update), *number, dictionary, &failure);
    if (!gap)
        return SignFailed(failure);
    // B-B has no time stamp even when an authority is given.
    QByteArray token;
    TimeStampSource timeStamp;
    // The wrapper keeps the token that the caller's source returns, so that ValidationDataFor can
    // check the authority's chain; at B-B the source stays empty and no time stamp is asked for.
    if (level != PadesLevel::BB)
        timeStamp = [&request, &token](const QByteArray& digest, SignFailure* why) {
            std::optional<QByteArray> answer = request.timeStamp(digest, why);
            if (answer)
                token = *answer;
            return answer;
        };
    const std::optional<QByteArray> cms = BuildCmsSignature(*identity, DigestByteRange(*gap), timeStamp, &failure);
    if (!cms || !FillGap(*gap, *cms, &failure))
        return SignFailed(failure);
    // The /Contents string as written (the value and its padding).
    const QByteArray contents = QByteArray::fromHex(
        gap->bytes.mid(qsizetype(gap->contentsStart + 1), qsizetype(gap->contentsEnd - gap->contentsStart - 2)));
    // From here the signed bytes are only appended to, so the signature's byte range still covers
    // exactly the revision it signed.
    QByteArray output = std::move(gap->bytes);

    // What makes it last: the chains' validation data, then a document
    // time stamp over everything. A revoked certificate stops here, before
    // anything is written.
    if (longTerm) {
        // This runs after signing because the authority's certificates come from the token that
        // the signature's time stamp returned; a revoked certificate, or one whose status cannot
        // be had, fails here.
        const std::optional<ValidationData> data = ValidationDataFor(request, *identity, token, &failure);
        if (!data)
            return SignFailed(failure);
        // `contents` is passed so the /VRI entry can be keyed by the hash of the signature's
        // /Contents string exactly as written.
        std::optional<QByteArray> withData = AppendValidationData(std::move(output), *data, contents, stamp.outputPath, &failure);
        if (!withData)
            return SignFailed(failure);
        output = std::move(*withData);
    }
    // The document time stamp goes last, so it covers the validation data as well; it asks the
    // caller's source directly, and its token is not kept (nullptr).
    if (level == PadesLevel::BLTA) {
        std::optional<QByteArray> stamped
            = AppendDocumentTimeStamp(std::move(output), request.timeStamp, stamp.outputPath, nullptr, &failure);
        if (!stamped)
            return SignFailed(failure);
        output = std::move(*stamped);
    }

    // A nonzero return is the system error of the write, which is carried into the SaveFailed
    // failure.
    if (const int error = WriteFileAtomically(QFile::encodeName(stamp.outputPath).toStdString(),
                                              output.constData(), std::size_t(output.size())))
        return SignFailed(FileStampFailure(StampError::SaveFailed, stamp.outputPath, error));
    SignResult result;
    result.ok = true;
    result.placed = std::move(placed);
    result.ocrPages = std::move(ocrPages);
    return result;
}

} // namespace vermilion
