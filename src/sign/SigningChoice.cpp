/*
 * Turns a SigningChoice into a request for PdfSigner: ExtendWithChoice fills an ExtendRequest for
 * ExtendPdf, and SignWithChoice reads the PKCS#12 file and fills a SignRequest for SignPdf. Both
 * read the revocation files first and stop at the first one that cannot be read. When a time-stamp
 * URL was chosen, both attach an HttpTimeStampSource with a 10000 ms timeout. SignWithChoice takes
 * the password by value and cleanses it on every path, whether a read fails or SignPdf runs.
 */
#include "SigningChoice.h"

#include "HttpFetch.h"
#include "OpenSslSupport.h"
#include "PdfSigner.h"
#include "RegularFile.h"
#include "SignatureExtension.h"
#include "TimeStampClient.h"

#include <openssl/crypto.h>

namespace vermilion {

namespace {

// OPENSSL_cleanse overwrites the bytes in a way the compiler does not remove as a dead store, and
// only then is the buffer released; an empty array has nothing to overwrite.
void Wipe(QByteArray& secret)
{
    if (!secret.isEmpty())
        OPENSSL_cleanse(secret.data(), std::size_t(secret.size()));
    secret.clear();
}

// The --revocation files, each a regular file of at most MaxFetchBytes;
// nothing, with `result` saying why, when one cannot be read.
std::optional<std::vector<RevocationFile>> ReadRevocationFiles(const QStringList& paths, SignResult* result)
{
    std::vector<RevocationFile> files;
    for (const QString& path : paths) {
        FileRefusal refusal = FileRefusal::None;
        QString reason;
        std::optional<QByteArray> bytes = ReadRegularFile(path, MaxFetchBytes, &refusal, &reason);
        if (!bytes) {
            // Only the first unreadable path is reported. For an oversized file the detail gives
            // the bound in MB, because MaxFetchBytes >> 20 turns bytes into MiB: a bound of 1 <<
            // 24 would read "> 16 MB". Otherwise the detail is the reader's reason.
            result->failure = PathSignFailure(SignError::RevocationFileUnreadable, path);
            result->failure->detail
                = refusal == FileRefusal::TooLarge ? QStringLiteral("> %1 MB").arg(MaxFetchBytes >> 20) : reason;
            return std::nullopt;
        }
        files.push_back({path, std::move(*bytes)});
    }
    return files;
}

} // namespace

SignResult ExtendWithChoice(const QString& sourcePath, const QString& outputPath, const SigningChoice& choice)
{
    ExtendRequest request;
    request.sourcePath = sourcePath;
    request.outputPath = outputPath;
    // With no level chosen, extending defaults to B-LT, while SignWithChoice passes the level on
    // unset.
    request.level = choice.level.value_or(PadesLevel::BLT);
    request.caFile = choice.caFile;
    if (!choice.tsaUrl.isEmpty())
        request.timeStamp = HttpTimeStampSource(choice.tsaUrl, 10000, choice.caFile);
    SignResult result;
    // The files are read before ExtendPdf is called, so ExtendPdf never runs when one of them is
    // unreadable.
    std::optional<std::vector<RevocationFile>> files = ReadRevocationFiles(choice.revocationFiles, &result);
    if (!files)
        return result;
    request.revocationFiles = std::move(*files);
    return ExtendPdf(request);
}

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
        // Each refusal gets its own error: a path that is not a regular file; an oversized file,
        // with the bound in KB (MaxPkcs12Bytes / 1024); or a failed read, with the reader's
        // reason. None is grouped with Unreadable so that a failed read that set no refusal is
        // still reported.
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
    SignResult unread;
    std::optional<std::vector<RevocationFile>> revocationFiles = ReadRevocationFiles(choice.revocationFiles, &unread);
    if (!revocationFiles) {
        Wipe(password);
        return unread;
    }
    sign.revocationFiles = std::move(*revocationFiles);
    sign.level = choice.level;
    sign.caFile = choice.caFile;
    sign.p12 = std::move(*p12);
    // The password is moved into the request, and that copy is the one wiped after SignPdf
    // returns.
    sign.password = std::move(password);
    sign.reason = choice.reason;
    sign.location = choice.location;
    sign.certify = choice.certify;
    sign.invisible = choice.invisible;
    if (!choice.tsaUrl.isEmpty())
        sign.timeStamp = HttpTimeStampSource(choice.tsaUrl, 10000, choice.caFile);
    const SignResult result = SignPdf(sign);
    // This wipe runs whether SignPdf succeeded or failed, and the result has already been taken.
    Wipe(sign.password);
    return result;
}

} // namespace vermilion
