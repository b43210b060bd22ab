/*
 * Carries out a parsed command line. runJob checks, in a fixed order, the requests that need no
 * design and hands off the first one that is set. Otherwise it loads the named design with the
 * job's changes and calls RenderJob::run. run checks the design first, then writes its JSON, the
 * saved template and finally the output file, printing notes and errors to standard error.
 */
#include "RenderJob.h"

#include "BatchRun.h"
#include "BuiltinTemplates.h"
#include "CliLanguage.h"
#include "DesignFile.h"
#include "DesignJson.h"
#include "DesignSchema.h"
#include "OutputWriter.h"
#include "SealDefaults.h"
#include "SignCommand.h"
#include "StampingRun.h"
#include "Usage.h"
#include "ValuesOutOfRange.h"

#include <QCoreApplication>

#include <cstdio>

namespace vermilion {

namespace {

void PrintLine(const QString& text)
{
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
}

// Writes to standard output in the local 8-bit encoding, without adding a line break.
void PrintOut(const QString& text)
{
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stdout);
}

} // namespace

std::optional<SealDesign> loadDesign(const RenderJob& job, QString& error)
{
    std::optional<SealDesign> design = LoadNamedDesign(job.source, error);
    // The changes are applied here, so run receives a design that already has them.
    if (design)
        job.changes.applyTo(*design);
    return design;
}

QString RenderJob::check(const SealDesign& design) const
{
    return densityFailure(output, DesignPhysicalSize(design.record, design.extension));
}

int RenderJob::run(const SealDesign& design) const
{
    // Checked before anything is written, so a density failure leaves no JSON, template or output
    // behind.
    if (const QString failure = check(design); !failure.isEmpty()) {
        PrintLine(failure);
        return 1;
    }
    if (json) {
        const QByteArray text = DesignToJson(design);
        std::fwrite(text.constData(), 1, std::size_t(text.size()), stdout);
    }
    if (!saveTemplatePath.isEmpty()) {
        // A warning only: the template is still written.
        if (design.extension.foreignBlockWouldBeLost())
            PrintLine(QCoreApplication::translate("vermilion-render",
                                                  "注意：模版中较新版本的扩展数据本版本读不懂；"
                                                  "设计用到了本版本的扩展字段，这些数据不会写入 %1")
                          .arg(saveTemplatePath));
        const DesignFileResult saved = WriteDesignFile(saveTemplatePath, design);
        if (saved.status != TemplateFileStatus::Ok) {
            PrintLine(DesignFileFailureText(saved));
            return 1;
        }
    }
    // With no output path the job ends after the JSON and the template.
    if (output.path.isEmpty())
        return 0;
    // Out-of-range notes are skipped when the output is a design file.
    if (outputKind(output) != OutputKind::DesignFile) {
        for (const QString& note : ValuesOutOfRangeNotes(design.extension))
            PrintLine(note);
    }
    OutputWriter writer;
    const OutputResult result = writer.write(design, output);
    for (const QString& note : result.pictureNotes)
        PrintLine(note);
    for (const QString& note : result.outlineNotes)
        PrintLine(QStringLiteral("warning: ") + note);
    // Notes are printed before the error, so a failed write still shows them.
    if (!result.error.isEmpty()) {
        PrintLine(result.error);
        return 1;
    }
    if (!result.notice.isEmpty())
        PrintLine(result.notice);
    return 0;
}

// The first request that is set wins: with both help and verify set, only the usage is printed.
int runJob(const RenderJob& job)
{
    if (job.help) {
        PrintOut(UsageText());
        return 0;
    }
    if (job.version) {
        PrintOut(VersionText());
        return 0;
    }
    if (!job.verifyPath.isEmpty())
        return RunVerify(job.verifyPath, job.caFile);
    if (!job.extendPath.isEmpty())
        return RunExtend(job.extendPath, job.output.path, job.extendChoice);
    if (job.schema) {
        const QByteArray schema = DesignJsonSchema();
        std::fwrite(schema.constData(), 1, std::size_t(schema.size()), stdout);
        return 0;
    }
    if (job.listBuiltins) {
        for (int id : BuiltinTemplateIds) {
            // One tab-separated line per built-in, identifier then name, in UTF-8 whatever the
            // locale.
            const QByteArray line = QStringLiteral("%1\t%2\n").arg(id).arg(BuiltinTemplateName(id)).toUtf8();
            std::fwrite(line.constData(), 1, std::size_t(line.size()), stdout);
        }
        return 0;
    }
    if (job.batch)
        return RunBatch(job);
    if (!job.stampingJobPath.isEmpty()) {
        QString error;
        const std::optional<StampingJob> stamping = ReadStampingJobFile(job.stampingJobPath, error);
        if (!stamping) {
            PrintLine(error);
            // An unreadable stamping job file exits with 2, while an unreadable design exits with
            // 1.
            return 2;
        }
        return RunStampingJob(*stamping);
    }
    QString error;
    const std::optional<SealDesign> design = loadDesign(job, error);
    if (!design) {
        PrintLine(error);
        return 1;
    }
    return job.run(*design);
}

} // namespace vermilion
