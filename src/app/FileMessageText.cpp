/*
 * Puts file-failure messages into the interface language by matching them against fixed source
 * texts marked for translation. A whole known message is swapped as one piece. Otherwise a known
 * beginning is replaced first, and then either a known cause after the full-width colon or a
 * trailing system-error part is rebuilt, each through its own translatable text. The path between
 * beginning and ending is kept as it came, and anything unmatched is returned unchanged.
 */
#include "FileMessageText.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include <array>

namespace vermilion {

namespace {

// The lookup context for Tr; it equals the context named in every QT_TRANSLATE_NOOP below, so the
// marked texts are found under the same key.
const char Context[] = "FileErrors";

// Whole messages.
constexpr std::array Messages = {
    QT_TRANSLATE_NOOP("FileErrors", "打开失败，无效的模版文件"),
};

// How a message begins: what failed.
constexpr std::array Beginnings = {
    QT_TRANSLATE_NOOP("FileErrors", "打开失败 "),
    QT_TRANSLATE_NOOP("FileErrors", "保存失败 "),
};

// How it ends, after "：": why (the file errors of the templates and pictures).
constexpr std::array Causes = {
    QT_TRANSLATE_NOOP("FileErrors", "找不到该文件或其所在的文件夹"),
    QT_TRANSLATE_NOOP("FileErrors", "没有访问权限"),
    QT_TRANSLATE_NOOP("FileErrors", "这是一个文件夹"),
    QT_TRANSLATE_NOOP("FileErrors", "路径中有一部分不是文件夹"),
    QT_TRANSLATE_NOOP("FileErrors", "文件系统是只读的"),
    QT_TRANSLATE_NOOP("FileErrors", "磁盘空间不足"),
    QT_TRANSLATE_NOOP("FileErrors", "路径太长"),
    QT_TRANSLATE_NOOP("FileErrors", "打开的文件太多"),
    QT_TRANSLATE_NOOP("FileErrors", "文件正被占用"),
    QT_TRANSLATE_NOOP("FileErrors", "读写设备出错"),
    QT_TRANSLATE_NOOP("FileErrors", "文件太大"),
    QT_TRANSLATE_NOOP("FileErrors", "符号链接层次太多"),
    QT_TRANSLATE_NOOP("FileErrors", "不是普通文件"),
};

// Translates one of the marked source texts; a text with no translation comes back as it is.
QString Tr(const char* text)
{
    return QCoreApplication::translate(Context, text);
}

} // namespace

QString ShownFileMessage(const QString& message)
{
    // An exact match of a whole message returns at once, so the beginning and cause steps never
    // see it.
    for (const char* whole : Messages) {
        if (message == QString::fromUtf8(whole))
            return Tr(whole);
    }
    QString shown = message;
    for (const char* beginning : Beginnings) {
        const QString source = QString::fromUtf8(beginning);
        // Only the first beginning that matches is replaced, and mid keeps everything after it,
        // path included.
        if (shown.startsWith(source)) {
            shown = Tr(beginning) + shown.mid(source.size());
            break;
        }
    }
    const QString separator = QStringLiteral("：");
    for (const char* cause : Causes) {
        // The cause must sit at the very end, right after the separator. The separator is
        // translated on its own, so a language can use its own punctuation there.
        const QString ending = separator + QString::fromUtf8(cause);
        if (shown.endsWith(ending)) {
            shown.chop(ending.size());
            return shown + QCoreApplication::translate("FileErrors", "：") + Tr(cause);
        }
    }
    // "系统错误 <number>（<the system's words>）"
    static const QRegularExpression systemError(QStringLiteral("：系统错误 (-?\\d+)（(.*)）$"));
    const QRegularExpressionMatch found = systemError.match(shown);
    if (found.hasMatch()) {
        shown.truncate(found.capturedStart());
        return shown + QCoreApplication::translate("FileErrors", "：") + QCoreApplication::translate("FileErrors", "系统错误 %1（%2）").arg(found.captured(1), found.captured(2));
    }
    // No known ending: only the beginning, if one matched, has been translated.
    return shown;
}

} // namespace vermilion
