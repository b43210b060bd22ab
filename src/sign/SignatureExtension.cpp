/*
 * Extends an already signed PDF to PAdES B-LT or B-LTA. It refuses a bad request, runs the full
 * signature verification, and goes on only if every signature passes. It then walks the form's
 * signature fields and collects two certificate stacks. `ends` holds the signers and time-stamp
 * authorities whose chains need validation data; `available` holds every certificate the
 * signatures carry, to help build those chains. Both stacks go to GatherValidationData with the
 * trust store and the given revocation files. The result is appended to the source bytes as a new
 * revision, followed at B-LTA by a document time stamp, and the output is written atomically only
 * after every step succeeded.
 */
#include "SignatureExtension.h"

#include "AtomicFile.h"
#include "FormFields.h"
#include "LongTermUpdates.h"
#include "OpenSslSupport.h"
#include "PdfInput.h"
#include "SignatureVerifier.h"

#include <QFile>

#include <openssl/cms.h>
#include <openssl/err.h>

#include <exception>
#include <memory>

namespace vermilion {

namespace {


// Keeps a reference to `certificate` in `stack`.
void Keep(STACK_OF(X509)* stack, X509* certificate)
{
    // A null certificate is skipped. X509_up_ref returns 1 on success, and the extra reference
    // then belongs to the stack. If the push fails, that reference is released at once so the
    // count stays balanced; the caller's own reference is never consumed.
    if (certificate && X509_up_ref(certificate) == 1 && !sk_X509_push(stack, certificate))
        X509_free(certificate);
}

// The signer of a CMS signature and its time-stamp token's authority (if
// any), their certificates kept in `ends` and everything the signature
// carries in `available`.
void TakeSignature(const std::string& der, STACK_OF(X509)* ends, STACK_OF(X509)* available)
{
    // d2i_CMS_ContentInfo advances `p`. Malformed DER gives a null `cms`, and the function then
    // returns without touching either stack.
    const unsigned char* p = reinterpret_cast<const unsigned char*>(der.data());
    CmsPtr cms(d2i_CMS_ContentInfo(nullptr, &p, long(der.size())));
    STACK_OF(CMS_SignerInfo)* signers = cms ? CMS_get0_SignerInfos(cms.get()) : nullptr;
    // Only a signature with exactly one SignerInfo contributes; zero or several leave both stacks
    // as they were.
    if (!signers || sk_CMS_SignerInfo_num(signers) != 1)
        return;
    CMS_SignerInfo* signer = sk_CMS_SignerInfo_value(signers, 0);
    // CMS_get1_certs returns new references owned by `carried`. Keep adds its own reference to
    // each certificate, so freeing `carried` at scope end leaves the stacks valid.
    CertStackPtr carried(CMS_get1_certs(cms.get()));
    for (int i = 0; carried && i < sk_X509_num(carried.get()); ++i) {
        X509* certificate = sk_X509_value(carried.get(), i);
        Keep(available, certificate);
        // CMS_SignerInfo_cert_cmp returns 0 on a match. Every carried certificate that matches the
        // signer identifier goes to `ends`, not just the first one.
        if (CMS_SignerInfo_cert_cmp(signer, certificate) == 0)
            Keep(ends, certificate);
    }
    // The first time-stamp token attribute is used. Its value counts only when the attribute holds
    // exactly one value of type SEQUENCE.
    const int index = CMS_unsigned_get_attr_by_NID(signer, NID_id_smime_aa_timeStampToken, -1);
    X509_ATTRIBUTE* attribute = index >= 0 ? CMS_unsigned_get_attr(signer, index) : nullptr;
    ASN1_TYPE* value = attribute && X509_ATTRIBUTE_count(attribute) == 1 ? X509_ATTRIBUTE_get0_type(attribute, 0) : nullptr;
    if (value && value->type == V_ASN1_SEQUENCE) {
        // The SEQUENCE's bytes are handed on as the token's DER.
        const QByteArray token(reinterpret_cast<const char*>(value->value.sequence->data), value->value.sequence->length);
        X509* authority = nullptr;
        STACK_OF(X509)* tokenCertificates = nullptr;
        // The caller owns the authority and stack handed back, and frees them below whether or not
        // the call succeeds. Keep takes separate references for the stacks.
        if (TimeStampTokenCertificates(token, &authority, &tokenCertificates)) {
            Keep(ends, authority);
            for (int i = 0; i < sk_X509_num(tokenCertificates); ++i)
                Keep(available, sk_X509_value(tokenCertificates, i));
        }
        X509_free(authority);
        sk_X509_pop_free(tokenCertificates, X509_free);
    }
    // Failed parses above can leave entries on OpenSSL's error queue; they are cleared so they do
    // not surface in later calls.
    ERR_clear_error();
}

} // namespace

SignResult ExtendPdf(const ExtendRequest& request)
{
    // The source and output paths are checked before anything is read, so a refused request writes
    // nothing.
    if (const std::optional<StampFailure> refused = CheckStampOutput(request.sourcePath, request.outputPath))
        return SignFailed(*refused);
    // Only B-LT and B-LTA can be reached by extension.
    if (request.level != PadesLevel::BLT && request.level != PadesLevel::BLTA)
        return SignFailed(SignError::ExtendLevel);
    // B-LTA appends a document time stamp, so it needs an authority to ask.
    if (request.level == PadesLevel::BLTA && !request.timeStamp)
        return SignFailed(SignError::LevelNeedsTimeStamp);
    // Every given revocation file is checked before the slower verification, and the first one
    // refused ends the request.
    for (const RevocationFile& file : request.revocationFiles) {
        if (const std::optional<SignFailure> notData = CheckRevocationFile(file))
            return SignFailed(*notData);
    }
    // Only what passes is made to last.
    const VerifyResult verified = VerifyPdfSignatures(request.sourcePath, request.caFile);
    // An unreadable file, or a verification cut short by its limits, is reported with the
    // verifier's own failure when it gives one.
    if (!verified.isPdf || verified.incomplete)
        return SignFailed(verified.failure.value_or(PathSignFailure(SignError::VerifyNotPdf, request.sourcePath)));
    if (verified.signatures.empty())
        return SignFailed(PathSignFailure(SignError::ExtendNoSignature, request.sourcePath));
    // This is the same judgement as --verify: a single failing signature refuses the whole
    // extension.
    if (!AllSignaturesPass(verified))
        return SignFailed(PathSignFailure(SignError::ExtendSignatureFails, request.sourcePath));

    // The signers and authorities of every signature and document time
    // stamp, and the certificates they carry.
    CertStackPtr ends(sk_X509_new_null());
    // Both stacks own references, taken through Keep, and free them when ExtendPdf returns.
    CertStackPtr available(sk_X509_new_null());
    QByteArray bytes;
    try {
        // The source is parsed again here, and its bytes are kept for AppendValidationData, which
        // appends after them.
        PdfInput input(request.sourcePath);
        bytes = input.bytes();
        // The callback returns true for every field, so the walk visits the whole form.
        WalkFormFields(input.pdf(), [&](const FormField& field) {
            QPDFObjectHandle value = field.dict.getKey("/V");
            // Fields that are not signatures, or have no value dictionary with a string /Contents,
            // add nothing.
            if (field.type != "/Sig" || !value.isDictionary() || !value.getKey("/Contents").isString())
                return true;
            const std::string der = value.getKey("/Contents").getStringValue();
            QPDFObjectHandle subFilter = value.getKey("/SubFilter");
            // The /Contents of a document time stamp is the token itself, so its authority is the
            // chain end and there is no CMS signer.
            if (subFilter.isName() && subFilter.getName() == "/ETSI.RFC3161") {
                X509* authority = nullptr;
                STACK_OF(X509)* carried = nullptr;
                if (TimeStampTokenCertificates(QByteArray(der.data(), qsizetype(der.size())), &authority, &carried)) {
                    Keep(ends.get(), authority);
                    for (int i = 0; i < sk_X509_num(carried); ++i)
                        Keep(available.get(), sk_X509_value(carried, i));
                }
                X509_free(authority);
                sk_X509_pop_free(carried, X509_free);
            } else {
                TakeSignature(der, ends.get(), available.get());
            }
            return true;
        });
    } catch (const PdfProblem& problem) {
        // A PdfProblem carries its own failure. Any other exception becomes a PdfLibrary failure
        // with the exception's text as detail.
        return SignFailed(problem.failure);
    } catch (const std::exception& e) {
        SignFailure library(SignError::PdfLibrary);
        library.detail = QString::fromLocal8Bit(e.what());
        return SignFailed(library);
    }

    // Providers are loaded before the trust store is read.
    LoadOpenSslProviders();
    const X509StorePtr store = LoadTrustStore(request.caFile);
    if (!store)
        return SignFailed(PathSignFailure(SignError::TrustStoreUnreadable, request.caFile));
    // `endList` only borrows the pointers; `ends` keeps them alive until ExtendPdf returns.
    std::vector<X509*> endList;
    for (int i = 0; i < sk_X509_num(ends.get()); ++i)
        endList.push_back(sk_X509_value(ends.get(), i));
    SignFailure failure;
    // On failure, GatherValidationData fills `failure`, and nothing is written.
    const std::optional<ValidationData> data
        = GatherValidationData(endList, available.get(), store.get(), request.revocationFiles, &failure);
    if (!data)
        return SignFailed(failure);
    // The source bytes are moved in; the validation-data revision comes first.
    std::optional<QByteArray> output = AppendValidationData(std::move(bytes), *data, QByteArray(), request.outputPath, &failure);
    // The document time stamp is appended after the /DSS revision, so its signed ranges cover the
    // new validation data.
    if (output && request.level == PadesLevel::BLTA)
        output = AppendDocumentTimeStamp(std::move(*output), request.timeStamp, request.outputPath, nullptr, &failure);
    if (!output)
        return SignFailed(failure);
    // A nonzero return is the error of the atomic write, reported with the output path.
    if (const int error = WriteFileAtomically(QFile::encodeName(request.outputPath).toStdString(), output->constData(),
                                              std::size_t(output->size())))
        return SignFailed(FileStampFailure(StampError::SaveFailed, request.outputPath, error));
    // Success carries nothing but `ok`.
    SignResult result;
    result.ok = true;
    return result;
}

} // namespace vermilion
