#include "Thumbnail.h"

#include "AtomicFile.h"
#include "CliLanguage.h"
#include "DesignFile.h"
#include "FieldText.h"
#include "FileFailureText.h"
#include "PictureCache.h"
#include "PictureShape.h"
#include "SealRenderer.h"
#include "TemplateFile.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <linux/magic.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#define VERMILION_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VERMILION_ADDRESS_SANITIZER 1
#endif
#endif
#ifndef VERMILION_ADDRESS_SANITIZER
#define VERMILION_ADDRESS_SANITIZER 0
#endif

namespace vermilion {

namespace {

int Refuse(const QString& message)
{
    std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
    return 1;
}

// The picture file `path` names when it is a regular file on a file system
// of files (its links followed, its name absolute); empty for anything else:
// a device, a FIFO, a socket, a folder, and the kernel's views (/proc, /sys
// and the like), whose "files" are no pictures.
QString PlainPictureFile(const QString& path)
{
    char resolved[PATH_MAX];
    if (::realpath(QFile::encodeName(path).constData(), resolved) == nullptr)
        return {};
    struct stat info {};
    if (::stat(resolved, &info) != 0 || !S_ISREG(info.st_mode))
        return {};
    struct statfs system {};
    if (::statfs(resolved, &system) != 0)
        return {};
    switch (system.f_type) {
    case PROC_SUPER_MAGIC:
    case SYSFS_MAGIC:
    case DEBUGFS_MAGIC:
    case TRACEFS_MAGIC:
    case SECURITYFS_MAGIC:
    case DEVPTS_SUPER_MAGIC:
    case CGROUP_SUPER_MAGIC:
    case CGROUP2_SUPER_MAGIC:
    case BPF_FS_MAGIC:
    case EFIVARFS_MAGIC:
        return {};
    default:
        break;
    }
    return QFile::decodeName(resolved);
}

// A thumbnail is drawn for any file a file manager shows, a downloaded one
// too: its pictures are taken from the template's folder when relative, and
// only from plain files (PlainPictureFile); the others are left out.
void KeepPlainPictures(SealTemplate& record, const QString& templatePath)
{
    const std::u16string folder = QFileInfo(templatePath).absolutePath().toStdU16String();
    for (SealShape& shape : record.shapes) {
        const QString path = ShapePicturePath(shape, folder);
        if (path.isEmpty())
            continue;
        const std::u16string plain = PlainPictureFile(path).toStdU16String();
        StoreWholeFieldText(shape.imagePath, plain);
        if (FieldText(shape.imagePath) != plain)
            StoreWholeFieldText(shape.imagePath, std::u16string());
    }
}

// On the time limit: end as on SIGTERM, which removes a temporary file of a
// save in progress (RemoveTemporaryFilesOnSignals).
void TimeLimitReached(int)
{
    ::raise(SIGTERM);
}

} // namespace

bool IsThumbnailRequest(int argc, char** argv)
{
    return argc > 1 && std::strcmp(argv[1], "--thumbnail") == 0;
}

void BoundThumbnailProcess()
{
    struct sigaction action {};
    action.sa_handler = &TimeLimitReached;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGALRM, &action, nullptr);
    ::alarm(ThumbnailTimeLimitSeconds);

#if !VERMILION_ADDRESS_SANITIZER
    // (AddressSanitizer reserves terabytes of address space for itself.)
    const rlimit memory {rlim_t(ThumbnailMemoryLimit), rlim_t(ThumbnailMemoryLimit)};
    rlimit current {};
    if (::getrlimit(RLIMIT_AS, &current) == 0
        && (current.rlim_cur == RLIM_INFINITY || current.rlim_cur > memory.rlim_cur))
        ::setrlimit(RLIMIT_AS, &memory);
#endif
    const rlimit noCore {0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);
}

int RunThumbnail(const QStringList& args)
{
    // args: the program, --thumbnail, SIZE, IN, OUT.
    if (args.size() != 5)
        return Refuse(CliText::tr("用法：vermilion-render --thumbnail SIZE TEMPLATE OUT.png（TEMPLATE 为 .cst 或 .json）"));
    bool ok = false;
    const int size = args[2].trimmed().toInt(&ok);
    if (!ok || size < 1 || size > MaxThumbnailSize)
        return Refuse(CliText::tr("缩略图大小无效：%1（1 到 %2 像素）").arg(args[2]).arg(MaxThumbnailSize));
    const QString& in = args[3];
    const QString& out = args[4];
    if (out.isEmpty())
        return Refuse(CliText::tr("缩略图需要输出文件"));

    // Bounded: only a regular file, a .cst record with one extension block
    // or a JSON template of at most 1 MiB, as -o reads them.
    const DesignFileResult read = ReadDesignFile(in);
    if (read.status != TemplateFileStatus::Ok)
        return Refuse(DesignFileFailureText(read));
    SealTemplate record = *read.record;
    KeepPlainPictures(record, in);
    if (record.width < 1 || record.height < 1)
        return Refuse(CliText::tr("没有图章图片：图章的宽度和高度至少为 1"));

    // The longer side gets SIZE pixels, the other follows the aspect.
    const double scale = double(size) / std::max(record.width, record.height);
    const int width = std::clamp(int(std::lround(record.width * scale)), 1, size);
    const int height = std::clamp(int(std::lround(record.height * scale)), 1, size);

    // A picture that cannot be read in time is left out; so is one the
    // sandbox hides.
    SealRenderer renderer;
    renderer.setPictureWait(std::chrono::milliseconds(ThumbnailPictureWaitMs));
    const QImage seal = renderer.RenderSealImage(record, read.extension, width, height);
    if (seal.isNull())
        return Refuse(CliText::tr("没有图章图片：图章的宽度和高度至少为 1"));

    QByteArray png;
    {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "png");
        if (!writer.write(seal))
            return Refuse(CliText::tr("无法生成缩略图：%1").arg(writer.errorString()));
    }
    AtomicFile file(QFile::encodeName(out).toStdString());
    if (!file.open() || !file.write(png.constData(), std::size_t(png.size())) || !file.commit())
        return Refuse(FileFailureText(FileAction::Save, file.targetPath(), file.error()));
    return 0;
}

} // namespace vermilion
