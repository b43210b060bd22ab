/*
 * Turns a TableFailure into the interface's text. It picks one source string per code, passes it
 * through Qt's translation under the "DesignTable" context and fills the string's placeholders
 * from the failure's fields.
 */
#include "TableFailure.h"

#include <QCoreApplication>

namespace vermilion {

namespace {

// The context here must match the one given to QT_TRANSLATE_NOOP, so the strings marked for
// extraction are the ones looked up at run time.
QString Tr(const char* text)
{
    return QCoreApplication::translate("DesignTable", text);
}

} // namespace

QString TableFailureText(const TableFailure& failure)
{
    switch (failure.code) {
    // No failure gives no text: the break falls through to the empty string at the end.
    case TableFailureCode::None: break;
    case TableFailureCode::Unreadable: return Tr(QT_TRANSLATE_NOOP("DesignTable", "无法读取表格 %1")).arg(failure.name);
    case TableFailureCode::UnknownEncoding: return Tr(QT_TRANSLATE_NOOP("DesignTable", "表格的编码无法识别：请存为 UTF-8（或 GBK）"));
    case TableFailureCode::UnclosedQuote: return Tr(QT_TRANSLATE_NOOP("DesignTable", "第 %1 行的引号没有结束")).arg(failure.line);
    case TableFailureCode::Empty: return Tr(QT_TRANSLATE_NOOP("DesignTable", "表格是空的：第一行应为列名"));
    case TableFailureCode::DuplicateColumn: return Tr(QT_TRANSLATE_NOOP("DesignTable", "列名重复：%1")).arg(failure.name);
    case TableFailureCode::JsonInvalid:
        // A column of 0 means the parser gave none, so only the line is shown.
        if (failure.column > 0)
            return Tr(QT_TRANSLATE_NOOP("DesignTable", "JSON 无效：%1（第 %2 行第 %3 列）"))
                .arg(failure.detail)
                .arg(failure.line)
                .arg(failure.column);
        return Tr(QT_TRANSLATE_NOOP("DesignTable", "JSON 无效：%1（第 %2 行）")).arg(failure.detail).arg(failure.line);
    case TableFailureCode::DuplicateKey:
        return Tr(QT_TRANSLATE_NOOP("DesignTable", "第 %1 行：同一个对象中的键 %2 出现了两次")).arg(failure.line).arg(failure.name);
    case TableFailureCode::JsonNotArray: return Tr(QT_TRANSLATE_NOOP("DesignTable", "JSON 表格应为对象的数组"));
    case TableFailureCode::RowNotObject: return Tr(QT_TRANSLATE_NOOP("DesignTable", "应为对象"));
    case TableFailureCode::CellNotValue:
        return Tr(QT_TRANSLATE_NOOP("DesignTable", "%1 的值应为字符串、数字或 true/false")).arg(failure.name);
    case TableFailureCode::TooManyValues:
        // Both numbers are 64-bit, so a count beyond int range still prints whole.
        return Tr(QT_TRANSLATE_NOOP("DesignTable", "有 %1 个值，但只有 %2 列")).arg(failure.count).arg(failure.limit);
    }
    // Reached for None and for any value outside the enumerators.
    return {};
}

} // namespace vermilion
