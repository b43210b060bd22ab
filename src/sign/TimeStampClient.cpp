/*
 * Implements an RFC 3161 time-stamp client over HTTP. HttpTimeStampSource returns a callable that
 * takes a SHA-256 digest, posts a DER request carrying a random nonce, reads the answer under a
 * size bound and a timeout, and yields the DER token. BuildRequest encodes the request. ReadAnswer
 * parses the reply, checks its status, imprint and nonce, then has CheckTimeStampToken check the
 * token against the trust store. Failures are written through the caller's SignFailure pointer,
 * which every failing path dereferences.
 */
#include "TimeStampClient.h"

#include "OpenSslSupport.h"
#include "TimeStampToken.h"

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

// At most 1 << 20 = 1048576 bytes of answer are kept; a longer reply is aborted.
constexpr qint64 MaxAnswerBytes = 1 << 20;

struct TsReqFree {
    void operator()(TS_REQ* r) const { TS_REQ_free(r); }
};
struct TsRespFree {
    void operator()(TS_RESP* r) const { TS_RESP_free(r); }
};

SignFailure StatusFailure(SignError error, const QString& url, long long status)
{
    SignFailure failure = PathSignFailure(error, url);
    failure.status = status;
    return failure;
}

// The DER request, and its nonce.
QByteArray BuildRequest(const QByteArray& digest, quint64 nonceValue)
{
    std::unique_ptr<TS_REQ, TsReqFree> request(TS_REQ_new());
    // The setters below store their own copies of the imprint, the algorithm and the nonce, which
    // is why the local objects are freed right after. Only `request` is held by a smart pointer.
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
    // Asks the authority to put its signing certificate in the token.
    TS_REQ_set_cert_req(request.get(), 1);
    X509_ALGOR_free(algorithm);
    TS_MSG_IMPRINT_free(imprint);
    ASN1_INTEGER_free(nonce);
    unsigned char* der = nullptr;
    // If encoding fails, an empty array is returned, which the source reports as TimeStampRequest.
    const int length = i2d_TS_REQ(request.get(), &der);
    QByteArray out = length > 0 ? QByteArray(reinterpret_cast<const char*>(der), length) : QByteArray();
    OPENSSL_free(der);
    return out;
}

std::optional<QByteArray> ReadAnswer(const QByteArray& answer, const QByteArray& digest, quint64 nonceValue,
                                     const QString& caFile, SignFailure* failure)
{
    // Writes through `failure` without a null check, so callers must pass a valid pointer.
    auto fail = [&](const SignFailure& why) -> std::optional<QByteArray> {
        *failure = why;
        ERR_clear_error();
        return std::nullopt;
    };
    const unsigned char* p = reinterpret_cast<const unsigned char*>(answer.constData());
    std::unique_ptr<TS_RESP, TsRespFree> response(d2i_TS_RESP(nullptr, &p, long(answer.size())));
    if (!response)
        return fail(SignError::TimeStampNotResponse);
    // PKIStatus 0 (granted) and 1 (grantedWithMods) are accepted. Any other value, such as 2
    // (rejection), is reported together with the status.
    const long status = ASN1_INTEGER_get(TS_STATUS_INFO_get0_status(TS_RESP_get_status_info(response.get())));
    if (status != 0 && status != 1)
        return fail(StatusFailure(SignError::TimeStampRejected, {}, status));
    TS_TST_INFO* info = TS_RESP_get_tst_info(response.get());
    PKCS7* token = TS_RESP_get_token(response.get());
    if (!info || !token)
        return fail(SignError::TimeStampMissing);
    ASN1_OCTET_STRING* imprint = TS_MSG_IMPRINT_get_msg(TS_TST_INFO_get_msg_imprint(info));
    const QByteArray stamped(reinterpret_cast<const char*>(ASN1_STRING_get0_data(imprint)), ASN1_STRING_length(imprint));
    // The token's imprint must equal the digest that was sent, byte for byte.
    if (stamped != digest)
        return fail(SignError::TimeStampWrongDigest);
    uint64_t nonce = 0;
    const ASN1_INTEGER* answered = TS_TST_INFO_get_nonce(info);
    // A missing nonce fails too, since the request always carries one. A match ties this answer to
    // this request.
    if (!answered || ASN1_INTEGER_get_uint64(&nonce, answered) != 1 || nonce != nonceValue)
        return fail(SignError::TimeStampWrongNonce);
    unsigned char* der = nullptr;
    const int length = i2d_PKCS7(token, &der);
    if (length <= 0)
        return fail(SignError::TimeStampMissing);
    QByteArray out(reinterpret_cast<const char*>(der), length);
    OPENSSL_free(der);

    // The token itself, checked as a verifier will check it.
    const X509StorePtr store = LoadTrustStore(caFile);
    // A trust store that cannot be loaded fails the stamp, with caFile given as the path.
    if (!store)
        return fail(PathSignFailure(SignError::TrustStoreUnreadable, caFile));
    // The callback hands over the digest only when the token's hash is SHA-256 and returns an
    // empty array for any other hash, so only a SHA-256 imprint is compared with what was sent.
    const TimeStampVerdict verdict = CheckTimeStampToken(out, store.get(), [&digest](const EVP_MD* md) {
        return md && EVP_MD_get_type(md) == NID_sha256 ? digest : QByteArray();
    });
    switch (verdict.problem) {
    case TimeStampProblem::None: break;
    case TimeStampProblem::Unreadable: return fail(SignError::TimeStampMissing);
    case TimeStampProblem::WeakDigest: return fail(SignError::TimeStampWeakDigest);
    case TimeStampProblem::ImprintMismatch: return fail(SignError::TimeStampWrongDigest);
    case TimeStampProblem::BadSignature: return fail(SignError::TimeStampBadSignature);
    case TimeStampProblem::NoTimeStampingUsage: return fail(SignError::TimeStampNoTimeStampingUsage);
    case TimeStampProblem::Untrusted: {
        SignFailure why(SignError::TimeStampUntrusted);
        why.detail = verdict.detail;
        return fail(why);
    }
    }
    return out;
}

} // namespace

TimeStampSource HttpTimeStampSource(const QString& url, int timeoutMs, const QString& caFile)
{
    // url, timeoutMs and caFile are captured by value, so the source can run after the caller's
    // strings are gone.
    return [url, timeoutMs, caFile](const QByteArray& digest, SignFailure* failure) -> std::optional<QByteArray> {
        LoadOpenSslProviders();
        const QUrl address(url);
        if (!address.isValid() || (address.scheme() != QLatin1String("http") && address.scheme() != QLatin1String("https"))) {
            *failure = PathSignFailure(SignError::TimeStampUrlInvalid, url);
            return std::nullopt;
        }
        // Dropping the top bit keeps the nonce below 2^63; for example, all 64 bits set becomes
        // 0x7FFFFFFFFFFFFFFF.
        const quint64 nonce = QRandomGenerator::system()->generate64() >> 1;
        const QByteArray body = BuildRequest(digest, nonce);
        if (body.isEmpty()) {
            *failure = SignError::TimeStampRequest;
            return std::nullopt;
        }
        QNetworkAccessManager network;
        QNetworkRequest request(address);
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/timestamp-query"));
        // The transfer timeout aborts only when no data moves for timeoutMs. The single-shot timer
        // below bounds the whole exchange.
        request.setTransferTimeout(timeoutMs);
        QNetworkReply* reply = network.post(request, body);
        // The answer is taken as it arrives, through a small buffer, and
        // cut off as soon as it passes the bound.
        reply->setReadBufferSize(64 * 1024);
        QByteArray answer;
        bool tooLarge = false;
        QEventLoop loop;
        QTimer timer;
        timer.setSingleShot(true);
        // Aborting the reply emits finished, which ends the loop.
        QObject::connect(&timer, &QTimer::timeout, reply, &QNetworkReply::abort);
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        // take reads at most one byte past the bound, so holding MaxAnswerBytes + 1 bytes marks
        // the answer as too large. For example, with 1048000 bytes held, at most 577 more are
        // read. A Content-Length above the bound aborts before the body arrives.
        auto take = [reply, &answer, &tooLarge] {
            if (tooLarge)
                return;
            answer += reply->read(MaxAnswerBytes + 1 - answer.size());
            if (answer.size() > MaxAnswerBytes || reply->header(QNetworkRequest::ContentLengthHeader).toLongLong() > MaxAnswerBytes) {
                tooLarge = true;
                answer.clear();
                reply->abort();
            }
        };
        QObject::connect(reply, &QNetworkReply::readyRead, reply, take);
        // metaDataChanged lets the Content-Length check run as soon as the headers arrive.
        QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, take);
        timer.start(timeoutMs);
        if (!reply->isFinished())
            loop.exec();
        // The timer is inactive only after it has fired, so timedOut is true exactly when the
        // overall timeout ended the exchange.
        const bool timedOut = !timer.isActive();
        // Picks up bytes left after the last readyRead. An aborted reply is no longer open, so
        // nothing is read from it.
        if (reply->isOpen())
            take();
        const QNetworkReply::NetworkError networkError = reply->error();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QString networkReason = reply->errorString();
        reply->deleteLater();
        // Too large is checked first and a timeout second, because the abort from either one also
        // leaves a network error that would otherwise be reported as the cause.
        if (tooLarge) {
            *failure = SignError::TimeStampAnswerTooLarge;
            return std::nullopt;
        }
        if (timedOut) {
            *failure = PathSignFailure(SignError::TimeStampTimeout, url);
            // The limit is reported in whole seconds: 10000 ms gives 10.
            failure->limit = timeoutMs / 1000;
            return std::nullopt;
        }
        // No HTTP status at all: the server was never reached (refused,
        // unknown host, TLS failure), which the system's words say.
        if (networkError != QNetworkReply::NoError && status == 0) {
            *failure = PathSignFailure(SignError::TimeStampUnreachable, url);
            failure->detail = networkReason;
            return std::nullopt;
        }
        // Any other error, or a status other than 200 such as a 500, is reported with its status
        // code.
        if (networkError != QNetworkReply::NoError || status != 200) {
            *failure = StatusFailure(SignError::TimeStampHttp, url, status);
            return std::nullopt;
        }
        // Only a complete HTTP 200 body within the bound reaches parsing and the token checks.
        return ReadAnswer(answer, digest, nonce, caFile, failure);
    };
}

} // namespace vermilion
