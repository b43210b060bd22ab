#include "BatchRun.h"

#include "AtomicFile.h"
#include "BuiltinTemplates.h"
#include "CliLanguage.h"
#include "StampingJob.h"
#include "StampingRun.h"
#include "DesignFile.h"
#include "DesignTable.h"
#include "FieldPath.h"
#include "FieldText.h"
#include "OutputWriter.h"
#include "LeftOutPictures.h"
#include "ValuesOutOfRange.h"
#include "PdfStamper.h"
#include "PictureCache.h"
#include "PictureExport.h"
#include "PictureFormat.h"
#include "ProductionExport.h"
#include "SealDefaults.h"
#include "SealEnums.h"
#include "SealRenderer.h"
#include "SignatureFindingsText.h"
#include "StampFailureText.h"
#include "TemplateHeader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QThread>

#include <cerrno>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <sys/stat.h>
#include <unistd.h>

namespace vermilion {

namespace {

void Print(std::FILE* stream, const QString& text)
{
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stream);
    std::fflush(stream);
}

// A row from its reading to its report.
struct RowWork {
    DesignTableRow row;
    QString output; // the file to write; empty when the row failed already
    std::shared_ptr<const SealDesign> base;
    QString error;
    QStringList notes;
    bool done = false;
};

bool IsTemplateOutput(const QString& path)
{
    return IsJsonTemplatePath(path) || path.endsWith(QLatin1String(".cst"), Qt::CaseInsensitive);
}

// The job's output for a row's file.
JobOutput RowOutput(const RenderJob& job, const QString& path)
{
    JobOutput output = job.output;
    output.path = path;
    output.designFile = IsTemplateOutput(path);
    return output;
}

// The file a path gives once the writers have added a missing extension.
QString WrittenPath(const RenderJob& job, const QString& path)
{
    switch (outputKind(RowOutput(job, path))) {
    case OutputKind::DesignFile:
    case OutputKind::Stamp:
        return path;
    case OutputKind::Production:
        return ResolveProductionPath(path).path;
    case OutputKind::Picture:
        break;
    }
    return ResolvePictureFormat(path).path;
}

class Worker {
public:
    explicit Worker(const RenderJob& job)
        : m_job(job)
    {
    }

    // Writes one row; an error message, or empty.
    QString write(const SealDesign& design, const QString& path, QStringList& notes)
    {
        // Whatever writes the row's file never writes through a link at its
        // name, and replaces a file there only with --overwrite.
        const ExistingTargetScope existing(m_job.batch->overwrite ? ExistingTarget::ReplaceNotThroughLinks
                                                                  : ExistingTarget::KeepExisting);
        const QString folder = QFileInfo(path).absolutePath();
        if (!QDir().mkpath(folder))
            return CliText::tr("无法创建文件夹 %1").arg(folder);
        const JobOutput output = RowOutput(m_job, path);
        // A row names the pictures its design leaves out, whatever it writes.
        if (outputKind(output) != OutputKind::DesignFile)
            notes << LeftOutPictures(design.record, design.extension.pictureFolder.path)
                  << ValuesOutOfRangeNotes(design.extension);
        const OutputResult result = m_writer.write(design, output);
        notes << result.outlineNotes;
        if (!result.notice.isEmpty())
            notes << result.notice;
        return result.error;
    }

private:
    const RenderJob& m_job;
    OutputWriter m_writer;
};

} // namespace

QString SafeFileNamePart(const QString& value)
{
    QString safe;
    for (const QChar c : value) {
        const bool refused = c.unicode() < 0x20 || c.unicode() == 0x7F || QStringLiteral("/\\:*?\"<>|").contains(c);
        safe += refused ? QLatin1Char('_') : c;
    }
    safe = safe.trimmed();
    // Never a name of its own folder or the one above it.
    if (safe.isEmpty() || safe.count(QLatin1Char('.')) == safe.size())
        safe.fill(QLatin1Char('_'), std::max<qsizetype>(safe.size(), 1));
    return safe;
}

namespace {

// The pattern's own type: the extension in the text after its last
// placeholder in the file's name ("{id}.png": ".png"); empty when it has none.
QString BatchPatternSuffix(const QString& pattern)
{
    const qsizetype nameStart = pattern.lastIndexOf(QLatin1Char('/')) + 1;
    const qsizetype afterLast = pattern.lastIndexOf(QLatin1Char('}')) + 1;
    const QString tail = pattern.mid(std::max(nameStart, afterLast));
    const qsizetype dot = tail.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : tail.mid(dot);
}

// Why the file system cannot take the name `path`, in words; empty when it can.
QString OutputNameTooLong(const QString& path)
{
    const QFileInfo info(path);
    const QByteArray name = QFile::encodeName(info.fileName());
    // The nearest folder that is there says what its file system allows.
    QString folder = info.absolutePath();
    long limit = -1;
    for (int up = 0; up < 256 && limit < 0; ++up) {
        errno = 0;
        limit = ::pathconf(QFile::encodeName(folder).constData(), _PC_NAME_MAX);
        if (limit >= 0 || errno != ENOENT)
            break;
        const QString parent = QFileInfo(folder).absolutePath();
        if (parent == folder)
            break;
        folder = parent;
    }
    if (limit <= 0)
        limit = NAME_MAX;
    if (name.size() > limit)
        return CliText::tr("文件名太长：%1 有 %2 字节，而文件系统每个名称最多 %3 字节")
            .arg(info.fileName())
            .arg(name.size())
            .arg(limit);
    const QByteArray whole = QFile::encodeName(info.absoluteFilePath());
    if (whole.size() >= PATH_MAX)
        return CliText::tr("路径太长：%1 字节，最多 %2 字节").arg(whole.size()).arg(PATH_MAX - 1);
    return {};
}

// The templates of the rows, each read once while it is among the last
// ones used (a table naming a new template in every row keeps only those).
class TemplateCache {
public:
    // The design, or nothing with `error`.
    std::shared_ptr<const SealDesign> design(const QString& path, QString& error)
    {
        if (const auto found = m_designs.constFind(path); found != m_designs.cend()) {
            error = m_errors.value(path);
            return *found;
        }
        if (m_designs.size() >= Kept) {
            m_designs.clear();
            m_errors.clear();
        }
        std::shared_ptr<const SealDesign> design;
        // "builtin:ID" names a built-in template, as in a job file.
        const std::optional<DesignSource> source = DesignSourceNamed(path, error);
        const std::optional<SealDesign> read = source ? LoadNamedDesign(*source, error) : std::nullopt;
        if (read) {
            SealDesign stamped = *read;
            if (source->builtin)
                StampTemplateHeader(stamped.record);
            design = std::make_shared<const SealDesign>(std::move(stamped));
        } else {
            m_errors.insert(path, error);
        }
        m_designs.insert(path, design);
        return design;
    }

private:
    static constexpr qsizetype Kept = 64;
    QHash<QString, std::shared_ptr<const SealDesign>> m_designs;
    QHash<QString, QString> m_errors;
};

constexpr int WritersPerCore = 2;

// The rows between their reading and their report, and the threads that
// write them.
struct Flight {
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<std::shared_ptr<RowWork>> order;   // not yet reported, in the table's order
    std::deque<std::shared_ptr<RowWork>> waiting; // for the writing threads
    bool closed = false;
};

} // namespace

int RunBatch(const RenderJob& job, int threads)
{
    const BatchTable& table = *job.batch;
    static const QRegularExpression placeholder(QStringLiteral("\\{([^{}]*)\\}"));
    const bool terminal = ::isatty(STDERR_FILENO) == 1;

    // The columns: the template, fields by their path, and free ones.
    QStringList columns;
    qsizetype templateColumn = -1;
    qsizetype idColumn = -1;
    std::vector<qsizetype> fieldColumns;
    QString refusal;
    const auto takeColumns = [&](const QStringList& names) {
        columns = names;
        templateColumn = columns.indexOf(QStringLiteral("template"));
        idColumn = columns.indexOf(QStringLiteral("id"));
        for (qsizetype i = 0; i < columns.size(); ++i) {
            const QString& name = columns[i];
            if (IsDesignFieldPath(name)) {
                fieldColumns.push_back(i);
            } else if (name.contains(QLatin1Char('.')) || name.contains(QLatin1Char('['))) {
                refusal = CliText::tr("表格 %1：列名 %2 不是设计的字段（字段名见 vermilion-render --schema）")
                              .arg(table.tablePath, name);
                return false;
            }
        }
        // Every {name} of the pattern is a column (or the row's number).
        for (const QRegularExpressionMatch& match : placeholder.globalMatch(job.output.path)) {
            const QString name = match.captured(1);
            if (name != QLatin1String("row") && !columns.contains(name)) {
                refusal = CliText::tr("-o 中的 {%1} 不是表格的列").arg(name);
                return false;
            }
        }
        return true;
    };

    // The file's type is the pattern's, never a value's: a pattern without
    // one of its own gets the default type's extension after the values.
    const QString patternSuffix = BatchPatternSuffix(job.output.path);
    const QString defaultSuffix = patternSuffix.isEmpty()
        ? WrittenPath(job, QStringLiteral("seal-name")).mid(int(QStringLiteral("seal-name").size()))
        : QString();

    // Names and templates in the table's order, so that a name given twice fails the later row.
    QHash<quint64, int> written; // the file's hash -> the row's number
    TemplateCache templates;
    // The rows' template when neither a row nor --template names one: the
    // built-in one of --builtin, else the default seal.
    auto defaultDesign = std::make_shared<SealDesign>();
    if (const std::optional<BuiltinDesign> builtin
        = job.source.builtin ? LoadBuiltinDesign(*job.source.builtin) : std::nullopt) {
        defaultDesign->record = builtin->record;
        defaultDesign->extension = builtin->extension;
    } else {
        FillDefaultTemplate(defaultDesign->record);
    }
    StampTemplateHeader(defaultDesign->record);
    const auto prepare = [&](RowWork& work) {
        const DesignTableRow& row = work.row;
        if (row.error.failed()) {
            work.error = TableFailureText(row.error);
            return;
        }
        QString name;
        qsizetype at = 0;
        for (const QRegularExpressionMatch& match : placeholder.globalMatch(job.output.path)) {
            name += job.output.path.mid(at, match.capturedStart() - at);
            const qsizetype index = columns.indexOf(match.captured(1));
            name += SafeFileNamePart(index >= 0 ? row.cells[index] : QString::number(row.number));
            at = match.capturedEnd();
        }
        name += job.output.path.mid(at) + defaultSuffix;
        const QString file = QDir::cleanPath(QFileInfo(WrittenPath(job, name)).absoluteFilePath());
        const quint64 key = qHash(file, 0x5eed);
        if (const auto seen = written.constFind(key); seen != written.constEnd()) {
            work.error = CliText::tr("输出文件与第 %1 行相同：%2").arg(*seen).arg(file);
            return;
        }
        written.insert(key, row.number);
        if (const QString tooLong = OutputNameTooLong(file); !tooLong.isEmpty()) {
            work.error = tooLong;
            return;
        }
        // What is at the name already (the writers check again as they write).
        struct stat there {};
        if (::lstat(QFile::encodeName(file).constData(), &there) == 0) {
            if (S_ISLNK(there.st_mode)) {
                work.error = CliText::tr("%1 是符号链接：不经它写入").arg(file);
                return;
            }
            if (!table.overwrite) {
                work.error = CliText::tr("%1 已存在：加 --overwrite 才替换").arg(file);
                return;
            }
        }
        const QString templatePath = templateColumn >= 0 && !row.cells[templateColumn].isEmpty()
            ? row.cells[templateColumn]
            : table.templatePath;
        if (templatePath.isEmpty()) {
            work.base = defaultDesign;
        } else {
            work.base = templates.design(templatePath, work.error);
            if (!work.base)
                return;
        }
        work.output = name;
    };

    // The writing threads take the rows in turn; the reading waits while
    // `window` rows are in flight, so that memory holds those only.
    Flight flight;
    // Each row waits for its file to reach the disk (AtomicFile syncs it):
    // twice as many threads as cores keep the cores drawing meanwhile.
    const int cores = threads > 0 ? threads : std::max(1, QThread::idealThreadCount()) * WritersPerCore;
    const std::size_t window = std::max<std::size_t>(16, std::size_t(cores) * 8);
    const auto work = [&] {
        Worker worker(job);
        for (;;) {
            std::shared_ptr<RowWork> next;
            {
                std::unique_lock lock(flight.mutex);
                flight.changed.wait(lock, [&] { return !flight.waiting.empty() || flight.closed; });
                if (flight.waiting.empty())
                    return;
                next = std::move(flight.waiting.front());
                flight.waiting.pop_front();
            }
            SealDesign design = *next->base;
            job.changes.applyTo(design);
            for (qsizetype column : fieldColumns) {
                next->error = DesignFailureText(EditDesignField(design, columns[column], next->row.cells[column]));
                if (!next->error.isEmpty())
                    break;
            }
            if (next->error.isEmpty())
                next->error = worker.write(design, next->output, next->notes);
            {
                std::lock_guard lock(flight.mutex);
                next->done = true;
            }
            flight.changed.notify_all();
        }
    };
    std::vector<std::thread> pool;

    // Reports, in the table's order, the rows written so far.
    std::size_t count = 0;
    std::size_t failed = 0;
    std::size_t reported = 0;
    auto lastProgress = std::chrono::steady_clock::now();
    const auto showProgress = [&](bool now) {
        const auto time = std::chrono::steady_clock::now();
        if (!terminal || (!now && time - lastProgress < std::chrono::milliseconds(200)))
            return;
        lastProgress = time;
        Print(stderr, QStringLiteral("\r") + CliText::tr("已完成 %1 行").arg(reported));
    };
    const auto report = [&](std::unique_lock<std::mutex>& lock) {
        while (!flight.order.empty() && flight.order.front()->done) {
            const std::shared_ptr<RowWork> row = std::move(flight.order.front());
            flight.order.pop_front();
            lock.unlock();
            const QString id = idColumn >= 0 && idColumn < row->row.cells.size() ? row->row.cells[idColumn] : QString();
            const QString where = id.isEmpty() ? CliText::tr("第 %1 行").arg(row->row.number)
                                               : CliText::tr("第 %1 行（%2）").arg(row->row.number).arg(id);
            const QString clear = terminal ? QStringLiteral("\r\x1b[K") : QString();
            for (const QString& note : std::as_const(row->notes))
                Print(stderr, clear + EscapeControls(CliText::tr("%1：%2").arg(where, note)) + QLatin1Char('\n'));
            if (!row->error.isEmpty()) {
                ++failed;
                Print(stderr, clear + EscapeControls(CliText::tr("%1：%2").arg(where, row->error)) + QLatin1Char('\n'));
            }
            ++reported;
            showProgress(false);
            lock.lock();
        }
    };

    const auto takeRow = [&](DesignTableRow&& row) {
        auto next = std::make_shared<RowWork>();
        next->row = std::move(row);
        prepare(*next);
        ++count;
        if (pool.empty())
            for (int t = 0; t < cores; ++t)
                pool.emplace_back(work);
        std::unique_lock lock(flight.mutex);
        for (;;) {
            report(lock);
            if (flight.order.size() < window)
                break;
            flight.changed.wait(lock);
        }
        next->done = !next->error.isEmpty();
        flight.order.push_back(next);
        if (!next->done) {
            flight.waiting.push_back(std::move(next));
            lock.unlock();
            flight.changed.notify_all();
        }
        return true;
    };

    TableFailure error;
    const bool read = ReadDesignTableFileRows(table.tablePath, &error, takeColumns, takeRow);
    {
        std::unique_lock lock(flight.mutex);
        flight.closed = true;
        flight.changed.notify_all();
        for (;;) {
            report(lock);
            if (flight.order.empty())
                break;
            flight.changed.wait(lock);
        }
    }
    for (std::thread& thread : pool)
        thread.join();
    if (terminal && count > 0) {
        showProgress(true);
        Print(stderr, QStringLiteral("\n"));
    }
    if (!refusal.isEmpty()) {
        Print(stderr, EscapeControls(refusal) + QLatin1Char('\n'));
        return 1;
    }
    if (!read) {
        Print(stderr, EscapeControls(CliText::tr("表格 %1：%2").arg(table.tablePath, TableFailureText(error)))
                          + QLatin1Char('\n'));
        if (count == 0)
            return 1;
    }
    Print(stdout, CliText::tr("写出 %1 个，失败 %2 个，共 %3 行").arg(count - failed).arg(failed).arg(count) + QLatin1Char('\n'));
    return failed == 0 && read ? 0 : 1;
}

} // namespace vermilion
