#include "OpenSslSupport.h"

#include <QDateTime>
#include <QTimeZone>

#include <openssl/provider.h>

#include <mutex>

namespace vermilion {

void LoadOpenSslProviders()
{
    static std::once_flag once;
    std::call_once(once, [] {
        // Loading the legacy provider alone would hide the default one.
        OSSL_PROVIDER_load(nullptr, "default");
        OSSL_PROVIDER_load(nullptr, "legacy");
    });
}

QString AsnTimeText(const ASN1_TIME* time)
{
    struct tm parts = {};
    if (!time || ASN1_TIME_to_tm(time, &parts) != 1)
        return QStringLiteral("?");
    const QDateTime when(QDate(parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday),
                         QTime(parts.tm_hour, parts.tm_min, parts.tm_sec), Qt::UTC);
    return when.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss 'UTC'"));
}

} // namespace vermilion
