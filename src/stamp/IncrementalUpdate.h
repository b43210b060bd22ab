#pragma once

#include <QByteArray>

#include <cstdint>
#include <optional>
#include <vector>

namespace vermilion {

// Where a PDF's last cross-reference section is, read from its end:
// the offset after the last "startxref", and whether that section is a
// table ("xref") or a cross-reference stream.
struct PdfTail {
    std::int64_t lastXrefOffset = 0;
    bool xrefStream = false;
};

// Reads the tail of a whole PDF file; nothing when it has no usable
// "startxref" (missing, beyond the file, not pointing at a section).
std::optional<PdfTail> ReadPdfTail(const QByteArray& file);

// One object of an appended revision: its number, generation and the text
// between "N G obj" and "endobj".
struct UpdateObject {
    int number = 0;
    int generation = 0;
    QByteArray body;
};

// What the new trailer carries besides /Size and /Prev (each already in PDF
// syntax, such as "3 0 R"; /Info and /ID may be empty).
struct UpdateTrailer {
    QByteArray root;
    QByteArray info;
    QByteArray id;
    int size = 0; // the source's /Size; raised to cover the new objects
};

struct AppendedUpdate {
    QByteArray bytes;                   // the source followed by the revision
    std::vector<std::int64_t> offsets;  // of each object, in the order given
    std::vector<int> numbers;           // the objects written, in that order
};

// Where "N G obj" of object `number` starts in an update; -1 when it was
// not written.
std::int64_t OffsetOf(const AppendedUpdate& update, int number);

// The source's bytes unchanged, then the objects, a cross-reference section
// of the same kind as the source's last one with /Prev pointing at it, and
// the new startxref. Object numbers must be unique and above 0.
AppendedUpdate AppendUpdate(const QByteArray& source, const PdfTail& tail, const std::vector<UpdateObject>& objects,
                            const UpdateTrailer& trailer);

} // namespace vermilion
