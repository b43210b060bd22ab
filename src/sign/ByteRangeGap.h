#pragma once

// Signing a PDF in stages that pass values: the signature dictionary is
// written with a gap for its value, the gap's place fills /ByteRange, the
// bytes around the gap are digested, and the value fills the gap. Each
// stage is a value the next one takes; nothing is written to disk here.

#include "IncrementalUpdate.h"
#include "SignFailure.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>

namespace vermilion {

// What the signature dictionary says besides its value.
struct SignatureDetails {
    QDateTime when;      // /M, UTC
    QString reason;      // each left out when empty
    QString location;
    QString contactInfo;
    int docMdp = 0;      // a certification's permission (1 to 3); 0: none
};

// The signature dictionary's text with placeholders: /ByteRange of blanks
// and /Contents of `reserved` hex zeros, and where each is in the text.
struct SignatureDictionaryText {
    QByteArray body;
    qsizetype byteRangeAt = 0; // the first placeholder number after "[0 "
    qsizetype contentsAt = 0;  // the '<'
    qint64 reserved = 0;       // hex digits between '<' and '>'
};
SignatureDictionaryText SignatureDictionary(const SignatureDetails& details, qint64 reserved);

// The same for a document time stamp (/Type /DocTimeStamp, /SubFilter
// /ETSI.RFC3161): its /Contents will hold an RFC 3161 token over the byte
// range.
SignatureDictionaryText DocumentTimeStampDictionary(qint64 reserved);

// The document's bytes with the gap reserved: /ByteRange holds the two
// ranges around /Contents' hex string.
struct ByteRangeGap {
    QByteArray bytes;
    qint64 contentsStart = 0; // the '<'
    qint64 contentsEnd = 0;   // past the '>'
};

// Finds the dictionary (object `number`, written from `text`) in the
// update and fills its /ByteRange. Nothing, with `failure` set, when the
// object is not where the update says or the ranges do not fit.
std::optional<ByteRangeGap> ReserveGap(AppendedUpdate update, int number, const SignatureDictionaryText& text,
                                       SignFailure* failure);

// The SHA-256 digest of everything but the gap.
QByteArray DigestByteRange(const ByteRangeGap& gap);

// Writes the signature value (DER) into the gap as hex; false, with
// `failure` set, when it does not fit.
bool FillGap(ByteRangeGap& gap, const QByteArray& value, SignFailure* failure);

} // namespace vermilion
