/*
 * Drives a SAX parse of a JSON text fed in pieces and turns the parser's callbacks into
 * JsonEvents. PieceBuffer presents the pieces as one input stream and counts newlines, so keys and
 * failures can name a line. SaxAdapter turns each value into cell text, forwards it, and fills a
 * JsonStreamError when an event stops the parse or the text is malformed. DuplicateKeys is one
 * such receiver: it keeps a stack of open objects and arrays to report the path of the first
 * repeated key.
 */
#include "JsonStream.h"

#include <QLocale>
#include <QRegularExpression>
#include <QSet>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <istream>
#include <streambuf>
#include <vector>

namespace vermilion {

namespace {

using Json = nlohmann::json;

// The pieces `read` gives, as a stream buffer the parser reads byte by byte;
// counts the lines it has passed.
class PieceBuffer : public std::streambuf {
public:
    explicit PieceBuffer(const std::function<QByteArray()>& read)
        : m_read(read)
    {
    }

    // The line (from 1) of the next byte to be read.
    int line()
    {
        // Counts only the newlines consumed since the last count, so each byte is counted once
        // however often line() is called.
        m_lines += int(std::count(m_counted, gptr(), '\n'));
        m_counted = gptr();
        return m_lines + 1;
    }

protected:
    int_type underflow() override
    {
        if (gptr() < egptr())
            return traits_type::to_int_type(*gptr());
        // Counts the rest of the current piece before it is replaced, since m_counted points into
        // it.
        line();
        m_piece = m_read();
        if (m_piece.isEmpty()) {
            // Clearing the pointers makes later line() calls count an empty range instead of bytes
            // that are gone.
            setg(nullptr, nullptr, nullptr);
            m_counted = nullptr;
            return traits_type::eof();
        }
        char* begin = m_piece.data();
        setg(begin, begin, begin + m_piece.size());
        m_counted = begin;
        return traits_type::to_int_type(*gptr());
    }

private:
    // Holds only a reference, so the caller's function must outlive the buffer, as it does within
    // ReadJsonStream.
    const std::function<QByteArray()>& m_read;
    QByteArray m_piece;
    char* m_counted = nullptr;
    int m_lines = 0;
};

QString NumberText(double number)
{
    // Whole numbers below 2^53 in magnitude are exact in a double and print as digits, so 40.0
    // gives "40". Other numbers take the shortest form that reads back the same, such as "40.5".
    if (number == std::trunc(number) && std::fabs(number) < 9007199254740992.0)
        return QString::number(qint64(number));
    return QString::number(number, 'g', QLocale::FloatingPointShortest);
}

class SaxAdapter : public nlohmann::json_sax<Json> {
public:
    SaxAdapter(JsonEvents& events, PieceBuffer& buffer, JsonStreamError& error)
        : m_events(events)
        , m_buffer(buffer)
        , m_error(error)
    {
    }

    bool null() override { return go(m_events.scalar(QString(), false)); }
    bool boolean(bool value) override
    {
        return go(m_events.scalar(value ? QStringLiteral("true") : QStringLiteral("false"), false));
    }
    bool number_integer(number_integer_t value) override { return go(m_events.scalar(QString::number(value), false)); }
    bool number_unsigned(number_unsigned_t value) override { return go(m_events.scalar(QString::number(value), false)); }
    bool number_float(number_float_t value, const string_t&) override { return go(m_events.scalar(NumberText(value), false)); }
    bool string(string_t& value) override { return go(m_events.scalar(QString::fromStdString(value), true)); }
    bool binary(binary_t&) override { return false; }
    bool start_object(std::size_t) override { return go(m_events.startObject()); }
    bool key(string_t& name) override { return go(m_events.key(QString::fromStdString(name), m_buffer.line())); }
    bool end_object() override { return go(m_events.endObject()); }
    bool start_array(std::size_t) override { return go(m_events.startArray()); }
    bool end_array() override { return go(m_events.endArray()); }

    // Strips the library's exception id and the "parse error at line L, column C:" prefix, keeping
    // the position in the error and the rest as detail. Without that prefix, the line comes from
    // the buffer. stopped is cleared because the text, not an event, is at fault.
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& failure) override
    {
        // "[json.exception.parse_error.101] parse error at line 1, column 10: syntax error ..."
        static const QRegularExpression id(QStringLiteral("^\\[json\\.exception\\.[^\\]]*\\]\\s*"));
        static const QRegularExpression where(QStringLiteral("^parse error at line (\\d+), column (\\d+):\\s*"));
        QString text = QString::fromUtf8(failure.what()).remove(id);
        const QRegularExpressionMatch match = where.match(text);
        if (match.hasMatch()) {
            m_error.line = match.captured(1).toInt();
            m_error.column = match.captured(2).toInt();
            text.remove(0, match.capturedLength());
        } else {
            m_error.line = m_buffer.line();
        }
        m_error.detail = text;
        m_error.offset = std::int64_t(position);
        m_error.stopped = false;
        return false;
    }

private:
    // Marks that an event ended the parse, then passes the false on so the parser stops.
    bool go(bool on)
    {
        if (!on)
            m_error.stopped = true;
        return on;
    }

    JsonEvents& m_events;
    PieceBuffer& m_buffer;
    JsonStreamError& m_error;
};

// Finds the first key given twice in one object, with its path.
class DuplicateKeys : public JsonEvents {
public:
    QString duplicate;

    bool startObject() override
    {
        // enter() runs before push, so the new object counts as the next element of an enclosing
        // array.
        enter();
        push(true);
        return true;
    }
    bool key(const QString& name, int) override
    {
        Frame& frame = m_frames.back();
        // The key is stored before the check, so the reported path ends with the repeated key.
        frame.key = name;
        if (frame.keys.contains(name)) {
            duplicate = path();
            return false;
        }
        frame.keys.insert(name);
        return true;
    }
    bool endObject() override
    {
        m_frames.pop_back();
        return true;
    }
    bool startArray() override
    {
        enter();
        push(false);
        return true;
    }
    bool endArray() override
    {
        m_frames.pop_back();
        return true;
    }
    bool scalar(const QString&, bool) override
    {
        enter();
        return true;
    }

private:
    // One open object or array: for an object, its keys so far and the current key; for an array,
    // the index of the element being read (-1 before the first).
    struct Frame {
        bool object = false;
        QSet<QString> keys;
        QString key;
        int index = -1;
    };

    void push(bool object)
    {
        Frame frame;
        frame.object = object;
        m_frames.push_back(std::move(frame));
    }

    void enter()
    {
        if (!m_frames.empty() && !m_frames.back().object)
            ++m_frames.back().index;
    }

    // For {"texts":[{"size":1,"size":2}]}, the frames give "texts", "[0]" and ".size", which join
    // as "texts[0].size".
    QString path() const
    {
        QString text;
        for (const Frame& frame : m_frames) {
            if (frame.object)
                text += (text.isEmpty() ? QString() : QStringLiteral(".")) + frame.key;
            else
                text += QLatin1Char('[') + QString::number(frame.index) + QLatin1Char(']');
        }
        return text;
    }

    std::vector<Frame> m_frames;
};

} // namespace

bool ReadJsonStream(const std::function<QByteArray()>& read, JsonEvents& events, JsonStreamError* error)
{
    JsonStreamError failure;
    PieceBuffer buffer(read);
    std::istream input(&buffer);
    SaxAdapter adapter(events, buffer, failure);
    bool ok = false;
    try {
        // Strict parsing refuses anything after the one value, and comments are not ignored.
        ok = Json::sax_parse(input, &adapter, Json::input_format_t::json, true, false);
    } catch (const std::exception& thrown) {
        failure.stopped = false;
        failure.detail = QString::fromUtf8(thrown.what());
        failure.line = buffer.line();
        ok = false;
    }
    if (!ok && error)
        *error = failure;
    return ok;
}

QString FirstDuplicateJsonKey(const QByteArray& json)
{
    bool given = false;
    // Gives the whole text as one piece, then an empty piece to end the input.
    const auto read = [&json, &given] {
        if (given)
            return QByteArray();
        given = true;
        return json;
    };
    DuplicateKeys keys;
    // Parse failures are ignored; a text that breaks off before any repeated key gives an empty
    // path.
    ReadJsonStream(read, keys, nullptr);
    return keys.duplicate;
}

} // namespace vermilion
