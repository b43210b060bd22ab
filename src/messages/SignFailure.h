#pragma once

#include "StampFailure.h"

#include <QString>

namespace vermilion {

// Why a PDF could not be signed, or its signatures not checked. The signing
// library returns these; the programs word them with SignFailureText().
enum class SignError {
    // The stamping under the signature failed: `stamp` says why.
    Stamping,
    // The certificate file.
    CertificateUnreadable,   // path, detail: the system's reason when known
    CertificateFileTooLarge, // limit (KB)
    CertificateNotFile,      // path: a FIFO, device or folder
    TooManyIterations,       // limit: the file's key derivation asks for more rounds
    NotPkcs12,
    WrongPassword,
    Pkcs12Unreadable,        // wrong password or a cipher not supported
    NoPrivateKey,
    NoCertificate,
    ChainTooLarge,           // limit (KB)
    // The certificate at signing time.
    NotYetValid,             // time (valid from)
    Expired,                 // time (valid until)
    NoSigningKeyUsage,
    NoDocumentSigningUsage,  // extended key usage without document signing
    KeyMismatch,
    KeyCannotSign,
    // Building the signature.
    InvalidDigest,
    CmsStructure,
    CmsSigner,
    CmsChain,
    CmsAttributes,
    CmsAttributeEncoding,
    CmsTimeStamp,
    CmsEncoding,
    // Writing the signed document.
    RepairedDocument,        // path (the source)
    CertifyAfterSignatures,  // path (the source): a certification must come first
    CertificationLevel,      // limit: the level asked for (not 1, 2 or 3)
    SignatureNotWritten,
    DocumentTooLarge,
    SignatureTooLarge,       // size (bytes), limit (bytes reserved)
    PdfLibrary,              // detail: qpdf's own words
    // The time-stamp authority.
    TimeStampUrlInvalid,     // path (the address)
    TimeStampRequest,
    TimeStampTimeout,        // path (the address), limit (seconds)
    TimeStampUnreachable,    // path (the address), detail: the system's reason when known
    TimeStampHttp,           // path (the address), status (HTTP)
    TimeStampAnswerTooLarge,
    TimeStampNotResponse,
    TimeStampRejected,       // status (the authority's)
    TimeStampMissing,
    TimeStampWrongDigest,
    TimeStampWrongNonce,
    TimeStampWeakDigest,
    TimeStampBadSignature,
    TimeStampNoTimeStampingUsage,
    TimeStampUntrusted,      // detail: why the authority's chain is not trusted
    TrustStoreUnreadable,    // path: the file of trusted roots
    // Signatures that last (PAdES B-LT and B-LTA).
    LevelNeedsTimeStamp,     // B-T and above without a time-stamp authority
    RevocationFileUnreadable, // path, detail: the system's reason when known
    RevocationFileNotData,   // path (a file or an address): neither an OCSP response nor a CRL
    ValidationChain,         // path (the certificate's subject), detail: why no chain reaches a trusted root
    NoRevocationSource,      // path (the certificate's subject): names no OCSP responder or CRL over http
    NoRevocationData,        // path (the certificate's subject): no given file speaks of it
    RevocationUnreachable,   // path (the address), detail: OpenSSL's words
    RevocationInvalid,       // path (the file or address), detail: what is wrong with the answer
    CertificateRevoked,      // path (the certificate's subject), time (since when)
    RevocationUnknown,       // path (the certificate's subject): the responder does not know it
    ExtendLevel,             // --extend at a level other than B-LT or B-LTA
    ExtendNoSignature,       // path: the file to extend has no signature
    ExtendSignatureFails,    // path: a signature of the file to extend does not pass
    // Checking a document's signatures.
    VerifyUnreadable,        // path
    VerifyNotPdf,            // path
    VerifyNotFile,           // path: a FIFO, device or folder
    VerifyTooLarge,          // path, limit (GiB)
    VerifyTooManySignatures, // limit
    VerifyFieldsTooDeep,     // limit
};

struct SignFailure {
    // A failure that needs no arguments converts from its code.
    SignFailure(SignError code = SignError::PdfLibrary)
        : error(code)
    {
    }
    // The stamping's own failure.
    SignFailure(const StampFailure& stamping)
        : error(SignError::Stamping)
        , stamp(stamping)
    {
    }

    SignError error;
    StampFailure stamp;    // with Stamping
    QString path;          // the file or address concerned
    long long size = 0;
    long long limit = 0;   // a bound: KB, bytes or seconds as the code says
    long long status = 0;  // a status an authority or server answered
    QString time;          // a certificate's time, "yyyy-MM-dd hh:mm:ss UTC"
    QString detail;        // a library's own words, shown as they are
};

// A failure about a file or an address.
inline SignFailure PathSignFailure(SignError error, const QString& path)
{
    SignFailure failure(error);
    failure.path = path;
    return failure;
}

// A failure with a bound (and what exceeded it).
inline SignFailure LimitSignFailure(SignError error, long long limit, long long size = 0)
{
    SignFailure failure(error);
    failure.limit = limit;
    failure.size = size;
    return failure;
}

} // namespace vermilion
