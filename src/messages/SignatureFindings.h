#pragma once

#include "RevisionChange.h"
#include "SignFailure.h"

#include <QString>

#include <optional>
#include <vector>

namespace vermilion {

// Why a signature cannot be read at all.
enum class SignatureProblem {
    None,
    NoContents,     // the dictionary has no /Contents
    BadByteRange,   // /ByteRange invalid or beyond the file
    NotCms,         // /Contents is not a CMS signature
    NotOneSigner,   // the CMS signature has no or several signers
    Unreadable,     // reading it failed otherwise
};

// Why a signer's certificate is not trusted.
enum class TrustProblem {
    None,
    NoSignerCertificate,   // the signature carries no signer's certificate
    TrustStoreUnreadable,  // detail: the file of trusted roots
    Chain,                 // detail: OpenSSL's words for the chain's fault
};

// What the check of one signature of a PDF found.
struct SignatureCheck {
    QString field;          // the field's full name
    QString signer;         // "CN, O" of the signer's certificate
    QString signingTime;    // the dictionary's /M, as written
    QString timeStampTime;  // the authority's time, empty without a token
    bool timeStampMatches = true; // the token is over this signature
    bool digestMatches = false;   // the signed bytes and the signature agree
    bool trusted = false;         // the chain reaches a trusted root
    TrustProblem trustProblem = TrustProblem::None; // why not
    QString trustDetail;          // its argument, shown as it is
    int chainError = 0;           // with Chain: OpenSSL's X509_V_ERR_* code (0: not known)
    bool coversWholeFile = false;
    qint64 appendedBytes = 0;     // written after the signed bytes
    SignatureProblem problem = SignatureProblem::None; // a signature that cannot be read at all
    std::vector<RevisionChange> laterChanges; // appended after it and not allowed
    int certification = 0;        // the strictest DocMDP permission in force (0: none)
};

// Whether a signature passes: readable, digest matches, the chain is
// trusted, a time stamp (if any) is over it and every change appended after
// it is allowed.
inline bool SignatureCheckPasses(const SignatureCheck& check)
{
    return check.problem == SignatureProblem::None && check.digestMatches && check.trusted
        && check.timeStampMatches && check.laterChanges.empty();
}

struct VerifyResult {
    bool isPdf = false;
    std::optional<SignFailure> failure; // set when the file is not a readable PDF
    std::vector<SignatureCheck> signatures;
};

} // namespace vermilion
