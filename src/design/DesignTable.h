#pragma once

#include "TableFailure.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace vermilion {

// A table of designs for a batch run: named columns, one row per seal.
// CSV (RFC 4180: quoted separators, quotes and line breaks), TSV (the same
// with tabs), or JSON (an array of objects, the keys being the columns).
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

// A table larger than this is not read.
inline constexpr qint64 MaxDesignTableBytes = 256 * 1024 * 1024;

// The table in `bytes`; `json` and `tab` say the kind. Why the whole table
// is unusable in `error` (TableFailureText() words it).
std::optional<DesignTable> ParseDesignTable(const QByteArray& bytes, bool json, bool tab, TableFailure* error);
// The same from a file, the kind by its name (.json, .tsv or .tab, else CSV).
std::optional<DesignTable> ReadDesignTable(const QString& path, TableFailure* error);

// The text of table bytes: UTF-8 or UTF-16 by its mark, else UTF-8, else
// GB18030; nothing (with `error`) when it is none of them.
std::optional<QString> DecodeTableText(const QByteArray& bytes, TableFailure* error);

} // namespace vermilion
