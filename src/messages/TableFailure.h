#pragma once

#include <QString>

#include <cstdint>

namespace vermilion {

// Why a table of designs, or one of its rows, cannot be used.
enum class TableFailureCode {
    None,
    Unreadable,      // name: the table's path
    UnknownEncoding, // neither UTF-8, UTF-16 with its mark nor GB18030
    UnclosedQuote,   // a quote opened on line `line` is never closed
    Empty,           // no header line
    DuplicateColumn, // name: the column
    JsonInvalid,     // detail: the JSON parser's own text; on `line` at `column` (byte `offset`)
    JsonNotArray,    // a JSON table is no array of objects
    DuplicateKey,    // name: a key given twice in one object of a JSON table, on `line`
    // A row's:
    RowNotObject,    // an item of a JSON table is no object
    CellNotValue,    // name: the column whose value is no string, number or switch
    TooManyValues,   // `count` values for `limit` columns
};

struct TableFailure {
    TableFailureCode code = TableFailureCode::None;
    QString name;            // a path or a column, shown as it is
    int line = 0;            // UnclosedQuote, JsonInvalid, DuplicateKey
    int column = 0;          // JsonInvalid (0: not known)
    std::int64_t count = 0;  // TooManyValues
    std::int64_t limit = 0;  // TooManyValues
    std::int64_t offset = 0; // JsonInvalid
    QString detail;          // JsonInvalid: shown as it is, never read

    bool failed() const { return code != TableFailureCode::None; }

    static TableFailure Of(TableFailureCode code, const QString& name = QString())
    {
        TableFailure failure;
        failure.code = code;
        failure.name = name;
        return failure;
    }
};

// What is wrong with the table or the row, in the interface's language
// ("第 2 行的引号没有结束", "列名重复：a"); empty for None.
QString TableFailureText(const TableFailure& failure);

} // namespace vermilion
