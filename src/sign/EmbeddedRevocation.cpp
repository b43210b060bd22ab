#include "EmbeddedRevocation.h"

#include "OpenSslSupport.h"
#include "SigningIdentity.h"

#include <qpdf/Buffer.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include <openssl/err.h>
#include <openssl/ocsp.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>

#include <map>
#include <memory>

namespace vermilion {

namespace {

void ReadStreams(QPDFObjectHandle array, std::vector<QByteArray>& into, int& taken)
{
    if (!array.isArray())
        return;
    for (int i = 0; i < array.getArrayNItems() && taken < MaxValidationItems; ++i) {
        QPDFObjectHandle item = array.getArrayItem(i);
        if (!item.isStream())
            continue;
        QPDFObjectHandle length = item.getDict().getKey("/Length");
        if (length.isInteger() && length.getIntValue() > MaxValidationItemBytes)
            continue;
        try {
            const std::shared_ptr<Buffer> data = item.getStreamData(qpdf_dl_generalized);
            if (!data || data->getSize() > std::size_t(MaxValidationItemBytes))
                continue;
            into.emplace_back(reinterpret_cast<const char*>(data->getBuffer()), qsizetype(data->getSize()));
            ++taken;
        } catch (const std::exception&) {
            // An item that cannot be read says nothing.
        }
    }
}

// The certificate among `candidates` that issued `certificate`.
X509* IssuerOf(X509* certificate, STACK_OF(X509)* candidates)
{
    for (int i = 0; candidates && i < sk_X509_num(candidates); ++i) {
        X509* candidate = sk_X509_value(candidates, i);
        if (candidate != certificate && X509_check_issued(candidate, certificate) == X509_V_OK)
            return candidate;
    }
    return nullptr;
}

// What one answer says about one certificate.
struct Answer {
    RevocationStanding standing = RevocationStanding::NotChecked;
    bool byOcsp = false;
    qint64 answeredAt = -1;
    qint64 revokedAt = -1;
};

// An answer that says "revoked" outweighs those that say "good"; of two
// alike, the later one counts.
void Weigh(Answer& best, const Answer& answer)
{
    if (answer.standing == RevocationStanding::NotChecked)
        return;
    const bool revoked = answer.standing == RevocationStanding::Revoked;
    const bool bestRevoked = best.standing == RevocationStanding::Revoked;
    if (best.standing == RevocationStanding::NotChecked || (revoked && !bestRevoked)
        || (revoked == bestRevoked && answer.answeredAt > best.answeredAt))
        best = answer;
}

// What the verifying answers among `responses` and `crls` say about
// `certificate`, issued by `issuer`.
// `verified` remembers the responses found to verify (each checked once).
Answer CheckAnswers(const std::vector<OcspBasicPtr>& responses, std::vector<bool>& verified,
                    const std::vector<CrlPtr>& crls, X509* certificate, X509* issuer, STACK_OF(X509)* pool,
                    X509_STORE* store)
{
    Answer best;
    for (std::size_t r = 0; r < responses.size(); ++r) {
        const OcspBasicPtr& basic = responses[r];
        // Each single response names its certificate with a digest of its
        // own choice: the certificate's id is made with that digest.
        const int singles = OCSP_resp_count(basic.get());
        for (int i = 0; i < singles; ++i) {
            OCSP_SINGLERESP* single = OCSP_resp_get0(basic.get(), i);
            const OCSP_CERTID* named = single ? OCSP_SINGLERESP_get0_id(single) : nullptr;
            ASN1_OBJECT* digestObject = nullptr;
            if (!named || OCSP_id_get0_info(nullptr, &digestObject, nullptr, nullptr, const_cast<OCSP_CERTID*>(named)) != 1)
                continue;
            const EVP_MD* digest = EVP_get_digestbyobj(digestObject);
            OcspCertIdPtr id(digest ? OCSP_cert_to_id(digest, certificate, issuer) : nullptr);
            if (!id || OCSP_id_cmp(id.get(), named) != 0)
                continue;
            int reason = 0;
            ASN1_GENERALIZEDTIME* revoked = nullptr;
            ASN1_GENERALIZEDTIME* thisUpdate = nullptr;
            ASN1_GENERALIZEDTIME* nextUpdate = nullptr;
            const int status = OCSP_single_get0_status(single, &reason, &revoked, &thisUpdate, &nextUpdate);
            if (status != V_OCSP_CERTSTATUS_GOOD && status != V_OCSP_CERTSTATUS_REVOKED)
                continue;
            // Only an answer whose responder is trusted counts; it is
            // evidence of its own time, so its validity period is not held
            // against now.
            if (!verified[r] && OCSP_basic_verify(basic.get(), pool, store, 0) != 1) {
                ERR_clear_error();
                break;
            }
            verified[r] = true;
            Answer answer;
            answer.standing = status == V_OCSP_CERTSTATUS_GOOD ? RevocationStanding::Good : RevocationStanding::Revoked;
            answer.byOcsp = true;
            answer.answeredAt = AsnTimeSeconds(OCSP_resp_get0_produced_at(basic.get()));
            answer.revokedAt = revoked ? AsnTimeSeconds(revoked) : -1;
            Weigh(best, answer);
        }
    }

    EVP_PKEY* issuerKey = X509_get0_pubkey(issuer);
    for (const CrlPtr& crl : crls) {
        if (X509_NAME_cmp(X509_CRL_get_issuer(crl.get()), X509_get_subject_name(issuer)) != 0
            || X509_NAME_cmp(X509_CRL_get_issuer(crl.get()), X509_get_issuer_name(certificate)) != 0)
            continue;
        if (!issuerKey || X509_CRL_verify(crl.get(), issuerKey) != 1) {
            ERR_clear_error();
            continue;
        }
        X509_REVOKED* entry = nullptr;
        const bool listed = X509_CRL_get0_by_cert(crl.get(), &entry, certificate) == 1;
        Answer answer;
        answer.standing = listed ? RevocationStanding::Revoked : RevocationStanding::Good;
        answer.answeredAt = AsnTimeSeconds(X509_CRL_get0_lastUpdate(crl.get()));
        answer.revokedAt = listed && entry ? AsnTimeSeconds(X509_REVOKED_get0_revocationDate(entry)) : -1;
        Weigh(best, answer);
    }
    ERR_clear_error();
    return best;
}

} // namespace

struct EmbeddedEvidence::Parsed {
    bool present = false;
    std::vector<X509Ptr> certificates;
    std::vector<OcspBasicPtr> responses; // those whose status is "successful"
    std::vector<CrlPtr> crls;
    // What is known already: the responses that verify, and the answer
    // for each certificate and issuer (DER) asked about before: a document
    // of many signatures by one signer checks its answers once.
    std::vector<bool> verified;
    std::map<std::pair<QByteArray, QByteArray>, Answer> answers;
};

EmbeddedEvidence::EmbeddedEvidence(const DocumentValidationData& data)
    : m(std::make_unique<Parsed>())
{
    m->present = data.present;
    for (const QByteArray& der : data.certificates) {
        const unsigned char* p = reinterpret_cast<const unsigned char*>(der.constData());
        if (X509* parsed = d2i_X509(nullptr, &p, long(der.size())))
            m->certificates.emplace_back(parsed);
    }
    for (const QByteArray& der : data.ocspResponses) {
        const unsigned char* p = reinterpret_cast<const unsigned char*>(der.constData());
        OcspResponsePtr response(d2i_OCSP_RESPONSE(nullptr, &p, long(der.size())));
        if (!response || OCSP_response_status(response.get()) != OCSP_RESPONSE_STATUS_SUCCESSFUL)
            continue;
        if (OCSP_BASICRESP* basic = OCSP_response_get1_basic(response.get()))
            m->responses.emplace_back(basic);
    }
    for (const QByteArray& der : data.crls) {
        const unsigned char* p = reinterpret_cast<const unsigned char*>(der.constData());
        if (X509_CRL* crl = d2i_X509_CRL(nullptr, &p, long(der.size())))
            m->crls.emplace_back(crl);
    }
    m->verified.assign(m->responses.size(), false);
    ERR_clear_error();
}

EmbeddedEvidence::~EmbeddedEvidence() = default;

std::vector<CertificateRevocation> EmbeddedEvidence::CheckChain(X509* end, STACK_OF(X509)* others, X509_STORE* store,
                                                                qint64 atTime, CertificateRole endRole,
                                                                CertificateRole issuerRole) const
{
    std::vector<CertificateRevocation> statuses;
    if (!end)
        return statuses;
    // Every certificate at hand: the signature's and the document's.
    BorrowedStackPtr pool(sk_X509_new_null());
    for (int i = 0; others && i < sk_X509_num(others); ++i)
        sk_X509_push(pool.get(), sk_X509_value(others, i));
    for (const X509Ptr& certificate : m->certificates)
        sk_X509_push(pool.get(), certificate.get());

    // The chain as OpenSSL builds it; when it cannot be completed, as far
    // as it goes (the certificate alone at worst).
    CertStackPtr chain;
    if (store) {
        std::unique_ptr<X509_STORE_CTX, StoreCtxFree> context(X509_STORE_CTX_new());
        if (context && X509_STORE_CTX_init(context.get(), store, end, pool.get()) == 1) {
            if (atTime >= 0)
                X509_STORE_CTX_set_time(context.get(), 0, time_t(atTime));
            X509_verify_cert(context.get());
            chain.reset(X509_STORE_CTX_get1_chain(context.get()));
        }
    }
    if (!chain || sk_X509_num(chain.get()) == 0) {
        chain.reset(sk_X509_new_null());
        if (X509_up_ref(end) == 1)
            sk_X509_push(chain.get(), end);
    }
    const int count = sk_X509_num(chain.get());
    for (int i = 0; i < count; ++i) {
        X509* certificate = sk_X509_value(chain.get(), i);
        // A self-signed certificate at the top is the trust anchor: nothing vouches for it.
        if (i > 0 && i + 1 == count && X509_check_issued(certificate, certificate) == X509_V_OK)
            break;
        CertificateRevocation status;
        status.subject = CertificateSubjectName(certificate);
        status.role = i == 0 ? endRole : issuerRole;
        X509* issuer = i + 1 < count ? sk_X509_value(chain.get(), i + 1) : IssuerOf(certificate, pool.get());
        if (issuer && store && m->present) {
            const std::pair<QByteArray, QByteArray> key(Der(certificate), Der(issuer));
            auto known = m->answers.find(key);
            if (known == m->answers.end())
                known = m->answers
                            .emplace(key, CheckAnswers(m->responses, m->verified, m->crls, certificate, issuer,
                                                       pool.get(), store))
                            .first;
            const Answer& answer = known->second;
            status.standing = answer.standing;
            status.byOcsp = answer.byOcsp;
            status.answeredAt = answer.answeredAt;
            status.revokedAt = answer.revokedAt;
        }
        statuses.push_back(status);
    }
    ERR_clear_error();
    return statuses;
}

DocumentValidationData ReadDocumentValidationData(QPDF& pdf)
{
    DocumentValidationData data;
    try {
        QPDFObjectHandle dss = pdf.getRoot().getKey("/DSS");
        if (!dss.isDictionary())
            return data;
        data.present = true;
        int taken = 0;
        ReadStreams(dss.getKey("/Certs"), data.certificates, taken);
        ReadStreams(dss.getKey("/OCSPs"), data.ocspResponses, taken);
        ReadStreams(dss.getKey("/CRLs"), data.crls, taken);
    } catch (const std::exception&) {
        // A damaged /DSS counts as what could be read of it.
    }
    return data;
}

} // namespace vermilion
