#include "BatchRun.h"

#include "CliLanguage.h"
#include "DesignFile.h"
#include "DesignTable.h"
#include "FieldPath.h"
#include "FieldText.h"
#include "LeftOutPictures.h"
#include "PdfStamper.h"
#include "PictureCache.h"
#include "PictureExport.h"
#include "PictureFormat.h"
#include "ProductionExport.h"
#include "ProductionJob.h"
#include "SealDefaults.h"
#include "SealEnums.h"
#include "SealRenderer.h"
#include "StampFailureText.h"
#include "TemplateHeader.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QThread>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>
#include <unistd.h>

namespace vermilion {

namespace {

void Print(std::FILE* stream, const QString& text)
{
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stream);
    std::fflush(stream);
}

// What a row needs once its name and template are settled.
struct PreparedRow {
    QString output;              // the file to write; empty when the row failed already
    const SealDesign* base = nullptr;
    QString error;
    QStringList notes;
};

bool IsTemplateOutput(const QString& path)
{
    return IsJsonTemplatePath(path) || path.endsWith(QLatin1String(".cst"), Qt::CaseInsensitive);
}

// The file a path gives once the writers have added a missing extension.
QString WrittenPath(const BatchJob& job, const QString& path)
{
    if (job.stamp || IsTemplateOutput(path))
        return path;
    if (IsProductionRun(job.production, path))
        return ResolveProductionPath(path).path;
    return ResolvePictureFormat(path).path;
}

class Worker {
public:
    explicit Worker(const BatchJob& job)
        : m_job(job)
        , m_renderer([this](SealTemplate& target) { target = m_design.record; })
    {
        m_renderer.setExtensionSource([this](SealExtension& target) { target = m_design.extension; });
    }

    // Writes one row; an error message, or empty.
    QString write(const SealDesign& design, const QString& output, QStringList& notes)
    {
        m_design = design;
        const QString folder = QFileInfo(output).absolutePath();
        if (!QDir().mkpath(folder))
            return CliText::tr("无法创建文件夹 %1").arg(folder);
        if (IsTemplateOutput(output) && !m_job.stamp) {
            const DesignFileResult saved = WriteDesignFile(output, design);
            return saved.status == TemplateFileStatus::Ok ? QString() : DesignFileFailureText(saved);
        }
        const PhysicalSize physical = DesignPhysicalSize(design.record, design.extension);
        notes << LeftOutPictures(design.record);
        if (m_job.stamp) {
            StampJob stamp = *m_job.stamp;
            stamp.outputPath = output;
            StampRequest request;
            const QString error = PrepareStamp(stamp, design.record, design.extension, physical, request);
            if (!error.isEmpty())
                return error;
            const StampResult result = StampPdf(request);
            if (!result.ok)
                return StampFailureText(result.failure.value_or(StampFailure()));
            if (result.unsignedAfterSignatures)
                notes << UnsignedChangeNoticeText(request.sourcePath);
            return QString();
        }
        if (IsProductionRun(m_job.production, output)) {
            ProductionExportJob job;
            job.record = design.record;
            job.extension = design.extension;
            job.size = physical;
            job.chosenPath = output;
            job.options = m_job.production;
            job.dpi = m_job.dpi;
            QList<int> leftOut;
            const PictureExportResult result = job.write(&leftOut, &m_renderer);
            notes << LeftOutPictureNotes(leftOut);
            return result.ok ? QString() : OutputFailureText(result.failure);
        }
        if (m_job.dpi > 0 && !IsVectorPictureExtension(ResolvePictureFormat(output).extension)
            && PixelsAtDensity(physical, m_job.dpi).isEmpty())
            return CliText::tr("%1 dpi 下的图片（%2 x %3 毫米）不在 1 到 2^28 像素之间")
                .arg(m_job.dpi)
                .arg(physical.widthMm)
                .arg(physical.heightMm);
        // This row's seal, not the last one's.
        m_renderer.RenderSeal();
        const PictureExportResult result = ExportSealPicture(m_renderer, output, PictureDensity{m_job.dpi, physical});
        if (!result.ok)
            return result.failure.code == OutputFailureCode::NoSealPicture
                ? CliText::tr("没有图章图片：图章的宽度和高度至少为 1，总像素不超过 2^28")
                : OutputFailureText(result.failure);
        return QString();
    }

private:
    const BatchJob& m_job;
    SealDesign m_design;
    SealRenderer m_renderer;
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
    if (safe.size() > 100)
        safe.truncate(100);
    // Never a name of its own folder or the one above it.
    if (safe.isEmpty() || safe.count(QLatin1Char('.')) == safe.size())
        safe.fill(QLatin1Char('_'), std::max<qsizetype>(safe.size(), 1));
    return safe;
}

int RunBatch(const BatchJob& job)
{
    TableFailure error;
    const std::optional<DesignTable> table = ReadDesignTable(job.tablePath, &error);
    if (!table) {
        Print(stderr, CliText::tr("表格 %1：%2").arg(job.tablePath, TableFailureText(error)) + QLatin1Char('\n'));
        return 1;
    }
    // The columns: the template, fields by their path, and free ones.
    const qsizetype templateColumn = table->columns.indexOf(QStringLiteral("template"));
    const qsizetype idColumn = table->columns.indexOf(QStringLiteral("id"));
    std::vector<qsizetype> fieldColumns;
    for (qsizetype i = 0; i < table->columns.size(); ++i) {
        const QString& name = table->columns[i];
        if (IsDesignFieldPath(name)) {
            fieldColumns.push_back(i);
        } else if (name.contains(QLatin1Char('.')) || name.contains(QLatin1Char('['))) {
            Print(stderr, CliText::tr("表格 %1：列名 %2 不是设计的字段（字段名见 vermilion-render --schema）")
                              .arg(job.tablePath, name) + QLatin1Char('\n'));
            return 1;
        }
    }
    // Every {name} of the pattern is a column (or the row's number).
    static const QRegularExpression placeholder(QStringLiteral("\\{([^{}]*)\\}"));
    for (const QRegularExpressionMatch& match : placeholder.globalMatch(job.outputPattern)) {
        const QString name = match.captured(1);
        if (name != QLatin1String("row") && !table->columns.contains(name)) {
            Print(stderr, CliText::tr("-o 中的 {%1} 不是表格的列").arg(name) + QLatin1Char('\n'));
            return 1;
        }
    }

    // Names and templates, row by row, so that a name given twice fails the later row.
    const std::size_t count = table->rows.size();
    std::vector<PreparedRow> prepared(count);
    QHash<QString, std::size_t> written; // file -> row index
    QHash<QString, std::optional<SealDesign>> templates;
    QHash<QString, QString> templateErrors;
    SealDesign defaultDesign;
    FillDefaultTemplate(defaultDesign.record);
    StampTemplateHeader(defaultDesign.record);
    for (std::size_t i = 0; i < count; ++i) {
        const DesignTableRow& row = table->rows[i];
        PreparedRow& out = prepared[i];
        if (row.error.failed()) {
            out.error = TableFailureText(row.error);
            continue;
        }
        QString pattern = job.outputPattern;
        QString name;
        qsizetype at = 0;
        for (const QRegularExpressionMatch& match : placeholder.globalMatch(pattern)) {
            name += pattern.mid(at, match.capturedStart() - at);
            const QString column = match.captured(1);
            const qsizetype index = table->columns.indexOf(column);
            name += SafeFileNamePart(index >= 0 ? row.cells[index] : QString::number(row.number));
            at = match.capturedEnd();
        }
        name += pattern.mid(at);
        const QString file = QDir::cleanPath(QFileInfo(WrittenPath(job, name)).absoluteFilePath());
        if (const auto seen = written.constFind(file); seen != written.constEnd()) {
            out.error = CliText::tr("输出文件与第 %1 行相同：%2").arg(table->rows[*seen].number).arg(file);
            continue;
        }
        written.insert(file, i);
        const QString templatePath = templateColumn >= 0 && !row.cells[templateColumn].isEmpty()
            ? row.cells[templateColumn]
            : job.templatePath;
        if (templatePath.isEmpty()) {
            out.base = &defaultDesign;
        } else {
            if (!templates.contains(templatePath)) {
                const DesignFileResult read = ReadDesignFile(templatePath);
                if (read.status == TemplateFileStatus::Ok)
                    templates.insert(templatePath, SealDesign{*read.record, read.extension});
                else {
                    templates.insert(templatePath, std::nullopt);
                    templateErrors.insert(templatePath, DesignFileFailureText(read));
                }
            }
            const std::optional<SealDesign>& base = templates[templatePath];
            if (!base) {
                out.error = templateErrors.value(templatePath);
                continue;
            }
            out.base = &*base;
        }
        out.output = name;
    }

    // The rows, in parallel.
    std::atomic<std::size_t> next{0};
    std::atomic<std::size_t> done{0};
    auto work = [&] {
        Worker worker(job);
        for (std::size_t i = next++; i < count; i = next++) {
            PreparedRow& row = prepared[i];
            if (row.error.isEmpty()) {
                SealDesign design = *row.base;
                if (job.adjust)
                    job.adjust(design);
                for (qsizetype column : fieldColumns) {
                    row.error = DesignFailureText(EditDesignField(design, table->columns[column], table->rows[i].cells[column]));
                    if (!row.error.isEmpty())
                        break;
                }
                if (row.error.isEmpty())
                    row.error = worker.write(design, row.output, row.notes);
            }
            ++done;
        }
    };
    const int cores = job.threads > 0 ? job.threads : std::max(1, QThread::idealThreadCount());
    const std::size_t threads = std::min<std::size_t>(std::size_t(cores), std::max<std::size_t>(count, 1));
    std::vector<std::thread> pool;
    for (std::size_t t = 1; t < threads; ++t)
        pool.emplace_back(work);
    const bool terminal = ::isatty(STDERR_FILENO) == 1;
    std::thread progress;
    std::atomic<bool> finished{false};
    if (terminal) {
        progress = std::thread([&] {
            while (!finished) {
                Print(stderr, QStringLiteral("\r") + CliText::tr("已完成 %1/%2").arg(done.load()).arg(count));
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
            }
        });
    }
    work();
    for (std::thread& thread : pool)
        thread.join();
    finished = true;
    if (progress.joinable()) {
        progress.join();
        Print(stderr, QStringLiteral("\r") + CliText::tr("已完成 %1/%2").arg(done.load()).arg(count) + QLatin1Char('\n'));
    }

    std::size_t failed = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const DesignTableRow& row = table->rows[i];
        const QString id = idColumn >= 0 && idColumn < row.cells.size() ? row.cells[idColumn] : QString();
        const QString where = id.isEmpty() ? CliText::tr("第 %1 行").arg(row.number)
                                           : CliText::tr("第 %1 行（%2）").arg(row.number).arg(id);
        for (const QString& note : prepared[i].notes)
            Print(stderr, CliText::tr("%1：%2").arg(where, note) + QLatin1Char('\n'));
        if (!prepared[i].error.isEmpty()) {
            ++failed;
            Print(stderr, CliText::tr("%1：%2").arg(where, prepared[i].error) + QLatin1Char('\n'));
        }
    }
    Print(stdout, CliText::tr("写出 %1 个，失败 %2 个，共 %3 行").arg(count - failed).arg(failed).arg(count) + QLatin1Char('\n'));
    return failed == 0 ? 0 : 1;
}

} // namespace vermilion
