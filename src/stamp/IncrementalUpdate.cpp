/*
 * Appends an incremental revision to a PDF without touching its existing bytes. ReadPdfTail finds
 * the offset after the last startxref and whether it points at an "xref" table or at an "N G obj"
 * cross-reference stream. AppendUpdate copies the source, writes each object, then writes a
 * section of that same kind whose /Prev is that offset, and finally a new startxref. It also
 * records each object's offset, in the order given, in parallel vectors that OffsetOf searches.
 * The tail passed in must come from the same source bytes.
 */
#include "IncrementalUpdate.h"

#include <algorithm>
#include <cstdio>
#include <map>

namespace vermilion {

namespace {

bool IsPdfSpace(char c)
{
    return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\0';
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The entries of a cross-reference section grouped into runs of
// consecutive numbers: (first, count) pairs over `numbers` (sorted).
std::vector<std::pair<int, int>> Runs(const std::vector<int>& numbers)
{
    std::vector<std::pair<int, int>> runs;
    for (int n : numbers) {
        // A number one past the last run extends it, so 3,4,5,9 gives (3,3) and (9,1); the input
        // must be sorted for runs to form.
        if (!runs.empty() && runs.back().first + runs.back().second == n)
            ++runs.back().second;
        else
            runs.push_back({n, 1});
    }
    return runs;
}

void AppendNumber(QByteArray& out, std::int64_t value, int bytes)
{
    // Writes big-endian, most significant byte first: value 0x1234 with bytes 2 gives 0x12 0x34,
    // and bits above `bytes` are dropped.
    for (int i = bytes - 1; i >= 0; --i)
        out.append(char((value >> (8 * i)) & 0xff));
}

} // namespace

std::optional<PdfTail> ReadPdfTail(const QByteArray& file)
{
    // The last startxref lies within the last kilobytes of a sound file.
    const qsizetype from = std::max<qsizetype>(0, file.size() - 4096);
    const qsizetype at = file.lastIndexOf("startxref");
    // lastIndexOf gives -1 when the keyword is absent, which is also below `from`, so this one
    // test rejects both that case and a keyword more than 4096 bytes from the end.
    if (at < from)
        return std::nullopt;
    qsizetype i = at + 9;
    while (i < file.size() && IsPdfSpace(file[i]))
        ++i;
    std::int64_t offset = 0;
    int digits = 0;
    // At most 18 digits keeps the value below 10^18, so it cannot overflow int64.
    while (i < file.size() && IsDigit(file[i]) && digits < 18) {
        offset = offset * 10 + (file[i] - '0');
        ++i;
        ++digits;
    }
    // The section must start before the startxref that names it.
    if (digits == 0 || offset >= at)
        return std::nullopt;
    PdfTail tail;
    tail.lastXrefOffset = offset;
    qsizetype p = qsizetype(offset);
    while (p < file.size() && IsPdfSpace(file[p]))
        ++p;
    if (file.mid(p, 4) == "xref") {
        tail.xrefStream = false;
        return tail;
    }
    // "N G obj" opening a cross-reference stream.
    qsizetype q = p;
    while (q < file.size() && IsDigit(file[q]))
        ++q;
    if (q == p)
        return std::nullopt;
    while (q < file.size() && IsPdfSpace(file[q]))
        ++q;
    const qsizetype g = q;
    while (q < file.size() && IsDigit(file[q]))
        ++q;
    if (q == g)
        return std::nullopt;
    while (q < file.size() && IsPdfSpace(file[q]))
        ++q;
    if (file.mid(q, 3) != "obj")
        return std::nullopt;
    tail.xrefStream = true;
    return tail;
}

std::int64_t OffsetOf(const AppendedUpdate& update, int number)
{
    for (std::size_t i = 0; i < update.numbers.size(); ++i) {
        if (update.numbers[i] == number)
            return update.offsets[i];
    }
    return -1;
}

AppendedUpdate AppendUpdate(const QByteArray& source, const PdfTail& tail, const std::vector<UpdateObject>& objects,
                            const UpdateTrailer& trailer)
{
    AppendedUpdate update;
    QByteArray& out = update.bytes;
    out = source;
    // Ensures the first "N G obj" starts on its own line.
    if (!out.endsWith('\n') && !out.endsWith('\r'))
        out.append('\n');

    std::vector<std::pair<int, std::int64_t>> entries; // number, offset
    std::vector<int> generations;
    int size = trailer.size;
    for (const UpdateObject& object : objects) {
        // Recorded before the header is written, so OffsetOf points at "N G obj" itself.
        update.offsets.push_back(out.size());
        update.numbers.push_back(object.number);
        entries.push_back({object.number, out.size()});
        out.append(QByteArray::number(object.number) + ' ' + QByteArray::number(object.generation) + " obj\n");
        out.append(object.body);
        out.append("\nendobj\n");
        size = std::max(size, object.number + 1);
    }

    QByteArray trailerKeys = "/Root " + trailer.root;
    if (!trailer.info.isEmpty())
        trailerKeys += " /Info " + trailer.info;
    if (!trailer.id.isEmpty())
        trailerKeys += " /ID " + trailer.id;
    trailerKeys += " /Prev " + QByteArray::number(qint64(tail.lastXrefOffset));

    // The map sorts entries by number, which Runs needs.
    std::map<int, std::pair<std::int64_t, int>> byNumber;
    for (std::size_t i = 0; i < objects.size(); ++i)
        byNumber[objects[i].number] = {entries[i].second, objects[i].generation};

    const std::int64_t xrefOffset = out.size();
    if (!tail.xrefStream) {
        std::vector<int> numbers;
        for (const auto& [number, entry] : byNumber)
            numbers.push_back(number);
        out.append("xref\n");
        for (const auto& [first, count] : Runs(numbers)) {
            out.append(QByteArray::number(first) + ' ' + QByteArray::number(count) + '\n');
            for (int n = first; n < first + count; ++n) {
                char line[32];
                std::snprintf(line, sizeof line, "%010lld %05d n \n", static_cast<long long>(byNumber[n].first),
                              byNumber[n].second);
                // Each table entry is exactly 20 bytes: a 10-digit offset, a space, a 5-digit
                // generation, " n " and a newline.
                out.append(line, 20);
            }
        }
        out.append("trailer\n<< /Size " + QByteArray::number(size) + ' ' + trailerKeys + " >>\n");
    } else {
        // The stream lists itself too.
        const int self = size;
        // The stream takes the next free number and lists itself at its own offset, so /Size grows
        // by one to cover it.
        size = self + 1;
        byNumber[self] = {xrefOffset, 0};
        std::vector<int> numbers;
        for (const auto& [number, entry] : byNumber)
            numbers.push_back(number);
        // Each entry is a type byte (1, in use), the offset and a 2-byte generation, so W [1 4 2]
        // gives 7 bytes per entry.
        const int offsetBytes = xrefOffset > 0xffffffffLL ? 8 : 4;
        QByteArray index;
        QByteArray data;
        for (const auto& [first, count] : Runs(numbers)) {
            index += QByteArray::number(first) + ' ' + QByteArray::number(count) + ' ';
            for (int n = first; n < first + count; ++n) {
                AppendNumber(data, 1, 1);
                AppendNumber(data, byNumber[n].first, offsetBytes);
                AppendNumber(data, byNumber[n].second, 2);
            }
        }
        // trimmed drops the trailing space after the last run; the data is written unfiltered, so
        // /Length is its raw size.
        out.append(QByteArray::number(self) + " 0 obj\n<< /Type /XRef /Size " + QByteArray::number(size)
                   + " /W [1 " + QByteArray::number(offsetBytes) + " 2] /Index [" + index.trimmed() + "] "
                   + trailerKeys + " /Length " + QByteArray::number(data.size()) + " >>\nstream\n");
        out.append(data);
        out.append("\nendstream\nendobj\n");
    }
    // The new startxref points at the section just written.
    out.append("startxref\n" + QByteArray::number(qint64(xrefOffset)) + "\n%%EOF\n");
    return update;
}

} // namespace vermilion
