/*
 * Checks a DER time-stamp token in a fixed order and stops at the first problem found. It parses
 * the PKCS7 SignedData and its TSTInfo, reads the stamped time, and compares the message imprint
 * with what the caller's callback computes using the token's own digest. It then requires exactly
 * one signer with accepted algorithms, verifies the signature without the chain, demands the
 * critical timeStamping usage, and only last checks the chain against the store. Every early
 * return goes through one lambda that records the problem and clears OpenSSL's error queue.
 */
#include "TimeStampToken.h"

#include "CertificateUse.h"
#include "OpenSslSupport.h"

#include <openssl/err.h>
#include <openssl/pkcs7.h>
#include <openssl/ts.h>
#include <openssl/x509v3.h>

#include <memory>

namespace vermilion {

namespace {

// Deleters that let unique_ptr free the parsed token and its TSTInfo on every return path.
struct Pkcs7Free {
    void operator()(PKCS7* p) const { PKCS7_free(p); }
};
struct TstInfoFree {
    void operator()(TS_TST_INFO* p) const { TS_TST_INFO_free(p); }
};

// The critical timeStamping extended key usage an authority's certificate must carry.
bool HasCriticalTimeStamping(X509* certificate)
{
    // Index -1 searches from the first extension. A missing extendedKeyUsage, or one not marked
    // critical, fails before any usage bits are read.
    const int index = X509_get_ext_by_NID(certificate, NID_ext_key_usage, -1);
    if (index < 0 || !X509_EXTENSION_get_critical(X509_get_ext(certificate, index)))
        return false;
    // Both the flag saying the extension was parsed and the time-stamping bit must be set.
    return (X509_get_extension_flags(certificate) & EXFLAG_XKUSAGE)
        && (X509_get_extended_key_usage(certificate) & XKU_TIMESTAMP);
}

} // namespace

TimeStampVerdict CheckTimeStampToken(const QByteArray& der, X509_STORE* store,
                                     const std::function<QByteArray(const EVP_MD*)>& imprintOf)
{
    LoadOpenSslProviders();
    TimeStampVerdict verdict;
    // Records the problem and clears OpenSSL's error queue, so a failed parse leaves no stale
    // errors for later calls.
    auto fail = [&](TimeStampProblem problem) {
        verdict.problem = problem;
        ERR_clear_error();
        return verdict;
    };
    const unsigned char* p = reinterpret_cast<const unsigned char*>(der.constData());
    std::unique_ptr<PKCS7, Pkcs7Free> token(d2i_PKCS7(nullptr, &p, long(der.size())));
    if (!token || !PKCS7_type_is_signed(token.get()))
        return fail(TimeStampProblem::Unreadable);
    std::unique_ptr<TS_TST_INFO, TstInfoFree> info(PKCS7_to_TS_TST_INFO(token.get()));
    if (!info)
        return fail(TimeStampProblem::Unreadable);
    verdict.timeText = AsnTimeText(TS_TST_INFO_get_time(info.get()));
    verdict.seconds = AsnTimeSeconds(TS_TST_INFO_get_time(info.get()));
    // A negative count is taken as an unreadable time, while the text already read stays in the
    // verdict.
    if (verdict.seconds < 0)
        return fail(TimeStampProblem::Unreadable);

    // The imprint: over what we expect, with a strong digest.
    TS_MSG_IMPRINT* imprint = TS_TST_INFO_get_msg_imprint(info.get());
    const X509_ALGOR* algorithm = TS_MSG_IMPRINT_get_algo(imprint);
    const ASN1_OBJECT* object = nullptr;
    X509_ALGOR_get0(&object, nullptr, nullptr, algorithm);
    // The authority's chosen digest selects the hash handed to imprintOf, so the caller rehashes
    // with that same algorithm. For example, a SHA-256 imprint makes imprintOf receive SHA-256 and
    // return 32 bytes equal to the stamped octets.
    const int digestNid = OBJ_obj2nid(object);
    if (!IsAcceptedDigest(digestNid))
        return fail(TimeStampProblem::WeakDigest);
    const ASN1_OCTET_STRING* stamped = TS_MSG_IMPRINT_get_msg(imprint);
    const QByteArray expected = imprintOf(EVP_get_digestbynid(digestNid));
    // An empty expected value counts as a mismatch, so a callback that cannot hash fails the
    // check.
    if (expected.isEmpty() || !stamped
        || QByteArray(reinterpret_cast<const char*>(ASN1_STRING_get0_data(stamped)), ASN1_STRING_length(stamped))
            != expected)
        return fail(TimeStampProblem::ImprintMismatch);

    // The token's own signature, one signer, strong algorithms.
    STACK_OF(PKCS7_SIGNER_INFO)* signers = PKCS7_get_signer_info(token.get());
    if (!signers || sk_PKCS7_SIGNER_INFO_num(signers) != 1)
        return fail(TimeStampProblem::Unreadable);
    X509_ALGOR* digestAlgorithm = nullptr;
    X509_ALGOR* signatureAlgorithm = nullptr;
    PKCS7_SIGNER_INFO_get0_algs(sk_PKCS7_SIGNER_INFO_value(signers, 0), nullptr, &digestAlgorithm,
                                &signatureAlgorithm);
    if (!digestAlgorithm || !signatureAlgorithm || !IsAcceptedDigest(OBJ_obj2nid(digestAlgorithm->algorithm))
        || !IsAcceptedSignatureAlgorithm(OBJ_obj2nid(signatureAlgorithm->algorithm)))
        return fail(TimeStampProblem::WeakDigest);
    BioPtr sink(BIO_new(BIO_s_null()));
    // PKCS7_NOVERIFY checks the signature alone, not the signer's chain, which
    // TS_RESP_verify_signature checks later against the store. The null BIO discards the content
    // output.
    if (PKCS7_verify(token.get(), nullptr, nullptr, nullptr, sink.get(), PKCS7_NOVERIFY) != 1)
        return fail(TimeStampProblem::BadSignature);
    STACK_OF(X509)* signerCerts = PKCS7_get0_signers(token.get(), nullptr, 0);
    X509* signer = signerCerts && sk_X509_num(signerCerts) == 1 ? sk_X509_value(signerCerts, 0) : nullptr;
    const bool stampingUsage = signer && HasCriticalTimeStamping(signer);
    // Only the stack is freed, after the usage has been read. The certificate in it is used only
    // through the token.
    sk_X509_free(signerCerts);
    if (!stampingUsage)
        return fail(TimeStampProblem::NoTimeStampingUsage);

    // Its chain to a trusted root and its signing-certificate attribute.
    ERR_clear_error();
    // A null store yields Untrusted. The OpenSSL error text is taken before clearing, so `detail`
    // explains why the chain failed.
    if (!store || TS_RESP_verify_signature(token.get(), nullptr, store, nullptr) != 1) {
        verdict.problem = TimeStampProblem::Untrusted;
        verdict.detail = TakeOpenSslErrorText();
        return verdict;
    }
    verdict.problem = TimeStampProblem::None;
    ERR_clear_error();
    return verdict;
}

} // namespace vermilion
