#include "PdfInput.h"

#include <QCoreApplication>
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

QString Unreadable(const QString& path)
{
    return QCoreApplication::translate("PdfStamper", "打开失败 %1：不是可读的 PDF 文件").arg(path);
}

QByteArray ReadWholeFile(const QString& path)
{
    // Non-blocking so that a FIFO cannot hang the open; only regular files.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        const int error = errno;
        if (error == ENOENT)
            throw PdfProblem{QCoreApplication::translate("PdfStamper", "打开失败 %1：文件不存在").arg(path)};
        throw PdfProblem{QCoreApplication::translate("PdfStamper", "打开失败 %1：%2")
                             .arg(path, QString::fromLocal8Bit(std::strerror(error)))};
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        throw PdfProblem{QCoreApplication::translate("PdfStamper", "打开失败 %1：不是普通文件").arg(path)};
    }
    if (info.st_size > MaxPdfFileSize) {
        ::close(fd);
        throw PdfProblem{QCoreApplication::translate("PdfStamper", "打开失败 %1：文件太大（最多 %2 GB）")
                             .arg(path)
                             .arg(MaxPdfFileSize >> 30)};
    }
    QByteArray bytes;
    bytes.resize(qsizetype(info.st_size));
    qsizetype got = 0;
    while (got < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + got, std::size_t(bytes.size() - got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break; // cut short while read: what was read is all there is
        got += n;
    }
    ::close(fd);
    bytes.truncate(got);
    return bytes;
}

// The number written after `at` (blanks first), or -1 when there is none;
// saturates at a value past any limit.
long long NumberAfter(const QByteArray& bytes, qsizetype at, qsizetype* end = nullptr)
{
    while (at < bytes.size() && std::strchr(" \t\r\n\f", bytes[at]) && bytes[at] != '\0')
        ++at;
    if (at >= bytes.size() || bytes[at] < '0' || bytes[at] > '9')
        return -1;
    long long value = 0;
    while (at < bytes.size() && bytes[at] >= '0' && bytes[at] <= '9') {
        if (value < (1LL << 40))
            value = value * 10 + (bytes[at] - '0');
        ++at;
    }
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
        throw PdfProblem{QCoreApplication::translate("PdfStamper", "打开失败 %1：文件声明了 %2 个对象，"
                                                                   "比文件本身能容纳的多得多，可能是损坏或恶意的文件")
                             .arg(path)
                             .arg(declared)};
    };
    for (qsizetype at = bytes.indexOf("/Size"); at >= 0; at = bytes.indexOf("/Size", at + 5)) {
        const long long size = NumberAfter(bytes, at + 5);
        if (size > limit)
            refuse(size);
    }
    for (qsizetype at = bytes.indexOf("/Index"); at >= 0; at = bytes.indexOf("/Index", at + 6)) {
        qsizetype cursor = at + 6;
        while (cursor < bytes.size() && std::strchr(" \t\r\n\f", bytes[cursor]) && bytes[cursor] != '\0')
            ++cursor;
        if (cursor >= bytes.size() || bytes[cursor] != '[')
            continue;
        ++cursor;
        long long total = 0;
        for (int pair = 0; pair < 100000; ++pair) {
            qsizetype next = cursor;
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
        throw PdfProblem{Unreadable(path)};
    QPDFObjectHandle top = root.getKey("/Pages");
    if (!top.isDictionary())
        throw PdfProblem{Unreadable(path)};
    std::vector<std::pair<QPDFObjectHandle, int>> stack{{top, 0}};
    std::set<QPDFObjGen> seen;
    long long leaves = 0;
    while (!stack.empty()) {
        auto [node, depth] = stack.back();
        stack.pop_back();
        if (!node.isDictionary()) {
            throw PdfProblem{QCoreApplication::translate("PdfStamper", "打开失败 %1：第 %2 页无法读取")
                                 .arg(path)
                                 .arg(leaves + 1)};
        }
        const QPDFObjGen id = node.getObjGen();
        if (id.isIndirect() && !seen.insert(id).second)
            throw PdfProblem{QCoreApplication::translate("PdfStamper", "打开失败 %1：页面树中有循环").arg(path)};
        QPDFObjectHandle kids = node.getKey("/Kids");
        if (!kids.isArray()) {
            ++leaves;
            continue;
        }
        if (depth + 1 > MaxPageTreeDepth)
            throw PdfProblem{QCoreApplication::translate("PdfStamper", "打开失败 %1：页面树超过 %2 层，无法处理")
                                 .arg(path)
                                 .arg(MaxPageTreeDepth)};
        const int count = kids.getArrayNItems();
        for (int i = count - 1; i >= 0; --i)
            stack.emplace_back(kids.getArrayItem(i), depth + 1);
    }
}

PdfInput::PdfInput(const QString& path)
    : m_path(path)
    , m_bytes(ReadWholeFile(path))
    , m_pdf(std::make_unique<QPDF>())
{
    CheckDeclaredSizes(m_bytes, path);
    m_pdf->setSuppressWarnings(true);
    try {
        m_pdf->processMemoryFile(QFile::encodeName(path).constData(), m_bytes.constData(), std::size_t(m_bytes.size()));
    } catch (const QPDFExc& e) {
        if (e.getErrorCode() == qpdf_e_password)
            throw PdfProblem{QCoreApplication::translate("PdfStamper", "无法盖章：%1 已加密").arg(path)};
        throw PdfProblem{Unreadable(path)};
    } catch (const std::exception&) {
        throw PdfProblem{Unreadable(path)};
    }
    if (m_pdf->isEncrypted())
        throw PdfProblem{QCoreApplication::translate("PdfStamper", "无法盖章：%1 已加密").arg(path)};
    if (m_pdf->anyWarnings()) {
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
        throw PdfProblem{Unreadable(path)};
    }
    for (std::size_t i = 0; i < m_pages.size(); ++i) {
        if (!m_pages[i].getObjectHandle().isDictionary())
            throw PdfProblem{QCoreApplication::translate("PdfStamper", "打开失败 %1：第 %2 页无法读取")
                                 .arg(path)
                                 .arg(i + 1)};
    }
}

} // namespace vermilion
