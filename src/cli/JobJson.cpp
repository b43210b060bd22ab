/*
 * Turns a JSON job object into the argument list that would be typed for the same job, then hands
 * that list to parseCommandLine so that both forms are checked the same way. Each member's name is
 * matched against the option tables, and OptionText turns its value into text. The first member
 * that fails ends the reading with its message.
 */
#include "JobJson.h"

#include "CliLanguage.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>
#include <QLocale>

#include <cmath>

namespace vermilion {

namespace {

// The options a job file may give: those that take a value, and those that take none.
constexpr const char* ValueOptions[] = {"builtin", "dpi",   "size-mm", "aged",  "offset", "save-template", "stamp",
                                        "at",      "pages", "sign",    "password-file", "reason", "location", "tsa",
                                        "ca",      "batch", "template"};
// negative is in neither table because it may be given either as text or as true/false.
constexpr const char* FlagOptions[] = {"mirror", "mono", "straddle", "overwrite", "json"};

// A plain search for an exact match, case included.
bool Named(const QString& key, const auto& names)
{
    for (const char* name : names) {
        if (key == QLatin1String(name))
            return true;
    }
    return false;
}

// A value as the command line would have it typed: text, or a number as
// JSON wrote it (1e3, 0.5); nothing for another type.
std::optional<QString> OptionText(const QJsonValue& value)
{
    if (value.isString())
        return value.toString();
    // Non-finite numbers, booleans, null, arrays and objects give nothing. FloatingPointShortest
    // writes the fewest digits that read back as the same double, so 300 becomes "300" and 1e3
    // becomes "1000".
    if (value.isDouble() && std::isfinite(value.toDouble()))
        return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    return std::nullopt;
}

} // namespace

CommandLine readJobJson(const QByteArray& json)
{
    CommandLine refused;
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        refused.error = CliText::tr("任务不是有效的 JSON：%1").arg(parseError.errorString());
        return refused;
    }
    if (!document.isObject()) {
        refused.error = CliText::tr("任务不是 JSON 对象");
        return refused;
    }
    // parseCommandLine expects the program's name first, as in a real argv.
    QStringList args{QStringLiteral("vermilion-render")};
    const QJsonObject object = document.object();
    for (auto it = object.begin(); it != object.end(); ++it) {
        const QString& key = it.key();
        const QJsonValue value = it.value();
        const std::optional<QString> text = OptionText(value);
        if (key == QLatin1String("source") || key == QLatin1String("output") || Named(key, ValueOptions)) {
            if (!text) {
                refused.error = CliText::tr("任务的 %1 应为文字或数").arg(key);
                return refused;
            }
            // A lone "-" passes; any longer text starting with "-" would be read by the parser as
            // an option.
            if (key == QLatin1String("source") && text->startsWith(QLatin1Char('-')) && text->size() > 1) {
                // Never an option in a file's place.
                refused.error = CliText::tr("任务的 source 不能以 - 开头：%1").arg(*text);
                return refused;
            }
            // Only source stays a bare argument. The others become two arguments: "dpi": 300 gives
            // --dpi 300, and "output": "a.png" gives -o a.png.
            if (key == QLatin1String("source"))
                args << *text;
            else
                args << (key == QLatin1String("output") ? QStringLiteral("-o") : QStringLiteral("--") + key) << *text;
        } else if (Named(key, FlagOptions) || key == QLatin1String("negative")) {
            // Text or a number for negative is passed joined, as --negative=value. As a bool it
            // acts like the other flags, and false adds nothing.
            if (key == QLatin1String("negative") && text) {
                args << QStringLiteral("--negative=") + *text;
            } else if (value.isBool()) {
                if (value.toBool())
                    args << QStringLiteral("--") + key;
            } else {
                refused.error = CliText::tr("任务的 %1 应为 true 或 false").arg(key);
                return refused;
            }
        } else {
            refused.error = CliText::tr("任务中没有 %1 这一项").arg(key);
            return refused;
        }
    }
    // The parser checks everything again, and its result, error included, is returned unchanged.
    return parseCommandLine(args);
}

} // namespace vermilion
