#pragma once

#include "TemplateFile.h"

#include <QString>

#include <cstdint>

namespace vermilion {

// Why a design's JSON form, or a value typed for one of its fields, was not
// taken. `path` names the key ("texts[2].size").
enum class DesignFailureCode {
    None,
    JsonTooLarge,      // more than limit bytes
    JsonInvalid,       // detail: the JSON parser's own text; at byte `offset`
    JsonNotObject,     // the top level is no object
    UnknownKey,
    ExpectedObject,
    ExpectedArray,
    TooManyItems,      // more than limit items
    ExpectedInteger,   // a 32-bit integer
    ExpectedSwitch,    // true, false or an integer
    ExpectedString,
    ExpectedColour,
    ExpectedMillimetres,
    MillimetresOutOfRange, // a physical side outside 0.1 to 10000 mm
    DuplicateKey,          // the key is given twice in its object
    ExpectedTrueOrFalse,
    ExpectedBase64,
    NotExtensionData,  // Base64 that is no extension data of a template file
    OutOfFieldRange,   // the field cannot hold the value (too long, a zero character)
    // A typed value (`value`) for one field:
    NotAnInteger,
    NotASwitch,
    NotAColour,
    NotMillimetres,    // not a size from 0.1 to 10000 mm
};

struct DesignFailure {
    DesignFailureCode code = DesignFailureCode::None;
    QString path;            // the key's path
    QString value;           // the typed value, shown as it is
    std::int64_t limit = 0;  // JsonTooLarge, TooManyItems
    std::int64_t offset = 0; // JsonInvalid
    QString detail;          // JsonInvalid: shown as it is, never read

    bool failed() const { return code != DesignFailureCode::None; }

    static DesignFailure At(DesignFailureCode code, const QString& path, std::int64_t limit = 0)
    {
        DesignFailure failure;
        failure.code = code;
        failure.path = path;
        failure.limit = limit;
        return failure;
    }
    static DesignFailure Typed(DesignFailureCode code, const QString& path, const QString& value)
    {
        DesignFailure failure = At(code, path);
        failure.value = value;
        return failure;
    }
    static DesignFailure Parsing(const QString& detail, std::int64_t offset)
    {
        DesignFailure failure;
        failure.code = DesignFailureCode::JsonInvalid;
        failure.detail = detail;
        failure.offset = offset;
        return failure;
    }
};

// What is wrong, at which key, in the interface's language: "texts[2].size：
// 应为 -2147483648 到 2147483647 的整数", "width：值无效：x（应为整数）";
// empty for None.
QString DesignFailureText(const DesignFailure& failure);

// The words for a template file of either form that failed (empty on
// success): TemplateFileFailureText(), or for a JSON template that is not
// right "打开失败 <path>：<what is wrong, at which key>".
QString DesignFileFailureText(const TemplateFileResult& file, const DesignFailure& json);

} // namespace vermilion
