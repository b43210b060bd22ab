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
    RangeNotContents,   // the signed ranges do not end and resume at this dictionary's /Contents string
    GapNotContents,     // the bytes left out hold more than the /Contents hex string
    DictionaryNotSigned, // the signature dictionary lies outside the signed bytes
    RangesNotNested,    // its ranges and an earlier signature's do not nest
    WeakDigest,         // MD5 or SHA-1 as digest or signature algorithm
    NoSignedAttributes, // no signed attributes (no message digest to compare)
};

// Why the signer's certificate may not sign documents, although the
// signature value verifies with it.
enum class SignerProblem {
    None,
    NoSigningCertificateAttribute, // no ESS signing-certificate attribute
    SigningCertificateMismatch,    // the attribute names another certificate
    KeyUsage,                      // key usage allows neither digitalSignature nor nonRepudiation
    ExtendedKeyUsage,              // extended key usage allows no document signing
};

// Why a signature's time stamp gives no trusted time.
enum class TimeStampProblem {
    None,
    Unreadable,          // not an RFC 3161 token
    WeakDigest,          // MD5 or SHA-1 in the token
    ImprintMismatch,     // the token is over something else
    BadSignature,        // the token's own signature does not verify
    NoTimeStampingUsage, // the authority's certificate lacks a critical timeStamping usage
    Untrusted,           // detail: why the authority's chain is not trusted
};

// Why a signer's certificate is not trusted.
enum class TrustProblem {
    None,
    NoSignerCertificate,   // the signature carries no signer's certificate
    TrustStoreUnreadable,  // detail: the file of trusted roots
    Chain,                 // detail: OpenSSL's words for the chain's fault
};

// A certificate's revocation status by the data the document keeps (its
// /DSS), checked offline.
enum class RevocationStanding {
    NotChecked,   // nothing in the document speaks of the certificate
    Good,         // an embedded answer that verifies says it is not revoked
    Revoked,      // an embedded answer that verifies says it is revoked, before
                  // the trusted time it is judged at (or there is none)
    RevokedLater, // revoked, but after that trusted time: the signature stands
};

// Whose certificate a revocation status is about.
enum class CertificateRole {
    Signer,          // the signer (of a document time stamp: its authority)
    SignerIssuer,    // an authority of the signer's chain below its root
    Authority,       // the authority of a signature's time stamp
    AuthorityIssuer, // an authority of the time-stamp authority's chain below its root
};

// The revocation status of one certificate of a chain.
struct CertificateRevocation {
    QString subject; // "CN, O"
    CertificateRole role = CertificateRole::Signer;
    RevocationStanding standing = RevocationStanding::NotChecked;
    bool byOcsp = false;    // the answer is an OCSP response (else a CRL)
    qint64 answeredAt = -1; // the response's production or the CRL's update, seconds since 1970
    qint64 revokedAt = -1;  // when it was revoked, seconds since 1970 (-1: not revoked or not told)
    qint64 judgedAt = -1;   // the trusted time a revocation is held against (-1: none)
};

// What the check of one signature of a PDF found.
struct SignatureCheck {
    QString field;          // the field's full name
    QString signer;         // "CN, O" of the signer's certificate
    QString signingTime;    // the dictionary's /M, as written
    QString timeStampTime;  // the authority's time, empty without a token
    bool timeStampMatches = true; // the token is over this signature
    TimeStampProblem timeStampProblem = TimeStampProblem::None; // the token gives no trusted time
    QString timeStampDetail;      // its argument, shown as it is
    QString reason;         // the dictionary's /Reason
    QString location;       // the dictionary's /Location
    bool digestMatches = false;   // the signed bytes and the signature agree
    bool trusted = false;         // the chain reaches a trusted root
    TrustProblem trustProblem = TrustProblem::None; // why not
    QString trustDetail;          // its argument, shown as it is
    int chainError = 0;           // with Chain: OpenSSL's X509_V_ERR_* code (0: not known)
    SignerProblem signerProblem = SignerProblem::None; // the certificate may not sign documents
    bool trustedAtTimeStamp = false; // the chain was checked at the time stamp's time, not now
    bool coversWholeFile = false;
    qint64 appendedBytes = 0;     // written after the signed bytes
    SignatureProblem problem = SignatureProblem::None; // a signature that cannot be read at all
    std::vector<RevisionChange> laterChanges; // appended after it and not allowed
    int certification = 0;        // the strictest DocMDP permission in force (0: none)
    // A document time stamp (/SubFilter /ETSI.RFC3161): its token is the
    // value, over the byte range; `signer` is the authority, the time is
    // `timeStampTime`, `digestMatches` says the imprint is the byte range's
    // digest and the token's signature verifies, `trusted` that the
    // authority's chain reaches a trusted root.
    bool documentTimeStamp = false;
    // The time the signature's trusted time stamp (or a document time
    // stamp) gives, seconds since 1970; -1: none.
    qint64 trustedTime = -1;
    // The revocation status of each certificate of the signer's chain and
    // of its time stamp's authority's chain (for a document time stamp: of
    // its authority's chain) by the document's own data, below their
    // roots. A certificate revoked before the trusted time it is judged at
    // (the signature's time stamp for the signer's chain; a later document
    // time stamp that passes for an authority's), or revoked with no such
    // time, makes the signature fail.
    std::vector<CertificateRevocation> revocations;
    // The PAdES level the signature shows: "B-B" (no time stamp), "B-T"
    // (a trusted time stamp), "B-LT" (and embedded revocation data for
    // every certificate of the signer's and the authority's chains, none
    // revoked before its trusted time), "B-LTA" (and a document time stamp after
    // it); empty for a document time stamp or a signature that is unreadable.
    QString level;
};

// How many certificates of the signature's chains are shown revoked before
// their trusted time (or with none).
inline int RevokedCertificates(const SignatureCheck& check)
{
    int revoked = 0;
    for (const CertificateRevocation& certificate : check.revocations)
        revoked += certificate.standing == RevocationStanding::Revoked ? 1 : 0;
    return revoked;
}

// Whether a signature passes: readable, digest matches, the signer may sign
// documents, its chain is trusted, a time stamp (if any) is a trusted one
// over it, every change appended after it is allowed and the document shows
// none of its certificates revoked in time.
inline bool SignatureCheckPasses(const SignatureCheck& check)
{
    return check.problem == SignatureProblem::None && check.digestMatches && check.trusted
        && check.timeStampMatches && check.timeStampProblem == TimeStampProblem::None
        && check.signerProblem == SignerProblem::None && check.laterChanges.empty()
        && RevokedCertificates(check) == 0;
}

struct VerifyResult {
    bool isPdf = false;
    // Set when the file is not a readable PDF, or (with `incomplete`) why
    // not every signature was checked.
    std::optional<SignFailure> failure;
    // The file holds more signatures, or deeper fields, than are checked:
    // what was checked is listed, but the file does not pass.
    bool incomplete = false;
    std::vector<SignatureCheck> signatures;
};

} // namespace vermilion
