/*
 * Turns vermilion-render's argument list into a RenderJob. Parse reads each argument in turn,
 * writing simple settings straight into the job and collecting the stamping, signing and batch
 * options in a private Options record. After the whole list is read, it checks how those options
 * combine. parseCommandLine then moves the collected options into the job's stamp, sign, extend
 * and batch parts, but only when Parse returned no error. Value parsers return std::nullopt for
 * bad text, and each option turns that into its own message.
 */
#include "CommandLine.h"

#include "BuiltinTemplates.h"
#include "CliLanguage.h"
#include "Millimetres.h"
#include "SealExtension.h"

#include <QPointF>

#include <cmath>
#include <optional>

namespace vermilion {

namespace {

// A positive finite number, or nothing.
std::optional<double> PositiveNumber(const QString& text)
{
    // The text is trimmed before parsing. A parse that yields infinity or NaN is refused by the
    // isfinite test. Example: "300" gives 300, while "0" and "-2" give nothing.
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value) || value <= 0)
        return std::nullopt;
    return value;
}

// The same as PositiveNumber, except that zero is accepted; "0" gives 0 and "-0.5" gives nothing.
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
    // Splits on 'x' in either case, so "40X30" works. Empty parts are kept, so "40x" has two parts
    // and its empty height reaches ParseMillimetresToUm instead of being dropped. "1x2x3" has
    // three parts and is refused.
    const QStringList parts = text.split(QLatin1Char('x'), Qt::KeepEmptyParts, Qt::CaseInsensitive);
    if (parts.size() > 2)
        return std::nullopt;
    SealExtension extension;
    // A result of 0 from ParseMillimetresToUm counts as a failed width. With a single part ("40"),
    // only the width is set here.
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
    // Read as a 64-bit number and compared before narrowing, so text beyond int's range fails the
    // bounds instead of wrapping. With high 2147483647, "3000000000" gives nothing.
    const qlonglong value = text.trimmed().toLongLong(&ok);
    if (!ok || value < low || value > high)
        return std::nullopt;
    return int(value);
}

// A shift in millimetres, either way.
std::optional<double> MillimetreShift(const QString& text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    // Accepts -1000 to 1000 inclusive, in either direction; "-12.5" gives -12.5, and "1000.1"
    // gives nothing.
    if (!ok || !std::isfinite(value) || std::abs(value) > 1000)
        return std::nullopt;
    return value;
}

// "DEG,MM" or "DEG,MM,SEED".
std::optional<StampJitter> ParseJitter(const QString& text)
{
    // "5,2" gives up to 5 degrees and 2 mm with the seed left at StampJitter's own value. "5,2,9"
    // also sets seed 9. "5" or "5,2,9,1" is refused.
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() < 2 || parts.size() > 3)
        return std::nullopt;
    const std::optional<double> degrees = NonNegativeNumber(parts[0]);
    const std::optional<double> shift = NonNegativeNumber(parts[1]);
    if (!degrees || *degrees > 180 || !shift || *shift > 100)
        return std::nullopt;
    StampJitter jitter;
    jitter.maxDegrees = *degrees;
    jitter.maxShiftMm = *shift;
    if (parts.size() == 3) {
        bool ok = false;
        // A third part that is not an unsigned whole number, such as "5,2,x", fails the whole
        // value.
        jitter.seed = parts[2].trimmed().toULongLong(&ok);
        if (!ok)
            return std::nullopt;
    }
    return jitter;
}

// "B-B", "B-T", "B-LT" or "B-LTA" (any case), else nothing.
std::optional<PadesLevel> ParsePadesLevel(const QString& text)
{
    // Trimmed and uppercased, so " b-lta " gives BLTA; any other spelling, such as "BLT", gives
    // nothing.
    const QString level = text.trimmed().toUpper();
    if (level == QLatin1String("B-B"))
        return PadesLevel::BB;
    if (level == QLatin1String("B-T"))
        return PadesLevel::BT;
    if (level == QLatin1String("B-LT"))
        return PadesLevel::BLT;
    if (level == QLatin1String("B-LTA"))
        return PadesLevel::BLTA;
    return std::nullopt;
}

// The options as they are read, before they are made into a job.
struct Options {
    QString stampPath;
    // Left empty when --at is not given; parseCommandLine uses that absence to choose a straddle
    // seal's mid-height.
    std::optional<QPointF> at;
    bool atHeightOnly = false; // --at ,Y: a cross-page seal's height
    QString pages;
    bool straddle = false;
    std::optional<StraddleEdge> straddleEdge;
    QString keyword;
    std::optional<KeywordOccurrence> occurrence;
    std::optional<QPointF> keywordOffset;
    bool ocr = false;
    std::optional<StampJitter> jitter;
    SignOptions sign;
    QString batchPath;     // --batch
    QString batchTemplate; // --template
    bool overwrite = false;
};

// Reads the arguments into the job; an error message on failure.
std::optional<QString> Parse(const QStringList& args, RenderJob& job, Options& options)
{
    // Starts at 1 so that args[0], the program's own name, is never taken as a template path.
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString& arg = args[i];
        // Takes the next argument as this option's value and advances i past it, so the value is
        // never read as an option, even one starting with '-'. Returns false when the option is
        // the last argument.
        auto value = [&](QString& out) -> bool {
            if (i + 1 >= args.size())
                return false;
            out = args[++i];
            return true;
        };
        if (arg == QLatin1String("-h") || arg == QLatin1String("--help")) {
            job.help = true;
        } else if (arg == QLatin1String("--version")) {
            job.version = true;
        } else if (arg == QLatin1String("--builtin")) {
            QString id;
            if (!value(id))
                return CliText::tr("--builtin 需要一个内置模版的标识");
            bool ok = false;
            // A number from 1 to BuiltinPositionCount is a position and is mapped to the id at
            // that place, so "2" becomes BuiltinTemplateIds[1]. Any other number is taken as an id
            // and must load; text that is not a number fails.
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
            job.source.builtin = n;
        } else if (arg == QLatin1String("-o")) {
            // A missing value and an empty value ("-o ''") are refused alike.
            if (!value(job.output.path) || job.output.path.isEmpty())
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
            if (!value(job.saveTemplatePath) || job.saveTemplatePath.isEmpty())
                return CliText::tr("--save-template 需要文件路径");
        } else if (arg == QLatin1String("--dpi")) {
            QString text;
            if (!value(text))
                return CliText::tr("--dpi 需要每英寸点数");
            const std::optional<double> dpi = PositiveNumber(text);
            if (!dpi)
                return CliText::tr("--dpi 的值无效：%1（应为大于 0 的每英寸点数）").arg(text);
            job.output.dpi = *dpi;
        } else if (arg == QLatin1String("--size-mm")) {
            QString text;
            if (!value(text))
                return CliText::tr("--size-mm 需要宽度或“宽x高”，单位毫米");
            // The parsed size is stored before it is checked; on failure the function returns an
            // error anyway.
            job.changes.physical = ParseSizeMm(text);
            if (!job.changes.physical)
                return CliText::tr("--size-mm 的值无效：%1（W 或 WxH，每项 0.1 到 10000 毫米）").arg(text);
        } else if (arg == QLatin1String("--aged")) {
            QString text;
            if (!value(text))
                return CliText::tr("--aged 需要 0 到 100 的强度，或“强度,种子”，或“强度,种子,毛边”");
            // "S", "S,SEED" or "S,SEED,EDGE"; with an edge, an empty SEED
            // keeps the template's seed.
            const QStringList parts = text.split(QLatin1Char(','));
            // Worked cases: "40" gives strength 40 with no seed or edge. "40,7" adds seed 7.
            // "40,,3" keeps the template's seed (keptSeed) and sets edge 3. "40," has two parts,
            // so its empty seed is parsed and fails. Four parts leave the strength empty and fail.
            const bool keptSeed = parts.size() == 3 && parts[1].trimmed().isEmpty();
            job.changes.agedStrength = parts.size() <= 3 ? WholeNumber(parts[0], 0, MaxAgedStrength) : std::nullopt;
            job.changes.agedSeed = parts.size() >= 2 && !keptSeed ? WholeNumber(parts[1], 0, MaxAgedSeed) : std::nullopt;
            job.changes.agedEdge = parts.size() == 3 ? WholeNumber(parts[2], 0, MaxAgedEdge) : std::nullopt;
            if (!job.changes.agedStrength || (parts.size() >= 2 && !keptSeed && !job.changes.agedSeed)
                || (parts.size() == 3 && !job.changes.agedEdge))
                return CliText::tr("--aged 的值无效：%1（强度 0 到 100，可再加逗号和 0 到 2147483647 的种子，"
                                   "再加逗号和 0 到 100 的毛边）")
                    .arg(text);
        } else if (arg == QLatin1String("--stamp")) {
            if (!value(options.stampPath) || options.stampPath.isEmpty())
                return CliText::tr("--stamp 需要一个 PDF 文件");
        } else if (arg == QLatin1String("--at")) {
            QString text;
            if (!value(text))
                return CliText::tr("--at 需要“X,Y”，单位毫米");
            const QStringList parts = text.split(QLatin1Char(','));
            // ",Y": only the height, for a cross-page seal.
            options.atHeightOnly = parts.size() == 2 && parts[0].trimmed().isEmpty();
            const std::optional<double> x = parts.size() != 2 ? std::nullopt
                : options.atHeightOnly                        ? std::optional<double>(0)
                                                              : NonNegativeNumber(parts[0]);
            const std::optional<double> y = parts.size() == 2 ? NonNegativeNumber(parts[1]) : std::nullopt;
            if (!x || !y)
                return CliText::tr("--at 的值无效：%1（距页面左上角的 X,Y，单位毫米）").arg(text);
            options.at = QPointF(*x, *y);
        } else if (arg == QLatin1String("--keyword")) {
            // simplified() makes a keyword of only spaces count as empty.
            if (!value(options.keyword) || options.keyword.simplified().isEmpty())
                return CliText::tr("--keyword 需要要查找的文字，如“甲方（盖章）”");
        } else if (arg == QLatin1String("--occurrence")) {
            QString text;
            if (!value(text))
                return CliText::tr("--occurrence 需要 first、last 或 all");
            // Trimmed and lowercased, so " LAST " selects Last.
            const QString word = text.trimmed().toLower();
            if (word == QLatin1String("first"))
                options.occurrence = KeywordOccurrence::First;
            else if (word == QLatin1String("last"))
                options.occurrence = KeywordOccurrence::Last;
            else if (word == QLatin1String("all"))
                options.occurrence = KeywordOccurrence::All;
            else
                return CliText::tr("--occurrence 的值无效：%1（first、last 或 all）").arg(text);
        } else if (arg == QLatin1String("--ocr")) {
            options.ocr = true;
        } else if (arg == QLatin1String("--keyword-offset")) {
            QString text;
            if (!value(text))
                return CliText::tr("--keyword-offset 需要“DX,DY”，单位毫米");
            const QStringList parts = text.split(QLatin1Char(','));
            // Both shifts must parse and lie within ±1000 mm; a single number has one part and is
            // refused.
            const std::optional<double> dx = parts.size() == 2 ? MillimetreShift(parts[0]) : std::nullopt;
            const std::optional<double> dy = parts.size() == 2 ? MillimetreShift(parts[1]) : std::nullopt;
            if (!dx || !dy)
                return CliText::tr("--keyword-offset 的值无效：%1（向右、向下的毫米数，各在 -1000 到 1000 之间）")
                    .arg(text);
            options.keywordOffset = QPointF(*dx, *dy);
        } else if (arg == QLatin1String("--straddle-edge")) {
            QString text;
            if (!value(text))
                return CliText::tr("--straddle-edge 需要 right 或 left");
            const QString word = text.trimmed().toLower();
            if (word == QLatin1String("right"))
                options.straddleEdge = StraddleEdge::Right;
            else if (word == QLatin1String("left"))
                options.straddleEdge = StraddleEdge::Left;
            else
                return CliText::tr("--straddle-edge 的值无效：%1（right 或 left）").arg(text);
        } else if (arg == QLatin1String("--jitter")) {
            QString text;
            if (!value(text))
                return CliText::tr("--jitter 需要“角度,毫米”或“角度,毫米,种子”");
            options.jitter = ParseJitter(text);
            if (!options.jitter)
                return CliText::tr("--jitter 的值无效：%1（角度 0 到 180，毫米 0 到 100，种子为非负整数）").arg(text);
        } else if (arg == QLatin1String("--pages")) {
            if (!value(options.pages) || options.pages.trimmed().isEmpty())
                return CliText::tr("--pages 需要页码列表，如 2、1,3-5 或 all");
        } else if (arg == QLatin1String("--sign")) {
            // Only the file is recorded here; a password file, reason, location or TSA without
            // --sign is refused after the loop.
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
        } else if (arg == QLatin1String("--pades-level")) {
            QString text;
            if (!value(text))
                return CliText::tr("--pades-level 需要 B-B、B-T、B-LT 或 B-LTA");
            options.sign.level = ParsePadesLevel(text);
            if (!options.sign.level)
                return CliText::tr("--pades-level 的值无效：%1（B-B、B-T、B-LT 或 B-LTA）").arg(text);
        } else if (arg == QLatin1String("--revocation")) {
            QString file;
            if (!value(file) || file.isEmpty())
                return CliText::tr("--revocation 需要一个 OCSP 响应或证书吊销列表文件（DER）");
            // Repeatable: each --revocation appends one more file.
            options.sign.revocationFiles.append(file);
        } else if (arg == QLatin1String("--certify")) {
            QString text;
            if (!value(text))
                return CliText::tr("--certify 需要认证级别 1、2 或 3");
            const std::optional<int> level = WholeNumber(text, 1, 3);
            if (!level)
                return CliText::tr("--certify 的值无效：%1（1 不允许更改，2 允许填写表单和签名，3 另允许注释）").arg(text);
            options.sign.certify = *level;
        } else if (arg == QLatin1String("--invisible")) {
            options.sign.invisible = true;
        } else if (arg == QLatin1String("--job")) {
            if (!value(job.stampingJobPath) || job.stampingJobPath.isEmpty())
                return CliText::tr("--job 需要任务文件（JSON）");
        } else if (arg == QLatin1String("--verify")) {
            if (!value(job.verifyPath) || job.verifyPath.isEmpty())
                return CliText::tr("--verify 需要一个 PDF 文件");
        } else if (arg == QLatin1String("--extend")) {
            if (!value(job.extendPath) || job.extendPath.isEmpty())
                return CliText::tr("--extend 需要一个已签名的 PDF 文件");
        } else if (arg == QLatin1String("--ca")) {
            if (!value(job.caFile) || job.caFile.isEmpty())
                return CliText::tr("--ca 需要受信任证书的文件（PEM）");
        } else if (arg == QLatin1String("--straddle")) {
            options.straddle = true;
        } else if (arg == QLatin1String("--mirror")) {
            job.output.production.mirror = true;
        } else if (arg == QLatin1String("--mono")) {
            job.output.production.mono = true;
        } else if (arg == QLatin1String("--negative") || arg.startsWith(QLatin1String("--negative="))) {
            job.output.production.negative = true;
            if (arg.size() > int(sizeof "--negative") - 1) {
                const QString text = arg.mid(int(sizeof "--negative"));
                const std::optional<double> margin = NonNegativeNumber(text);
                if (!margin || *margin > MaxNegativeMarginMm)
                    return CliText::tr("--negative 的边框无效：%1（0 到 100 毫米）").arg(text);
                job.output.production.negativeMarginMm = *margin;
            }
        } else if (arg == QLatin1String("--offset")) {
            QString text;
            if (!value(text))
                return CliText::tr("--offset 需要以毫米计的宽度");
            const std::optional<double> offset = NonNegativeNumber(text);
            if (!offset || *offset > MaxProductionOffsetMm)
                return CliText::tr("--offset 的值无效：%1（0 到 1 毫米）").arg(text);
            job.output.production.offsetMm = *offset;
        } else if (arg == QLatin1String("--list-builtins")) {
            job.listBuiltins = true;
        } else if (arg == QLatin1String("--json")) {
            job.json = true;
        } else if (arg == QLatin1String("--schema")) {
            job.schema = true;
        } else if (arg.startsWith(QLatin1Char('-')) && arg.size() > 1) {
            return CliText::tr("未知选项：%1").arg(arg);
        } else if (job.source.path.isEmpty()) {
            job.source.path = arg;
        } else {
            return CliText::tr("一次只能绘制一个模版");
        }
    }
    // The checks from here on run only after every argument has been read, so the order of options
    // on the line never matters.
    if (job.source.builtin && !job.source.path.isEmpty())
        return CliText::tr("--builtin 和模版文件只能给一个");
    // Three arguments means exactly the program name, --job and its file. "render --job a.json
    // --json" has four and is refused.
    if (!job.stampingJobPath.isEmpty() && args.size() != 3)
        return CliText::tr("--job 单独使用：任务文件给出要做的一切");
    if (!options.batchTemplate.isEmpty() && options.batchPath.isEmpty())
        return CliText::tr("--template 要与 --batch 一起使用");
    if (options.overwrite && options.batchPath.isEmpty())
        return CliText::tr("--overwrite 要与 --batch 一起使用（单个 -o 总是替换它的文件）");
    // In batch mode the templates come from the table, --template or --builtin, and -o is a name
    // pattern rather than a single file.
    if (!options.batchPath.isEmpty()) {
        if (job.output.path.isEmpty())
            return CliText::tr("--batch 需要 -o 给出输出文件名的样式，如 out/{id}.png");
        if (!job.source.path.isEmpty())
            return CliText::tr("--batch 的模版由 --template、--builtin 或表格的 template 列给出");
        if (job.source.builtin && !options.batchTemplate.isEmpty())
            return CliText::tr("--template 和 --builtin 只能给一个");
        if (job.json || !job.saveTemplatePath.isEmpty() || !options.sign.p12Path.isEmpty()
            || !job.verifyPath.isEmpty())
            return CliText::tr("--batch 不能与 --json、--save-template、--sign 或 --verify 一起使用");
    }
    // Any one of these options means a seal is being placed on a page, and all of them require
    // --stamp.
    const bool byKeyword = !options.keyword.isEmpty();
    const bool placed = options.at || !options.pages.isEmpty() || options.straddle || byKeyword || options.jitter;
    if (!options.stampPath.isEmpty()) {
        if (job.output.path.isEmpty())
            return CliText::tr("--stamp 需要 -o OUT.pdf");
        if (options.sign.invisible && placed)
            return CliText::tr("--invisible 不盖章：不能与 --at、--pages、--straddle、--keyword 或 --jitter 一起使用");
        if (byKeyword && (options.at || options.straddle))
            return CliText::tr("--keyword 自己决定图章的位置：不能与 --at 或 --straddle 一起使用");
        if (options.atHeightOnly && !options.straddle)
            return CliText::tr("--at 只给高度（,Y）时要与 --straddle 一起使用");
        // Stamping needs some placement: explicit coordinates, a keyword or straddling, unless the
        // signature is invisible and nothing is drawn.
        if (!options.at && !options.sign.invisible && !options.straddle && !byKeyword)
            return CliText::tr("--stamp 需要 --at X,Y、--keyword 文字或 --straddle");
    } else if (placed) {
        return CliText::tr("--at、--pages、--straddle、--keyword 和 --jitter 只能与 --stamp 一起使用");
    }
    if (!byKeyword && (options.occurrence || options.keywordOffset))
        return CliText::tr("--occurrence 和 --keyword-offset 要与 --keyword 一起使用");
    if (!byKeyword && options.ocr)
        return CliText::tr("--ocr 要与 --keyword 一起使用");
    if (options.straddleEdge && !options.straddle)
        return CliText::tr("--straddle-edge 要与 --straddle 一起使用");
    const SignOptions& sign = options.sign;
    const bool extends = !job.extendPath.isEmpty();
    // --extend returns early from this block, so the signing-only checks below are skipped. That
    // lets extendChoice carry --pades-level, --tsa or --revocation without --sign.
    if (extends) {
        if (job.output.path.isEmpty())
            return CliText::tr("--extend 需要 -o OUT.pdf");
        if (!options.stampPath.isEmpty() || !sign.p12Path.isEmpty() || !job.verifyPath.isEmpty()
            || !options.batchPath.isEmpty() || !job.source.path.isEmpty() || job.source.builtin)
            return CliText::tr("--extend 不能与 --stamp、--sign、--verify、--batch 或模版一起使用");
        // With --extend, either no level or B-LT/B-LTA is accepted, and B-LTA also needs a TSA.
        if (sign.level && *sign.level != PadesLevel::BLT && *sign.level != PadesLevel::BLTA)
            return CliText::tr("--extend 只能与 --pades-level B-LT 或 B-LTA 一起使用");
        if (sign.level == PadesLevel::BLTA && sign.tsaUrl.isEmpty())
            return CliText::tr("--pades-level B-T、B-LT 和 B-LTA 需要 --tsa 给出时间戳服务器");
        return std::nullopt;
    }
    // These three groups refuse signing details given without a --sign file.
    if (sign.p12Path.isEmpty() && (!sign.passwordFile.isEmpty() || !sign.reason.isEmpty() || !sign.location.isEmpty()
                                   || !sign.tsaUrl.isEmpty()))
        return CliText::tr("--password-file、--reason、--location 和 --tsa 要与 --sign 一起使用");
    if (sign.p12Path.isEmpty() && (sign.certify > 0 || sign.invisible))
        return CliText::tr("--certify 和 --invisible 要与 --sign 一起使用");
    if (sign.p12Path.isEmpty() && (sign.level || !sign.revocationFiles.isEmpty()))
        return CliText::tr("--pades-level 和 --revocation 要与 --sign 一起使用");
    // Only B-B works without a timestamp server; any higher level needs --tsa.
    if (sign.level && *sign.level != PadesLevel::BB && sign.tsaUrl.isEmpty())
        return CliText::tr("--pades-level B-T、B-LT 和 B-LTA 需要 --tsa 给出时间戳服务器");
    // A missing level compares unequal to both enums, so --revocation without any --pades-level is
    // refused as well.
    if (!sign.revocationFiles.isEmpty() && sign.level != PadesLevel::BLT && sign.level != PadesLevel::BLTA)
        return CliText::tr("--revocation 要与 --pades-level B-LT 或 B-LTA 一起使用");
    if (!sign.p12Path.isEmpty() && options.stampPath.isEmpty())
        return CliText::tr("--sign 要与 --stamp 一起使用");
    if (!job.caFile.isEmpty() && job.verifyPath.isEmpty() && sign.p12Path.isEmpty())
        return CliText::tr("--ca 要与 --verify 或 --sign 一起使用");
    // Verification writes nothing, so neither --stamp nor -o may accompany it.
    if (!job.verifyPath.isEmpty() && (!options.stampPath.isEmpty() || !job.output.path.isEmpty()))
        return CliText::tr("--verify 单独使用（可加 --ca）");
    return std::nullopt;
}

} // namespace

CommandLine parseCommandLine(const QStringList& args)
{
    CommandLine parsed;
    RenderJob& job = parsed.job;
    Options options;
    // On error only the message is meaningful; the job holds whatever the arguments before the
    // failing one had set.
    if (const std::optional<QString> error = Parse(args, job, options)) {
        parsed.error = *error;
        return parsed;
    }
    if (!options.stampPath.isEmpty()) {
        StampJob stamp;
        stamp.sourcePath = options.stampPath;
        // Absent values become defaults: position (0,0), the right edge, and all keyword
        // occurrences.
        stamp.at = options.at.value_or(QPointF());
        stamp.pages = options.pages;
        stamp.straddle = options.straddle;
        stamp.straddleEdge = options.straddleEdge.value_or(StraddleEdge::Right);
        // Mid-height is used only for a straddle seal without --at; "--at ,Y" sets at, so Y is
        // used instead.
        stamp.midHeight = options.straddle && !options.at;
        stamp.keyword = options.keyword;
        stamp.occurrence = options.occurrence.value_or(KeywordOccurrence::All);
        stamp.keywordOffset = options.keywordOffset.value_or(QPointF());
        stamp.ocr = options.ocr;
        stamp.jitter = options.jitter;
        job.output.stamp = stamp;
    }
    if (!options.sign.p12Path.isEmpty()) {
        // The --ca file is copied into the signing options, so signing and verification use the
        // same trusted certificates.
        job.output.sign = options.sign;
        job.output.sign->caFile = job.caFile;
    }
    if (!job.extendPath.isEmpty()) {
        // Filled even when --sign was not given, since the --extend branch of Parse permits the
        // level, TSA and revocation files on their own.
        job.extendChoice = options.sign;
        job.extendChoice.caFile = job.caFile;
    }
    if (!options.batchPath.isEmpty())
        job.batch = BatchTable{options.batchPath, options.batchTemplate, options.overwrite};
    return parsed;
}

} // namespace vermilion
