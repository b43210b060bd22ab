/*
 * Reads a table of rows for designs from CSV, TSV, untyped text or JSON, decoding it in 64 KiB
 * pieces as it goes. Every reading makes two passes over the device: check() runs through the
 * whole text to choose the encoding (byte order mark, else UTF-8 with one retry in GB18030), the
 * separator and the column names, and reports failures of the whole table; read() then starts
 * over, hands the column names to one callback and each row to another, and stops with success
 * when either returns false. A problem local to one row is stored in that row's error and reading
 * goes on past it.
 */
#include "DesignTable.h"

#include "JsonStream.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStringDecoder>

#include <vector>

namespace vermilion {

namespace {

// Bytes read from the table at a time.
constexpr qint64 PieceBytes = 64 * 1024;

// How the table's bytes are text: the encoding, and the byte order mark's
// length skipped before it.
struct TableEncoding {
    // The defaults, UTF-8 with nothing skipped, are what MarkedEncoding returns when the text has
    // no byte order mark.
    const char* name = "UTF-8";
    qint64 skip = 0;
};

// The text of the table from its start, piece by piece.
class TableText {
public:
    TableText(QIODevice& device, const TableEncoding& encoding)
        : m_device(device)
        , m_decoder(encoding.name)
    {
        // Seeking past the mark puts each new reader at the start of the text, so check() and
        // read() can each make a fresh pass over the same device.
        m_device.seek(encoding.skip);
    }

    // The next piece of text; empty at the end (or on a bad byte: failed()).
    QString piece()
    {
        while (!m_failed) {
            // The decoder keeps its state between pieces, so a character split across two reads
            // still decodes; a read that yields only part of a character gives empty text, and the
            // loop reads on instead of reporting the end.
            const QByteArray bytes = m_device.read(PieceBytes);
            if (bytes.isEmpty())
                return {};
            QString text = m_decoder.decode(bytes);
            // Once a bad byte is seen the reader stays failed and every later piece() is empty.
            if (m_decoder.hasError()) {
                m_failed = true;
                return {};
            }
            if (!text.isEmpty())
                return text;
        }
        return {};
    }
    bool failed() const { return m_failed; }

private:
    QIODevice& m_device;
    QStringDecoder m_decoder;
    bool m_failed = false;
};

// The same text character by character.
class TableCharacters {
public:
    TableCharacters(QIODevice& device, const TableEncoding& encoding)
        : m_text(device, encoding)
    {
    }

    // The next character, or -1 at the end.
    int get()
    {
        // get() and peek() give UTF-16 code units, so a character outside the BMP comes as two
        // surrogates; -1 means the end or a decoding failure, which callers tell apart with
        // failed().
        if (m_at >= m_piece.size() && !refill())
            return -1;
        return m_piece.at(m_at++).unicode();
    }
    int peek()
    {
        if (m_at >= m_piece.size() && !refill())
            return -1;
        return m_piece.at(m_at).unicode();
    }
    bool failed() const { return m_text.failed(); }

private:
    bool refill()
    {
        m_piece = m_text.piece();
        m_at = 0;
        return !m_piece.isEmpty();
    }

    TableText m_text;
    QString m_piece;
    qsizetype m_at = 0;
};

// RFC 4180 records one by one: fields split by `separator`, a quoted field
// holding separators, line breaks and doubled quotes; blank lines are no
// records.
class CsvRecords {
public:
    CsvRecords(QIODevice& device, const TableEncoding& encoding, QChar separator)
        : m_characters(device, encoding)
        , m_separator(separator.unicode())
    {
    }

    enum Result { Record, End, Failed };

    // The next record and the line (from 1) it starts on; Failed on a quote
    // left open (`line` is its record's) or a bad byte (encodingFailed()).
    Result next(QStringList& record, int& line)
    {
        // The outer loop repeats only to skip blank lines.
        for (;;) {
            record.clear();
            QString field;
            bool quoted = false;    // inside quotes
            bool wasQuoted = false; // the field began with a quote
            bool started = false;
            int c = 0;
            while ((c = m_characters.get()) >= 0) {
                if (!started) {
                    started = true;
                    line = m_line;
                }
                if (quoted) {
                    if (c == '"') {
                        // Inside quotes a doubled quote adds one quote and a single one closes the
                        // quoting, while the field goes on: "a""b" gives a"b, and "ab"c gives abc.
                        if (m_characters.peek() == '"') {
                            field += QLatin1Char('"');
                            m_characters.get();
                        } else {
                            quoted = false;
                        }
                    } else {
                        // A line break inside quotes stays in the field but still counts toward
                        // line numbers.
                        if (c == '\n')
                            ++m_line;
                        field += QChar(char16_t(c));
                    }
                    continue;
                }
                // A quote opens quoting only as a field's first character; a quote after other
                // text, as in a"b, is kept as a plain character.
                if (c == '"' && field.isEmpty() && !wasQuoted) {
                    quoted = true;
                    wasQuoted = true;
                } else if (c == m_separator) {
                    record << field;
                    field.clear();
                    wasQuoted = false;
                } else if (c == '\r' && m_characters.peek() == '\n') {
                    // the \n ends the record
                } else if (c == '\n' || c == '\r') {
                    ++m_line;
                    break;
                } else {
                    field += QChar(char16_t(c));
                }
            }
            // A bad byte is checked before an open quote, so one inside a quoted field is reported
            // as an encoding failure.
            if (m_characters.failed())
                return Failed;
            if (quoted)
                return Failed;
            // End only when nothing at all was read; a last record without a final line break is
            // still returned.
            if (!started)
                return End;
            record << field;
            // A line holding nothing is skipped, but ",," gives three empty fields and is a
            // record.
            if (!(record.size() == 1 && record.first().isEmpty()))
                return Record;
        }
    }
    bool encodingFailed() const { return m_characters.failed(); }

private:
    TableCharacters m_characters;
    int m_separator;
    // Counts every line break read, those inside quoted fields too, so the line a record starts on
    // matches the file.
    int m_line = 1;
};

// The encoding by the byte order mark, else UTF-8 (GB18030 is tried when
// the text is no UTF-8).
TableEncoding MarkedEncoding(QIODevice& device)
{
    // peek() reads the mark without moving the device, which TableText later seeks past by `skip`
    // bytes.
    device.seek(0);
    const QByteArray start = device.peek(3);
    if (start.startsWith("\xEF\xBB\xBF"))
        return {"UTF-8", 3};
    if (start.startsWith("\xFF\xFE"))
        return {"UTF-16LE", 2};
    if (start.startsWith("\xFE\xFF"))
        return {"UTF-16BE", 2};
    return {};
}

// The separator of a table whose name does not say it: a tab when the
// header line (outside quotes) holds more tabs than commas, else a comma.
QChar HeaderSeparator(QIODevice& device, const TableEncoding& encoding)
{
    // The header line is scanned for at most 2^20 characters; quotes toggle on and off, and only
    // separators outside them count.
    constexpr int MaxHeaderCharacters = 1 << 20;
    TableCharacters characters(device, encoding);
    bool quoted = false;
    int tabs = 0;
    int commas = 0;
    for (int read = 0; read < MaxHeaderCharacters; ++read) {
        const int c = characters.get();
        if (c < 0 || (!quoted && (c == '\n' || c == '\r')))
            break;
        if (c == '"')
            quoted = !quoted;
        else if (!quoted && c == '\t')
            ++tabs;
        else if (!quoted && c == ',')
            ++commas;
    }
    // A header "a\tb,c\td" has two tabs and one comma and gives a tab; a tie, none of either
    // included, gives a comma.
    return tabs > commas ? QLatin1Char('\t') : QLatin1Char(',');
}

TableFailure EncodingFailure()
{
    return TableFailure::Of(TableFailureCode::UnknownEncoding);
}

// A CSV or TSV table: the header, then each record. Without a separator
// given, the header line chooses it.
class CsvTable {
public:
    // A null separator, as for untyped text, means the header line chooses it.
    CsvTable(QIODevice& device, QChar separator)
        : m_device(device)
        , m_separator(separator)
        , m_detect(separator.isNull())
    {
    }

    // Checks the whole text; the encoding it is read in, or nothing with `error`.
    std::optional<TableEncoding> check(TableFailure* error)
    {
        TableEncoding encoding = MarkedEncoding(m_device);
        const bool marked = encoding.skip > 0;
        // At most two passes: the marked or default encoding, then GB18030 only when no mark was
        // found and the first pass met a bad byte.
        for (int attempt = 0; attempt < 2; ++attempt) {
            // The separator is chosen anew on each pass, since the header may decode differently.
            if (m_detect)
                m_separator = HeaderSeparator(m_device, encoding);
            CsvRecords records(m_device, encoding, m_separator);
            QStringList record;
            int line = 0;
            CsvRecords::Result result = records.next(record, line);
            if (result == CsvRecords::Record) {
                // A duplicate column fails at once, with no retry in another encoding.
                if (!header(record, error))
                    return std::nullopt;
                // The remaining records are read only to find an open quote or a bad byte; their
                // contents are dropped.
                while ((result = records.next(record, line)) == CsvRecords::Record) {
                }
            } else if (result == CsvRecords::End) {
                *error = TableFailure::Of(TableFailureCode::Empty);
                return std::nullopt;
            }
            if (result == CsvRecords::End)
                return encoding;
            // A failure that is not of encoding is a quote left open, reported at the line its
            // record starts on.
            if (!records.encodingFailed()) {
                *error = TableFailure::Of(TableFailureCode::UnclosedQuote);
                error->line = line;
                return std::nullopt;
            }
            // Not UTF-8: what a spreadsheet program on a Chinese system saves.
            if (marked || attempt > 0)
                break;
            encoding = {"GB18030", 0};
        }
        *error = EncodingFailure();
        return std::nullopt;
    }

    bool read(const TableEncoding& encoding, TableFailure* error,
              const std::function<bool(const QStringList&)>& columns, const std::function<bool(DesignTableRow&&)>& row)
    {
        CsvRecords records(m_device, encoding, m_separator);
        QStringList record;
        int line = 0;
        // The header is read again from the start; Empty is set only when header() has not already
        // set a failure.
        if (records.next(record, line) != CsvRecords::Record || !header(record, error)) {
            if (!error->failed())
                *error = TableFailure::Of(TableFailureCode::Empty);
            return false;
        }
        // A columns callback returning false ends the reading with success and no rows.
        if (!columns(m_columns))
            return true;
        for (;;) {
            DesignTableRow next;
            const CsvRecords::Result result = records.next(next.cells, next.number);
            if (result == CsvRecords::End)
                return true;
            if (result == CsvRecords::Failed) {
                *error = records.encodingFailed() ? EncodingFailure() : TableFailure::Of(TableFailureCode::UnclosedQuote);
                error->line = next.number;
                return false;
            }
            // Extra cells are kept but the row carries TooManyValues: five cells under three
            // columns give count 5 and limit 3.
            if (next.cells.size() > m_columns.size()) {
                next.error = TableFailure::Of(TableFailureCode::TooManyValues);
                next.error.count = next.cells.size();
                next.error.limit = m_columns.size();
            }
            // A short row is padded with empty cells, so every row has at least one cell per
            // column.
            while (next.cells.size() < m_columns.size())
                next.cells << QString();
            // A row callback returning false stops the reading, still with success.
            if (!row(std::move(next)))
                return true;
        }
    }

private:
    bool header(const QStringList& record, TableFailure* error)
    {
        m_columns.clear();
        for (const QString& name : record) {
            // Names are trimmed before the duplicate check, so " a" and "a " collide, as do two
            // empty names.
            const QString column = name.trimmed();
            if (m_columns.contains(column)) {
                *error = TableFailure::Of(TableFailureCode::DuplicateColumn, column);
                return false;
            }
            m_columns << column;
        }
        return true;
    }

    QIODevice& m_device;
    QChar m_separator;
    bool m_detect;
    QStringList m_columns;
};

// A JSON table read as it streams by: an array of objects.
class JsonRows : public JsonEvents {
public:
    // Gathering the columns (the first reading), or giving rows (the second).
    JsonRows(QStringList& columns, const std::function<bool(DesignTableRow&&)>* row)
        : m_columns(columns)
        , m_row(row)
    {
        // m_known mirrors the columns already known so each key is looked up quickly.
        for (const QString& column : std::as_const(m_columns))
            m_known.insert(column);
    }

    TableFailure failure; // why the whole table is unusable

    // Depth 0 is outside the top array, 1 is the row level inside it, 2 is a row object's cells,
    // and deeper is inside a cell's value.
    bool startObject() override
    {
        if (!value(false))
            return false;
        if (m_depth == 1)
            beginRow(false);
        else if (m_depth == 2)
            cellFails();
        ++m_depth;
        // Each open object gets its own key set, so a duplicate key at any depth fails the whole
        // table.
        m_keys.emplace_back();
        return true;
    }
    bool key(const QString& name, int line) override
    {
        QSet<QString>& keys = m_keys.back();
        if (keys.contains(name)) {
            failure = TableFailure::Of(TableFailureCode::DuplicateKey, name);
            failure.line = line;
            return false;
        }
        keys.insert(name);
        // On the first pass (no row callback) new keys become columns in first-seen order across
        // all rows: rows {"a":1,"b":2} and {"c":3,"a":4} give a, b, c.
        if (m_depth == 2) {
            m_key = name;
            if (!m_row && !m_known.contains(name)) {
                m_known.insert(name);
                m_columns << name;
            }
        }
        return true;
    }
    bool endObject() override
    {
        m_keys.pop_back();
        --m_depth;
        return m_depth == 1 ? endRow() : true;
    }
    // At depth 0 this is the top array itself; at depth 1 an array row is marked RowNotObject; at
    // depth 2 an array cell is marked CellNotValue.
    bool startArray() override
    {
        if (!value(true))
            return false;
        if (m_depth == 1)
            beginRow(true);
        else if (m_depth == 2)
            cellFails();
        ++m_depth;
        return true;
    }
    bool endArray() override
    {
        // Closing the top array returns to depth 0 and ends no row; closing a row's array returns
        // to 1 and hands the row on.
        --m_depth;
        return m_depth == 1 ? endRow() : true;
    }
    bool scalar(const QString& text, bool) override
    {
        if (!value(false))
            return false;
        // A bare scalar at the row level is a whole row by itself, marked RowNotObject.
        if (m_depth == 1) {
            beginRow(true);
            return endRow();
        }
        // Only the second pass stores cells; a scalar deeper than a cell is ignored.
        if (m_depth == 2 && m_row) {
            const qsizetype column = m_columns.indexOf(m_key);
            if (column >= 0)
                m_current.cells[column] = text;
        }
        return true;
    }

private:
    // A value begins: only an array at the top.
    bool value(bool array)
    {
        // Only the top value is checked: an object or scalar there fails the table as
        // JsonNotArray.
        if (m_depth == 0 && !array) {
            failure = TableFailure::Of(TableFailureCode::JsonNotArray);
            return false;
        }
        return true;
    }
    void beginRow(bool notObject)
    {
        m_current = DesignTableRow();
        // Rows are numbered from 1 in order, rows that are not objects included.
        m_current.number = ++m_number;
        m_key.clear();
        // On the second pass the cells start empty, one per column, so a key left out of a row
        // gives an empty cell.
        if (m_row)
            for (qsizetype i = 0; i < m_columns.size(); ++i)
                m_current.cells << QString();
        if (notObject)
            m_current.error = TableFailure::Of(TableFailureCode::RowNotObject);
    }
    void cellFails()
    {
        // Only a row's first problem is kept.
        if (!m_current.error.failed())
            m_current.error = TableFailure::Of(TableFailureCode::CellNotValue, m_key);
    }
    bool endRow()
    {
        // The first pass only gathers columns and hands on no rows.
        if (!m_row)
            return true;
        // Cells that scalars inside a non-object row may have set are cleared, so such a row gives
        // only empty cells.
        if (m_current.error.code == TableFailureCode::RowNotObject)
            m_current.cells.fill(QString());
        return (*m_row)(std::move(m_current));
    }

    QStringList& m_columns;
    QSet<QString> m_known;
    const std::function<bool(DesignTableRow&&)>* m_row;
    std::vector<QSet<QString>> m_keys;
    DesignTableRow m_current;
    QString m_key;
    int m_depth = 0;
    int m_number = 0;
};

class JsonTable {
public:
    explicit JsonTable(QIODevice& device)
        : m_device(device)
    {
    }

    // Checks the whole text and gathers the columns; the encoding, or nothing with `error`.
    std::optional<TableEncoding> check(TableFailure* error)
    {
        TableEncoding encoding = MarkedEncoding(m_device);
        const bool marked = encoding.skip > 0;
        // Each pass starts with no columns and a fresh gatherer; a failure not caused by a bad
        // byte ends the check at once.
        for (int attempt = 0; attempt < 2; ++attempt) {
            m_columns.clear();
            JsonRows rows(m_columns, nullptr);
            bool encodingFailed = false;
            if (stream(encoding, rows, error, encodingFailed))
                return encoding;
            if (!encodingFailed)
                return std::nullopt;
            if (marked || attempt > 0)
                break;
            encoding = {"GB18030", 0};
        }
        *error = EncodingFailure();
        return std::nullopt;
    }

    bool read(const TableEncoding& encoding, TableFailure* error,
              const std::function<bool(const QStringList&)>& columns, const std::function<bool(DesignTableRow&&)>& row)
    {
        // The columns are those check() gathered, so check() must run first on this table.
        if (!columns(m_columns))
            return true;
        bool stopped = false;
        // Wraps the row callback to record that the caller asked to stop, which would otherwise
        // end the stream like a failure.
        const std::function<bool(DesignTableRow&&)> give = [&row, &stopped](DesignTableRow&& next) {
            stopped = !row(std::move(next));
            return !stopped;
        };
        JsonRows rows(m_columns, &give);
        bool encodingFailed = false;
        if (stream(encoding, rows, error, encodingFailed) || stopped)
            return true;
        if (encodingFailed)
            *error = EncodingFailure();
        return false;
    }

private:
    bool stream(const TableEncoding& encoding, JsonRows& rows, TableFailure* error, bool& encodingFailed)
    {
        TableText text(m_device, encoding);
        // Each decoded piece is encoded to UTF-8 for the stream reader, whatever encoding the
        // table is in.
        const auto read = [&text] { return text.piece().toUtf8(); };
        JsonStreamError failure;
        const bool ok = ReadJsonStream(read, rows, &failure);
        encodingFailed = text.failed();
        // A bad byte leaves `error` unset so the caller can retry or report the encoding.
        if (ok || encodingFailed)
            return ok;
        // A failure JsonRows recorded comes first; otherwise, unless a handler stopped the stream,
        // it is invalid JSON with its position. A stop asked for by the caller leaves `error`
        // unset.
        if (rows.failure.failed()) {
            *error = rows.failure;
        } else if (!failure.stopped) {
            *error = TableFailure::Of(TableFailureCode::JsonInvalid);
            error->detail = failure.detail;
            error->line = failure.line;
            error->column = failure.column;
            error->offset = failure.offset;
        }
        return false;
    }

    QIODevice& m_device;
    QStringList m_columns;
};

} // namespace

DesignTableKind DesignTableKindOf(const QString& path)
{
    // The suffix is matched without case; ".tab" counts as TSV, and any other suffix is untyped
    // text whose separator the header chooses.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("json"))
        return DesignTableKind::Json;
    if (suffix == QLatin1String("tsv") || suffix == QLatin1String("tab"))
        return DesignTableKind::Tsv;
    if (suffix == QLatin1String("csv"))
        return DesignTableKind::Csv;
    return DesignTableKind::Text;
}

bool ReadDesignTableRows(QIODevice& device, DesignTableKind kind, TableFailure* error,
                         const std::function<bool(const QStringList& columns)>& columns,
                         const std::function<bool(DesignTableRow&& row)>& row)
{
    *error = TableFailure();
    if (kind == DesignTableKind::Json) {
        JsonTable table(device);
        const std::optional<TableEncoding> encoding = table.check(error);
        // check() and read() each pass over the whole device; read() runs only when check() found
        // an encoding.
        return encoding && table.read(*encoding, error, columns, row);
    }
    const QChar separator = kind == DesignTableKind::Tsv ? QLatin1Char('\t')
        : kind == DesignTableKind::Csv                   ? QLatin1Char(',')
                                                         : QChar();
    CsvTable table(device, separator);
    const std::optional<TableEncoding> encoding = table.check(error);
    return encoding && table.read(*encoding, error, columns, row);
}

bool ReadDesignTableFileRows(const QString& path, TableFailure* error,
                             const std::function<bool(const QStringList& columns)>& columns,
                             const std::function<bool(DesignTableRow&& row)>& row)
{
    QFile file(path);
    const QFileInfo info(path);
    // A path that is not a regular file, such as a directory, or cannot be opened fails as
    // Unreadable with the path.
    if (!info.isFile() || !file.open(QIODevice::ReadOnly)) {
        *error = TableFailure::Of(TableFailureCode::Unreadable, path);
        return false;
    }
    return ReadDesignTableRows(file, DesignTableKindOf(path), error, columns, row);
}

std::optional<DesignTable> ParseDesignTable(const QByteArray& bytes, bool json, bool tab, TableFailure* error)
{
    // JSON wins when both flags are set; otherwise the tab flag chooses TSV over CSV.
    return ParseDesignTable(bytes, json ? DesignTableKind::Json : tab ? DesignTableKind::Tsv : DesignTableKind::Csv, error);
}

std::optional<DesignTable> ParseDesignTable(const QByteArray& bytes, DesignTableKind kind, TableFailure* error)
{
    // QBuffer takes a pointer to a non-const array, so the bytes are copied first.
    QByteArray data = bytes;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    DesignTable table;
    // Every row is kept in memory, rows with their own error included; only a failure of the whole
    // table gives nothing.
    const bool ok = ReadDesignTableRows(
        buffer, kind, error,
        [&table](const QStringList& columns) {
            table.columns = columns;
            return true;
        },
        [&table](DesignTableRow&& row) {
            table.rows.push_back(std::move(row));
            return true;
        });
    if (!ok)
        return std::nullopt;
    return table;
}

} // namespace vermilion
