/*
 * Reads a stamping job, a JSON object naming input PDFs, one output pattern, a list of seals and
 * optional signing, into a StampingJob. Members wraps each JSON object: every value read marks its
 * key as known, done() then rejects any unknown key, and the first error message is kept in a
 * string shared by all readers. ReadStampingJob reads the top level, ReadSeal reads each entry of
 * stamps and ReadSign reads the sign object. Relative paths are resolved against the job file's
 * folder only after their checks pass.
 */
#include "StampingJob.h"

#include "BuiltinTemplates.h"
#include "CliLanguage.h"
#include "FileFailureText.h"
#include "ReadableFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

#include <cerrno>
#include <cmath>

namespace vermilion {

namespace {

// One megabyte; a larger job file is refused with its own message.
constexpr qint64 MaxJobFileBytes = 1024 * 1024;

// Reads the members of one JSON object, refusing any it does not know.
class Members {
public:
    // The error string is held by reference, so it must outlive the object, and nested readers
    // share the caller's string.
    Members(const QJsonObject& object, QString where, QString& error)
        : m_object(object)
        , m_where(std::move(where))
        , m_error(error)
    {
    }

    bool has(const char* key) const { return m_object.contains(QLatin1String(key)); }
    // Reading a key marks it as known even when it is absent, so optional members never trip
    // done().
    QJsonValue value(const char* key)
    {
        m_known << QLatin1String(key);
        return m_object.value(QLatin1String(key));
    }
    // The whole object's name in messages ("stamps[1]").
    const QString& where() const { return m_where; }
    // For where "stamps[1]" and key "keyword" this gives "stamps[1].keyword"; at the top level it
    // gives just the key.
    QString name(const char* key) const
    {
        return m_where.isEmpty() ? QString::fromLatin1(key) : m_where + QLatin1Char('.') + QLatin1String(key);
    }

    // Keeps only the first message, so later checks cannot overwrite the real cause; returning
    // false lets callers write return fail(...).
    bool fail(const QString& message)
    {
        if (m_error.isEmpty())
            m_error = message;
        return false;
    }
    bool wrongType(const char* key, const QString& expected)
    {
        return fail(CliText::tr("任务的 %1 应为%2").arg(name(key), expected));
    }

    // Text, or nothing (absent); false with the error when of another type.
    bool text(const char* key, QString& out, bool required = false)
    {
        const QJsonValue v = value(key);
        // An absent key leaves out unchanged, so the caller's default stands.
        if (v.isUndefined()) {
            if (required)
                return fail(CliText::tr("任务缺少 %1").arg(name(key)));
            return true;
        }
        if (!v.isString())
            return wrongType(key, CliText::tr("文字"));
        out = v.toString();
        return true;
    }
    bool flag(const char* key, bool& out)
    {
        const QJsonValue v = value(key);
        if (v.isUndefined())
            return true;
        if (!v.isBool())
            return wrongType(key, CliText::tr(" true 或 false"));
        out = v.toBool();
        return true;
    }
    // Two finite numbers from low to high.
    bool pair(const char* key, std::optional<QPointF>& out, double low, double high)
    {
        const QJsonValue v = value(key);
        if (v.isUndefined())
            return true;
        // A non-array gives an empty array here, which the size check then rejects. For example,
        // [10, 20] with the range 0 to 100000 gives the point (10, 20).
        const QJsonArray a = v.toArray();
        if (!v.isArray() || a.size() != 2 || !a[0].isDouble() || !a[1].isDouble() || !Within(a[0].toDouble(), low, high)
            || !Within(a[1].toDouble(), low, high))
            return fail(CliText::tr("任务的 %1 应为两个 %2 到 %3 之间的数（毫米）").arg(name(key)).arg(low).arg(high));
        out = QPointF(a[0].toDouble(), a[1].toDouble());
        return true;
    }

    // Every member was read.
    bool done()
    {
        // Any key never passed to value() fails, named by its path, such as "sign.colour".
        for (auto it = m_object.begin(); it != m_object.end(); ++it) {
            if (!m_known.contains(it.key()))
                return fail(CliText::tr("任务中没有 %1 这一项").arg(m_where.isEmpty() ? it.key()
                                                                                 : m_where + QLatin1Char('.') + it.key()));
        }
        // Also false when an earlier read already failed.
        return m_error.isEmpty();
    }

private:
    static bool Within(double value, double low, double high)
    {
        // Rejects NaN and infinities as well as values outside the closed range.
        return std::isfinite(value) && value >= low && value <= high;
    }

    QJsonObject m_object;
    QString m_where;
    QString& m_error;
    QStringList m_known;
};

// A path of the job, relative to the job file's folder.
QString InFolder(const QString& folder, const QString& path)
{
    // For folder "/jobs", "seal.cst" becomes "/jobs/seal.cst", and an absolute path only gets
    // cleaned. An empty path stays empty, so options that were never given stay unset.
    return path.isEmpty() ? path : QDir::cleanPath(QDir(folder).absoluteFilePath(path));
}

bool ReadJitter(Members& members, std::optional<StampJitter>& out)
{
    const QJsonValue v = members.value("jitter");
    if (v.isUndefined())
        return true;
    const QJsonArray a = v.toArray();
    bool ok = v.isArray() && (a.size() == 2 || a.size() == 3);
    StampJitter jitter;
    if (ok) {
        // Defaulting to -1 makes a non-number fail the range check as well as the type check.
        jitter.maxDegrees = a[0].toDouble(-1);
        jitter.maxShiftMm = a[1].toDouble(-1);
        ok = a[0].isDouble() && a[1].isDouble() && jitter.maxDegrees >= 0 && jitter.maxDegrees <= 180
            && jitter.maxShiftMm >= 0 && jitter.maxShiftMm <= 100;
        if (ok && a.size() == 3) {
            const double seed = a[2].toDouble(-1);
            // The seed must be a whole number from 0 to 2^53 - 1, the largest integer a double
            // holds exactly.
            ok = a[2].isDouble() && seed >= 0 && seed <= 9007199254740991.0 && std::floor(seed) == seed;
            jitter.seed = std::uint64_t(seed);
        }
    }
    if (!ok)
        return members.fail(CliText::tr("任务的 %1 应为 [角度, 毫米] 或 [角度, 毫米, 种子]：角度 0 到 180，毫米 0 到 100")
                                .arg(members.name("jitter")));
    out = jitter;
    return true;
}

bool ReadSeal(const QJsonValue& value, int index, const QString& folder, JobSeal& seal, QString& error)
{
    const QString where = QStringLiteral("stamps[%1]").arg(index);
    // An entry that is not an object fails before any of its members is read.
    if (!value.isObject()) {
        error = CliText::tr("任务的 %1 应为 JSON 对象").arg(where);
        return false;
    }
    Members m(value.toObject(), where, error);
    QString templateName;
    QString occurrence;
    std::optional<QPointF> at;
    std::optional<QPointF> offset;
    StampJob& place = seal.place;
    // Each reader stops the chain at the first failure and leaves its message in error.
    if (!m.text("template", templateName) || !m.text("keyword", place.keyword) || !m.text("occurrence", occurrence)
        || !m.pair("offsetMm", offset, -1000, 1000) || !m.pair("atMm", at, 0, 100000) || !m.flag("ocr", place.ocr)
        || !ReadJitter(m, place.jitter))
        return false;
    const QJsonValue pages = m.value("pages");
    // A page list may be text as typed or a positive whole number: 3 becomes "3", while 0 or 2.5
    // is refused.
    if (pages.isString())
        place.pages = pages.toString();
    else if (pages.isDouble() && pages.toDouble() >= 1 && std::floor(pages.toDouble()) == pages.toDouble())
        place.pages = QString::number(qint64(pages.toDouble()));
    else if (!pages.isUndefined())
        return m.wrongType("pages", CliText::tr("页码列表，如 \"1,3-5\"、\"last\" 或 \"odd\""));
    const QJsonValue straddle = m.value("straddle");
    // The object form turns straddle on and may carry its own pages and edge, which a nested
    // Members reads under the path "stamps[i].straddle".
    if (straddle.isObject()) {
        place.straddle = true;
        Members s(straddle.toObject(), m.name("straddle"), error);
        QString straddlePages;
        QString edge;
        if (!s.text("pages", straddlePages) || !s.text("edge", edge) || !s.done())
            return false;
        // The straddle's own pages replace the seal's pages.
        if (!straddlePages.isEmpty())
            place.pages = straddlePages;
        // An empty edge keeps the default right edge.
        if (edge == QLatin1String("left"))
            place.straddleEdge = StraddleEdge::Left;
        else if (!edge.isEmpty() && edge != QLatin1String("right"))
            return s.fail(CliText::tr("任务的 %1 应为 \"right\" 或 \"left\"").arg(s.name("edge")));
    } else if (straddle.isBool()) {
        place.straddle = straddle.toBool();
    } else if (!straddle.isUndefined()) {
        return m.wrongType("straddle", CliText::tr(" true 或 {\"pages\": …, \"edge\": …}"));
    }
    // Called only after straddle is read, so that key counts as known.
    if (!m.done())
        return false;

    // With no template the seal keeps its default source. A "builtin:" name is checked now; a file
    // name is only resolved.
    if (!templateName.isEmpty()) {
        if (templateName.startsWith(QLatin1String("builtin:"))) {
            const std::optional<DesignSource> source = DesignSourceNamed(templateName, error);
            if (!source)
                return false;
            seal.source = *source;
        } else {
            seal.source.path = InFolder(folder, templateName);
        }
    }
    const bool byKeyword = !place.keyword.isEmpty();
    // A keyword made only of spaces is refused, while an absent keyword means some other
    // placement.
    if (byKeyword && place.keyword.simplified().isEmpty())
        return m.fail(CliText::tr("任务的 %1 是空的").arg(m.name("keyword")));
    // Exactly one placement must be chosen, and atMm alongside straddle counts only as straddle.
    // Straddle plus atMm gives 1 and passes, keyword plus atMm gives 2 and fails, and none gives 0
    // and fails.
    const int ways = int(byKeyword) + int(place.straddle) + int(at.has_value() && !place.straddle);
    if (ways != 1)
        return m.fail(CliText::tr("任务的 %1 要且只能用 keyword、atMm 或 straddle 中的一种方式放置图章").arg(where));
    if (!byKeyword && (offset || !occurrence.isEmpty()))
        return m.fail(CliText::tr("任务的 %1：occurrence 和 offsetMm 只能与 keyword 一起使用").arg(where));
    if (!byKeyword && place.ocr)
        return m.fail(CliText::tr("任务的 %1：ocr 只能与 keyword 一起使用").arg(where));
    if (occurrence == QLatin1String("first"))
        place.occurrence = KeywordOccurrence::First;
    else if (occurrence == QLatin1String("last"))
        place.occurrence = KeywordOccurrence::Last;
    else if (!occurrence.isEmpty() && occurrence != QLatin1String("all"))
        return m.fail(CliText::tr("任务的 %1 应为 \"first\"、\"last\" 或 \"all\"").arg(m.name("occurrence")));
    place.keywordOffset = offset.value_or(QPointF());
    place.at = at.value_or(QPointF());
    // Set only for a straddle with no atMm; place.at then stays at (0, 0).
    place.midHeight = place.straddle && !at;
    return true;
}

bool ReadSign(const QJsonValue& value, const QString& folder, StampingJob& job, int sealCount, QString& error)
{
    if (!value.isObject()) {
        error = CliText::tr("任务的 sign 应为 JSON 对象");
        return false;
    }
    Members m(value.toObject(), QStringLiteral("sign"), error);
    SignOptions sign;
    double certify = 0;
    double appearance = 0;
    QString level;
    // Read here so done() counts them as known; their values are checked after the text members.
    const QJsonValue certifyValue = m.value("certify");
    const QJsonValue appearanceValue = m.value("appearance");
    const QJsonValue revocation = m.value("revocation");
    if (!m.text("p12", sign.p12Path, true) || !m.text("passwordFile", sign.passwordFile) || !m.text("tsa", sign.tsaUrl)
        || !m.text("reason", sign.reason) || !m.text("location", sign.location) || !m.text("ca", sign.caFile)
        || !m.text("padesLevel", level) || !m.done())
        return false;
    if (!level.isEmpty()) {
        // When no name matches, sign.level stays empty, and the next check reports it.
        static const std::pair<const char*, PadesLevel> levels[] = {
            {"B-B", PadesLevel::BB}, {"B-T", PadesLevel::BT}, {"B-LT", PadesLevel::BLT}, {"B-LTA", PadesLevel::BLTA}};
        for (const auto& [name, named] : levels) {
            if (level == QLatin1String(name))
                sign.level = named;
        }
        if (!sign.level)
            return m.fail(CliText::tr("任务的 sign.padesLevel 应为 \"B-B\"、\"B-T\"、\"B-LT\" 或 \"B-LTA\""));
        // Every level above B-B needs a timestamp server.
        if (*sign.level != PadesLevel::BB && sign.tsaUrl.isEmpty())
            return m.fail(CliText::tr("任务的 sign.padesLevel %1 需要 sign.tsa 给出时间戳服务器").arg(level));
    }
    if (!revocation.isUndefined()) {
        const QJsonArray files = revocation.toArray();
        bool ok = revocation.isArray();
        // ok stays false after the first empty or non-text entry, so only the entries before it
        // are collected.
        for (const QJsonValue& file : files) {
            ok = ok && file.isString() && !file.toString().isEmpty();
            if (ok)
                sign.revocationFiles << InFolder(folder, file.toString());
        }
        if (!ok)
            return m.fail(CliText::tr("任务的 sign.revocation 应为文件名的列表（DER 格式的 OCSP 响应或 CRL）"));
        // Revocation files are allowed only with padesLevel B-LT or B-LTA; with no level at all
        // they fail too.
        if (!sign.level || (*sign.level != PadesLevel::BLT && *sign.level != PadesLevel::BLTA))
            return m.fail(CliText::tr("任务的 sign.revocation 只能与 padesLevel B-LT 或 B-LTA 一起使用"));
    }
    if (!certifyValue.isUndefined()) {
        certify = certifyValue.toDouble(-1);
        // Defaulting to -1 makes a non-number fail too; only 1, 2 and 3 are accepted.
        if (!certifyValue.isDouble() || (certify != 1 && certify != 2 && certify != 3))
            return m.fail(CliText::tr("任务的 sign.certify 应为 1、2 或 3"));
        sign.certify = int(certify);
    }
    if (!appearanceValue.isUndefined()) {
        appearance = appearanceValue.toDouble(-1);
        // Must be a whole number that indexes stamps: with two seals, only 0 and 1 pass.
        if (!appearanceValue.isDouble() || appearance < 0 || appearance >= sealCount
            || std::floor(appearance) != appearance)
            return m.fail(CliText::tr("任务的 sign.appearance 应为 stamps 中一个图章的序号（0 到 %1）").arg(sealCount - 1));
        job.appearance = int(appearance);
    }
    // Resolved last; an empty password file or CA file stays empty.
    sign.p12Path = InFolder(folder, sign.p12Path);
    sign.passwordFile = InFolder(folder, sign.passwordFile);
    sign.caFile = InFolder(folder, sign.caFile);
    job.sign = sign;
    return true;
}

// Any of *, ? or [ marks the text as a file-name pattern.
bool HasWildcard(const QString& text)
{
    return text.contains(QLatin1Char('*')) || text.contains(QLatin1Char('?')) || text.contains(QLatin1Char('['));
}

} // namespace

// A name without the "builtin:" prefix passes through as a file path, unchecked.
std::optional<DesignSource> DesignSourceNamed(const QString& name, QString& error)
{
    DesignSource source;
    if (!name.startsWith(QLatin1String("builtin:"))) {
        source.path = name;
        return source;
    }
    bool ok = false;
    // sizeof minus one is the prefix's length without its terminator, so "builtin: 3" yields 3
    // after trimming.
    int id = name.mid(int(sizeof "builtin:" - 1)).trimmed().toInt(&ok);
    // A number from 1 to BuiltinPositionCount is a position in the list, so "builtin:1" means
    // BuiltinTemplateIds[0]. Any other number is taken as an identifier itself, and
    // LoadBuiltinDesign decides whether it exists.
    if (ok && id >= 1 && id <= BuiltinPositionCount)
        id = BuiltinTemplateIds[std::size_t(id - 1)];
    if (!ok || !LoadBuiltinDesign(id)) {
        error = CliText::tr("没有这个内置模版：%1").arg(name);
        return std::nullopt;
    }
    source.builtin = id;
    return source;
}

std::optional<StampingJob> ReadStampingJob(const QByteArray& json, const QString& folder, QString& error)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        error = CliText::tr("任务不是有效的 JSON：%1").arg(parseError.errorString());
        return std::nullopt;
    }
    if (!document.isObject()) {
        error = CliText::tr("任务不是 JSON 对象");
        return std::nullopt;
    }
    StampingJob job;
    Members m(document.object(), QString(), error);
    QString schema;
    QString report;
    // The three structured members are fetched before done() so they are not reported as unknown;
    // they are validated below.
    const QJsonValue inputs = m.value("inputs");
    const QJsonValue stamps = m.value("stamps");
    const QJsonValue sign = m.value("sign");
    if (!m.text("$schema", schema) || !m.text("output", job.output, true) || !m.text("report", report)
        || !m.flag("overwrite", job.overwrite) || !m.done())
        return std::nullopt;

    QStringList inputList;
    // inputs is either one name or a non-empty list of non-empty names; anything else fails.
    if (inputs.isString()) {
        inputList << inputs.toString();
    } else if (inputs.isArray() && !inputs.toArray().isEmpty()) {
        for (const QJsonValue& input : inputs.toArray()) {
            if (!input.isString() || input.toString().isEmpty()) {
                m.wrongType("inputs", CliText::tr("文件名或文件名样式的列表"));
                return std::nullopt;
            }
            inputList << input.toString();
        }
    } else {
        m.fail(inputs.isUndefined() ? CliText::tr("任务缺少 inputs") : CliText::tr("任务的 inputs 应为文件名或文件名样式的列表"));
        return std::nullopt;
    }
    for (const QString& input : inputList) {
        if (HasWildcard(QFileInfo(input).path()))
            return m.fail(CliText::tr("任务的 inputs 中 %1：只有文件名部分可以有 *、? 或 [ ]").arg(input)), std::nullopt;
        job.inputs << InFolder(folder, input);
    }

    // stamps must be a non-empty array; its entries are read in order, and the first bad one stops
    // the job.
    if (!stamps.isArray() || stamps.toArray().isEmpty()) {
        m.fail(CliText::tr("任务的 stamps 应为图章的列表（至少一个）"));
        return std::nullopt;
    }
    const QJsonArray stampList = stamps.toArray();
    for (qsizetype i = 0; i < stampList.size(); ++i) {
        JobSeal seal;
        if (!ReadSeal(stampList[i], int(i), folder, seal, error))
            return std::nullopt;
        job.seals.push_back(seal);
    }
    // Read after stamps because the appearance index is checked against the number of seals just
    // read.
    if (!sign.isUndefined() && !ReadSign(sign, folder, job, int(job.seals.size()), error))
        return std::nullopt;

    // The output: a .pdf pattern that tells the inputs' results apart.
    if (QFileInfo(job.output).suffix().compare(QLatin1String("pdf"), Qt::CaseInsensitive) != 0)
        return m.fail(CliText::tr("任务的 output 应以 .pdf 结尾：%1").arg(job.output)), std::nullopt;
    // A pattern counts as named when it holds {stem} or {name}. The .pdf check just before ignores
    // case, so "out.PDF" passes.
    const bool named = job.output.contains(QLatin1String("{stem}")) || job.output.contains(QLatin1String("{name}"));
    // Several means more than one input, or a single input that is a pattern; one plain input may
    // use a fixed output name.
    const bool several = job.inputs.size() > 1 || HasWildcard(job.inputs.value(0));
    if (several && !named)
        return m.fail(CliText::tr("任务有多个输入文件：output 要用 {stem} 或 {name} 区分它们的结果")), std::nullopt;
    // Resolved only after the checks, which run on the output as written.
    job.output = InFolder(folder, job.output);
    job.reportPath = InFolder(folder, report);
    return job;
}

std::optional<StampingJob> ReadStampingJobFile(const QString& path, QString& error)
{
    QByteArray bytes;
    int readError = 0;
    // A file over the 1 MB limit gets its own message; any other read error gets the general file
    // message.
    if (!ReadRegularFile(QFile::encodeName(path).toStdString(), std::size_t(MaxJobFileBytes), bytes, readError, true)) {
        error = readError == EFBIG ? CliText::tr("打开失败 %1：任务文件大于 1 MB").arg(path)
                                   : FileFailureText(FileAction::Open, path, readError);
        return std::nullopt;
    }
    // Relative paths in the job are taken from the job file's own folder.
    std::optional<StampingJob> job = ReadStampingJob(bytes, QFileInfo(path).absolutePath(), error);
    // Every reading error is prefixed with the job file's path.
    if (!job)
        error = CliText::tr("任务文件 %1：%2").arg(path, error);
    return job;
}

} // namespace vermilion
