#include "SigningChoice.h"

#include "OpenSslSupport.h"
#include "PdfSigner.h"
#include "TimeStampClient.h"

#include <QFile>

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
    QFile p12(choice.p12Path);
    if (!p12.open(QIODevice::ReadOnly)) {
        Wipe(password);
        SignResult result;
        result.failure = PathSignFailure(SignError::CertificateUnreadable, choice.p12Path);
        return result;
    }
    // One byte more than a PKCS#12 file may have, so that a larger one is refused.
    sign.p12 = p12.read(MaxPkcs12Bytes + 1);
    sign.password = std::move(password);
    sign.reason = choice.reason;
    sign.location = choice.location;
    if (!choice.tsaUrl.isEmpty())
        sign.timeStamp = HttpTimeStampSource(choice.tsaUrl);
    const SignResult result = SignPdf(sign);
    Wipe(sign.password);
    return result;
}

} // namespace vermilion
