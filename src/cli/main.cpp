// vermilion-render: renders a seal template without a display.
//
//   vermilion-render [--builtin ID | TEMPLATE.cst|.json] [-o PICTURE] [--dpi N] [--size-mm W[xH]]
//                    [--aged STRENGTH[,SEED]] [--save-template FILE.cst|.json] [--json]
//                    [--mirror] [--negative[=MARGIN_MM]] [--mono] [--offset MM]
//   vermilion-render [SOURCE] --stamp IN.pdf --at X,Y [--pages LIST] [--straddle] -o OUT.pdf
//   vermilion-render --thumbnail SIZE TEMPLATE.cst OUT.png
//                    [--sign CERT.p12 [--password-file F] [--reason T] [--location T] [--tsa URL]]
//   vermilion-render --verify IN.pdf [--ca FILE]
//   vermilion-render --list-builtins
//
// The usage is in Usage.cpp, the thumbnail in Thumbnail.cpp; messages follow
// the locale's language (CliLanguage.h).

#include "BatchRun.h"
#include "BuiltinTemplates.h"
#include "CliLanguage.h"
#include "DesignFile.h"
#include "DesignJson.h"
#include "DesignSchema.h"
#include "QuietMessages.h"
#include "FieldText.h"
#include "FileFailureText.h"
#include "LeftOutPictures.h"
#include "PictureCache.h"
#include "PictureExport.h"
#include "PageSelection.h"
#include "Millimetres.h"
#include "PdfStamper.h"
#include "PictureFormat.h"
#include "ProductionJob.h"
#include "SealDefaults.h"
#include "SealEnums.h"
#include "SealInkSpan.h"
#include "SealRenderer.h"
#include "SignCommand.h"
#include "StampFailureText.h"
#include "TemplateFile.h"
#include "TemporaryFileCleanup.h"
#include "StampJob.h"
#include "Thumbnail.h"
#include "Usage.h"
#include "VectorExport.h"

#include <QByteArray>
#include <QFile>
#include <QGuiApplication>
#include <QPointF>
#include <QStringList>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>

using namespace vermilion;

namespace {

struct Options {
    std::optional<int> builtin;
    QString templatePath;
    QString picturePath;
    QString saveTemplatePath;
    QString batchPath;  // --batch
    QString batchTemplate; // --template
    bool overwrite = false; // --overwrite
    bool json = false;
    bool schema = false;
    bool help = false;
    bool version = false;
    bool listBuiltins = false;
    double dpi = 0;
    std::optional<SealExtension> physical; // --size-mm, as stored values
    std::optional<int> agedStrength;       // --aged
    std::optional<int> agedSeed;
    QString stampPath;
    std::optional<QPointF> at;
    QString pages;
    bool straddle = false;
    SignOptions sign;
    QString verifyPath;
    QString caFile;
    ProductionOptions production;
};

// A positive finite number, or nothing.
std::optional<double> PositiveNumber(const QString& text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value) || value <= 0)
        return std::nullopt;
    return value;
}

std::optional<double> NonNegativeNumber(const QString& text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value) || value < 0)
        return std::nullopt;
    return value;
}

// "W" or "WxH" (or "WXH") in millimetres.
std::optional<SealExtension> ParseSizeMm(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char('x'), Qt::KeepEmptyParts, Qt::CaseInsensitive);
    if (parts.size() > 2)
        return std::nullopt;
    SealExtension extension;
    if ((extension.physicalWidthUm = ParseMillimetresToUm(parts[0].toStdString())) == 0)
        return std::nullopt;
    if (parts.size() == 2 && (extension.physicalHeightUm = ParseMillimetresToUm(parts[1].toStdString())) == 0)
        return std::nullopt;
    return extension;
}

// A whole number from low to high, or nothing.
std::optional<int> WholeNumber(const QString& text, int low, int high)
{
    bool ok = false;
    const qlonglong value = text.trimmed().toLongLong(&ok);
    if (!ok || value < low || value > high)
        return std::nullopt;
    return int(value);
}

int Fail(const QString& message)
{
    std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
    return 1;
}

// Parses the arguments; an error message on failure.
std::optional<QString> Parse(const QStringList& args, Options& options)
{
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString& arg = args[i];
        auto value = [&](QString& out) -> bool {
            if (i + 1 >= args.size())
                return false;
            out = args[++i];
            return true;
        };
        if (arg == QLatin1String("-h") || arg == QLatin1String("--help")) {
            options.help = true;
        } else if (arg == QLatin1String("--version")) {
            options.version = true;
        } else if (arg == QLatin1String("--builtin")) {
            QString id;
            if (!value(id))
                return CliText::tr("--builtin 需要一个内置模版的标识");
            bool ok = false;
            int n = id.toInt(&ok);
            if (ok && n >= 1 && n <= BuiltinPositionCount)
                n = BuiltinTemplateIds[std::size_t(n - 1)];
            if (!ok || !LoadBuiltinDesign(n)) {
                QStringList ids;
                for (int known : BuiltinTemplateIds)
                    ids << QString::number(known);
                return CliText::tr("没有这个内置模版：%1（可用 1 到 %2，或 %3）")
                    .arg(id)
                    .arg(BuiltinPositionCount)
                    .arg(ids.join(QStringLiteral(", ")));
            }
            options.builtin = n;
        } else if (arg == QLatin1String("-o")) {
            if (!value(options.picturePath) || options.picturePath.isEmpty())
                return CliText::tr("-o 需要图片的路径");
        } else if (arg == QLatin1String("--batch")) {
            if (!value(options.batchPath) || options.batchPath.isEmpty())
                return CliText::tr("--batch 需要表格文件（.csv、.tsv 或 .json）");
        } else if (arg == QLatin1String("--overwrite")) {
            options.overwrite = true;
        } else if (arg == QLatin1String("--template")) {
            if (!value(options.batchTemplate) || options.batchTemplate.isEmpty())
                return CliText::tr("--template 需要模版文件");
        } else if (arg == QLatin1String("--save-template")) {
            if (!value(options.saveTemplatePath) || options.saveTemplatePath.isEmpty())
                return CliText::tr("--save-template 需要文件路径");
        } else if (arg == QLatin1String("--dpi")) {
            QString text;
            if (!value(text))
                return CliText::tr("--dpi 需要每英寸点数");
            const std::optional<double> dpi = PositiveNumber(text);
            if (!dpi)
                return CliText::tr("--dpi 的值无效：%1（应为大于 0 的每英寸点数）").arg(text);
            options.dpi = *dpi;
        } else if (arg == QLatin1String("--size-mm")) {
            QString text;
            if (!value(text))
                return CliText::tr("--size-mm 需要宽度或“宽x高”，单位毫米");
            options.physical = ParseSizeMm(text);
            if (!options.physical)
                return CliText::tr("--size-mm 的值无效：%1（W 或 WxH，每项 0.1 到 10000 毫米）").arg(text);
        } else if (arg == QLatin1String("--aged")) {
            QString text;
            if (!value(text))
                return CliText::tr("--aged 需要 0 到 100 的强度，或“强度,种子”");
            const QStringList parts = text.split(QLatin1Char(','));
            options.agedStrength = parts.size() <= 2 ? WholeNumber(parts[0], 0, MaxAgedStrength) : std::nullopt;
            if (parts.size() == 2)
                options.agedSeed = WholeNumber(parts[1], 0, MaxAgedSeed);
            if (!options.agedStrength || (parts.size() == 2 && !options.agedSeed))
                return CliText::tr("--aged 的值无效：%1（强度 0 到 100，可再加逗号和 0 到 2147483647 的种子）")
                    .arg(text);
        } else if (arg == QLatin1String("--stamp")) {
            if (!value(options.stampPath) || options.stampPath.isEmpty())
                return CliText::tr("--stamp 需要一个 PDF 文件");
        } else if (arg == QLatin1String("--at")) {
            QString text;
            if (!value(text))
                return CliText::tr("--at 需要“X,Y”，单位毫米");
            const QStringList parts = text.split(QLatin1Char(','));
            const std::optional<double> x = parts.size() == 2 ? NonNegativeNumber(parts[0]) : std::nullopt;
            const std::optional<double> y = parts.size() == 2 ? NonNegativeNumber(parts[1]) : std::nullopt;
            if (!x || !y)
                return CliText::tr("--at 的值无效：%1（距页面左上角的 X,Y，单位毫米）").arg(text);
            options.at = QPointF(*x, *y);
        } else if (arg == QLatin1String("--pages")) {
            if (!value(options.pages) || options.pages.trimmed().isEmpty())
                return CliText::tr("--pages 需要页码列表，如 2、1,3-5 或 all");
        } else if (arg == QLatin1String("--sign")) {
            if (!value(options.sign.p12Path) || options.sign.p12Path.isEmpty())
                return CliText::tr("--sign 需要 PKCS#12 文件（.p12 或 .pfx）");
        } else if (arg == QLatin1String("--password-file")) {
            if (!value(options.sign.passwordFile) || options.sign.passwordFile.isEmpty())
                return CliText::tr("--password-file 需要一个文件");
        } else if (arg == QLatin1String("--reason")) {
            if (!value(options.sign.reason))
                return CliText::tr("--reason 需要一段文字");
        } else if (arg == QLatin1String("--location")) {
            if (!value(options.sign.location))
                return CliText::tr("--location 需要一段文字");
        } else if (arg == QLatin1String("--tsa")) {
            if (!value(options.sign.tsaUrl) || options.sign.tsaUrl.isEmpty())
                return CliText::tr("--tsa 需要时间戳服务器的网址");
        } else if (arg == QLatin1String("--verify")) {
            if (!value(options.verifyPath) || options.verifyPath.isEmpty())
                return CliText::tr("--verify 需要一个 PDF 文件");
        } else if (arg == QLatin1String("--ca")) {
            if (!value(options.caFile) || options.caFile.isEmpty())
                return CliText::tr("--ca 需要受信任证书的文件（PEM）");
        } else if (arg == QLatin1String("--straddle")) {
            options.straddle = true;
        } else if (arg == QLatin1String("--mirror")) {
            options.production.mirror = true;
        } else if (arg == QLatin1String("--mono")) {
            options.production.mono = true;
        } else if (arg == QLatin1String("--negative") || arg.startsWith(QLatin1String("--negative="))) {
            options.production.negative = true;
            if (arg.size() > int(sizeof "--negative") - 1) {
                const QString text = arg.mid(int(sizeof "--negative"));
                const std::optional<double> margin = NonNegativeNumber(text);
                if (!margin || *margin > MaxNegativeMarginMm)
                    return CliText::tr("--negative 的边框无效：%1（0 到 100 毫米）").arg(text);
                options.production.negativeMarginMm = *margin;
            }
        } else if (arg == QLatin1String("--offset")) {
            QString text;
            if (!value(text))
                return CliText::tr("--offset 需要以毫米计的宽度");
            const std::optional<double> offset = NonNegativeNumber(text);
            if (!offset || *offset > MaxProductionOffsetMm)
                return CliText::tr("--offset 的值无效：%1（0 到 1 毫米）").arg(text);
            options.production.offsetMm = *offset;
        } else if (arg == QLatin1String("--list-builtins")) {
            options.listBuiltins = true;
        } else if (arg == QLatin1String("--json")) {
            options.json = true;
        } else if (arg == QLatin1String("--schema")) {
            options.schema = true;
        } else if (arg.startsWith(QLatin1Char('-')) && arg.size() > 1) {
            return CliText::tr("未知选项：%1").arg(arg);
        } else if (options.templatePath.isEmpty()) {
            options.templatePath = arg;
        } else {
            return CliText::tr("一次只能绘制一个模版");
        }
    }
    if (options.builtin && !options.templatePath.isEmpty())
        return CliText::tr("--builtin 和模版文件只能给一个");
    if (!options.batchTemplate.isEmpty() && options.batchPath.isEmpty())
        return CliText::tr("--template 要与 --batch 一起使用");
    if (options.overwrite && options.batchPath.isEmpty())
        return CliText::tr("--overwrite 要与 --batch 一起使用（单个 -o 总是替换它的文件）");
    if (!options.batchPath.isEmpty()) {
        if (options.picturePath.isEmpty())
            return CliText::tr("--batch 需要 -o 给出输出文件名的样式，如 out/{id}.png");
        if (options.builtin || !options.templatePath.isEmpty())
            return CliText::tr("--batch 的模版由 --template 或表格的 template 列给出");
        if (options.json || !options.saveTemplatePath.isEmpty() || !options.sign.p12Path.isEmpty()
            || !options.verifyPath.isEmpty())
            return CliText::tr("--batch 不能与 --json、--save-template、--sign 或 --verify 一起使用");
    }
    if (!options.stampPath.isEmpty()) {
        if (options.picturePath.isEmpty())
            return CliText::tr("--stamp 需要 -o OUT.pdf");
        if (!options.at)
            return CliText::tr("--stamp 需要 --at X,Y");
    } else if (options.at || !options.pages.isEmpty() || options.straddle) {
        return CliText::tr("--at、--pages 和 --straddle 只能与 --stamp 一起使用");
    }
    const SignOptions& sign = options.sign;
    if (sign.p12Path.isEmpty() && (!sign.passwordFile.isEmpty() || !sign.reason.isEmpty() || !sign.location.isEmpty()
                                   || !sign.tsaUrl.isEmpty()))
        return CliText::tr("--password-file、--reason、--location 和 --tsa 要与 --sign 一起使用");
    if (!sign.p12Path.isEmpty() && options.stampPath.isEmpty())
        return CliText::tr("--sign 要与 --stamp 一起使用");
    if (!options.caFile.isEmpty() && options.verifyPath.isEmpty() && sign.p12Path.isEmpty())
        return CliText::tr("--ca 要与 --verify 或 --sign 一起使用");
    if (!options.verifyPath.isEmpty() && (!options.stampPath.isEmpty() || !options.picturePath.isEmpty()))
        return CliText::tr("--verify 单独使用（可加 --ca）");
    return std::nullopt;
}

// The stamping of one run's options.
StampJob StampJobOf(const Options& options, const QString& outputPath)
{
    return StampJob{options.stampPath, outputPath, options.at.value_or(QPointF()), options.pages, options.straddle};
}

// Stamps the PDF; one line and exit 1 on any failure.
int Stamp(const Options& options, const SealTemplate& record, const SealExtension& extension,
          const PhysicalSize& physical)
{
    StampRequest request;
    const QString error = PrepareStamp(StampJobOf(options, options.picturePath), record, extension, physical, request);
    if (!error.isEmpty())
        return Fail(error);
    ReportLeftOutPictures(record, extension.pictureFolder.path);
    if (!options.sign.p12Path.isEmpty()) {
        SignOptions sign = options.sign;
        sign.caFile = options.caFile;
        return RunSignedStamp(request, sign);
    }
    const StampResult result = StampPdf(request);
    if (!result.ok)
        return Fail(StampFailureText(result.failure.value_or(StampFailure())));
    if (result.unsignedAfterSignatures)
        std::fprintf(stderr, "%s\n", UnsignedChangeNoticeText(request.sourcePath).toLocal8Bit().constData());
    return 0;
}

} // namespace

namespace {

void Print(std::FILE* stream, const QString& text)
{
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stream);
}

} // namespace

int main(int argc, char** argv)
{
    // A file manager's thumbnail is bounded in time and memory from the start.
    const bool thumbnail = IsThumbnailRequest(argc, argv);
    if (thumbnail)
        BoundThumbnailProcess();
    // Never needs a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(QuietMessages);
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("vermilion-render"));
    // An interrupted save leaves no temporary file behind.
    RemoveTemporaryFilesOnSignals();
    UseCliLanguage(ChooseCliLanguage());

    if (thumbnail)
        return RunThumbnail(QCoreApplication::arguments());
    // Nothing asked: how to ask.
    if (QCoreApplication::arguments().size() < 2) {
        Print(stderr, UsageText());
        return 2;
    }
    Options options;
    if (const std::optional<QString> error = Parse(QCoreApplication::arguments(), options))
        return Fail(*error + CliText::tr("（vermilion-render --help 显示用法）"));
    if (options.help) {
        Print(stdout, UsageText());
        return 0;
    }
    if (options.version) {
        Print(stdout, VersionText());
        return 0;
    }
    if (!options.verifyPath.isEmpty()) {
        const int code = RunVerify(options.verifyPath, options.caFile);
        return code;
    }
    if (options.schema) {
        const QByteArray schema = DesignJsonSchema();
        std::fwrite(schema.constData(), 1, std::size_t(schema.size()), stdout);
        return 0;
    }
    if (options.listBuiltins) {
        for (int id : BuiltinTemplateIds) {
            const QByteArray line = QStringLiteral("%1\t%2\n").arg(id).arg(BuiltinTemplateName(id)).toUtf8();
            std::fwrite(line.constData(), 1, std::size_t(line.size()), stdout);
        }
        return 0;
    }

    if (!options.batchPath.isEmpty()) {
        BatchJob job;
        job.tablePath = options.batchPath;
        job.templatePath = options.batchTemplate;
        job.outputPattern = options.picturePath;
        job.overwrite = options.overwrite;
        job.dpi = options.dpi;
        job.production = options.production;
        if (!options.stampPath.isEmpty())
            job.stamp = StampJobOf(options, QString());
        // The run's own size and aged look, before each row's columns.
        job.adjust = [&options](SealDesign& design) {
            if (options.physical) {
                design.extension.physicalWidthUm = options.physical->physicalWidthUm;
                design.extension.physicalHeightUm = options.physical->physicalHeightUm;
            }
            if (options.agedStrength) {
                design.extension.agedLook = 1;
                design.extension.agedStrength = *options.agedStrength;
                if (options.agedSeed)
                    design.extension.agedSeed = *options.agedSeed;
            }
        };
        return RunBatch(job);
    }

    SealTemplate record;
    SealExtension extension;
    if (options.builtin) {
        const BuiltinDesign design = *LoadBuiltinDesign(*options.builtin);
        record = design.record;
        extension = design.extension;
    } else if (!options.templatePath.isEmpty()) {
        const DesignFileResult read = ReadDesignFile(options.templatePath);
        if (read.status != TemplateFileStatus::Ok)
            return Fail(DesignFileFailureText(read));
        record = *read.record;
        extension = read.extension;
    } else {
        FillDefaultTemplate(record);
    }
    if (options.physical) {
        extension.physicalWidthUm = options.physical->physicalWidthUm;
        extension.physicalHeightUm = options.physical->physicalHeightUm;
    }
    if (options.agedStrength) {
        extension.agedLook = 1;
        extension.agedStrength = *options.agedStrength;
        if (options.agedSeed)
            extension.agedSeed = *options.agedSeed;
    }
    const PhysicalSize physical = DesignPhysicalSize(record, extension);
    // Refused before anything is written.
    if (!options.picturePath.isEmpty() && options.dpi > 0
        && !IsVectorPictureExtension(ResolvePictureFormat(options.picturePath).extension)
        && PixelsAtDensity(physical, options.dpi).isEmpty())
        return Fail(CliText::tr("%1 dpi 下的图片（%2 x %3 毫米）不在 1 到 2^28 像素之间")
                        .arg(options.dpi)
                        .arg(physical.widthMm)
                        .arg(physical.heightMm));

    if (options.json) {
        const QByteArray json = DesignToJson(SealDesign{record, extension});
        std::fwrite(json.constData(), 1, std::size_t(json.size()), stdout);
    }
    if (!options.saveTemplatePath.isEmpty()) {
        if (extension.foreignBlockWouldBeLost())
            std::fprintf(stderr, "%s\n",
                         QCoreApplication::translate("vermilion-render",
                                                     "注意：模版中较新版本的扩展数据本版本读不懂；"
                                                     "设计用到了本版本的扩展字段，这些数据不会写入 %1")
                             .arg(options.saveTemplatePath)
                             .toLocal8Bit()
                             .constData());
        const DesignFileResult saved = WriteDesignFile(options.saveTemplatePath, SealDesign{record, extension});
        if (saved.status != TemplateFileStatus::Ok)
            return Fail(DesignFileFailureText(saved));
    }
    if (!options.stampPath.isEmpty())
        return Stamp(options, record, extension, physical);
    if (!options.picturePath.isEmpty() && IsProductionRun(options.production, options.picturePath))
        return RunProductionJob(record, extension, physical, options.picturePath, options.production, options.dpi);
    if (!options.picturePath.isEmpty()) {
        SealRenderer renderer([&record](SealTemplate& target) { target = record; });
        renderer.setExtensionSource([&extension](SealExtension& target) { target = extension; });
        const PictureExportResult result
            = ExportSealPicture(renderer, options.picturePath, PictureDensity{options.dpi, physical});
        ReportLeftOutPictures(record, extension.pictureFolder.path);
        if (!result.ok)
            return Fail(result.failure.code == OutputFailureCode::NoSealPicture
                            ? CliText::tr("没有图章图片：图章的宽度和高度至少为 1，总像素不超过 2^28")
                            : OutputFailureText(result.failure));
    }
    return 0;
}
