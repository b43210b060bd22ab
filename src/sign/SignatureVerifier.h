#pragma once

#include "SignatureFindings.h"

#include <QString>

namespace vermilion {

// Checks every signature of the PDF. Trust comes from the PEM file
// `caFile` when given, else from the system's certificate store.
VerifyResult VerifyPdfSignatures(const QString& path, const QString& caFile);

// Whether the PDF has signatures and every one of them passes.
bool AllSignaturesPass(const VerifyResult& result);

} // namespace vermilion
