#pragma once

#include "PdfSigner.h"

#include <QString>

namespace vermilion {

// Making the signatures of an already signed document last.
struct ExtendRequest {
    QString sourcePath;
    QString outputPath;
    PadesLevel level = PadesLevel::BLT;      // B-LT or B-LTA
    TimeStampSource timeStamp;               // B-LTA: the document time stamp's authority
    std::vector<RevocationFile> revocationFiles; // given: nothing is fetched
    QString caFile;                          // trusted roots (PEM); empty: the system's store
};

// Writes the source followed by a revision holding the validation data
// (/DSS) of every signer's and time-stamp authority's chain of the source's
// signatures and document time stamps, and at B-LTA one holding a new
// document time stamp. Refused, nothing written, when the source has no
// signature, when one of its signatures does not pass (--verify's check),
// or when a certificate is revoked or its status cannot be had. The
// output appears whole or not at all.
SignResult ExtendPdf(const ExtendRequest& request);

} // namespace vermilion
