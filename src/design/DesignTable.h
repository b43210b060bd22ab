#pragma once

#include "TableFailure.h"

#include <QIODevice>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace vermilion {

// A table of designs for a batch run: named columns, one row per seal.
// CSV (RFC 4180: quoted separators, quotes and line breaks), TSV (the same
// with tabs), or JSON (an array of objects, the keys being the columns); a
// text table of another name (.txt, a spreadsheet's "Unicode text") is TSV
// or CSV as its header line shows.
// Text is UTF-8 (a byte order mark is skipped) or UTF-16 with its mark; a
// table that is not UTF-8 is read as GB18030 (which holds GBK), as a
// spreadsheet program saves it on a Chinese system.
struct DesignTableRow {
    int number = 0;     // as the user finds it: the line of a CSV or TSV record (the header is 1), the place in a JSON array (from 1)
    QStringList cells;  // one per column (empty where the row gives none)
    TableFailure error; // a row that cannot be used: why
};

struct DesignTable {
    QStringList columns;
    std::vector<DesignTableRow> rows;
};

// What a table is, by its file's name: .json, .tsv or .tab, .csv, else
// Text (tabs or commas, as the header line has more of).
enum class DesignTableKind { Csv, Tsv, Json, Text };
DesignTableKind DesignTableKindOf(const QString& path);

// Reads a table row by row, keeping no more of it than the row at hand, so
// that a table of any size is read in little memory: first the whole text
// is checked (its encoding, quotes left open, a JSON text that is no array
// of objects or gives a key twice in one object) and a JSON table's columns
// gathered; then `columns` is called once and `row` for each row in turn.
// Either returns false to stop. False with `error` when the whole table is
// unusable: then neither was called, unless the file changed between the
// two readings. `device` is open and can seek.
bool ReadDesignTableRows(QIODevice& device, DesignTableKind kind, TableFailure* error,
                         const std::function<bool(const QStringList& columns)>& columns,
                         const std::function<bool(DesignTableRow&& row)>& row);
// The same from a file.
bool ReadDesignTableFileRows(const QString& path, TableFailure* error,
                             const std::function<bool(const QStringList& columns)>& columns,
                             const std::function<bool(DesignTableRow&& row)>& row);

// The whole table in `bytes`, in memory (for small tables); `json` and `tab`
// say the kind. Why the whole table is unusable in `error`
// (TableFailureText() words it).
std::optional<DesignTable> ParseDesignTable(const QByteArray& bytes, bool json, bool tab, TableFailure* error);
std::optional<DesignTable> ParseDesignTable(const QByteArray& bytes, DesignTableKind kind, TableFailure* error);

} // namespace vermilion
