// vermilion-render: renders a seal template without a display.
//
//   vermilion-render [--builtin ID | TEMPLATE.cst] [-o PICTURE] [--dpi N] [--size-mm W[xH]]
//                    [--aged STRENGTH[,SEED]] [--save-template FILE.cst] [--json]
//                    [--mirror] [--negative[=MARGIN_MM]] [--mono] [--offset MM]
//   vermilion-render [SOURCE] --stamp IN.pdf --at X,Y [--pages LIST] [--straddle] -o OUT.pdf
//                    [--sign CERT.p12 [--password-file F] [--reason T] [--location T] [--tsa URL]]
//   vermilion-render --verify IN.pdf [--ca FILE]
//   vermilion-render --list-builtins

#include "BuiltinTemplates.h"
#include "FieldText.h"
#include "PictureCache.h"
#include "PictureExport.h"
#include "PageSelection.h"
#include "PdfStamper.h"
#include "PictureFormat.h"
#include "ProductionJob.h"
#include "RecordJson.h"
#include "SealDefaults.h"
#include "SealEnums.h"
#include "SealInkSpan.h"
#include "SealRenderer.h"
#include "SignCommand.h"
#include "TemplateFile.h"
#include "TemporaryFileCleanup.h"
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

const char Usage[] = "usage: vermilion-render [--builtin ID | TEMPLATE.cst] [-o PICTURE] [--dpi N] "
                     "[--size-mm W[xH]] [--aged STRENGTH[,SEED]] [--save-template FILE.cst] [--json]\n"
                     "       vermilion-render --list-builtins\n"
                     "  --builtin ID: a built-in template by its identifier (see --list-builtins), or 1 to 5\n"
                     "  --list-builtins: one line per built-in template: identifier, a tab, its name\n"
                     "  PICTURE: .png, .jpg, .gif, .bmp, .svg or .pdf (anything else gets .png)\n"
                     "  --dpi N: draw the picture at the physical size at N dots per inch\n"
                     "  --size-mm W[xH]: the physical size in millimetres (H follows the aspect when left out)\n"
                     "  --aged STRENGTH[,SEED]: the aged look (worn ink), strength 0 to 100, seed 0 to 2147483647\n"
                     "   (without SEED, the template's seed)\n"
                     "  production output for seal makers (black ink on white, 1200 dpi unless --dpi):\n"
                     "  [--mirror] [--negative[=MARGIN_MM]] [--mono] [--offset MM] -o FACE.png|.bmp|.svg|.dxf|.plt\n"
                     "  --mirror: left and right exchanged, as on the stamp's face\n"
                     "  --negative[=MARGIN_MM]: the ink left empty and the seal's face black, with a frame of\n"
                     "   MARGIN_MM (0 to 100) around its outer outline\n"
                     "  --mono: a 1-bit picture\n"
                     "  --offset MM: the ink grown outward by 0 to 1 mm\n"
                     "  .dxf and .plt always hold cut outlines; .svg holds them with any production option\n"
                     "   or: vermilion-render [SOURCE] --stamp IN.pdf --at X,Y [--pages LIST] [--straddle] -o OUT.pdf\n"
                     "  --at X,Y: the seal's centre in mm from the top-left corner of the page as shown\n"
                     "  --pages: \"2\", \"1,3-5\" or \"all\" (default 1; with --straddle, all)\n"
                     "  --straddle: the cross-page seal, one slice at the right edge of each page\n"
                     "  --sign CERT.p12: also sign the document with the certificate (the seal on the first page is\n"
                     "   the signature's appearance); the password is the first line of --password-file F or the\n"
                     "   environment variable VERMILION_P12_PASSWORD\n"
                     "  --reason T, --location T: written into the signature; --tsa URL: an RFC 3161 time stamp\n"
                     "   or: vermilion-render --verify IN.pdf [--ca FILE]\n"
                     "  --verify: lists the signatures; exit 0 when all are intact and trusted, 1 when not, 2 when\n"
                     "   IN.pdf is not a PDF; --ca FILE: trusted roots (PEM) instead of the system's\n";

struct Options {
    std::optional<int> builtin;
    QString templatePath;
    QString picturePath;
    QString saveTemplatePath;
    bool json = false;
    bool help = false;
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

// "W" or "WxH" in millimetres.
std::optional<SealExtension> ParseSizeMm(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char('x'));
    if (parts.size() > 2)
        return std::nullopt;
    SealExtension extension;
    const std::optional<double> width = PositiveNumber(parts[0]);
    if (!width || (extension.physicalWidthUm = MillimetresToUm(*width)) == 0)
        return std::nullopt;
    if (parts.size() == 2) {
        const std::optional<double> height = PositiveNumber(parts[1]);
        if (!height || (extension.physicalHeightUm = MillimetresToUm(*height)) == 0)
            return std::nullopt;
    }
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

// Says on standard error which picture shapes the last render left out, and
// why, as the desktop program's note does.
void ReportLeftOutPictures(const SealTemplate& record)
{
    for (const SealShape& shape : record.shapes) {
        if (shape.type != ShapeImage)
            continue;
        const std::u16string_view text = FieldText(shape.imagePath);
        if (text.empty())
            continue;
        const QString path = QString::fromUtf16(text.data(), qsizetype(text.size()));
        const QString reason = PictureRefusal(path);
        if (!reason.isEmpty())
            std::fprintf(stderr, "%s\n",
                         QCoreApplication::translate("vermilion-render", "图片未画出 %1：%2")
                             .arg(path, reason)
                             .toLocal8Bit()
                             .constData());
    }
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
        } else if (arg == QLatin1String("--builtin")) {
            QString id;
            if (!value(id))
                return QStringLiteral("--builtin needs an identifier");
            bool ok = false;
            int n = id.toInt(&ok);
            if (ok && n >= 1 && n <= BuiltinPositionCount)
                n = BuiltinTemplateIds[std::size_t(n - 1)];
            if (!ok || !LoadBuiltinDesign(n)) {
                QStringList ids;
                for (int known : BuiltinTemplateIds)
                    ids << QString::number(known);
                return QStringLiteral("unknown built-in template: %1 (1 to %2, or %3)")
                    .arg(id)
                    .arg(BuiltinPositionCount)
                    .arg(ids.join(QStringLiteral(", ")));
            }
            options.builtin = n;
        } else if (arg == QLatin1String("-o")) {
            if (!value(options.picturePath) || options.picturePath.isEmpty())
                return QStringLiteral("-o needs a picture path");
        } else if (arg == QLatin1String("--save-template")) {
            if (!value(options.saveTemplatePath) || options.saveTemplatePath.isEmpty())
                return QStringLiteral("--save-template needs a file path");
        } else if (arg == QLatin1String("--dpi")) {
            QString text;
            if (!value(text))
                return QStringLiteral("--dpi needs a density in dots per inch");
            const std::optional<double> dpi = PositiveNumber(text);
            if (!dpi)
                return QStringLiteral("bad --dpi value: %1 (a density above 0 dots per inch)").arg(text);
            options.dpi = *dpi;
        } else if (arg == QLatin1String("--size-mm")) {
            QString text;
            if (!value(text))
                return QStringLiteral("--size-mm needs a width or WIDTHxHEIGHT in millimetres");
            options.physical = ParseSizeMm(text);
            if (!options.physical)
                return QStringLiteral("bad --size-mm value: %1 (W or WxH, each from 0.1 to 10000 mm)").arg(text);
        } else if (arg == QLatin1String("--aged")) {
            QString text;
            if (!value(text))
                return QStringLiteral("--aged needs a strength from 0 to 100, or STRENGTH,SEED");
            const QStringList parts = text.split(QLatin1Char(','));
            options.agedStrength = parts.size() <= 2 ? WholeNumber(parts[0], 0, MaxAgedStrength) : std::nullopt;
            if (parts.size() == 2)
                options.agedSeed = WholeNumber(parts[1], 0, MaxAgedSeed);
            if (!options.agedStrength || (parts.size() == 2 && !options.agedSeed))
                return QStringLiteral("bad --aged value: %1 (a strength from 0 to 100, then optionally a comma "
                                      "and a seed from 0 to 2147483647)")
                    .arg(text);
        } else if (arg == QLatin1String("--stamp")) {
            if (!value(options.stampPath) || options.stampPath.isEmpty())
                return QStringLiteral("--stamp needs a PDF file");
        } else if (arg == QLatin1String("--at")) {
            QString text;
            if (!value(text))
                return QStringLiteral("--at needs X,Y in millimetres");
            const QStringList parts = text.split(QLatin1Char(','));
            const std::optional<double> x = parts.size() == 2 ? NonNegativeNumber(parts[0]) : std::nullopt;
            const std::optional<double> y = parts.size() == 2 ? NonNegativeNumber(parts[1]) : std::nullopt;
            if (!x || !y)
                return QStringLiteral("bad --at value: %1 (X,Y in millimetres from the page's top-left corner)").arg(text);
            options.at = QPointF(*x, *y);
        } else if (arg == QLatin1String("--pages")) {
            if (!value(options.pages) || options.pages.trimmed().isEmpty())
                return QStringLiteral("--pages needs a list such as 2, 1,3-5 or all");
        } else if (arg == QLatin1String("--sign")) {
            if (!value(options.sign.p12Path) || options.sign.p12Path.isEmpty())
                return QStringLiteral("--sign needs a PKCS#12 file (.p12 or .pfx)");
        } else if (arg == QLatin1String("--password-file")) {
            if (!value(options.sign.passwordFile) || options.sign.passwordFile.isEmpty())
                return QStringLiteral("--password-file needs a file");
        } else if (arg == QLatin1String("--reason")) {
            if (!value(options.sign.reason))
                return QStringLiteral("--reason needs a text");
        } else if (arg == QLatin1String("--location")) {
            if (!value(options.sign.location))
                return QStringLiteral("--location needs a text");
        } else if (arg == QLatin1String("--tsa")) {
            if (!value(options.sign.tsaUrl) || options.sign.tsaUrl.isEmpty())
                return QStringLiteral("--tsa needs the time-stamp authority's URL");
        } else if (arg == QLatin1String("--verify")) {
            if (!value(options.verifyPath) || options.verifyPath.isEmpty())
                return QStringLiteral("--verify needs a PDF file");
        } else if (arg == QLatin1String("--ca")) {
            if (!value(options.caFile) || options.caFile.isEmpty())
                return QStringLiteral("--ca needs a file of trusted certificates (PEM)");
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
                    return QStringLiteral("bad --negative margin: %1 (0 to 100 mm)").arg(text);
                options.production.negativeMarginMm = *margin;
            }
        } else if (arg == QLatin1String("--offset")) {
            QString text;
            if (!value(text))
                return QStringLiteral("--offset needs a width in millimetres");
            const std::optional<double> offset = NonNegativeNumber(text);
            if (!offset || *offset > MaxProductionOffsetMm)
                return QStringLiteral("bad --offset value: %1 (0 to 1 mm)").arg(text);
            options.production.offsetMm = *offset;
        } else if (arg == QLatin1String("--list-builtins")) {
            options.listBuiltins = true;
        } else if (arg == QLatin1String("--json")) {
            options.json = true;
        } else if (arg.startsWith(QLatin1Char('-')) && arg.size() > 1) {
            return QStringLiteral("unknown option: %1").arg(arg);
        } else if (options.templatePath.isEmpty()) {
            options.templatePath = arg;
        } else {
            return QStringLiteral("only one template can be rendered at a time");
        }
    }
    if (options.builtin && !options.templatePath.isEmpty())
        return QStringLiteral("give either --builtin or a template file, not both");
    if (!options.stampPath.isEmpty()) {
        if (options.picturePath.isEmpty())
            return QStringLiteral("--stamp needs -o OUT.pdf");
        if (!options.at)
            return QStringLiteral("--stamp needs --at X,Y");
    } else if (options.at || !options.pages.isEmpty() || options.straddle) {
        return QStringLiteral("--at, --pages and --straddle go with --stamp");
    }
    const SignOptions& sign = options.sign;
    if (sign.p12Path.isEmpty() && (!sign.passwordFile.isEmpty() || !sign.reason.isEmpty() || !sign.location.isEmpty()
                                   || !sign.tsaUrl.isEmpty()))
        return QStringLiteral("--password-file, --reason, --location and --tsa go with --sign");
    if (!sign.p12Path.isEmpty() && options.stampPath.isEmpty())
        return QStringLiteral("--sign goes with --stamp");
    if (!options.caFile.isEmpty() && options.verifyPath.isEmpty())
        return QStringLiteral("--ca goes with --verify");
    if (!options.verifyPath.isEmpty() && (!options.stampPath.isEmpty() || !options.picturePath.isEmpty()))
        return QStringLiteral("--verify is used on its own (with --ca)");
    return std::nullopt;
}

// Stamps the PDF; one line and exit 1 on any failure.
int Stamp(const Options& options, const SealTemplate& record, const SealExtension& extension,
          const PhysicalSize& physical)
{
    QString error;
    const int pageCount = PdfPageCount(options.stampPath, &error);
    if (pageCount < 0)
        return Fail(error);
    const QString list = !options.pages.isEmpty() ? options.pages
        : options.straddle                       ? QStringLiteral("all")
                                                 : QStringLiteral("1");
    const std::optional<std::vector<int>> pages = ParsePageList(list, pageCount, &error);
    if (!pages)
        return Fail(error);
    SealRenderer renderer;
    StampRequest request;
    request.sourcePath = options.stampPath;
    request.outputPath = options.picturePath;
    request.sealPdf = SealPdfDocument(renderer, record, physical, extension);
    if (request.sealPdf.isEmpty())
        return Fail(QStringLiteral("no seal picture: the seal's width and height must be at least 1"));
    request.sealSizeMm = QSizeF(physical.widthMm, physical.heightMm);
    request.centreMm = *options.at;
    request.pages = *pages;
    request.straddle = options.straddle;
    if (request.straddle)
        request.inkSpanMm = SealInkSpan(renderer, record, extension, physical);
    ReportLeftOutPictures(record);
    if (!options.sign.p12Path.isEmpty())
        return RunSignedStamp(request, options.sign);
    const StampResult result = StampPdf(request);
    if (!result.ok)
        return Fail(result.message);
    if (!result.message.isEmpty())
        std::fprintf(stderr, "%s\n", result.message.toLocal8Bit().constData());
    return 0;
}

} // namespace

// Qt's own notes (missing runtime folder and the like) are not for the user of
// a command-line tool; VERMILION_DEBUG brings them back.
void QuietMessages(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtFatalMsg || qEnvironmentVariableIsSet("VERMILION_DEBUG")) {
        std::fprintf(stderr, "%s\n", qFormatLogMessage(type, context, message).toLocal8Bit().constData());
        if (type == QtFatalMsg)
            std::abort();
    }
}

int main(int argc, char** argv)
{
    // Never needs a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(QuietMessages);
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("vermilion-render"));
    // An interrupted save leaves no temporary file behind.
    RemoveTemporaryFilesOnSignals();

    Options options;
    if (const std::optional<QString> error = Parse(QCoreApplication::arguments(), options))
        return Fail(*error + QStringLiteral(" (vermilion-render --help shows the usage)"));
    if (options.help) {
        std::fputs(Usage, stdout);
        return 0;
    }
    if (!options.verifyPath.isEmpty()) {
        const int code = RunVerify(options.verifyPath, options.caFile);
        return code;
    }
    if (options.listBuiltins) {
        for (int id : BuiltinTemplateIds) {
            const QByteArray line = QStringLiteral("%1\t%2\n").arg(id).arg(BuiltinTemplateName(id)).toUtf8();
            std::fwrite(line.constData(), 1, std::size_t(line.size()), stdout);
        }
        return 0;
    }

    SealTemplate record;
    SealExtension extension;
    if (options.builtin) {
        const BuiltinDesign design = *LoadBuiltinDesign(*options.builtin);
        record = design.record;
        extension = design.extension;
    } else if (!options.templatePath.isEmpty()) {
        const TemplateFileResult read = ReadTemplateFile(QFile::encodeName(options.templatePath).toStdString());
        if (read.status != TemplateFileStatus::Ok)
            return Fail(QString::fromStdString(read.message));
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
        return Fail(QStringLiteral("the picture at %1 dpi (%2 x %3 mm) would not be 1 to 2^28 pixels")
                        .arg(options.dpi)
                        .arg(physical.widthMm)
                        .arg(physical.heightMm));

    if (options.json) {
        const QByteArray json = RecordToJson(record, extension);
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
        const TemplateFileResult saved
            = WriteTemplateFile(QFile::encodeName(options.saveTemplatePath).toStdString(), record, extension);
        if (saved.status != TemplateFileStatus::Ok)
            return Fail(QString::fromStdString(saved.message));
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
        ReportLeftOutPictures(record);
        if (!result.ok)
            return Fail(result.message.isEmpty() ? QStringLiteral("no seal picture: the seal's width and height must be at least 1 and at most 2^28 pixels in all")
                                                 : result.message);
    }
    return 0;
}
