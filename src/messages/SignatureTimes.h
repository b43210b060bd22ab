#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace vermilion {

// A PDF date, D:YYYYMMDDHHmmSSOHH'mm' (the "D:" and every part after the
// year optional; O is +, - or Z; the apostrophes optional too). A date
// without its offset to UT is taken as UT. Nothing when it is not a date.
std::optional<QDateTime> ParsePdfDate(const QString& text);

// An ASN.1 time as certificates and time stamps carry it: GeneralizedTime
// (YYYYMMDDHHMMSS[.fff]Z or with an offset +hhmm), UTCTime (YYMMDDHHMMSSZ,
// years 1950 to 2049), or "yyyy-MM-dd hh:mm:ss UTC". Nothing otherwise.
std::optional<QDateTime> ParseAsn1Time(const QString& text);

// A moment as the user's local date and time: "yyyy-MM-dd HH:mm:ss".
QString LocalTimeText(const QDateTime& when);

} // namespace vermilion
