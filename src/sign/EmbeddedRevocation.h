#pragma once

// What a document keeps to show that its signers' certificates were not
// revoked (its /DSS: PAdES B-LT), and the status of one certificate read
// from it, offline.

#include "SignatureFindings.h"

#include <QByteArray>

#include <qpdf/QPDF.hh>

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

struct RevocationCheck {
    RevocationStanding standing = RevocationStanding::NotChecked;
    bool byOcsp = false;  // the answer is an OCSP response (else a CRL)
    qint64 answeredAt = -1; // the response's production or the CRL's update, seconds since 1970
};

// The status of `certificate` by the document's own data: an OCSP response
// for it whose signature verifies (its responder trusted through `store`,
// with `others` and the document's certificates as intermediates), else a
// CRL of its issuer signed by that issuer. Answers that do not verify are
// not taken.
RevocationCheck CheckEmbeddedRevocation(X509* certificate, STACK_OF_X509* others, X509_STORE* store,
                                        const DocumentValidationData& data);

} // namespace vermilion
