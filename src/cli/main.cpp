// vermilion-render: renders a seal template without a display.
//
//   vermilion-render [--builtin ID | TEMPLATE.cst] [-o PICTURE] [--save-template FILE.cst] [--json]

#include "BuiltinTemplates.h"
#include "PictureExport.h"
#include "RecordJson.h"
#include "SealDefaults.h"
#include "SealRenderer.h"
#include "TemplateFile.h"
#include "TemporaryFileCleanup.h"

#include <QByteArray>
#include <QFile>
#include <QGuiApplication>
#include <QStringList>

#include <cstdio>
#include <cstdlib>
#include <optional>

using namespace vermilion;

namespace {

const char Usage[] = "usage: vermilion-render [--builtin ID | TEMPLATE.cst] [-o PICTURE] "
                     "[--save-template FILE.cst] [--json]\n";

struct Options {
    std::optional<int> builtin;
    QString templatePath;
    QString picturePath;
    QString saveTemplatePath;
    bool json = false;
    bool help = false;
};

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
            if (ok && n >= 1 && n <= int(BuiltinTemplateIds.size()))
                n = BuiltinTemplateIds[std::size_t(n - 1)];
            if (!ok || !LoadBuiltinTemplate(n))
                return QStringLiteral("unknown built-in template: %1 (1 to 5, or 323, 324, 325, 326, 330)").arg(id);
            options.builtin = n;
        } else if (arg == QLatin1String("-o")) {
            if (!value(options.picturePath) || options.picturePath.isEmpty())
                return QStringLiteral("-o needs a picture path");
        } else if (arg == QLatin1String("--save-template")) {
            if (!value(options.saveTemplatePath) || options.saveTemplatePath.isEmpty())
                return QStringLiteral("--save-template needs a file path");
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
    return std::nullopt;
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
    if (const std::optional<QString> error = Parse(QCoreApplication::arguments(), options)) {
        std::fputs(Usage, stderr);
        return Fail(*error);
    }
    if (options.help) {
        std::fputs(Usage, stdout);
        return 0;
    }

    SealTemplate record;
    if (options.builtin) {
        record = *LoadBuiltinTemplate(*options.builtin);
    } else if (!options.templatePath.isEmpty()) {
        const TemplateFileResult read = ReadTemplateFile(QFile::encodeName(options.templatePath).toStdString());
        if (read.status != TemplateFileStatus::Ok)
            return Fail(QString::fromStdString(read.message));
        record = *read.record;
    } else {
        FillDefaultTemplate(record);
    }

    if (options.json) {
        const QByteArray json = RecordToJson(record);
        std::fwrite(json.constData(), 1, std::size_t(json.size()), stdout);
    }
    if (!options.saveTemplatePath.isEmpty()) {
        const TemplateFileResult saved
            = WriteTemplateFile(QFile::encodeName(options.saveTemplatePath).toStdString(), record);
        if (saved.status != TemplateFileStatus::Ok)
            return Fail(QString::fromStdString(saved.message));
    }
    if (!options.picturePath.isEmpty()) {
        SealRenderer renderer([&record](SealTemplate& target) { target = record; });
        const PictureExportResult result = ExportSealPicture(renderer, options.picturePath);
        if (!result.ok)
            return Fail(result.message.isEmpty() ? QStringLiteral("no seal picture: the seal's width and height must be at least 1 and at most 2^28 pixels in all")
                                                 : result.message);
    }
    return 0;
}
