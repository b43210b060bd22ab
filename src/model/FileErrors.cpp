/*
 * Turns an errno value into a short Chinese message for the user, with related codes such as
 * EACCES and EPERM sharing one text; DescribeFileFailure puts the path in front of that message.
 */
#include "FileErrors.h"

#include <cerrno>
#include <cstring>

namespace vermilion {

std::string DescribeFileError(int errorNumber)
{
    switch (errorNumber) {
    case ENOENT: return "找不到该文件或其所在的文件夹";
    case EACCES:
    case EPERM: return "没有访问权限";
    case EISDIR: return "这是一个文件夹";
    case ENOTDIR: return "路径中有一部分不是文件夹";
    case EROFS: return "文件系统是只读的";
    case ENOSPC:
    case EDQUOT: return "磁盘空间不足";
    case ENAMETOOLONG: return "路径太长";
    case EMFILE:
    case ENFILE: return "打开的文件太多";
    case EBUSY:
    case ETXTBSY: return "文件正被占用";
    case EIO: return "读写设备出错";
    case EFBIG: return "文件太大";
    case ELOOP: return "符号链接层次太多";
    case EINVAL: return "不是普通文件";
    default: break;
    }
    // Any other number shows its value, then the strerror text in full-width parentheses.
    return std::string("系统错误 ") + std::to_string(errorNumber) + "（" + std::strerror(errorNumber) + "）";
}

std::string DescribeFileFailure(const std::string& path, int errorNumber)
{
    return path + "：" + DescribeFileError(errorNumber);
}

} // namespace vermilion
