/*
 * Runs the signing commands. SignStampedPdf reads the certificate password, then stamps and signs
 * through SignWithChoice. RunExtend and RunVerify print their results and map them to exit
 * statuses. Every failure text from the signing layer goes through EscapeControls before it is
 * shown.
 */
#include "SignCommand.h"

#include "SignFailureText.h"
#include "SignatureFindingsText.h"
#include "RegularFile.h"
#include "SignatureVerifier.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>
#include <optional>

namespace vermilion {

namespace {

// The refusal message divides this by 1024, so it reports a 4 KB limit.
constexpr qint64 MaxPasswordFileBytes = 4096;

void Print(const QString& line)
{
    std::fprintf(stdout, "%s\n", line.toLocal8Bit().constData());
}

// The password: the first line of the file (without its line break), else
// the environment variable. Never from the command line.
std::optional<QByteArray> ReadPassword(const QString& passwordFile, QString* error)
{
    if (!passwordFile.isEmpty()) {
        // A small regular file: never a FIFO or device that could block or
        // pour out bytes without end.
        FileRefusal refusal = FileRefusal::None;
        std::optional<QByteArray> bytes = ReadRegularFile(passwordFile, MaxPasswordFileBytes, &refusal);
        if (!bytes) {
            switch (refusal) {
            case FileRefusal::NotFile:
                *error = QStringLiteral("the password file %1 is not a regular file").arg(passwordFile);
                break;
            case FileRefusal::TooLarge:
                *error = QStringLiteral("the password file %1 is larger than %2 KB")
                             .arg(passwordFile)
                             .arg(MaxPasswordFileBytes / 1024);
                break;
            // A read that fails without a refusal reason is reported as unreadable.
            case FileRefusal::None:
            case FileRefusal::Unreadable:
                *error = QStringLiteral("cannot read the password file %1").arg(passwordFile);
                break;
            }
            return std::nullopt;
        }
        QByteArray line = std::move(*bytes);
        // Only the first line counts: "secret\r\nmore" gives "secret", with the carriage return
        // dropped just after.
        const qsizetype end = line.indexOf('\n');
        if (end >= 0)
            line.truncate(end);
        if (line.endsWith('\r'))
            line.chop(1);
        return line;
    }
    // A named password file always takes precedence; when it cannot be read, the code never falls
    // back to the variable.
    if (qEnvironmentVariableIsSet("VERMILION_P12_PASSWORD"))
        return qgetenv("VERMILION_P12_PASSWORD");
    *error = QStringLiteral("--sign needs the certificate's password: --password-file FILE or the environment "
                            "variable VERMILION_P12_PASSWORD");
    return std::nullopt;
}

} // namespace

QString SignStampedPdf(const StampRequest& request, const SignOptions& options, std::vector<PlacedSeal>* placed,
                       std::vector<int>* ocrPages)
{
    QString error;
    std::optional<QByteArray> password = ReadPassword(options.passwordFile, &error);
    if (!password)
        return error;
    // The password is moved into the signing call.
    const SignResult result = SignWithChoice(request, options, std::move(*password));
    // Its words may carry a server's or a certificate's text: shown with
    // their control characters escaped.
    if (!result.ok)
        return EscapeControls(SignFailureText(result.failure.value_or(SignFailure())));
    // The seal positions and OCR pages are copied out only on success.
    if (placed)
        *placed = result.placed;
    if (ocrPages)
        *ocrPages = result.ocrPages;
    return QString();
}

int RunExtend(const QString& path, const QString& outputPath, const SigningChoice& choice)
{
    const SignResult result = ExtendWithChoice(path, outputPath, choice);
    if (result.ok)
        return 0;
    // When no failure was recorded, a default SignFailure supplies the text.
    const QString error = EscapeControls(SignFailureText(result.failure.value_or(SignFailure())));
    std::fprintf(stderr, "%s\n", error.toLocal8Bit().constData());
    return 1;
}

int RunVerify(const QString& path, const QString& caFile)
{
    const VerifyResult result = VerifyPdfSignatures(path, caFile);
    // A file that is not a readable PDF exits with 2 before any findings are printed.
    if (!result.isPdf) {
        const QString error = EscapeControls(SignFailureText(result.failure.value_or(SignFailure())));
        std::fprintf(stderr, "%s\n", error.toLocal8Bit().constData());
        return 2;
    }
    for (const QString& line : DescribeSignatures(result, path))
        Print(line);
    // What was not checked is never a pass.
    if (result.incomplete) {
        // The findings are already printed, yet an incomplete check still exits with 2 even if
        // every signature that was checked passed.
        const QString error = EscapeControls(SignFailureText(result.failure.value_or(SignFailure())));
        std::fprintf(stderr, "%s\n", error.toLocal8Bit().constData());
        return 2;
    }
    // Reached only when the check was complete.
    return AllSignaturesPass(result) ? 0 : 1;
}

} // namespace vermilion
