#pragma once

#include "PdfSigner.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace vermilion {

// What the user chose for a signature, from the command line or the
// stamping window: everything but the password.
struct SigningChoice {
    QString p12Path; // the PKCS#12 file (.p12, .pfx)
    QString reason;
    QString location;
    QString tsaUrl; // empty: no time stamp
    QString caFile; // trusted roots (PEM) for the authority's token; empty: the system's store
    int certify = 0;        // a certification's DocMDP permission (1 to 3); 0: none
    bool invisible = false; // no seal on the pages
    std::optional<PadesLevel> level; // unset: B-T with a time-stamp authority, else B-B
    QStringList revocationFiles;     // B-LT, B-LTA: DER OCSP responses or CRLs; given: nothing is fetched
};


// Stamps as `request` says and signs with the chosen certificate: reads the
// certificate file, asks the time-stamp authority when one is given, and
// writes the output through SignPdf. The password is wiped when done; on
// failure the result says why and nothing is written.
SignResult SignWithChoice(const StampRequest& request, const SigningChoice& choice, QByteArray password);

// Makes the signatures of `sourcePath` last (ExtendPdf) at the chosen level
// (B-LT when none), with the chosen authority, revocation files and roots;
// its p12Path and the rest are not used.
SignResult ExtendWithChoice(const QString& sourcePath, const QString& outputPath, const SigningChoice& choice);

} // namespace vermilion
