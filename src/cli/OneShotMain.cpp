// vermilion-render's front. The most common job, a template drawn into a
// picture (`vermilion-render [TEMPLATE.cst] -o PICTURE.png|bmp|jpg|gif
// [--dpi N]`), runs here with only the renderer and the picture encoders
// loaded, so that a one-shot render starts about as fast as Qt itself. Every
// other job (stamping, signing, verification, SVG and PDF, production
// output, JSON, thumbnails, the usage) and every error in the arguments or
// the template goes to the full program, which replaces this process (execv)
// with the same arguments, environment and streams: one command line, the
// same answers.

#include "CliLanguage.h"
#include "CommandLine.h"
#include "FileFailureText.h"
#include "LeftOutPictures.h"
#include "PictureExport.h"
#include "RasterPicture.h"
#include "QuietMessages.h"
#include "QuickPicture.h"
#include "SealDefaults.h"
#include "SealRenderer.h"
#include "TemplateFile.h"
#include "TemporaryFileCleanup.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <unistd.h>

using namespace vermilion;

namespace {

// The full program: beside this one (a build tree), or in the package's
// folder for programs that only other programs run.
std::string FullProgram()
{
    char self[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0)
        return {};
    self[length] = '\0';
    std::string folder(self);
    folder.erase(folder.rfind('/') + 1);
    for (const char* relative : {"vermilion-render-jobs", VERMILION_JOBS_FROM_BIN}) {
        const std::string candidate = folder + relative;
        if (::access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return {};
}

[[noreturn]] void RunFullProgram(int argc, char** argv)
{
    const std::string program = FullProgram();
    if (!program.empty())
        ::execv(program.c_str(), argv);
    // Installed without its other half: said in the locale's language.
    const int error = errno;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(QuietMessages);
    QCoreApplication app(argc, argv);
    UseCliLanguage(ChooseCliLanguage());
    const QString name = program.empty() ? QStringLiteral("vermilion-render-jobs") : QFile::decodeName(program.c_str());
    std::fprintf(stderr, "%s\n",
                 QCoreApplication::translate("vermilion-render", "无法运行 %1：%2")
                     .arg(name, FileCauseText(program.empty() ? ENOENT : error))
                     .toLocal8Bit()
                     .constData());
    std::exit(2);
}

} // namespace

int main(int argc, char** argv)
{
    // The same reading of the arguments as the whole tool's; a wrong one is
    // the whole tool's to word.
    QStringList args;
    for (int i = 0; i < argc; ++i)
        args << QFile::decodeName(argv[i]);
    const CommandLine command = parseCommandLine(args);
    if (!command.ok() || !isQuickPictureJob(command.job))
        RunFullProgram(argc, argv);
    const QString& templatePath = command.job.source.path;
    const QString& picturePath = command.job.output.path;
    const double dpi = command.job.output.dpi;

    SealTemplate record;
    SealExtension extension;
    if (!templatePath.isEmpty()) {
        const TemplateFileResult read = ReadTemplateFile(QFile::encodeName(templatePath).toStdString());
        if (read.status != TemplateFileStatus::Ok)
            RunFullProgram(argc, argv);
        record = *read.record;
        extension = read.extension;
        // Its pictures' relative paths are taken from its own folder.
        extension.pictureFolder.path = QFileInfo(templatePath).absolutePath().toStdU16String();
    } else {
        FillDefaultTemplate(record);
    }
    const PhysicalSize physical = DesignPhysicalSize(record, extension);
    if (dpi > 0 && PixelsAtDensity(physical, dpi).isEmpty())
        RunFullProgram(argc, argv);

    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(QuietMessages);
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("vermilion-render"));
    RemoveTemporaryFilesOnSignals();
    UseCliLanguage(ChooseCliLanguage());

    SealRenderer renderer([&record](SealTemplate& target) { target = record; });
    renderer.setExtensionSource([&extension](SealExtension& target) { target = extension; });
    renderer.RenderSeal();
    if (!renderer.hasSealBitmap())
        RunFullProgram(argc, argv); // nothing was drawn: the full program words why
    const PictureExportJob picture = PictureExportJob::FromRenderer(renderer, picturePath, {dpi, physical});
    ProgressMeter progress;
    const PictureExportResult result = WriteRasterPicture(picture, renderer, progress);
    ReportLeftOutPictures(record, extension.pictureFolder.path);
    if (result.ok)
        return 0;
    std::fprintf(stderr, "%s\n", OutputFailureText(result.failure).toLocal8Bit().constData());
    return 1;
}
