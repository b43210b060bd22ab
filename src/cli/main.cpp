// vermilion-render: renders a seal template without a display.
//
//   vermilion-render [--builtin ID | TEMPLATE.cst|.json] [-o PICTURE] [--dpi N] [--size-mm W[xH]]
//                    [--aged STRENGTH[,SEED[,EDGE]]] [--save-template FILE.cst|.json] [--json]
//                    [--mirror] [--negative[=MARGIN_MM]] [--mono] [--offset MM]
//   vermilion-render [SOURCE] --stamp IN.pdf --at X,Y [--pages LIST] [--straddle] -o OUT.pdf
//   vermilion-render --thumbnail SIZE TEMPLATE.cst OUT.png
//                    [--sign CERT.p12 [--password-file F] [--reason T] [--location T] [--tsa URL]
//                     [--pades-level B-B|B-T|B-LT|B-LTA] [--revocation FILE]...]
//   vermilion-render --verify IN.pdf [--ca FILE]
//   vermilion-render --list-builtins
//
// main reads the command line into one job (CommandLine.h) and runs it
// (RenderJob.h); a batch runs the same job on every row (BatchRun.h). The
// usage is in Usage.cpp, the thumbnail in Thumbnail.cpp; messages follow the
// locale's language (CliLanguage.h).

#include "CliLanguage.h"
#include "CommandLine.h"
#include "QuietMessages.h"
#include "TemporaryFileCleanup.h"
#include "Thumbnail.h"
#include "Usage.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QStringList>

#include <cstdio>

using namespace vermilion;

namespace {

void Print(std::FILE* stream, const QString& text)
{
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stream);
}

int Fail(const QString& message)
{
    std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
    return 1;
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
    const CommandLine command = parseCommandLine(QCoreApplication::arguments());
    if (!command.ok())
        return Fail(command.error + CliText::tr("（vermilion-render --help 显示用法）"));
    return runJob(command.job);
}
