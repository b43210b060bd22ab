#pragma once

#include "SignatureFindings.h"

#include <QByteArray>
#include <QString>

#include <functional>

typedef struct evp_md_st EVP_MD;
typedef struct x509_store_st X509_STORE;

namespace vermilion {

// What the check of an RFC 3161 time-stamp token found.
struct TimeStampVerdict {
    TimeStampProblem problem = TimeStampProblem::Unreadable;
    QString detail;       // with Untrusted: why, in OpenSSL's words
    QString timeText;     // the token's time, "yyyy-MM-dd hh:mm:ss UTC", when readable
    qint64 seconds = -1;  // the same, seconds since 1970
};

// Checks a DER time-stamp token (a CMS SignedData over a TSTInfo): its
// imprint is `imprintOf(the token's digest)` (SHA-2 only), its own
// signature verifies, its signer's certificate has the critical
// timeStamping extended key usage and a chain to a root of `store`, and
// neither MD5 nor SHA-1 is used. The same check for tokens in signatures we
// verify and for the tokens an authority answers when we sign.
TimeStampVerdict CheckTimeStampToken(const QByteArray& token, X509_STORE* store,
                                     const std::function<QByteArray(const EVP_MD*)>& imprintOf);

} // namespace vermilion
