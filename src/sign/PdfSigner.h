#pragma once

#include "CmsSignature.h"
#include "PdfStamper.h"
#include "ValidationData.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>

namespace vermilion {

// The PAdES baseline level of a signature: B-B (the signature alone), B-T
// (with a signature time stamp), B-LT (and, appended after it, the
// validation data of its chains in the catalog's /DSS), B-LTA (and then a
// document time stamp over all of it).
enum class PadesLevel { BB, BT, BLT, BLTA };

// Stamping with a digital signature whose appearance is the seal.
struct SignRequest {
    StampRequest stamp;        // what goes where; the signature's widget is on the first page
    QByteArray p12;            // the PKCS#12 file's bytes
    QByteArray password;       // never logged or shown
    QString reason;
    QString location;
    QString contactInfo;
    TimeStampSource timeStamp; // empty: no time stamp
    QDateTime when;            // invalid: now
    // A certifying signature: the document's changes allowed after it
    // (DocMDP: 1 none, 2 filling forms and signing, 3 also annotations);
    // 0: an approval signature. Only a document without signatures can be
    // certified.
    int certify = 0;
    // A signature without a visible mark: no seal on any page, and the
    // stamp's pages, seal and centre are not used.
    bool invisible = false;
    // Unset: B-T with `timeStamp`, else B-B. B-T and above need
    // `timeStamp`. At B-LT and B-LTA a certificate of
    // the signer's or the authority's chain that is revoked (or whose
    // status cannot be had) refuses the signing.
    std::optional<PadesLevel> level;
    // B-LT and B-LTA: the revocation data to use instead of fetching it.
    std::vector<RevocationFile> revocationFiles;
    // B-LT and B-LTA: the trusted roots (PEM) the chains are built to;
    // empty: the system's store.
    QString caFile;
};

struct SignResult {
    bool ok = false;
    bool cancelled = false;
    // Why it failed (neither ok nor cancelled); SignFailureText() words it.
    std::optional<SignFailure> failure;
    // On success: where the seals went (none for an invisible signature).
    std::vector<PlacedSeal> placed;
    // On success: the pages (from 1) read by OCR to find a keyword.
    std::vector<int> ocrPages;
};

// A result that failed for `failure`.
inline SignResult SignFailed(const SignFailure& failure)
{
    SignResult result;
    result.failure = failure;
    return result;
}

// Writes the source followed by one appended revision holding the seal on
// the chosen pages and a PAdES signature (ETSI.CAdES.detached, SHA-256) over
// the whole output, its widget showing the seal on the first chosen page
// (an invisible signature: no seal, a widget of no size on the first page).
// A certified source takes only invisible signatures (DocMDP 2 and 3).
// At B-LT the signature's revision is followed by one holding the
// validation data, at B-LTA by that and one holding a document time stamp.
// The output appears whole or not at all; the source is never changed.
SignResult SignPdf(const SignRequest& request);

} // namespace vermilion
