/*
 * Parses the two date forms that signatures carry, PDF dates and ASN.1 times, into QDateTime
 * values at a fixed offset from UT, and formats a moment in local time for display. Each parser
 * matches a regular expression, turns the captures into numbers and an offset in seconds, and
 * hands them to Moment, which refuses numbers that name no real date or time.
 */
#include "SignatureTimes.h"

#include <QRegularExpression>
#include <QTimeZone>

namespace vermilion {

namespace {

// The date and time of the numbers given, at `offsetSeconds` from UT; nothing
// when they do not name a moment (a 13th month, a 25th hour).
std::optional<QDateTime> Moment(int year, int month, int day, int hour, int minute, int second, int offsetSeconds)
{
    // QDate and QTime validation rejects values such as day 31 of a 30-day month or second 60.
    // QTimeZone(offsetSeconds) is a fixed offset, so no daylight-saving rule applies.
    const QDate date(year, month, day);
    const QTime time(hour, minute, second);
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    const QDateTime when(date, time, QTimeZone(offsetSeconds));
    return when.isValid() ? std::optional<QDateTime>(when) : std::nullopt;
}

// A group that did not take part captures an empty string, and the fallback fills it: month and
// day default to 1, and the time parts default to 0.
int Number(const QRegularExpressionMatch& match, int group, int fallback)
{
    const QString part = match.captured(group);
    return part.isEmpty() ? fallback : part.toInt();
}

} // namespace

std::optional<QDateTime> ParsePdfDate(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral(
        R"(^(?:D:)?(\d{4})(\d{2})?(\d{2})?(\d{2})?(\d{2})?(\d{2})?(?:([Zz])|([+-])(\d{2})'?(?:(\d{2})'?)?)?$)"));
    const QRegularExpressionMatch match = pattern.match(text.trimmed());
    if (!match.hasMatch())
        return std::nullopt;
    int offset = 0;
    // Group 8 is the sign. With Z, or with no offset at all, the offset stays 0, which is UT.
    // "+05'30'" gives (5×60+30)×60 = 19800 seconds, and a sign with no minutes counts 0 minutes.
    if (!match.captured(8).isEmpty()) {
        const int hours = match.captured(9).toInt();
        const int minutes = Number(match, 10, 0);
        if (hours > 23 || minutes > 59)
            return std::nullopt;
        offset = (hours * 60 + minutes) * 60 * (match.captured(8) == QLatin1String("-") ? -1 : 1);
    }
    return Moment(match.captured(1).toInt(), Number(match, 2, 1), Number(match, 3, 1), Number(match, 4, 0),
                  Number(match, 5, 0), Number(match, 6, 0), offset);
}

std::optional<QDateTime> ParseAsn1Time(const QString& text)
{
    const QString t = text.trimmed();
    static const QRegularExpression readable(
        QStringLiteral(R"(^(\d{4})-(\d{2})-(\d{2}) (\d{2}):(\d{2}):(\d{2}) UTC$)"));
    static const QRegularExpression generalized(
        QStringLiteral(R"(^(\d{4})(\d{2})(\d{2})(\d{2})(\d{2})(\d{2})(?:[.,]\d+)?(?:(Z)|([+-])(\d{2})(\d{2}))$)"));
    static const QRegularExpression utc(
        QStringLiteral(R"(^(\d{2})(\d{2})(\d{2})(\d{2})(\d{2})(\d{2})?(?:(Z)|([+-])(\d{2})(\d{2}))$)"));
    // The readable form is tried first and always means UTC, so it passes offset 0.
    QRegularExpressionMatch match = readable.match(t);
    if (match.hasMatch())
        return Moment(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt(),
                      match.captured(4).toInt(), match.captured(5).toInt(), match.captured(6).toInt(), 0);
    int year = 0;
    // GeneralizedTime keeps its four-digit year and drops any fractional seconds. In UTCTime the
    // seconds are optional and default to 0. Both patterns keep the sign, hours and minutes in
    // groups 8 to 10, so the offset code below serves both.
    if ((match = generalized.match(t)).hasMatch()) {
        year = match.captured(1).toInt();
    } else if ((match = utc.match(t)).hasMatch()) {
        // RFC 5280: two-digit years from 50 are of the 1900s.
        const int yy = match.captured(1).toInt();
        // A two-digit year of 49 gives 2049, and 50 gives 1950.
        year = yy >= 50 ? 1900 + yy : 2000 + yy;
    } else {
        return std::nullopt;
    }
    int offset = 0;
    if (!match.captured(8).isEmpty()) {
        const int hours = match.captured(9).toInt();
        const int minutes = match.captured(10).toInt();
        if (hours > 23 || minutes > 59)
            return std::nullopt;
        offset = (hours * 60 + minutes) * 60 * (match.captured(8) == QLatin1String("-") ? -1 : 1);
    }
    return Moment(year, match.captured(2).toInt(), match.captured(3).toInt(), match.captured(4).toInt(),
                  match.captured(5).toInt(), Number(match, 6, 0), offset);
}

QString LocalTimeText(const QDateTime& when)
{
    // The moment is converted to the system's local zone before formatting, so the same moment
    // prints differently on machines in different zones.
    return when.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

} // namespace vermilion
