#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace vermilion {

// Bounds on fetching validation data: the whole exchange, and the answer.
constexpr int FetchTimeoutSeconds = 10;
constexpr qint64 MaxFetchBytes = qint64(10) << 20;

// One HTTP exchange through OpenSSL's client: a GET of `url` when `body`
// is empty, else a POST of `body` as `contentType`. Only http:// addresses;
// redirects are not followed; the answer must be status 200, arrive within
// FetchTimeoutSeconds and be at most MaxFetchBytes of DER (one ASN.1
// value). The answer's bytes, or nothing with `why` set (OpenSSL's words).
std::optional<QByteArray> HttpFetch(const QString& url, const QByteArray& body, const char* contentType,
                                    QString* why);

} // namespace vermilion
