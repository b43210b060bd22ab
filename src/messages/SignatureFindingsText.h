#pragma once

#include "SignatureFindings.h"

#include <QString>
#include <QStringList>

namespace vermilion {

// The text with control characters (and the characters that reorder text
// on screen) written as \xHH or \uHHHH, so that text read from a file
// cannot move a terminal's cursor or draw lines of its own.
QString EscapeControls(const QString& text);

// The check's findings as lines for the user, in the interface's language.
QStringList DescribeSignatureCheck(const SignatureCheck& check);

// The findings for every signature of the PDF named `name`, as
// vermilion-render --verify prints them and the stamping window shows them:
// a heading per signature (valid or not) followed by its findings indented,
// or one line saying that the PDF has no signatures.
QStringList DescribeSignatures(const VerifyResult& result, const QString& name);

} // namespace vermilion
