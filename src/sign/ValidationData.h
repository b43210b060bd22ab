#pragma once

// The validation data of a long-term signature (PAdES B-LT): the
// certificates of the signer's and the time-stamp authority's chains and,
// for each certificate below a trust anchor, an OCSP response or a CRL that
// says it is not revoked. Each answer is checked with OpenSSL (the
// responder's signature and authority, the CRL's issuer and signature, the
// times) before it is kept; a certificate reported revoked, or of unknown
// status, refuses the signing.

#include "SignFailure.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

typedef struct x509_st X509;
typedef struct stack_st_X509 STACK_OF_X509;
typedef struct x509_store_st X509_STORE;

namespace vermilion {

struct ValidationData {
    std::vector<QByteArray> certificates; // DER, each once
    std::vector<QByteArray> ocspResponses; // DER OCSPResponse
    std::vector<QByteArray> crls;          // DER CertificateList
};

// Revocation data given as files (--revocation): a DER OCSP response or
// CRL each. When any is given, nothing is fetched.
struct RevocationFile {
    QString path;
    QByteArray bytes;
};

// Whether `bytes` are a DER OCSP response or CRL; RevocationFileNotData
// (with `path`) when neither.
std::optional<SignFailure> CheckRevocationFile(const RevocationFile& file);

// The validation data for the certificates `ends` (the signer's, the
// authority's), their chains built from `available` to a root of `store`.
// Answers come from `files`, or when there are none from each
// certificate's OCSP responder (authority information access), else its
// CRL distribution point, over http within HttpFetch's bounds. Nothing with
// `failure` set when a chain cannot be built, an answer is missing, cannot
// be had or does not verify, or a certificate is revoked.
std::optional<ValidationData> GatherValidationData(const std::vector<X509*>& ends, STACK_OF_X509* available,
                                                   X509_STORE* store, const std::vector<RevocationFile>& files,
                                                   SignFailure* failure);

// The signer's certificate of a DER time-stamp token and every certificate
// it carries (the caller frees both); false when it is not readable.
bool TimeStampTokenCertificates(const QByteArray& token, X509** signer, STACK_OF_X509** certificates);

} // namespace vermilion
