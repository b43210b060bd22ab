/*
 * Finds the byte offset where each revision of a PDF ends, by walking the cross-reference chain
 * from the last startxref back through each section's /Prev. Each visited section is matched to a
 * startxref statement after it, and that statement's end, past its %%EOF and line end, becomes a
 * revision end. The ends come back sorted and without duplicates; an empty result means the last
 * startxref could not be used.
 */
#include "RevisionChain.h"

#include <qpdf/Buffer.hh>
#include <qpdf/BufferInputSource.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFTokenizer.hh>

#include <algorithm>
#include <exception>
#include <map>
#include <optional>
#include <set>

namespace vermilion {

namespace {

// Caps how many sections the walk visits; repeated offsets are stopped separately by the visited
// set.
constexpr int MaxSections = 10000;

bool IsSpace(char c)
{
    // NUL counts as white space, as in PDF syntax.
    return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\0';
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

struct StartXref {
    std::int64_t at = 0;     // where the keyword is
    std::int64_t value = 0;  // the offset it names
    std::int64_t end = 0;    // past its %%EOF and end of line
};

// Keywords with no digits after them are skipped; each match resumes the search just past the
// keyword's nine characters.
std::vector<StartXref> FindStartXrefs(const QByteArray& file)
{
    std::vector<StartXref> found;
    for (qsizetype at = file.indexOf("startxref"); at >= 0; at = file.indexOf("startxref", at + 9)) {
        qsizetype i = at + 9;
        while (i < file.size() && IsSpace(file[i]))
            ++i;
        std::int64_t value = 0;
        int digits = 0;
        // At most 18 digits keeps the value below 10^18, so the int64 cannot overflow.
        while (i < file.size() && IsDigit(file[i]) && digits < 18) {
            value = value * 10 + (file[i] - '0');
            ++i;
            ++digits;
        }
        if (digits == 0)
            continue;
        // Only blanks on the same line are skipped here, then any run of CR and LF bytes.
        while (i < file.size() && IsSpace(file[i]) && file[i] != '\n' && file[i] != '\r')
            ++i;
        while (i < file.size() && (file[i] == '\n' || file[i] == '\r'))
            ++i;
        // Without %%EOF, the end stays just past the line ends that follow the number.
        if (file.mid(i, 5) == "%%EOF") {
            i += 5;
            if (i < file.size() && file[i] == '\r')
                ++i;
            if (i < file.size() && file[i] == '\n')
                ++i;
        }
        found.push_back({at, value, i});
    }
    return found;
}

// The /Prev of the cross-reference section at `offset`; nothing when it
// has none or cannot be read.
std::optional<std::int64_t> PrevOf(const QByteArray& file, std::int64_t offset, QPDF& scratch)
{
    qsizetype p = qsizetype(offset);
    while (p < file.size() && IsSpace(file[p]))
        ++p;
    qsizetype dictAt = -1;
    // A classic table's dictionary is taken after the first "trailer" keyword found from the
    // section onward.
    if (file.mid(p, 4) == "xref") {
        const qsizetype trailer = file.indexOf("trailer", p);
        if (trailer < 0)
            return std::nullopt;
        dictAt = trailer + 7;
    } else {
        // "N G obj" of a cross-reference stream.
        qsizetype q = p;
        // Reads the object number and the generation, each a run of digits followed by optional
        // white space.
        for (int part = 0; part < 2; ++part) {
            const qsizetype digitsAt = q;
            while (q < file.size() && IsDigit(file[q]))
                ++q;
            if (q == digitsAt)
                return std::nullopt;
            while (q < file.size() && IsSpace(file[q]))
                ++q;
        }
        if (file.mid(q, 3) != "obj")
            return std::nullopt;
        dictAt = q + 3;
    }
    // The bytes are only read: the buffer does not own or change them.
    Buffer buffer(reinterpret_cast<unsigned char*>(const_cast<char*>(file.constData())), std::size_t(file.size()));
    auto input = std::make_shared<BufferInputSource>("trailer", &buffer, false);
    input->seek(dictAt, SEEK_SET);
    QPDFTokenizer tokenizer;
    bool empty = false;
    // The empty scratch document gives the parser a QPDF context for any indirect references in
    // the dictionary.
    QPDFObjectHandle dict = QPDFObjectHandle::parse(input, "trailer", tokenizer, empty, nullptr, &scratch);
    if (!dict.isDictionary())
        return std::nullopt;
    QPDFObjectHandle prev = dict.getKey("/Prev");
    // A /Prev outside the file ends the chain rather than being followed.
    if (!prev.isInteger() || prev.getIntValue() < 0 || prev.getIntValue() >= file.size())
        return std::nullopt;
    return prev.getIntValue();
}

} // namespace

std::vector<std::int64_t> RevisionEnds(const QByteArray& file)
{
    const std::vector<StartXref> statements = FindStartXrefs(file);
    if (statements.empty())
        return {};
    const StartXref& last = statements.back();
    // The last startxref must name an offset before its own keyword, otherwise no ends are
    // returned.
    if (last.value < 0 || last.value >= last.at)
        return {};
    std::set<std::int64_t> ends;
    std::set<std::int64_t> visited;
    QPDF scratch;
    scratch.emptyPDF();
    try {
        std::optional<std::int64_t> section = last.value;
        bool first = true;
        // Insertion fails on an offset already seen, so a /Prev loop stops the walk.
        while (section && visited.insert(*section).second && int(visited.size()) <= MaxSections) {
            std::int64_t end = -1;
            if (first) {
                // The newest section always ends where the file's last startxref statement ends.
                end = last.end;
            } else {
                for (const StartXref& s : statements) {
                    // A statement naming this very section is preferred; otherwise the first
                    // statement after it is used. Example: a section at 1000 with statements at
                    // 900 and 1500 takes the end of the one at 1500.
                    if (s.value == *section && s.at > *section) {
                        end = s.end;
                        break;
                    }
                }
                if (end < 0) {
                    for (const StartXref& s : statements) {
                        if (s.at > *section) {
                            end = s.end;
                            break;
                        }
                    }
                }
            }
            // The set merges sections that resolve to the same statement, so one revision is not
            // listed twice.
            if (end > 0)
                ends.insert(end);
            first = false;
            section = PrevOf(file, *section, scratch);
        }
    } catch (const std::exception&) {
        // The chain ends where a section cannot be read.
    }
    return std::vector<std::int64_t>(ends.begin(), ends.end());
}

} // namespace vermilion
