// The signature parsing added for signed seals: the tail of a PDF (its last
// startxref and the section it points at) and the verification of every
// signature a document carries (/ByteRange, /Contents, the CMS inside, time
// stamps). Whatever the bytes, the answer is a finding, never a crash.

#include "FuzzSupport.h"
#include "IncrementalUpdate.h"
#include "SignatureFindingsText.h"
#include "SignatureVerifier.h"

#include <QDir>
#include <QFile>

#include <unistd.h>

using namespace vermilion;

namespace {

QString g_folder;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::StartQt();
    g_folder = QDir::tempPath() + QStringLiteral("/vermilion-fuzz-sig-%1").arg(::getpid());
    QDir().mkpath(g_folder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::optional<PdfTail> tail = ReadPdfTail(bytes);
    if (tail && (tail->lastXrefOffset < 0 || tail->lastXrefOffset >= bytes.size()))
        __builtin_trap();
    const QString path = g_folder + QStringLiteral("/in.pdf");
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(bytes);
    }
    const VerifyResult result = VerifyPdfSignatures(path, QString());
    for (const SignatureCheck& check : result.signatures)
        (void)DescribeSignatureCheck(check);
    return 0;
}
