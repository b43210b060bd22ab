/*
 * Small OpenSSL helpers that the signing code shares. They load the default and legacy providers
 * once, turn ASN.1 times into UTC text or epoch seconds, and build an X509 trust store from a PEM
 * file or the system paths. They also encode a certificate as DER and drain OpenSSL's error queue
 * into one message. LoadTrustStore loads the providers itself, so callers need not do it first.
 */
#include "OpenSslSupport.h"

#include <QDateTime>
#include <QTimeZone>

#include <openssl/err.h>
#include <openssl/provider.h>

#include <QFile>

#include <mutex>

namespace vermilion {

void LoadOpenSslProviders()
{
    // call_once makes repeated or concurrent calls load the providers a single time.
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
    // ASN1_TIME_to_tm fills a struct tm whose year counts from 1900 and whose month counts from 0,
    // hence the +1900 and +1 below; the result is built in UTC so no local offset is applied.
    if (!time || ASN1_TIME_to_tm(time, &parts) != 1)
        return QStringLiteral("?");
    const QDateTime when(QDate(parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday),
                         QTime(parts.tm_hour, parts.tm_min, parts.tm_sec), Qt::UTC);
    return when.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss 'UTC'"));
}

qint64 AsnTimeSeconds(const ASN1_TIME* time)
{
    struct tm parts = {};
    if (!time || ASN1_TIME_to_tm(time, &parts) != 1)
        return -1;
    const QDateTime when(QDate(parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday),
                         QTime(parts.tm_hour, parts.tm_min, parts.tm_sec), Qt::UTC);
    return when.toSecsSinceEpoch();
}

X509StorePtr LoadTrustStore(const QString& caFile)
{
    LoadOpenSslProviders();
    X509StorePtr store(X509_STORE_new());
    if (!store)
        return store;
    // An empty path loads only the system's default locations; a given file is the only source of
    // roots, with no system paths added.
    const bool loaded = caFile.isEmpty() ? X509_STORE_set_default_paths(store.get()) == 1
                                         : X509_STORE_load_file(store.get(), QFile::encodeName(caFile).constData()) == 1;
    // Loading can leave entries on the error queue even on success; clearing them keeps a later
    // TakeOpenSslErrorText from reporting them as this call's fault.
    ERR_clear_error();
    if (!loaded)
        store.reset();
    return store;
}

QByteArray Der(X509* certificate)
{
    unsigned char* der = nullptr;
    const int length = i2d_X509(certificate, &der);
    QByteArray out = length > 0 ? QByteArray(reinterpret_cast<const char*>(der), length) : QByteArray();
    OPENSSL_free(der);
    return out;
}

QString TakeOpenSslErrorText()
{
    QString text;
    QString reason;
    const char* data = nullptr;
    int flags = 0;
    unsigned long code = 0;
    // The loop empties the whole queue; each entry overwrites the last, so the text and the reason
    // kept are those of the last entries that carried them.
    while ((code = ERR_get_error_all(nullptr, nullptr, nullptr, &data, &flags)) != 0) {
        if (data && (flags & ERR_TXT_STRING) && *data)
            text = QString::fromUtf8(data);
        if (const char* why = ERR_reason_error_string(code))
            reason = QString::fromUtf8(why);
    }
    return text.isEmpty() ? reason : text;
}

} // namespace vermilion
