/*
 * Runs a stamping job across many PDF files. RunStampingJob first loads and prepares every seal
 * once through LoadNamedDesign and PrepareSeal. It then expands the inputs with ExpandJobInputs
 * and names each output with JobOutputPath. A pool of threads takes files one at a time from a
 * shared atomic counter, each thread filling that file's own FileOutcome, while a mutex guards
 * only the progress count and standard error. After all threads join, the outcomes are counted,
 * turned into report entries by ReportOf in input order and, when asked, written as a JSON report.
 */
#include "StampingRun.h"

#include "AtomicFile.h"
#include "BatchRun.h"
#include "CliLanguage.h"
#include "DesignFile.h"
#include "FileFailureText.h"
#include "SealDefaults.h"
#include "StampFailureText.h"
#include "ValuesOutOfRange.h"
#include "BuiltinTemplates.h"
#include "SealExtension.h"
#include "OutputWriter.h"
#include "PdfStamper.h"
#include "StampFailureText.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QThread>

#include <atomic>
#include <cstdio>
#include <mutex>
#include <thread>
#include <unistd.h>

namespace vermilion {

namespace {

// Writes one line to standard error in the local 8-bit encoding; warnings, per-file failures and
// seal errors all go through it.
void PrintError(const QString& text)
{
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
}

// What became of one input.
struct FileOutcome {
    QString input;
    QString output;
    QString error;   // empty: written
    QString notice;  // a warning that did not stop it
    // Each entry's seal index counts in the drawn order (the appearance seal first), not the job's
    // order; ReportOf maps it back through `order`.
    std::vector<PlacedSeal> placed;
    std::vector<int> ocrPages; // from 1
};

// A seed of its own for each seal of each file, so that files and seals
// do not turn alike, and a repeated run turns the same (FNV-1a over the
// file's name).
std::uint64_t FileSeed(std::uint64_t seed, const QString& input, int seal)
{
    // Only the file name is hashed, not its folder, so two inputs with the same name in different
    // folders get the same seeds; XORing in `seed` first makes the seal's own seed change the
    // result.
    std::uint64_t hash = 1469598103934665603ULL ^ seed;
    for (const char c : QFileInfo(input).fileName().toUtf8()) {
        hash ^= std::uint8_t(c);
        hash *= 1099511628211ULL;
    }
    // Using seal + 1 keeps seal 0 from XORing in zero, so each seal index mixes in a different
    // non-zero value.
    return hash ^ (0x9E3779B97F4A7C15ULL * std::uint64_t(seal + 1));
}

// A failed file's entry has only input and error; a written one has output, its placed seals,
// ocrPages (an empty array when none) and a notice only when there is one.
QJsonObject ReportOf(const FileOutcome& outcome, const std::vector<JobSeal>& seals, const std::vector<int>& order)
{
    QJsonObject file{{QStringLiteral("input"), outcome.input}};
    if (!outcome.error.isEmpty()) {
        file.insert(QStringLiteral("error"), outcome.error);
        return file;
    }
    file.insert(QStringLiteral("output"), outcome.output);
    QJsonArray placed;
    for (const PlacedSeal& seal : outcome.placed) {
        // Maps the drawn-order index back to the job's stamps index: with appearance 2 of three
        // seals, order is {2, 0, 1}, so drawn seal 0 is reported as stamp 2.
        const int stamp = order[std::size_t(seal.seal)];
        // The centre is rounded to hundredths of a millimetre: 12.3456 becomes 12.35.
        QJsonObject entry{{QStringLiteral("stamp"), stamp},
                          {QStringLiteral("page"), seal.page},
                          {QStringLiteral("centreMm"),
                           QJsonArray{std::round(seal.centreMm.x() * 100) / 100, std::round(seal.centreMm.y() * 100) / 100}}};
        const QString& keyword = seals[std::size_t(stamp)].place.keyword;
        if (!keyword.isEmpty())
            entry.insert(QStringLiteral("keyword"), keyword);
        placed.append(entry);
    }
    file.insert(QStringLiteral("seals"), placed);
    QJsonArray ocrPages;
    for (const int page : outcome.ocrPages)
        ocrPages.append(page);
    file.insert(QStringLiteral("ocrPages"), ocrPages);
    if (!outcome.notice.isEmpty())
        file.insert(QStringLiteral("notice"), outcome.notice);
    return file;
}

} // namespace

// A builtin ID wins over a path, a path is read as a template file, and a source with neither gets
// the default template; only the first two cases can fail.
std::optional<SealDesign> LoadNamedDesign(const DesignSource& source, QString& error)
{
    SealDesign design;
    if (source.builtin) {
        const std::optional<BuiltinDesign> builtin = LoadBuiltinDesign(*source.builtin);
        if (!builtin) {
            error = CliText::tr("没有这个内置模版：builtin:%1").arg(*source.builtin);
            return std::nullopt;
        }
        design.record = builtin->record;
        design.extension = builtin->extension;
    } else if (!source.path.isEmpty()) {
        const DesignFileResult read = ReadDesignFile(source.path);
        if (read.status != TemplateFileStatus::Ok) {
            error = DesignFileFailureText(read);
            return std::nullopt;
        }
        design.record = *read.record;
        design.extension = read.extension;
    } else {
        FillDefaultTemplate(design.record);
    }
    return design;
}

// Only the file-name part is checked for * ? or [, so the folder part is taken literally. A
// pattern that matches nothing adds nothing, while a plain name is kept even when no such file
// exists, so it fails later when stamped.
QStringList ExpandJobInputs(const QStringList& inputs)
{
    QStringList files;
    QSet<QString> seen;
    for (const QString& input : inputs) {
        const QFileInfo info(input);
        const QString name = info.fileName();
        const bool pattern = name.contains(QLatin1Char('*')) || name.contains(QLatin1Char('?'))
            || name.contains(QLatin1Char('['));
        QStringList found;
        if (pattern) {
            const QDir folder = info.dir();
            for (const QString& match : folder.entryList({name}, QDir::Files | QDir::Hidden, QDir::Name))
                found << folder.filePath(match);
        } else {
            found << input;
        }
        for (const QString& file : found) {
            // Duplicates are found by exact path text; the first occurrence keeps its place.
            if (!seen.contains(file)) {
                seen.insert(file);
                files << file;
            }
        }
    }
    return files;
}

// Example: input /in/Deal.PDF with pattern /out/{stem}-sealed.pdf gives /out/Deal-sealed.pdf (the
// .pdf test ignores case), as long as SafeFileNamePart leaves Deal as it is.
QString JobOutputPath(const QString& pattern, const QString& input)
{
    const QString name = QFileInfo(input).fileName();
    QString stem = name;
    if (stem.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        stem.chop(4);
    QString path = pattern;
    path.replace(QLatin1String("{stem}"), SafeFileNamePart(stem));
    path.replace(QLatin1String("{name}"), SafeFileNamePart(name));
    return path;
}

int RunStampingJob(const StampingJob& job, int threads)
{
    // Every seal drawn once, in the order the request lays them: the
    // signature's seal first (its first placement is the signature's widget).
    std::vector<int> order;
    order.push_back(job.appearance);
    for (int i = 0; i < int(job.seals.size()); ++i) {
        if (i != job.appearance)
            order.push_back(i);
    }
    std::vector<SealStamp> seals;
    // A seal whose design cannot be loaded or prepared stops the job with exit code 2 before any
    // input is touched; out-of-range notes are printed but do not stop it. Messages use the job's
    // stamps index, not the drawn position.
    for (int index : order) {
        const JobSeal& jobSeal = job.seals[std::size_t(index)];
        QString error;
        const std::optional<SealDesign> design = LoadNamedDesign(jobSeal.source, error);
        SealStamp seal;
        if (design) {
            const PhysicalSize physical = DesignPhysicalSize(design->record, design->extension);
            error = PrepareSeal(jobSeal.place, design->record, design->extension, physical, seal);
            for (const QString& note : ValuesOutOfRangeNotes(design->extension))
                PrintError(CliText::tr("stamps[%1]：%2").arg(index).arg(note));
        }
        if (!error.isEmpty()) {
            PrintError(CliText::tr("stamps[%1]：%2").arg(index).arg(error));
            return 2;
        }
        seals.push_back(seal);
    }

    // Inputs are expanded only after the seals are prepared, so a bad template is reported even
    // when no input matches.
    const QStringList inputs = ExpandJobInputs(job.inputs);
    if (inputs.isEmpty()) {
        PrintError(CliText::tr("任务的 inputs 没有找到任何文件"));
        return 2;
    }
    std::vector<FileOutcome> outcomes(std::size_t(inputs.size()));
    // Names in the inputs' order, so that a name given twice fails the later file.
    QSet<QString> names;
    for (qsizetype i = 0; i < inputs.size(); ++i) {
        FileOutcome& outcome = outcomes[std::size_t(i)];
        outcome.input = inputs[i];
        outcome.output = JobOutputPath(job.output, inputs[i]);
        // Clashes are compared on absolute paths, so two spellings of the same output path are
        // caught. The first file keeps its output; only later ones get the error, which also keeps
        // them from being stamped.
        const QString key = QFileInfo(outcome.output).absoluteFilePath();
        if (names.contains(key))
            outcome.error = CliText::tr("%1 与前面的文件输出到同一个文件 %2").arg(outcome.input, outcome.output);
        names.insert(key);
    }

    // The progress line and its \r clears are written only when standard error is a terminal, so a
    // redirected log gets just the error lines.
    const bool terminal = ::isatty(STDERR_FILENO) == 1;
    std::atomic<std::size_t> next{0};
    std::mutex mutex;
    std::size_t finished = 0;
    const auto work = [&]() {
        // Each thread claims the next unclaimed index from the atomic counter, so every file is
        // handled by exactly one thread and its FileOutcome needs no lock.
        for (std::size_t i = next++; i < outcomes.size(); i = next++) {
            FileOutcome& outcome = outcomes[i];
            // A file already failed by the output-name check skips stamping but still counts
            // toward progress and has its error printed.
            if (outcome.error.isEmpty()) {
                // Never through a link at the output's name; an existing file
                // only with "overwrite".
                const ExistingTargetScope existing(job.overwrite ? ExistingTarget::ReplaceNotThroughLinks
                                                                 : ExistingTarget::KeepExisting);
                const QString folder = QFileInfo(outcome.output).absolutePath();
                StampRequest request;
                request.sourcePath = outcome.input;
                request.outputPath = outcome.output;
                for (std::size_t s = 0; s < seals.size(); ++s) {
                    // Each file works on a copy: its jitter seed is replaced by one mixed from the
                    // file name and the job's stamp index, so the prepared seals shared by all
                    // threads stay untouched.
                    SealStamp seal = seals[s];
                    if (seal.jitter)
                        seal.jitter->seed = FileSeed(seal.jitter->seed, outcome.input, order[s]);
                    // The first drawn seal, which is the appearance seal, fills the request's own
                    // SealStamp part; the rest go to moreSeals in drawn order.
                    if (s == 0)
                        static_cast<SealStamp&>(request) = seal;
                    else
                        request.moreSeals.push_back(seal);
                }
                // The output folder is created before stamping. Signing fills the placed seals and
                // OCR pages through the pointers, while only the unsigned path produces notices.
                if (!QDir().mkpath(folder)) {
                    outcome.error = CliText::tr("无法创建文件夹 %1").arg(folder);
                } else if (job.sign) {
                    outcome.error = SignStampedPdf(request, *job.sign, &outcome.placed, &outcome.ocrPages);
                } else {
                    const StampResult stamped = StampPdf(request);
                    if (!stamped.ok) {
                        outcome.error = StampFailureText(stamped.failure.value_or(StampFailure()));
                    } else {
                        outcome.placed = stamped.placed;
                        outcome.ocrPages = stamped.ocrPages;
                        outcome.notice = StampNotices(stamped, request.sourcePath);
                    }
                }
            }
            // Only the shared count and the writes to standard error are serialised. The line is
            // cleared first so that an error does not run into the progress text.
            std::lock_guard<std::mutex> lock(mutex);
            ++finished;
            if (!outcome.error.isEmpty()) {
                if (terminal)
                    std::fputs("\r\033[K", stderr);
                PrintError(CliText::tr("%1：%2").arg(outcome.input, outcome.error));
            }
            if (terminal) {
                std::fprintf(stderr, "\r%s", CliText::tr("正在盖章：%1/%2").arg(finished).arg(outcomes.size()).toLocal8Bit().constData());
                std::fflush(stderr);
            }
        }
    };
    // A threads value of 0 means QThread::idealThreadCount(); the count is capped by the number of
    // files and is at least 1. The calling thread also works, so 8 cores and 3 files start 2 extra
    // threads.
    const int count = std::max(1, std::min(threads > 0 ? threads : QThread::idealThreadCount(), int(outcomes.size())));
    std::vector<std::thread> pool;
    for (int t = 1; t < count; ++t)
        pool.emplace_back(work);
    work();
    for (std::thread& thread : pool)
        thread.join();
    if (terminal)
        std::fputs("\r\033[K", stderr);

    // Outcomes are read in input order after every thread has joined, so notices and report
    // entries come out in a fixed order whichever thread finished first.
    int failed = 0;
    QJsonArray files;
    for (const FileOutcome& outcome : outcomes) {
        if (!outcome.error.isEmpty())
            ++failed;
        else if (!outcome.notice.isEmpty())
            PrintError(outcome.notice);
        files.append(ReportOf(outcome, job.seals, order));
    }
    std::printf("%s\n", CliText::tr("已盖章 %1 个文件，%2 个失败").arg(outcomes.size() - std::size_t(failed)).arg(failed).toLocal8Bit().constData());
    // The report is written even when files failed. A report that cannot be written makes the exit
    // code 1 even if every file succeeded, and a folder that cannot be made shows up as the
    // write's failure.
    if (!job.reportPath.isEmpty()) {
        const QByteArray report = QJsonDocument(QJsonObject{{QStringLiteral("files"), files}}).toJson();
        QDir().mkpath(QFileInfo(job.reportPath).absolutePath());
        if (const int error = WriteFileAtomically(QFile::encodeName(job.reportPath).toStdString(), report.constData(),
                                                  std::size_t(report.size()))) {
            PrintError(FileFailureText(FileAction::Save, job.reportPath, error));
            return 1;
        }
    }
    return failed > 0 ? 1 : 0;
}

} // namespace vermilion
