/*
 * Words for file failures in the "FileErrors" context. FileCauseText maps an operating system
 * error number to a cause, and FileFailureText puts that cause after an open or save prefix and
 * the path. TemplateFileFailureText chooses among these from a template file result's status.
 */
#include "FileFailureText.h"

#include <QCoreApplication>

#include <cerrno>
#include <cstring>

namespace vermilion {

namespace {

QString Tr(const char* text)
{
    return QCoreApplication::translate("FileErrors", text);
}

} // namespace

QString FileCauseText(int errorNumber)
{
    switch (errorNumber) {
    case ENOENT: return Tr(QT_TRANSLATE_NOOP("FileErrors", "找不到该文件或其所在的文件夹"));
    // EACCES and EPERM share one wording, as do the other paired cases below.
    case EACCES:
    case EPERM: return Tr(QT_TRANSLATE_NOOP("FileErrors", "没有访问权限"));
    case EISDIR: return Tr(QT_TRANSLATE_NOOP("FileErrors", "这是一个文件夹"));
    case ENOTDIR: return Tr(QT_TRANSLATE_NOOP("FileErrors", "路径中有一部分不是文件夹"));
    case EROFS: return Tr(QT_TRANSLATE_NOOP("FileErrors", "文件系统是只读的"));
    case ENOSPC:
    case EDQUOT: return Tr(QT_TRANSLATE_NOOP("FileErrors", "磁盘空间不足"));
    case ENAMETOOLONG: return Tr(QT_TRANSLATE_NOOP("FileErrors", "路径太长"));
    case EMFILE:
    case ENFILE: return Tr(QT_TRANSLATE_NOOP("FileErrors", "打开的文件太多"));
    case EBUSY:
    case ETXTBSY: return Tr(QT_TRANSLATE_NOOP("FileErrors", "文件正被占用"));
    case EIO: return Tr(QT_TRANSLATE_NOOP("FileErrors", "读写设备出错"));
    case EFBIG: return Tr(QT_TRANSLATE_NOOP("FileErrors", "文件太大"));
    case ELOOP: return Tr(QT_TRANSLATE_NOOP("FileErrors", "符号链接层次太多"));
    case EINVAL: return Tr(QT_TRANSLATE_NOOP("FileErrors", "不是普通文件"));
    default: break;
    }
    // Any other number shows itself and the C library's text for it, read in the local 8-bit
    // encoding, so no error number is left unworded.
    return Tr(QT_TRANSLATE_NOOP("FileErrors", "系统错误 %1（%2）")).arg(errorNumber).arg(QString::fromLocal8Bit(std::strerror(errorNumber)));
}

QString FileFailureText(FileAction action, const QString& path, int errorNumber)
{
    const char* text = action == FileAction::Open ? QT_TRANSLATE_NOOP("FileErrors", "打开失败 %1：%2")
                                                  : QT_TRANSLATE_NOOP("FileErrors", "保存失败 %1：%2");
    // Path and cause are filled in one pass, e.g. "打开失败 <path>：没有访问权限" for EACCES on open.
    return Tr(text).arg(path, FileCauseText(errorNumber));
}

QString FileFailureText(FileAction action, const std::string& path, int errorNumber)
{
    // A std::string path is taken as UTF-8.
    return FileFailureText(action, QString::fromStdString(path), errorNumber);
}

QString TemplateFileFailureText(const TemplateFileResult& result)
{
    switch (result.status) {
    // Ok falls through to the empty result.
    case TemplateFileStatus::Ok: break;
    case TemplateFileStatus::OpenFailed: return FileFailureText(FileAction::Open, result.path, result.errorNumber);
    case TemplateFileStatus::InvalidTemplate:
        // An invalid template with no path gets a wording that leaves the path out.
        if (!result.path.empty())
            return Tr(QT_TRANSLATE_NOOP("FileErrors", "打开失败 %1：无效的模版文件"))
                .arg(QString::fromStdString(result.path));
        return Tr(QT_TRANSLATE_NOOP("FileErrors", "打开失败，无效的模版文件"));
    case TemplateFileStatus::SaveFailed: return FileFailureText(FileAction::Save, result.path, result.errorNumber);
    }
    return {};
}

} // namespace vermilion
