#pragma once

#include "SignatureFindings.h"

#include <QString>
#include <QStringList>

namespace vermilion {

// What a check found a signature to be, worst first.
enum class SignatureStanding {
    Broken,    // unreadable, or the signed bytes and the signature disagree
    Changed,   // intact, but the file was changed after it was signed
    Untrusted, // intact and unchanged, but its signer (or its time stamp) is not trusted
    Trusted,   // intact, unchanged, the signer trusted
};

SignatureStanding StandingOfSignature(const SignatureCheck& check);

// The changes made after the signature that are not allowed, one a line
// (empty: none, or every appended revision makes only allowed changes).
QStringList ChangesAfterSigning(const SignatureCheck& check);

// Why the signer is not trusted, in our words (OpenSSL's words only as a
// detail after them); empty when it is.
QString SignerDistrustText(const SignatureCheck& check);

// The state with its why or what, e.g. "完好，签名者可信" or "完好，签名者不可信（证书已过期）".
QString SignatureStandingText(const SignatureCheck& check);

// The text with control characters, line separators (and the characters that reorder text
// on screen) written as \t (a tab), \xHH or \uHHHH, so that text read from a file
// cannot move a terminal's cursor or draw lines of its own.
QString EscapeControls(const QString& text);

// The check's findings as lines for the user, in the interface's language.
QStringList DescribeSignatureCheck(const SignatureCheck& check);

// The findings for every signature of the PDF named `name`, as
// vermilion-render --verify prints them and the stamping window shows them:
// a heading per signature (its state) followed by its findings indented,
// or one line saying that the PDF has no signatures. Names, reasons and
// times are shown with control characters escaped; times in local time.
QStringList DescribeSignatures(const VerifyResult& result, const QString& name);

} // namespace vermilion
