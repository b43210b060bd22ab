/*
 * Reads a PDF for stamping: the whole file is loaded into memory, raw-byte checks run on it before
 * qpdf parses it from that buffer, and the page tree is then walked without recursion before qpdf
 * collects the pages. Every refusal is thrown as a PdfProblem carrying a StampFailure with the
 * reason and, where useful, a limit or page number. The constructor also records whether qpdf
 * warned or reconstructed a damaged file.
 */
#include "PdfInput.h"

#include "ReadableFile.h"

#include <QFile>

#include <qpdf/QPDFExc.hh>
#include <qpdf/QPDFObjGen.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>

#include <cerrno>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <set>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace vermilion {

namespace {

// A larger document is not read into memory.
constexpr qint64 MaxPdfFileSize = qint64(2) << 30;

// These helpers only build PdfProblem values; the callers throw them.
PdfProblem Problem(StampError error, const QString& path)
{
    return PdfProblem{FileStampFailure(error, path)};
}

PdfProblem Unreadable(const QString& path)
{
    return Problem(StampError::NotReadablePdf, path);
}

PdfProblem WithLimit(StampError error, const QString& path, long long limit)
{
    PdfProblem problem = Problem(error, path);
    problem.failure.limit = limit;
    return problem;
}

PdfProblem PageUnreadable(const QString& path, long long page)
{
    PdfProblem problem = Problem(StampError::PageUnreadable, path);
    problem.failure.page = int(page);
    return problem;
}

QByteArray ReadWholeFile(const QString& path)
{
    QByteArray bytes;
    int error = 0;
    // On failure `error` holds an errno value, mapped below to a failure kind; any other code
    // becomes OpenFailed and carries the code itself.
    if (ReadRegularFile(QFile::encodeName(path).toStdString(), std::size_t(MaxPdfFileSize), bytes, error, true))
        return bytes;
    if (error == ENOENT)
        throw Problem(StampError::FileMissing, path);
    if (error == EISDIR || error == EINVAL)
        throw Problem(StampError::NotRegularFile, path);
    // The limit is reported in GiB: (2 << 30) >> 30 is 2.
    if (error == EFBIG)
        throw WithLimit(StampError::FileTooLarge, path, MaxPdfFileSize >> 30);
    throw PdfProblem{FileStampFailure(StampError::OpenFailed, path, error)};
}

// The number written after `at` (blanks first), or -1 when there is none;
// saturates at a value past any limit.
long long NumberAfter(const QByteArray& bytes, qsizetype at, qsizetype* end = nullptr)
{
    // Skips PDF blanks; the '\0' test is needed because strchr matches a zero byte against the
    // string's own terminator.
    while (at < bytes.size() && std::strchr(" \t\r\n\f", bytes[at]) && bytes[at] != '\0')
        ++at;
    if (at >= bytes.size() || bytes[at] < '0' || bytes[at] > '9')
        return -1;
    long long value = 0;
    while (at < bytes.size() && bytes[at] >= '0' && bytes[at] <= '9') {
        // Growth stops once past 2^40, so the value cannot overflow yet stays above any limit (at
        // most the 2 GiB file size); the remaining digits are still consumed so `end` lands after
        // the whole number.
        if (value < (1LL << 40))
            value = value * 10 + (bytes[at] - '0');
        ++at;
    }
    // `end` is only set when a number was found; on -1 it keeps its value.
    if (end)
        *end = at;
    return value;
}

} // namespace

void CheckDeclaredSizes(const QByteArray& bytes, const QString& path)
{
    // One entry of a cross-reference table or stream stands for one object,
    // and no object takes less than a byte of the file. Generous: real files
    // declare a small fraction of this.
    const long long limit = std::max<long long>(bytes.size(), 4096);
    auto refuse = [&path](long long declared) {
        throw WithLimit(StampError::TooManyObjects, path, declared);
    };
    // A plain text search over the raw bytes: every "/Size" anywhere in the file is checked, and
    // the next search starts past the five-character key.
    for (qsizetype at = bytes.indexOf("/Size"); at >= 0; at = bytes.indexOf("/Size", at + 5)) {
        const long long size = NumberAfter(bytes, at + 5);
        if (size > limit)
            refuse(size);
    }
    // /Index holds start-count pairs; only the counts are summed, e.g. [0 10 20 5] totals 15.
    for (qsizetype at = bytes.indexOf("/Index"); at >= 0; at = bytes.indexOf("/Index", at + 6)) {
        qsizetype cursor = at + 6;
        while (cursor < bytes.size() && std::strchr(" \t\r\n\f", bytes[cursor]) && bytes[cursor] != '\0')
            ++cursor;
        if (cursor >= bytes.size() || bytes[cursor] != '[')
            continue;
        ++cursor;
        long long total = 0;
        // The loop ends at the first entry that is not a number (such as the closing bracket) or
        // after 100000 pairs.
        for (int pair = 0; pair < 100000; ++pair) {
            qsizetype next = cursor;
            // The start of each pair is only skipped over.
            if (NumberAfter(bytes, cursor, &next) < 0)
                break;
            const long long count = NumberAfter(bytes, next, &cursor);
            if (count < 0)
                break;
            total += count;
            if (total > limit)
                refuse(total);
        }
    }
}

void CheckPageTree(QPDF& pdf, const QString& path)
{
    QPDFObjectHandle root = pdf.getRoot();
    if (!root.isDictionary())
        throw Unreadable(path);
    QPDFObjectHandle top = root.getKey("/Pages");
    if (!top.isDictionary())
        throw Unreadable(path);
    // Each node is stacked with its depth; the /Pages root is at depth 0.
    std::vector<std::pair<QPDFObjectHandle, int>> stack{{top, 0}};
    std::set<QPDFObjGen> seen;
    long long leaves = 0;
    while (!stack.empty()) {
        auto [node, depth] = stack.back();
        stack.pop_back();
        if (!node.isDictionary()) {
            // Pages are counted in order, so leaves + 1 is the number of the page this node stands
            // at.
            throw PageUnreadable(path, leaves + 1);
        }
        const QPDFObjGen id = node.getObjGen();
        // Only indirect objects have ids to remember; reaching one twice, through a cycle or a
        // node with two parents, refuses the document.
        if (id.isIndirect() && !seen.insert(id).second)
            throw Problem(StampError::PageTreeLoop, path);
        QPDFObjectHandle kids = node.getKey("/Kids");
        // A node without a /Kids array counts as a page.
        if (!kids.isArray()) {
            ++leaves;
            continue;
        }
        // With a limit of 256, kids of a node at depth 255 are stacked at depth 256, while a node
        // at depth 256 with kids is refused.
        if (depth + 1 > MaxPageTreeDepth)
            throw WithLimit(StampError::PageTreeTooDeep, path, MaxPageTreeDepth);
        const int count = kids.getArrayNItems();
        // Pushed in reverse so that popping visits the kids in document order, keeping the leaf
        // count equal to the page number.
        for (int i = count - 1; i >= 0; --i)
            stack.emplace_back(kids.getArrayItem(i), depth + 1);
    }
}

PdfInput::PdfInput(const QString& path)
    : PdfInput(path, ReadWholeFile(path))
{
}

PdfInput::PdfInput(const QString& path, QByteArray bytes)
    : m_path(path)
    , m_bytes(std::move(bytes))
    , m_pdf(std::make_unique<QPDF>())
{
    // Runs before qpdf reads anything, so qpdf never allocates for an inflated declared size.
    CheckDeclaredSizes(m_bytes, path);
    // Warnings are collected rather than printed and are examined after parsing.
    m_pdf->setSuppressWarnings(true);
    try {
        // The path is given to qpdf only as the name of the input; the bytes are read from
        // m_bytes.
        m_pdf->processMemoryFile(QFile::encodeName(path).constData(), m_bytes.constData(), std::size_t(m_bytes.size()));
    } catch (const QPDFExc& e) {
        // A password error means an encrypted document; any other qpdf error makes the file
        // unreadable.
        if (e.getErrorCode() == qpdf_e_password)
            throw Problem(StampError::Encrypted, path);
        throw Unreadable(path);
    } catch (const std::exception&) {
        throw Unreadable(path);
    }
    // An encrypted document that qpdf could open anyway is still refused.
    if (m_pdf->isEncrypted())
        throw Problem(StampError::Encrypted, path);
    if (m_pdf->anyWarnings()) {
        // A damaged-PDF warning means qpdf reconstructed the file, which wasRepaired reports.
        m_warned = true;
        for (const QPDFExc& warning : m_pdf->getWarnings())
            if (warning.getErrorCode() == qpdf_e_damaged_pdf)
                m_repaired = true;
    }
    try {
        CheckPageTree(*m_pdf, path);
        m_pages = QPDFPageDocumentHelper(*m_pdf).getAllPages();
    } catch (const PdfProblem&) {
        throw;
    } catch (const std::exception&) {
        throw Unreadable(path);
    }
    // The page list is checked again; the page reported is 1-based.
    for (std::size_t i = 0; i < m_pages.size(); ++i) {
        if (!m_pages[i].getObjectHandle().isDictionary())
            throw PageUnreadable(path, static_cast<long long>(i) + 1);
    }
    // Warnings raised while walking the tree or collecting pages count too.
    m_warned = m_warned || m_pdf->anyWarnings();
}

} // namespace vermilion
