#pragma once

#include "SignFailure.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace vermilion {

// What the check of one signature of a PDF found.
struct SignatureCheck {
    QString field;          // the field's full name
    QString signer;         // "CN, O" of the signer's certificate
    QString signingTime;    // the dictionary's /M, as written
    QString timeStampTime;  // the authority's time, empty without a token
    bool timeStampMatches = true; // the token is over this signature
    bool digestMatches = false;   // the signed bytes and the signature agree
    bool trusted = false;         // the chain reaches a trusted root
    QString trustProblem;         // why not, in OpenSSL's words
    bool coversWholeFile = false;
    qint64 appendedBytes = 0;     // written after the signed bytes
    QString problem;              // a signature that cannot be read at all
};

struct VerifyResult {
    bool isPdf = false;
    std::optional<SignFailure> failure; // set when the file is not a readable PDF
    std::vector<SignatureCheck> signatures;
};

// Checks every signature of the PDF. Trust comes from the PEM file
// `caFile` when given, else from the system's certificate store.
VerifyResult VerifyPdfSignatures(const QString& path, const QString& caFile);

// The check's findings as lines for the user, in the interface's language.
QStringList DescribeSignatureCheck(const SignatureCheck& check);

// Whether a signature passes: digest matches and the chain is trusted.
bool SignatureCheckPasses(const SignatureCheck& check);

// Whether the PDF has signatures and every one of them passes.
bool AllSignaturesPass(const VerifyResult& result);

// The findings for every signature of the PDF named `name`, as
// vermilion-render --verify prints them and the stamping window shows them:
// a heading per signature (valid or not) followed by its findings indented,
// or one line saying that the PDF has no signatures.
QStringList DescribeSignatures(const VerifyResult& result, const QString& name);

} // namespace vermilion
