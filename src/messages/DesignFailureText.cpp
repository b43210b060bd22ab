/*
 * Turns a DesignFailure into a translated message in the "DesignJson" context. Codes that carry
 * their own numbers are worded in one switch. Typed-value codes take their expected form from
 * ExpectedText inside a "value invalid" wording, and the rest name only a key and take their
 * wording from KeyText. QT_TRANSLATE_NOOP marks each string for collection, and Tr looks it up
 * when the message is built.
 */
#include "DesignFailure.h"

#include "FileFailureText.h"

#include <QCoreApplication>
#include <QFile>

namespace vermilion {

namespace {

QString Tr(const char* text)
{
    return QCoreApplication::translate("DesignJson", text);
}

// The words of a code that names a key: "%1：…".
const char* KeyText(DesignFailureCode code)
{
    switch (code) {
    case DesignFailureCode::UnknownKey: return QT_TRANSLATE_NOOP("DesignJson", "%1：没有这个名称");
    case DesignFailureCode::ExpectedObject: return QT_TRANSLATE_NOOP("DesignJson", "%1：应为对象");
    case DesignFailureCode::ExpectedArray: return QT_TRANSLATE_NOOP("DesignJson", "%1：应为数组");
    case DesignFailureCode::ExpectedInteger: return QT_TRANSLATE_NOOP("DesignJson", "%1：应为 -2147483648 到 2147483647 的整数");
    case DesignFailureCode::ExpectedSwitch: return QT_TRANSLATE_NOOP("DesignJson", "%1：应为 true、false 或整数");
    case DesignFailureCode::ExpectedString: return QT_TRANSLATE_NOOP("DesignJson", "%1：应为字符串");
    case DesignFailureCode::ExpectedColour: return QT_TRANSLATE_NOOP("DesignJson", "%1：应为颜色，如 \"#C80000\"（#RRGGBB，或 none 表示无色）");
    case DesignFailureCode::ExpectedMillimetres: return QT_TRANSLATE_NOOP("DesignJson", "%1：应为毫米数");
    case DesignFailureCode::MillimetresOutOfRange: return QT_TRANSLATE_NOOP("DesignJson", "%1：应为 0.1 到 10000 的毫米数");
    case DesignFailureCode::DuplicateKey: return QT_TRANSLATE_NOOP("DesignJson", "%1：同一个对象中这个键出现了两次");
    case DesignFailureCode::ExpectedTrueOrFalse: return QT_TRANSLATE_NOOP("DesignJson", "%1：应为 true 或 false");
    case DesignFailureCode::ExpectedBase64: return QT_TRANSLATE_NOOP("DesignJson", "%1：应为 Base64 字符串");
    case DesignFailureCode::NotExtensionData: return QT_TRANSLATE_NOOP("DesignJson", "%1：不是模版文件的扩展数据");
    case DesignFailureCode::OutOfFieldRange:
        return QT_TRANSLATE_NOOP("DesignJson", "%1：这个值超出了字段能存的范围（文字太长或含有零字符）");
    default: break;
    }
    // Null for codes this table does not word, so the caller can try its next table.
    return nullptr;
}

// What a typed value should be.
const char* ExpectedText(DesignFailureCode code)
{
    switch (code) {
    case DesignFailureCode::NotAnInteger: return QT_TRANSLATE_NOOP("DesignJson", "应为整数");
    case DesignFailureCode::NotASwitch: return QT_TRANSLATE_NOOP("DesignJson", "应为 true 或 false");
    case DesignFailureCode::NotAColour: return QT_TRANSLATE_NOOP("DesignJson", "应为颜色：#RRGGBB，或 none 表示无色");
    case DesignFailureCode::NotMillimetres: return QT_TRANSLATE_NOOP("DesignJson", "应为 0.1 到 10000 的毫米数");
    default: break;
    }
    return nullptr;
}

} // namespace

QString DesignFailureText(const DesignFailure& failure)
{
    // Codes whose wording needs more than the path are handled first. JsonTooLarge, JsonInvalid
    // and JsonNotObject show no path at all.
    switch (failure.code) {
    case DesignFailureCode::None: return {};
    case DesignFailureCode::JsonTooLarge: return Tr(QT_TRANSLATE_NOOP("DesignJson", "JSON 太大（超过 %1 字节）")).arg(failure.limit);
    case DesignFailureCode::JsonInvalid:
        return Tr(QT_TRANSLATE_NOOP("DesignJson", "JSON 无效：%1（第 %2 个字节）")).arg(failure.detail).arg(failure.offset);
    case DesignFailureCode::JsonNotObject: return Tr(QT_TRANSLATE_NOOP("DesignJson", "JSON 的顶层应为对象"));
    case DesignFailureCode::TooManyItems: return Tr(QT_TRANSLATE_NOOP("DesignJson", "%1：最多 %2 项")).arg(failure.path).arg(failure.limit);
    default: break;
    }
    // For path "width", value "x" and NotAnInteger this gives "width：值无效：x（应为整数）". The
    // three-argument arg fills all markers in one pass, and the expected text is translated on its
    // own.
    if (const char* expected = ExpectedText(failure.code))
        return Tr(QT_TRANSLATE_NOOP("DesignJson", "%1：值无效：%2（%3）")).arg(failure.path, failure.value, Tr(expected));
    if (const char* text = KeyText(failure.code))
        return Tr(text).arg(failure.path);
    // Reached only for a code outside the enum, since the switch and the two tables together cover
    // every named code.
    return {};
}

QString DesignFileFailureText(const TemplateFileResult& file, const DesignFailure& json)
{
    // Without a JSON failure the template file's own words are used, which are empty when it
    // succeeded.
    if (!json.failed())
        return TemplateFileFailureText(file);
    // A JSON failure takes precedence over file.status. The path is converted with
    // QFile::decodeName, giving for example "打开失败 a.json：width：值无效：x（应为整数）".
    return Tr(QT_TRANSLATE_NOOP("DesignJson", "打开失败 %1：%2"))
        .arg(QFile::decodeName(QByteArray::fromStdString(file.path)), DesignFailureText(json));
}

} // namespace vermilion
