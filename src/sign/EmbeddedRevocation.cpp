#include "EmbeddedRevocation.h"

#include "OpenSslSupport.h"

#include <qpdf/Buffer.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include <openssl/err.h>
#include <openssl/ocsp.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>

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
X509* IssuerOf(X509* certificate, const std::vector<X509*>& candidates)
{
    for (X509* candidate : candidates) {
        if (X509_check_issued(candidate, certificate) == X509_V_OK)
            return candidate;
    }
    return nullptr;
}

// A stack that holds others' certificates (freed without them).
struct StackFree {
    void operator()(STACK_OF(X509)* s) const { sk_X509_free(s); }
};

} // namespace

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

RevocationCheck CheckEmbeddedRevocation(X509* certificate, STACK_OF(X509)* others, X509_STORE* store,
                                        const DocumentValidationData& data)
{
    RevocationCheck check;
    if (!certificate || !store || !data.present)
        return check;
    // Every certificate at hand: the signature's and the document's.
    std::vector<X509Ptr> owned;
    std::unique_ptr<STACK_OF(X509), StackFree> pool(sk_X509_new_null());
    std::vector<X509*> candidates;
    for (int i = 0; others && i < sk_X509_num(others); ++i) {
        candidates.push_back(sk_X509_value(others, i));
        sk_X509_push(pool.get(), sk_X509_value(others, i));
    }
    for (const QByteArray& der : data.certificates) {
        const unsigned char* p = reinterpret_cast<const unsigned char*>(der.constData());
        X509* parsed = d2i_X509(nullptr, &p, long(der.size()));
        if (!parsed)
            continue;
        owned.emplace_back(parsed);
        candidates.push_back(parsed);
        sk_X509_push(pool.get(), parsed);
    }
    X509* issuer = IssuerOf(certificate, candidates);
    if (!issuer) {
        ERR_clear_error();
        return check;
    }

    OcspCertIdPtr id(OCSP_cert_to_id(nullptr, certificate, issuer));
    for (const QByteArray& der : data.ocspResponses) {
        if (!id)
            break;
        const unsigned char* p = reinterpret_cast<const unsigned char*>(der.constData());
        OcspResponsePtr response(d2i_OCSP_RESPONSE(nullptr, &p, long(der.size())));
        if (!response || OCSP_response_status(response.get()) != OCSP_RESPONSE_STATUS_SUCCESSFUL)
            continue;
        OcspBasicPtr basic(OCSP_response_get1_basic(response.get()));
        int status = -1;
        int reason = 0;
        ASN1_GENERALIZEDTIME* revoked = nullptr;
        ASN1_GENERALIZEDTIME* thisUpdate = nullptr;
        ASN1_GENERALIZEDTIME* nextUpdate = nullptr;
        if (!basic
            || OCSP_resp_find_status(basic.get(), id.get(), &status, &reason, &revoked, &thisUpdate, &nextUpdate) != 1)
            continue;
        // Only an answer whose responder is trusted counts; it is evidence
        // of its own time, so its validity period is not held against now.
        if (OCSP_basic_verify(basic.get(), pool.get(), store, 0) != 1)
            continue;
        if (status != V_OCSP_CERTSTATUS_GOOD && status != V_OCSP_CERTSTATUS_REVOKED)
            continue;
        check.standing = status == V_OCSP_CERTSTATUS_GOOD ? RevocationStanding::Good : RevocationStanding::Revoked;
        check.byOcsp = true;
        check.answeredAt = AsnTimeSeconds(OCSP_resp_get0_produced_at(basic.get()));
        ERR_clear_error();
        return check;
    }

    EVP_PKEY* issuerKey = X509_get0_pubkey(issuer);
    for (const QByteArray& der : data.crls) {
        const unsigned char* p = reinterpret_cast<const unsigned char*>(der.constData());
        CrlPtr crl(d2i_X509_CRL(nullptr, &p, long(der.size())));
        if (!crl || X509_NAME_cmp(X509_CRL_get_issuer(crl.get()), X509_get_subject_name(issuer)) != 0)
            continue;
        if (!issuerKey || X509_CRL_verify(crl.get(), issuerKey) != 1)
            continue;
        X509_REVOKED* entry = nullptr;
        const bool listed = X509_CRL_get0_by_cert(crl.get(), &entry, certificate) == 1;
        check.standing = listed ? RevocationStanding::Revoked : RevocationStanding::Good;
        check.byOcsp = false;
        check.answeredAt = AsnTimeSeconds(X509_CRL_get0_lastUpdate(crl.get()));
        ERR_clear_error();
        return check;
    }
    ERR_clear_error();
    return check;
}

} // namespace vermilion
