#include "SigningChoice.h"

#include "HttpFetch.h"
#include "OpenSslSupport.h"
#include "PdfSigner.h"
#include "RegularFile.h"
#include "TimeStampClient.h"

#include <openssl/crypto.h>

namespace vermilion {

namespace {

void Wipe(QByteArray& secret)
{
    if (!secret.isEmpty())
        OPENSSL_cleanse(secret.data(), std::size_t(secret.size()));
    secret.clear();
}

} // namespace

SignResult SignWithChoice(const StampRequest& request, const SigningChoice& choice, QByteArray password)
{
    SignRequest sign;
    sign.stamp = request;
    // A regular file of bounded size: a FIFO or device never blocks or
    // pours out bytes.
    FileRefusal refusal = FileRefusal::None;
    QString reason;
    std::optional<QByteArray> p12 = ReadRegularFile(choice.p12Path, MaxPkcs12Bytes, &refusal, &reason);
    if (!p12) {
        Wipe(password);
        SignResult result;
        switch (refusal) {
        case FileRefusal::NotFile:
            result.failure = PathSignFailure(SignError::CertificateNotFile, choice.p12Path);
            break;
        case FileRefusal::TooLarge:
            result.failure = LimitSignFailure(SignError::CertificateFileTooLarge, MaxPkcs12Bytes / 1024);
            break;
        case FileRefusal::None:
        case FileRefusal::Unreadable:
            result.failure = PathSignFailure(SignError::CertificateUnreadable, choice.p12Path);
            result.failure->detail = reason;
            break;
        }
        return result;
    }
    for (const QString& path : choice.revocationFiles) {
        std::optional<QByteArray> bytes = ReadRegularFile(path, MaxFetchBytes, &refusal, &reason);
        if (!bytes) {
            Wipe(password);
            SignResult result;
            result.failure = PathSignFailure(SignError::RevocationFileUnreadable, path);
            result.failure->detail = refusal == FileRefusal::TooLarge
                ? QStringLiteral("> %1 MB").arg(MaxFetchBytes >> 20)
                : reason;
            return result;
        }
        sign.revocationFiles.push_back({path, std::move(*bytes)});
    }
    sign.level = choice.level;
    sign.caFile = choice.caFile;
    sign.p12 = std::move(*p12);
    sign.password = std::move(password);
    sign.reason = choice.reason;
    sign.location = choice.location;
    sign.certify = choice.certify;
    sign.invisible = choice.invisible;
    if (!choice.tsaUrl.isEmpty())
        sign.timeStamp = HttpTimeStampSource(choice.tsaUrl, 10000, choice.caFile);
    const SignResult result = SignPdf(sign);
    Wipe(sign.password);
    return result;
}

} // namespace vermilion
