#pragma once

#include "PdfStamper.h"
#include "SigningChoice.h"

#include <QString>

namespace vermilion {

// The signing options of vermilion-render --stamp ... --sign.
struct SignOptions : SigningChoice {
    QString passwordFile; // else VERMILION_P12_PASSWORD
};

// Stamps and signs as the request says; why it failed in one line, empty
// on success (`placed` then tells where the seals went, `ocrPages` the
// pages read by OCR).
QString SignStampedPdf(const StampRequest& request, const SignOptions& options,
                       std::vector<PlacedSeal>* placed = nullptr, std::vector<int>* ocrPages = nullptr);

// vermilion-render --verify: each signature's findings on stdout; 0 when
// every signature passes, 1 when one does not (or there is none), 2 when the
// file is not a readable PDF (or not a regular file of at most 4 GiB) or
// holds more signatures or deeper fields than are checked.
int RunVerify(const QString& path, const QString& caFile);

// vermilion-render --extend IN.pdf --pades-level B-LT|B-LTA -o OUT.pdf: the
// signatures of IN.pdf made to last (ExtendWithChoice); 0 when written, 1
// with why on stderr otherwise.
int RunExtend(const QString& path, const QString& outputPath, const SigningChoice& choice);

} // namespace vermilion
