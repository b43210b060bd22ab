#pragma once

#include <QByteArray>
#include <QString>

#include <openssl/asn1.h>
#include <openssl/bio.h>
#include <openssl/cms.h>
#include <openssl/evp.h>
#include <openssl/ocsp.h>
#include <openssl/pkcs12.h>
#include <openssl/x509.h>

#include <memory>

namespace vermilion {

// Bounds on what a PKCS#12 file may bring: its size and the DER size of its
// certificates (the signature reserves room for them in the PDF).
constexpr qint64 MaxPkcs12Bytes = 1 << 20;
constexpr qint64 MaxCertificateBytes = 64 * 1024;
// The most key-derivation rounds of a PKCS#12 file's MAC that are run
// (about a second for each of the two MAC checks of a load on a desktop);
// common files use 2,048 to 600,000.
constexpr qint64 MaxPkcs12Iterations = 10000000;

// Loads OpenSSL's default and legacy providers once (the legacy one reads
// PKCS#12 files protected with RC2 or other older ciphers).
void LoadOpenSslProviders();

// An ASN.1 time as "yyyy-MM-dd hh:mm:ss UTC".
QString AsnTimeText(const ASN1_TIME* time);

// An ASN.1 time as seconds since 1970, or -1.
qint64 AsnTimeSeconds(const ASN1_TIME* time);

struct BioFree {
    void operator()(BIO* bio) const { BIO_free(bio); }
};
struct Pkcs12Free {
    void operator()(PKCS12* p12) const { PKCS12_free(p12); }
};
struct MdCtxFree {
    void operator()(EVP_MD_CTX* ctx) const { EVP_MD_CTX_free(ctx); }
};
struct CmsFree {
    void operator()(CMS_ContentInfo* cms) const { CMS_ContentInfo_free(cms); }
};
struct X509StoreFree {
    void operator()(X509_STORE* store) const { X509_STORE_free(store); }
};
struct X509Free {
    void operator()(X509* x) const { X509_free(x); }
};
// A stack of certificates it owns (each freed with it).
struct CertStackFree {
    void operator()(STACK_OF(X509)* s) const { sk_X509_pop_free(s, X509_free); }
};
// A stack that holds others' certificates (freed without them).
struct BorrowedStackFree {
    void operator()(STACK_OF(X509)* s) const { sk_X509_free(s); }
};
struct CrlFree {
    void operator()(X509_CRL* crl) const { X509_CRL_free(crl); }
};
struct StoreCtxFree {
    void operator()(X509_STORE_CTX* ctx) const { X509_STORE_CTX_free(ctx); }
};
struct OcspResponseFree {
    void operator()(OCSP_RESPONSE* r) const { OCSP_RESPONSE_free(r); }
};
struct OcspBasicFree {
    void operator()(OCSP_BASICRESP* r) const { OCSP_BASICRESP_free(r); }
};
struct OcspRequestFree {
    void operator()(OCSP_REQUEST* r) const { OCSP_REQUEST_free(r); }
};
struct OcspCertIdFree {
    void operator()(OCSP_CERTID* id) const { OCSP_CERTID_free(id); }
};
using BioPtr = std::unique_ptr<BIO, BioFree>;
using X509Ptr = std::unique_ptr<X509, X509Free>;
using CertStackPtr = std::unique_ptr<STACK_OF(X509), CertStackFree>;
using BorrowedStackPtr = std::unique_ptr<STACK_OF(X509), BorrowedStackFree>;
using CrlPtr = std::unique_ptr<X509_CRL, CrlFree>;
using OcspResponsePtr = std::unique_ptr<OCSP_RESPONSE, OcspResponseFree>;
using OcspBasicPtr = std::unique_ptr<OCSP_BASICRESP, OcspBasicFree>;
using OcspRequestPtr = std::unique_ptr<OCSP_REQUEST, OcspRequestFree>;
using OcspCertIdPtr = std::unique_ptr<OCSP_CERTID, OcspCertIdFree>;
using Pkcs12Ptr = std::unique_ptr<PKCS12, Pkcs12Free>;
using MdCtxPtr = std::unique_ptr<EVP_MD_CTX, MdCtxFree>;
using CmsPtr = std::unique_ptr<CMS_ContentInfo, CmsFree>;
using X509StorePtr = std::unique_ptr<X509_STORE, X509StoreFree>;

// The trusted roots: the PEM file `caFile` when given (it replaces the
// system's store), else the system's certificate store; nothing when the
// file cannot be read.
X509StorePtr LoadTrustStore(const QString& caFile);

// A certificate's DER bytes (empty when it cannot be encoded).
QByteArray Der(X509* certificate);

// The text OpenSSL attached to its last queued errors (for example a chain
// fault's words), else its last error's reason; the queue is emptied.
QString TakeOpenSslErrorText();

} // namespace vermilion
