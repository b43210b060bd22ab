#pragma once

// What a document keeps to show that its signers' certificates were not
// revoked (its /DSS: PAdES B-LT), and the status of each certificate of a
// chain read from it, offline.

#include "SignatureFindings.h"

#include <QByteArray>

#include <qpdf/QPDF.hh>

#include <memory>
#include <vector>

typedef struct x509_st X509;
typedef struct stack_st_X509 STACK_OF_X509;
typedef struct x509_store_st X509_STORE;

namespace vermilion {

struct DocumentValidationData {
    bool present = false;                  // the document has a /DSS
    std::vector<QByteArray> certificates;  // DER
    std::vector<QByteArray> ocspResponses; // DER OCSPResponse
    std::vector<QByteArray> crls;          // DER CertificateList
};

// The /DSS of the document as it stands (its last revision), at most
// MaxValidationItems items of at most MaxValidationItemBytes each; items
// past the bounds, and those that are not streams, are left out.
inline constexpr int MaxValidationItems = 1000;
inline constexpr qsizetype MaxValidationItemBytes = 10 * 1024 * 1024;
DocumentValidationData ReadDocumentValidationData(QPDF& pdf);

// The document's validation data read once (certificates, OCSP responses
// and CRLs parsed by OpenSSL) for the checks of all its signatures, with one
// store of trusted roots: what a certificate's answers say is worked out
// once and remembered.
class EmbeddedEvidence {
public:
    explicit EmbeddedEvidence(const DocumentValidationData& data);
    ~EmbeddedEvidence();
    EmbeddedEvidence(const EmbeddedEvidence&) = delete;
    EmbeddedEvidence& operator=(const EmbeddedEvidence&) = delete;

    // The status of each certificate of `end`'s chain but its trust anchor,
    // `end` first: the chain is built from `others` and the document's
    // certificates to a root of `store` (at `atTime`, seconds since 1970,
    // when it is not -1, so that a certificate expired since still chains).
    // A certificate's status is taken from an OCSP response about it whose
    // signature verifies (its responder trusted through `store`) or a CRL
    // of its issuer signed by that issuer; an answer that says it is
    // revoked outweighs those that say it is good, else the latest good one
    // counts. Answers that do not verify are not taken. `end` gets role
    // `endRole`, the authorities above it `issuerRole`; a revoked
    // certificate's standing is Revoked (its time is judged by the caller).
    std::vector<CertificateRevocation> CheckChain(X509* end, STACK_OF_X509* others, X509_STORE* store, qint64 atTime,
                                                  CertificateRole endRole, CertificateRole issuerRole) const;

private:
    struct Parsed;
    std::unique_ptr<Parsed> m;
};

} // namespace vermilion
