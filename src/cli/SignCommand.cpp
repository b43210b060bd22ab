#include "SignCommand.h"

#include "PdfSigner.h"
#include "SignatureVerifier.h"
#include "TimeStampClient.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>
#include <optional>

namespace vermilion {

namespace {

int Fail(const QString& message)
{
    std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
    return 1;
}

void Print(const QString& line)
{
    std::fprintf(stdout, "%s\n", line.toLocal8Bit().constData());
}

// The password: the first line of the file (without its line break), else
// the environment variable. Never from the command line.
std::optional<QByteArray> ReadPassword(const QString& passwordFile, QString* error)
{
    if (!passwordFile.isEmpty()) {
        QFile file(passwordFile);
        if (!file.open(QIODevice::ReadOnly)) {
            *error = QStringLiteral("cannot read the password file %1").arg(passwordFile);
            return std::nullopt;
        }
        QByteArray line = file.read(64 * 1024);
        const qsizetype end = line.indexOf('\n');
        if (end >= 0)
            line.truncate(end);
        if (line.endsWith('\r'))
            line.chop(1);
        return line;
    }
    if (qEnvironmentVariableIsSet("VERMILION_P12_PASSWORD"))
        return qgetenv("VERMILION_P12_PASSWORD");
    *error = QStringLiteral("--sign needs the certificate's password: --password-file FILE or the environment "
                            "variable VERMILION_P12_PASSWORD");
    return std::nullopt;
}

} // namespace

int RunSignedStamp(const StampRequest& request, const SignOptions& options)
{
    SignRequest sign;
    sign.stamp = request;
    QFile p12(options.p12Path);
    if (!p12.open(QIODevice::ReadOnly))
        return Fail(QCoreApplication::translate("PdfSigner", "无法读取证书文件 %1").arg(options.p12Path));
    sign.p12 = p12.read(2 << 20);
    QString error;
    const std::optional<QByteArray> password = ReadPassword(options.passwordFile, &error);
    if (!password)
        return Fail(error);
    sign.password = *password;
    sign.reason = options.reason;
    sign.location = options.location;
    if (!options.tsaUrl.isEmpty())
        sign.timeStamp = HttpTimeStampSource(options.tsaUrl);
    const StampResult result = SignPdf(sign);
    sign.password.fill('\0');
    if (!result.ok)
        return Fail(result.message);
    return 0;
}

int RunVerify(const QString& path, const QString& caFile)
{
    const VerifyResult result = VerifyPdfSignatures(path, caFile);
    if (!result.isPdf) {
        std::fprintf(stderr, "%s\n", result.error.toLocal8Bit().constData());
        return 2;
    }
    if (result.signatures.empty()) {
        Print(QCoreApplication::translate("SignatureVerifier", "%1 没有数字签名").arg(path));
        return 1;
    }
    bool allPass = true;
    int index = 0;
    for (const SignatureCheck& check : result.signatures) {
        Print(QCoreApplication::translate("SignatureVerifier", "签名 %1：%2")
                  .arg(++index)
                  .arg(SignatureCheckPasses(check) ? QCoreApplication::translate("SignatureVerifier", "有效")
                                                   : QCoreApplication::translate("SignatureVerifier", "无效")));
        for (const QString& line : DescribeSignatureCheck(check))
            Print(QStringLiteral("  ") + line);
        allPass = allPass && SignatureCheckPasses(check);
    }
    return allPass ? 0 : 1;
}

} // namespace vermilion
