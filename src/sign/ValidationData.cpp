/*
 * Builds long-term validation data. For each end certificate a Gatherer verifies the chain against
 * the store, keeps each chain certificate's DER once, then gets and checks revocation evidence for
 * every certificate but the last. Evidence comes from the given files when there are any, else
 * from the first http OCSP responder, else from the first http CRL distribution point. judge tells
 * an OCSP response from a CRL and dispatches to judgeOcsp or judgeCrl, which verify the answer,
 * store accepted bytes in `data`, and say NotAbout, Good or Failed. The first failure is kept in
 * `failure` and ends the gathering.
 */
#include "ValidationData.h"

#include "HttpFetch.h"
#include "OpenSslSupport.h"
#include "SigningIdentity.h"

#include <openssl/cms.h>
#include <openssl/err.h>
#include <openssl/ocsp.h>
#include <openssl/x509_vfy.h>
#include <openssl/x509v3.h>

#include <algorithm>
#include <memory>

namespace vermilion {

namespace {

// A response's times may be off by this much from the clock here.
constexpr long ClockSkewSeconds = 300;


// Passes a null buffer pointer to the i2d function so OpenSSL allocates the output. A length of
// zero or below gives an empty array.
template <typename T, typename Encode>
QByteArray DerOf(T* value, Encode encode)
{
    unsigned char* der = nullptr;
    const int length = encode(value, &der);
    QByteArray out = length > 0 ? QByteArray(reinterpret_cast<const char*>(der), length) : QByteArray();
    OPENSSL_free(der);
    return out;
}

// Accepts the bytes only when the parse consumes all of them, so a response followed by extra
// bytes is rejected. Errors are cleared because the caller may go on to try a CRL.
OcspResponsePtr ReadOcsp(const QByteArray& bytes)
{
    const unsigned char* p = reinterpret_cast<const unsigned char*>(bytes.constData());
    OcspResponsePtr response(d2i_OCSP_RESPONSE(nullptr, &p, long(bytes.size())));
    if (response && p != reinterpret_cast<const unsigned char*>(bytes.constData()) + bytes.size())
        response.reset();
    ERR_clear_error();
    return response;
}

// Same whole-buffer rule as ReadOcsp, applied to a DER CRL.
CrlPtr ReadCrl(const QByteArray& bytes)
{
    const unsigned char* p = reinterpret_cast<const unsigned char*>(bytes.constData());
    CrlPtr crl(d2i_X509_CRL(nullptr, &p, long(bytes.size())));
    if (crl && p != reinterpret_cast<const unsigned char*>(bytes.constData()) + bytes.size())
        crl.reset();
    ERR_clear_error();
    return crl;
}

// Keeps first-seen order and drops empty items and duplicates by linear search.
void AddOnce(std::vector<QByteArray>& list, const QByteArray& item)
{
    if (!item.isEmpty() && std::find(list.begin(), list.end(), item) == list.end())
        list.push_back(item);
}

// A RevocationInvalid failure naming the answer's source (file path or URL), with the reason in
// `detail`.
SignFailure Invalid(const QString& source, const QString& detail)
{
    SignFailure failure = PathSignFailure(SignError::RevocationInvalid, source);
    failure.detail = detail;
    return failure;
}

// CertificateRevoked for this certificate, with the revocation time only when the answer gave one.
SignFailure Revoked(X509* certificate, const ASN1_TIME* when)
{
    SignFailure failure = PathSignFailure(SignError::CertificateRevoked, CertificateSubjectName(certificate));
    failure.time = when ? AsnTimeText(when) : QString();
    return failure;
}

// What one answer says about one certificate.
enum class Answer { NotAbout, Good, Failed };

class Gatherer {
public:
    Gatherer(STACK_OF(X509)* available, X509_STORE* store, const std::vector<RevocationFile>& files)
        : m_available(available)
        , m_store(store)
        , m_files(files)
    {
    }

    // Accumulated across every addChainOf call and read by GatherValidationData once all ends
    // succeed.
    ValidationData data;
    // Holds the failure recorded by the latest call that returned false or Failed.
    SignFailure failure;

    // `m_available` serves only as untrusted intermediates. Trust comes from `m_store`.
    bool addChainOf(X509* end)
    {
        std::unique_ptr<X509_STORE_CTX, StoreCtxFree> context(X509_STORE_CTX_new());
        if (!context || X509_STORE_CTX_init(context.get(), m_store, end, m_available) != 1)
            return fail(PathSignFailure(SignError::ValidationChain, CertificateSubjectName(end)));
        if (X509_verify_cert(context.get()) != 1) {
            SignFailure why = PathSignFailure(SignError::ValidationChain, CertificateSubjectName(end));
            // The verify error code is turned into OpenSSL's text for that code.
            why.detail = QString::fromUtf8(X509_verify_cert_error_string(X509_STORE_CTX_get_error(context.get())));
            ERR_clear_error();
            return fail(why);
        }
        // The chain runs from `end` up to the trust anchor, and every certificate in it, the
        // anchor included, is kept.
        CertStackPtr chain(X509_STORE_CTX_get1_chain(context.get()));
        const int count = chain ? sk_X509_num(chain.get()) : 0;
        for (int i = 0; i < count; ++i)
            AddOnce(data.certificates, Der(sk_X509_value(chain.get(), i)));
        // The last one is the trust anchor: nothing vouches for it.
        for (int i = 0; i + 1 < count; ++i) {
            // Each certificate is checked with the next one as its issuer. For a chain of end,
            // intermediate and root (count 3), end is checked against the intermediate and the
            // intermediate against the root, never the root itself.
            if (!addRevocation(sk_X509_value(chain.get(), i), sk_X509_value(chain.get(), i + 1)))
                return false;
        }
        return true;
    }

private:
    // Stores the reason and returns false, so callers can write `return fail(...)`.
    bool fail(const SignFailure& why)
    {
        failure = why;
        ERR_clear_error();
        return false;
    }

    bool addRevocation(X509* certificate, X509* issuer)
    {
        const QByteArray der = Der(certificate);
        // A certificate shared by two chains, such as a common intermediate, is checked once. It
        // is marked before the check, and a failure has already ended the gathering.
        if (std::find(m_checked.begin(), m_checked.end(), der) != m_checked.end())
            return true;
        m_checked.push_back(der);
        // With files, they are judged in order: the first Failed stops, the first Good settles it,
        // and files about other certificates are skipped. If no file speaks of this certificate,
        // the result is NoRevocationData, and nothing is fetched.
        if (!m_files.empty()) {
            for (const RevocationFile& file : m_files) {
                const Answer answer = judge(file.bytes, certificate, issuer, file.path, nullptr);
                if (answer == Answer::Failed)
                    return false;
                if (answer == Answer::Good)
                    return true;
            }
            return fail(PathSignFailure(SignError::NoRevocationData, CertificateSubjectName(certificate)));
        }
        // Its OCSP responder, else its CRL distribution point: the first
        // http address of each.
        QString ocspUrl;
        STACK_OF(OPENSSL_STRING)* responders = X509_get1_ocsp(certificate);
        for (int i = 0; responders && i < sk_OPENSSL_STRING_num(responders) && ocspUrl.isEmpty(); ++i) {
            const QString url = QString::fromUtf8(sk_OPENSSL_STRING_value(responders, i));
            if (url.startsWith(QLatin1String("http://"), Qt::CaseInsensitive))
                ocspUrl = url;
        }
        X509_email_free(responders);
        // Once an http responder exists, the CRL is never tried, even if the responder fails.
        if (!ocspUrl.isEmpty())
            return askResponder(ocspUrl, certificate, issuer);
        const QString crlUrl = CrlAddress(certificate);
        if (!crlUrl.isEmpty()) {
            QString why;
            // Fetched with an empty body and no content type, unlike the OCSP post.
            const std::optional<QByteArray> crl = HttpFetch(crlUrl, QByteArray(), nullptr, &why);
            if (!crl) {
                SignFailure unreachable = PathSignFailure(SignError::RevocationUnreachable, crlUrl);
                unreachable.detail = why;
                return fail(unreachable);
            }
            const Answer answer = judge(*crl, certificate, issuer, crlUrl, nullptr);
            // For a CRL, NotAbout means its issuer name matches neither the issuer nor the
            // certificate's issuer field.
            if (answer == Answer::NotAbout)
                return fail(Invalid(crlUrl, QStringLiteral("not a CRL of %1").arg(CertificateSubjectName(issuer))));
            // When the answer is Failed, judge has already recorded the failure.
            return answer == Answer::Good;
        }
        return fail(PathSignFailure(SignError::NoRevocationSource, CertificateSubjectName(certificate)));
    }

    static QString CrlAddress(X509* certificate)
    {
        QString address;
        auto* points = static_cast<STACK_OF(DIST_POINT)*>(
            X509_get_ext_d2i(certificate, NID_crl_distribution_points, nullptr, nullptr));
        for (int i = 0; points && i < sk_DIST_POINT_num(points) && address.isEmpty(); ++i) {
            DIST_POINT* point = sk_DIST_POINT_value(points, i);
            if (!point->distpoint || point->distpoint->type != 0)
                continue;
            GENERAL_NAMES* names = point->distpoint->name.fullname;
            for (int k = 0; k < sk_GENERAL_NAME_num(names) && address.isEmpty(); ++k) {
                GENERAL_NAME* name = sk_GENERAL_NAME_value(names, k);
                if (name->type != GEN_URI)
                    continue;
                const ASN1_IA5STRING* uri = name->d.uniformResourceIdentifier;
                const QString url = QString::fromLatin1(reinterpret_cast<const char*>(ASN1_STRING_get0_data(uri)),
                                                        ASN1_STRING_length(uri));
                if (url.startsWith(QLatin1String("http://"), Qt::CaseInsensitive))
                    address = url;
            }
        }
        sk_DIST_POINT_pop_free(points, DIST_POINT_free);
        ERR_clear_error();
        return address;
    }

    bool askResponder(const QString& url, X509* certificate, X509* issuer)
    {
        OcspRequestPtr request(OCSP_REQUEST_new());
        // SHA-1 serves only to build the CertID that names certificate and issuer. judgeOcsp
        // builds the same id to find the status in the answer.
        OCSP_CERTID* id = OCSP_cert_to_id(EVP_sha1(), certificate, issuer);
        // On success add0 takes ownership of `id`. On failure it is still owned here and freed.
        if (!request || !id || !OCSP_request_add0_id(request.get(), id)) {
            OCSP_CERTID_free(id);
            return fail(Invalid(url, TakeOpenSslErrorText()));
        }
        // Adds a random nonce of the default length, which judgeOcsp compares with the answer's.
        if (OCSP_request_add1_nonce(request.get(), nullptr, -1) != 1)
            return fail(Invalid(url, TakeOpenSslErrorText()));
        const QByteArray body = DerOf(request.get(), i2d_OCSP_REQUEST);
        QString why;
        const std::optional<QByteArray> answer = HttpFetch(url, body, "application/ocsp-request", &why);
        if (!answer) {
            SignFailure unreachable = PathSignFailure(SignError::RevocationUnreachable, url);
            unreachable.detail = why;
            return fail(unreachable);
        }
        // The request is passed on so the nonce can be checked and a non-successful status is
        // treated as a failure.
        const Answer judged = judge(*answer, certificate, issuer, url, request.get());
        if (judged == Answer::NotAbout)
            return fail(Invalid(url, QStringLiteral("the answer does not name the certificate")));
        return judged == Answer::Good;
    }

    // An OCSP response or a CRL, checked as far as it concerns `certificate`.
    Answer judge(const QByteArray& bytes, X509* certificate, X509* issuer, const QString& source,
                 OCSP_REQUEST* request)
    {
        // OCSP is tried first, then CRL. Bytes that are neither fail the certificate with
        // RevocationFileNotData.
        if (OcspResponsePtr response = ReadOcsp(bytes))
            return judgeOcsp(bytes, response.get(), certificate, issuer, source, request);
        if (CrlPtr crl = ReadCrl(bytes))
            return judgeCrl(bytes, crl.get(), certificate, issuer, source);
        fail(PathSignFailure(SignError::RevocationFileNotData, source));
        return Answer::Failed;
    }

    Answer judgeOcsp(const QByteArray& bytes, OCSP_RESPONSE* response, X509* certificate, X509* issuer,
                     const QString& source, OCSP_REQUEST* request)
    {
        auto failed = [this](const SignFailure& why) {
            fail(why);
            return Answer::Failed;
        };
        const int status = OCSP_response_status(response);
        if (status != OCSP_RESPONSE_STATUS_SUCCESSFUL) {
            // Without a request (a file), a non-successful response is only NotAbout, so another
            // file may still answer. For a live query it fails with the status code and its text.
            if (!request)
                return Answer::NotAbout;
            return failed(Invalid(source, QStringLiteral("OCSP status %1 (%2)")
                                              .arg(status)
                                              .arg(QString::fromUtf8(OCSP_response_status_str(status)))));
        }
        OcspBasicPtr basic(OCSP_response_get1_basic(response));
        if (!basic)
            return failed(Invalid(source, TakeOpenSslErrorText()));
        OcspCertIdPtr id(OCSP_cert_to_id(EVP_sha1(), certificate, issuer));
        int state = -1;
        int reason = -1;
        ASN1_GENERALIZEDTIME* revokedAt = nullptr;
        ASN1_GENERALIZEDTIME* thisUpdate = nullptr;
        ASN1_GENERALIZEDTIME* nextUpdate = nullptr;
        // A response with no single-response for this certificate's id is NotAbout, not a failure.
        if (!id || OCSP_resp_find_status(basic.get(), id.get(), &state, &reason, &revokedAt, &thisUpdate, &nextUpdate) != 1) {
            ERR_clear_error();
            return Answer::NotAbout;
        }
        // A nonce we sent must come back unchanged (a responder may leave it out).
        if (request && OCSP_check_nonce(request, basic.get()) == 0)
            return failed(Invalid(source, QStringLiteral("the answer's nonce is not the request's")));
        // The responder's signature, and its authority: the issuer itself or
        // a responder the issuer delegated (OCSPSigning), chained to a root.
        if (OCSP_basic_verify(basic.get(), m_available, m_store, 0) <= 0)
            return failed(Invalid(source, TakeOpenSslErrorText()));
        // thisUpdate and nextUpdate may be off by up to 300 seconds. Passing -1 puts no limit on
        // how old thisUpdate may be.
        if (OCSP_check_validity(thisUpdate, nextUpdate, ClockSkewSeconds, -1) != 1)
            return failed(Invalid(source, QStringLiteral("the answer is out of date")));
        if (state == V_OCSP_CERTSTATUS_REVOKED)
            return failed(Revoked(certificate, revokedAt));
        // Any status other than good or revoked, such as unknown, refuses the signing.
        if (state != V_OCSP_CERTSTATUS_GOOD)
            return failed(PathSignFailure(SignError::RevocationUnknown, CertificateSubjectName(certificate)));
        // The whole OCSPResponse bytes are kept, not just the basic response.
        AddOnce(data.ocspResponses, bytes);
        // The responder's own certificates, for whoever checks the answer later.
        const STACK_OF(X509)* signers = OCSP_resp_get0_certs(basic.get());
        for (int i = 0; signers && i < sk_X509_num(signers); ++i)
            AddOnce(data.certificates, Der(sk_X509_value(signers, i)));
        ERR_clear_error();
        return Answer::Good;
    }

    Answer judgeCrl(const QByteArray& bytes, X509_CRL* crl, X509* certificate, X509* issuer, const QString& source)
    {
        // The CRL must be named both by the issuer's subject and by the certificate's issuer
        // field. Otherwise it is NotAbout, so another file can answer.
        if (X509_NAME_cmp(X509_CRL_get_issuer(crl), X509_get_subject_name(issuer)) != 0
            || X509_NAME_cmp(X509_CRL_get_issuer(crl), X509_get_issuer_name(certificate)) != 0)
            return Answer::NotAbout;
        auto failed = [this](const SignFailure& why) {
            fail(why);
            return Answer::Failed;
        };
        if (X509_CRL_verify(crl, X509_get0_pubkey(issuer)) != 1)
            return failed(Invalid(source, QStringLiteral("the CRL's signature does not verify with %1's key")
                                              .arg(CertificateSubjectName(issuer))));
        const ASN1_TIME* last = X509_CRL_get0_lastUpdate(crl);
        const ASN1_TIME* next = X509_CRL_get0_nextUpdate(crl);
        // A CRL is out of date when lastUpdate is missing or in the future, or nextUpdate has
        // passed. No skew is allowed here, and a CRL without nextUpdate passes.
        if (!last || X509_cmp_time(last, nullptr) > 0 || (next && X509_cmp_time(next, nullptr) < 0))
            return failed(Invalid(source, QStringLiteral("the CRL is out of date")));
        X509_REVOKED* revoked = nullptr;
        // Returns 1 when the certificate's serial is listed, with `revoked` pointing at its entry.
        if (X509_CRL_get0_by_cert(crl, &revoked, certificate) == 1)
            return failed(Revoked(certificate, X509_REVOKED_get0_revocationDate(revoked)));
        AddOnce(data.crls, bytes);
        ERR_clear_error();
        return Answer::Good;
    }

    // Untrusted certificates used both for chain building and for verifying OCSP responder
    // signatures.
    STACK_OF(X509)* m_available;
    X509_STORE* m_store;
    // Held by reference, so the caller's vector must outlive the Gatherer.
    const std::vector<RevocationFile>& m_files;
    // DER of the certificates whose revocation was already handled.
    std::vector<QByteArray> m_checked;
};

} // namespace

// Only parses the bytes. Nothing about signatures or times is checked here.
std::optional<SignFailure> CheckRevocationFile(const RevocationFile& file)
{
    if (ReadOcsp(file.bytes) || ReadCrl(file.bytes))
        return std::nullopt;
    return PathSignFailure(SignError::RevocationFileNotData, file.path);
}

std::optional<ValidationData> GatherValidationData(const std::vector<X509*>& ends, STACK_OF(X509)* available,
                                                   X509_STORE* store, const std::vector<RevocationFile>& files,
                                                   SignFailure* failure)
{
    LoadOpenSslProviders();
    Gatherer gatherer(available, store, files);
    for (X509* end : ends) {
        // Null ends are skipped. The first failing end copies the gatherer's failure into
        // `*failure`, so `failure` must be non-null whenever a check can fail.
        if (end && !gatherer.addChainOf(end)) {
            *failure = gatherer.failure;
            return std::nullopt;
        }
    }
    return gatherer.data;
}

bool TimeStampTokenCertificates(const QByteArray& token, X509** signer, STACK_OF(X509)** certificates)
{
    *signer = nullptr;
    *certificates = nullptr;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(token.constData());
    // The token is read as a CMS ContentInfo, separately from the PKCS7 parse in
    // CheckTimeStampToken.
    CmsPtr cms(d2i_CMS_ContentInfo(nullptr, &p, long(token.size())));
    if (!cms)
        return false;
    STACK_OF(CMS_SignerInfo)* signers = CMS_get0_SignerInfos(cms.get());
    STACK_OF(X509)* carried = CMS_get1_certs(cms.get());
    // Exactly one SignerInfo and a certificate set are required. The get1 stack holds its own
    // references and is freed on every failure.
    if (!signers || sk_CMS_SignerInfo_num(signers) != 1 || !carried) {
        sk_X509_pop_free(carried, X509_free);
        ERR_clear_error();
        return false;
    }
    CMS_SignerInfo* info = sk_CMS_SignerInfo_value(signers, 0);
    for (int i = 0; i < sk_X509_num(carried) && !*signer; ++i) {
        X509* candidate = sk_X509_value(carried, i);
        // A match means the certificate fits the SignerInfo's signer identifier. The extra
        // reference lets the caller free the signer apart from the stack.
        if (CMS_SignerInfo_cert_cmp(info, candidate) == 0 && X509_up_ref(candidate) == 1)
            *signer = candidate;
    }
    if (!*signer) {
        sk_X509_pop_free(carried, X509_free);
        ERR_clear_error();
        return false;
    }
    *certificates = carried;
    ERR_clear_error();
    return true;
}

} // namespace vermilion
