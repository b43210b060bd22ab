/*
 * Prepares a PDF signature in place. The dictionary text is built with blank /ByteRange numbers
 * and a /Contents string of hex zeros. ReserveGap finds that text in the appended update and
 * writes the real ranges over the blanks, DigestByteRange hashes everything outside the hex
 * string, and FillGap writes the value into it. Every overwrite keeps the byte count, so offsets
 * found earlier stay valid.
 */
#include "ByteRangeGap.h"

#include <QCryptographicHash>

#include <qpdf/QPDFObjectHandle.hh>

namespace vermilion {

namespace {

constexpr int ByteRangeDigits = 10;

QByteArray Padded(qint64 value)
{
    // Numbers are padded with spaces to ten characters, so the placeholders and the final ranges
    // have the same length. Longer numbers are not cut; ReserveGap rejects them.
    return QByteArray::number(value).leftJustified(ByteRangeDigits, ' ');
}

QByteArray PdfText(const QString& text)
{
    return QByteArray::fromStdString(QPDFObjectHandle::newUnicodeString(text.toStdString()).unparse());
}

} // namespace

SignatureDictionaryText SignatureDictionary(const SignatureDetails& details, qint64 reserved)
{
    SignatureDictionaryText text;
    text.reserved = reserved;
    QByteArray& body = text.body;
    body = "<< /Type /Sig /Filter /Adobe.PPKLite /SubFilter /ETSI.CAdES.detached /ByteRange [0 ";
    // byteRangeAt points just past "[0 ", at the first of the three padded placeholders that
    // ReserveGap overwrites.
    text.byteRangeAt = body.size();
    body += Padded(0) + ' ' + Padded(0) + ' ' + Padded(0) + "] /Contents ";
    text.contentsAt = body.size();
    body += '<' + QByteArray(reserved, '0') + '>';
    body += " /M "
        + PdfText(QStringLiteral("D:") + details.when.toUTC().toString(QStringLiteral("yyyyMMddhhmmss"))
                  + QStringLiteral("+00'00'"));
    if (!details.reason.isEmpty())
        body += " /Reason " + PdfText(details.reason);
    if (!details.location.isEmpty())
        body += " /Location " + PdfText(details.location);
    if (!details.contactInfo.isEmpty())
        body += " /ContactInfo " + PdfText(details.contactInfo);
    if (details.docMdp > 0)
        body += " /Reference [<< /Type /SigRef /TransformMethod /DocMDP /TransformParams << /Type /TransformParams /P "
            + QByteArray::number(details.docMdp) + " /V /1.2 >> >>]";
    body += " >>";
    return text;
}

SignatureDictionaryText DocumentTimeStampDictionary(qint64 reserved)
{
    SignatureDictionaryText text;
    text.reserved = reserved;
    QByteArray& body = text.body;
    body = "<< /Type /DocTimeStamp /Filter /Adobe.PPKLite /SubFilter /ETSI.RFC3161 /ByteRange [0 ";
    text.byteRangeAt = body.size();
    body += Padded(0) + ' ' + Padded(0) + ' ' + Padded(0) + "] /Contents ";
    text.contentsAt = body.size();
    body += '<' + QByteArray(reserved, '0') + "> >>";
    return text;
}

std::optional<ByteRangeGap> ReserveGap(AppendedUpdate update, int number, const SignatureDictionaryText& text,
                                       SignFailure* failure)
{
    auto fail = [&](const SignFailure& why) -> std::optional<ByteRangeGap> {
        if (failure)
            *failure = why;
        return std::nullopt;
    };
    const qint64 object = OffsetOf(update, number);
    if (object < 0)
        return fail(SignError::SignatureNotWritten);
    // The dictionary starts right after the object header, which must be exactly the number, " 0
    // obj" and a newline for the offsets to line up.
    const qint64 body = object + QByteArray(QByteArray::number(number) + " 0 obj\n").size();
    ByteRangeGap gap;
    gap.contentsStart = body + text.contentsAt;
    // The gap spans the reserved hex digits plus '<' and '>': a contentsStart of 1200 with 8192
    // digits gives a contentsEnd of 9394.
    gap.contentsEnd = gap.contentsStart + text.reserved + 2;
    const qint64 total = update.bytes.size();
    // The bytes at the computed place must match the dictionary text exactly; otherwise the
    // recorded offsets would not point at its placeholders.
    if (gap.contentsEnd > total || update.bytes.mid(qsizetype(body), text.body.size()) != text.body)
        return fail(SignError::SignatureNotWritten);
    const QByteArray range
        = Padded(gap.contentsStart) + ' ' + Padded(gap.contentsEnd) + ' ' + Padded(total - gap.contentsEnd);
    // A number of more than ten digits, from 10^10 bytes or more, would make the ranges longer
    // than their 32-byte placeholder.
    if (range.size() != 3 * ByteRangeDigits + 2)
        return fail(SignError::DocumentTooLarge);
    gap.bytes = std::move(update.bytes);
    gap.bytes.replace(qsizetype(body + text.byteRangeAt), range.size(), range);
    return gap;
}

QByteArray DigestByteRange(const ByteRangeGap& gap)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // The '<' and '>' lie inside the gap, so they are left out of the digest together with the hex
    // digits.
    hash.addData(QByteArrayView(gap.bytes.constData(), qsizetype(gap.contentsStart)));
    hash.addData(QByteArrayView(gap.bytes.constData() + gap.contentsEnd, gap.bytes.size() - qsizetype(gap.contentsEnd)));
    return hash.result();
}

bool FillGap(ByteRangeGap& gap, const QByteArray& value, SignFailure* failure)
{
    const QByteArray hex = value.toHex().toUpper();
    const qint64 reserved = gap.contentsEnd - gap.contentsStart - 2;
    // Each byte takes two hex digits, so 8192 reserved digits hold a value of up to 4096 bytes.
    if (hex.size() > reserved) {
        if (failure)
            *failure = LimitSignFailure(SignError::SignatureTooLarge, reserved / 2, value.size());
        return false;
    }
    // Writing starts after '<'. A shorter value leaves the rest of the placeholder's zeros in
    // place.
    gap.bytes.replace(qsizetype(gap.contentsStart + 1), hex.size(), hex);
    return true;
}

} // namespace vermilion
