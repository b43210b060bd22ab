#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>

namespace vermilion {

// A JSON text read as it streams by: the parser keeps nothing of it, so
// that a table of any size is read in the memory of one row, and a key
// given twice in one object is seen (a document model keeps the last one).

// What the reader tells, in the order of the text. Each returns false to
// stop the reading.
class JsonEvents {
public:
    virtual ~JsonEvents() = default;
    virtual bool startObject() = 0;
    // A key of the object being read, on line `line` (from 1).
    virtual bool key(const QString& name, int line) = 0;
    virtual bool endObject() = 0;
    virtual bool startArray() = 0;
    virtual bool endArray() = 0;
    // A string, number, true/false or null as the text of a table's cell:
    // a string as it is, "true" or "false", a whole number as digits, another
    // number in its shortest exact form ("40.5", "1e-300"), null empty.
    virtual bool scalar(const QString& text, bool isString) = 0;
};

// Why a JSON text was not read to its end.
struct JsonStreamError {
    bool stopped = false;     // an event returned false (not the text's fault)
    QString detail;           // the parser's own words (English), shown as they are
    int line = 0;             // where the text is wrong, from 1
    int column = 0;
    std::int64_t offset = 0;  // the byte where the text is wrong
};

// Reads the UTF-8 JSON text that `read` gives piece by piece (an empty
// piece: the end) and tells `events` of it. True when the whole text is one
// JSON value and every event went on; else false with `error`.
bool ReadJsonStream(const std::function<QByteArray()>& read, JsonEvents& events, JsonStreamError* error);

// The first key given twice in one object of the UTF-8 JSON text `json`, as
// its path ("texts[0].size"); empty when there is none or the text is no
// JSON (the caller's own parser says why).
QString FirstDuplicateJsonKey(const QByteArray& json);

} // namespace vermilion
