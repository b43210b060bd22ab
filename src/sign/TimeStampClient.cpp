#include "TimeStampClient.h"

#include "OpenSslSupport.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRandomGenerator>
#include <QTimer>
#include <QUrl>

#include <openssl/err.h>
#include <openssl/ts.h>

namespace vermilion {

namespace {

constexpr qint64 MaxAnswerBytes = 1 << 20;

struct TsReqFree {
    void operator()(TS_REQ* r) const { TS_REQ_free(r); }
};
struct TsRespFree {
    void operator()(TS_RESP* r) const { TS_RESP_free(r); }
};

// The DER request, and its nonce.
QByteArray BuildRequest(const QByteArray& digest, quint64 nonceValue)
{
    std::unique_ptr<TS_REQ, TsReqFree> request(TS_REQ_new());
    TS_MSG_IMPRINT* imprint = TS_MSG_IMPRINT_new();
    X509_ALGOR* algorithm = X509_ALGOR_new();
    X509_ALGOR_set0(algorithm, OBJ_nid2obj(NID_sha256), V_ASN1_NULL, nullptr);
    TS_MSG_IMPRINT_set_algo(imprint, algorithm);
    TS_MSG_IMPRINT_set_msg(imprint, reinterpret_cast<unsigned char*>(const_cast<char*>(digest.constData())),
                           int(digest.size()));
    TS_REQ_set_version(request.get(), 1);
    TS_REQ_set_msg_imprint(request.get(), imprint);
    ASN1_INTEGER* nonce = ASN1_INTEGER_new();
    ASN1_INTEGER_set_uint64(nonce, nonceValue);
    TS_REQ_set_nonce(request.get(), nonce);
    TS_REQ_set_cert_req(request.get(), 1);
    X509_ALGOR_free(algorithm);
    TS_MSG_IMPRINT_free(imprint);
    ASN1_INTEGER_free(nonce);
    unsigned char* der = nullptr;
    const int length = i2d_TS_REQ(request.get(), &der);
    QByteArray out = length > 0 ? QByteArray(reinterpret_cast<const char*>(der), length) : QByteArray();
    OPENSSL_free(der);
    return out;
}

std::optional<QByteArray> ReadAnswer(const QByteArray& answer, const QByteArray& digest, quint64 nonceValue,
                                     QString* error)
{
    auto fail = [&](const QString& message) -> std::optional<QByteArray> {
        *error = message;
        ERR_clear_error();
        return std::nullopt;
    };
    const unsigned char* p = reinterpret_cast<const unsigned char*>(answer.constData());
    std::unique_ptr<TS_RESP, TsRespFree> response(d2i_TS_RESP(nullptr, &p, long(answer.size())));
    if (!response)
        return fail(QCoreApplication::translate("PdfSigner", "时间戳服务器的回答不是时间戳响应"));
    const long status = ASN1_INTEGER_get(TS_STATUS_INFO_get0_status(TS_RESP_get_status_info(response.get())));
    if (status != 0 && status != 1)
        return fail(QCoreApplication::translate("PdfSigner", "时间戳服务器拒绝了请求（状态 %1）").arg(status));
    TS_TST_INFO* info = TS_RESP_get_tst_info(response.get());
    PKCS7* token = TS_RESP_get_token(response.get());
    if (!info || !token)
        return fail(QCoreApplication::translate("PdfSigner", "时间戳服务器的回答中没有时间戳"));
    ASN1_OCTET_STRING* imprint = TS_MSG_IMPRINT_get_msg(TS_TST_INFO_get_msg_imprint(info));
    const QByteArray stamped(reinterpret_cast<const char*>(ASN1_STRING_get0_data(imprint)), ASN1_STRING_length(imprint));
    if (stamped != digest)
        return fail(QCoreApplication::translate("PdfSigner", "时间戳服务器返回的时间戳不是对本签名的摘要"));
    uint64_t nonce = 0;
    const ASN1_INTEGER* answered = TS_TST_INFO_get_nonce(info);
    if (!answered || ASN1_INTEGER_get_uint64(&nonce, answered) != 1 || nonce != nonceValue)
        return fail(QCoreApplication::translate("PdfSigner", "时间戳服务器返回的时间戳不是对本次请求的回答"));
    unsigned char* der = nullptr;
    const int length = i2d_PKCS7(token, &der);
    if (length <= 0)
        return fail(QCoreApplication::translate("PdfSigner", "时间戳服务器的回答中没有时间戳"));
    QByteArray out(reinterpret_cast<const char*>(der), length);
    OPENSSL_free(der);
    return out;
}

} // namespace

TimeStampSource HttpTimeStampSource(const QString& url, int timeoutMs)
{
    return [url, timeoutMs](const QByteArray& digest, QString* error) -> std::optional<QByteArray> {
        LoadOpenSslProviders();
        const QUrl address(url);
        if (!address.isValid() || (address.scheme() != QLatin1String("http") && address.scheme() != QLatin1String("https"))) {
            *error = QCoreApplication::translate("PdfSigner", "时间戳服务器地址无效：%1").arg(url);
            return std::nullopt;
        }
        const quint64 nonce = QRandomGenerator::system()->generate64() >> 1;
        const QByteArray body = BuildRequest(digest, nonce);
        if (body.isEmpty()) {
            *error = QCoreApplication::translate("PdfSigner", "无法生成时间戳请求");
            return std::nullopt;
        }
        QNetworkAccessManager network;
        QNetworkRequest request(address);
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/timestamp-query"));
        request.setTransferTimeout(timeoutMs);
        QNetworkReply* reply = network.post(request, body);
        QEventLoop loop;
        QTimer timer;
        timer.setSingleShot(true);
        QObject::connect(&timer, &QTimer::timeout, reply, &QNetworkReply::abort);
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64) {
            if (received > MaxAnswerBytes)
                reply->abort();
        });
        timer.start(timeoutMs);
        if (!reply->isFinished())
            loop.exec();
        const bool timedOut = !timer.isActive();
        const QByteArray answer = reply->isOpen() ? reply->read(MaxAnswerBytes + 1) : QByteArray();
        const QNetworkReply::NetworkError failure = reply->error();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        reply->deleteLater();
        if (timedOut) {
            *error = QCoreApplication::translate("PdfSigner", "时间戳服务器 %1 在 %2 秒内没有回答").arg(url).arg(timeoutMs / 1000);
            return std::nullopt;
        }
        if (failure != QNetworkReply::NoError || status != 200) {
            *error = QCoreApplication::translate("PdfSigner", "时间戳服务器 %1 出错（HTTP %2）").arg(url).arg(status);
            return std::nullopt;
        }
        if (answer.size() > MaxAnswerBytes) {
            *error = QCoreApplication::translate("PdfSigner", "时间戳服务器的回答过大");
            return std::nullopt;
        }
        return ReadAnswer(answer, digest, nonce, error);
    };
}

} // namespace vermilion
