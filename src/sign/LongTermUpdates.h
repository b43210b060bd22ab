#pragma once

// The revisions that make a signature last (PAdES B-LT and B-LTA), each
// appended to a signed document's bytes in memory: the validation data in
// the catalog's /DSS, and a document time stamp over everything before it.

#include "CmsSignature.h"
#include "ValidationData.h"

#include <QByteArray>

#include <optional>

namespace vermilion {

// Appends a revision whose catalog's /DSS holds the data's certificates,
// OCSP responses and CRLs as streams of DER (added to what a /DSS there
// already holds, each once) and, with `signatureContents` (the signature's
// whole /Contents string, padding included), a /VRI entry keyed by its
// upper-case hex SHA-1 naming them. `name` names the document in failures.
std::optional<QByteArray> AppendValidationData(QByteArray bytes, const ValidationData& data,
                                               const QByteArray& signatureContents, const QString& name,
                                               SignFailure* failure);

// Appends a revision with an invisible signature field whose value is a
// document time stamp: a token from `timeStamp` over the SHA-256 digest of
// the whole output but the token's own gap. `token` receives it.
std::optional<QByteArray> AppendDocumentTimeStamp(QByteArray bytes, const TimeStampSource& timeStamp,
                                                  const QString& name, QByteArray* token, SignFailure* failure);

} // namespace vermilion
