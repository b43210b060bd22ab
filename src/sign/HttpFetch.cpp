/*
 * Performs one plain-HTTP exchange through OpenSSL's client. The address is checked and split into
 * host, port and path; one bounded transfer runs; the answer is read into memory and checked
 * against MaxFetchBytes. Every failure sets `why`, which must not be null, and returns nothing.
 */
#include "HttpFetch.h"

#include "OpenSslSupport.h"

#include <openssl/err.h>
#include <openssl/http.h>

namespace vermilion {

std::optional<QByteArray> HttpFetch(const QString& url, const QByteArray& body, const char* contentType,
                                    QString* why)
{
    // The queue is emptied first so that TakeOpenSslErrorText reports only this call's errors.
    ERR_clear_error();
    const QByteArray address = url.toUtf8();
    // An embedded NUL would cut the C string handed to OpenSSL.
    if (!url.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) || address.contains('\0')) {
        *why = QStringLiteral("not an http:// address");
        return std::nullopt;
    }
    char* host = nullptr;
    char* port = nullptr;
    char* path = nullptr;
    int useTls = 0;
    // useTls is still checked after the prefix test. A parsed https scheme is refused.
    if (OSSL_HTTP_parse_url(address.constData(), &useTls, nullptr, &host, &port, nullptr, &path, nullptr, nullptr)
            != 1
        || useTls) {
        OPENSSL_free(host);
        OPENSSL_free(port);
        OPENSSL_free(path);
        *why = TakeOpenSslErrorText();
        if (why->isEmpty())
            *why = QStringLiteral("not an http:// address");
        return std::nullopt;
    }
    BioPtr request;
    if (!body.isEmpty())
        request.reset(BIO_new_mem_buf(body.constData(), int(body.size())));
    // No redirects (OSSL_HTTP_transfer follows none), no TLS, one
    // exchange bounded in time and size.
    BIO* answer = OSSL_HTTP_transfer(nullptr, host, port, path, 0, nullptr, nullptr, nullptr, nullptr, nullptr,
                                     nullptr, 0, nullptr, body.isEmpty() ? nullptr : contentType, request.get(),
                                     nullptr, 1, std::size_t(MaxFetchBytes), FetchTimeoutSeconds, 0);
    OPENSSL_free(host);
    OPENSSL_free(port);
    OPENSSL_free(path);
    if (!answer) {
        *why = TakeOpenSslErrorText();
        if (why->isEmpty())
            *why = QStringLiteral("no answer");
        return std::nullopt;
    }
    QByteArray bytes;
    char buffer[16384];
    int n = 0;
    // The loop stops once the limit is passed, so at most one 16384-byte chunk beyond it is read
    // before the size test below.
    while ((n = BIO_read(answer, buffer, int(sizeof buffer))) > 0 && bytes.size() <= MaxFetchBytes)
        bytes.append(buffer, n);
    BIO_free_all(answer);
    ERR_clear_error();
    if (bytes.size() > MaxFetchBytes) {
        *why = QStringLiteral("the answer is larger than %1 MB").arg(MaxFetchBytes >> 20);
        return std::nullopt;
    }
    return bytes;
}

} // namespace vermilion
