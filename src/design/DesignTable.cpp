#include "DesignTable.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringDecoder>

#include <cmath>

namespace vermilion {

namespace {

// RFC 4180 records: fields split by `separator`, a quoted field holding
// separators, line breaks and doubled quotes. `lines` gets each record's
// first line (from 1).
std::optional<std::vector<QStringList>> SplitRecords(const QString& text, QChar separator, std::vector<int>& lines,
                                                     TableFailure* error)
{
    std::vector<QStringList> records;
    QStringList record;
    QString field;
    bool quoted = false;     // inside quotes
    bool wasQuoted = false;  // the field began with a quote
    bool recordStarted = false;
    int line = 1;
    int recordLine = 1;
    auto endField = [&] {
        record << field;
        field.clear();
        wasQuoted = false;
    };
    auto endRecord = [&] {
        endField();
        // A blank line is no record.
        if (!(record.size() == 1 && record.first().isEmpty())) {
            records.push_back(record);
            lines.push_back(recordLine);
        }
        record.clear();
        recordStarted = false;
    };
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text[i];
        if (!recordStarted) {
            recordStarted = true;
            recordLine = line;
        }
        if (quoted) {
            if (c == QLatin1Char('"')) {
                if (i + 1 < size && text[i + 1] == QLatin1Char('"')) {
                    field += c;
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                if (c == QLatin1Char('\n'))
                    ++line;
                field += c;
            }
            continue;
        }
        if (c == QLatin1Char('"') && field.isEmpty() && !wasQuoted) {
            quoted = true;
            wasQuoted = true;
        } else if (c == separator) {
            endField();
        } else if (c == QLatin1Char('\r') && i + 1 < size && text[i + 1] == QLatin1Char('\n')) {
            // the \n ends the record
        } else if (c == QLatin1Char('\n') || c == QLatin1Char('\r')) {
            ++line;
            endRecord();
        } else {
            field += c;
        }
    }
    if (quoted) {
        *error = TableFailure::Of(TableFailureCode::UnclosedQuote);
        error->line = recordLine;
        return std::nullopt;
    }
    if (recordStarted)
        endRecord();
    return records;
}

QString CellText(const QJsonValue& value, bool& ok)
{
    ok = true;
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Double: {
        const double number = value.toDouble();
        if (number == std::trunc(number) && std::fabs(number) < 9007199254740992.0)
            return QString::number(qint64(number));
        return QString::number(number, 'g', 17);
    }
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        return QString();
    case QJsonValue::Array:
    case QJsonValue::Object:
        break;
    }
    ok = false;
    return QString();
}

std::optional<DesignTable> ParseJsonTable(const QByteArray& bytes, TableFailure* error)
{
    QJsonParseError parse;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parse);
    if (parse.error != QJsonParseError::NoError) {
        *error = TableFailure::Of(TableFailureCode::JsonInvalid);
        error->detail = parse.errorString();
        error->offset = parse.offset;
        return std::nullopt;
    }
    if (!document.isArray()) {
        *error = TableFailure::Of(TableFailureCode::JsonNotArray);
        return std::nullopt;
    }
    const QJsonArray array = document.array();
    DesignTable table;
    for (const QJsonValue& item : array)
        for (const QString& key : item.toObject().keys())
            if (!table.columns.contains(key))
                table.columns << key;
    int number = 0;
    for (const QJsonValue& item : array) {
        DesignTableRow row;
        row.number = ++number;
        if (!item.isObject()) {
            row.error = TableFailure::Of(TableFailureCode::RowNotObject);
            for (qsizetype i = 0; i < table.columns.size(); ++i)
                row.cells << QString();
        } else {
            const QJsonObject object = item.toObject();
            for (const QString& column : table.columns) {
                bool ok = true;
                row.cells << CellText(object.value(column), ok);
                if (!ok && !row.error.failed())
                    row.error = TableFailure::Of(TableFailureCode::CellNotValue, column);
            }
        }
        table.rows.push_back(std::move(row));
    }
    return table;
}

} // namespace

std::optional<QString> DecodeTableText(const QByteArray& bytes, TableFailure* error)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        QStringDecoder utf16(bytes.startsWith("\xFF\xFE") ? QStringConverter::Utf16LE : QStringConverter::Utf16BE);
        const QString text = utf16.decode(bytes.mid(2));
        if (!utf16.hasError())
            return text;
    } else {
        QStringDecoder utf8(QStringConverter::Utf8);
        const QString text = utf8.decode(bytes);
        if (!utf8.hasError())
            return text;
        // Not UTF-8: what a spreadsheet program on a Chinese system saves.
        QStringDecoder gb(QByteArrayLiteral("GB18030").constData());
        if (gb.isValid()) {
            const QString chinese = gb.decode(bytes);
            if (!gb.hasError())
                return chinese;
        }
    }
    *error = TableFailure::Of(TableFailureCode::UnknownEncoding);
    return std::nullopt;
}

std::optional<DesignTable> ParseDesignTable(const QByteArray& bytes, bool json, bool tab, TableFailure* error)
{
    const std::optional<QString> text = DecodeTableText(bytes, error);
    if (!text)
        return std::nullopt;
    if (json)
        return ParseJsonTable(text->toUtf8(), error);
    std::vector<int> lines;
    std::optional<std::vector<QStringList>> records = SplitRecords(*text, tab ? QLatin1Char('\t') : QLatin1Char(','), lines, error);
    if (!records)
        return std::nullopt;
    if (records->empty()) {
        *error = TableFailure::Of(TableFailureCode::Empty);
        return std::nullopt;
    }
    DesignTable table;
    for (const QString& name : records->front()) {
        const QString column = name.trimmed();
        if (table.columns.contains(column)) {
            *error = TableFailure::Of(TableFailureCode::DuplicateColumn, column);
            return std::nullopt;
        }
        table.columns << column;
    }
    for (std::size_t i = 1; i < records->size(); ++i) {
        DesignTableRow row;
        row.number = lines[i];
        row.cells = std::move((*records)[i]);
        if (row.cells.size() > table.columns.size()) {
            row.error = TableFailure::Of(TableFailureCode::TooManyValues);
            row.error.count = row.cells.size();
            row.error.limit = table.columns.size();
        }
        while (row.cells.size() < table.columns.size())
            row.cells << QString();
        table.rows.push_back(std::move(row));
    }
    return table;
}

std::optional<DesignTable> ReadDesignTable(const QString& path, TableFailure* error)
{
    QFile file(path);
    const QFileInfo info(path);
    if (!info.isFile() || !file.open(QIODevice::ReadOnly)) {
        *error = TableFailure::Of(TableFailureCode::Unreadable, path);
        return std::nullopt;
    }
    if (info.size() > MaxDesignTableBytes) {
        *error = TableFailure::Of(TableFailureCode::TooLarge);
        error->limit = MaxDesignTableBytes;
        return std::nullopt;
    }
    const QByteArray bytes = file.read(MaxDesignTableBytes + 1);
    const QString suffix = info.suffix().toLower();
    return ParseDesignTable(bytes, suffix == QLatin1String("json"),
                            suffix == QLatin1String("tsv") || suffix == QLatin1String("tab"), error);
}

} // namespace vermilion
