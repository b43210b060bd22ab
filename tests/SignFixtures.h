#pragma once

// Helpers for the signing tests: running the outside checkers, and a
// throw-away public key infrastructure made at test time by
// make-test-pki.sh (a root, signers as PKCS#12 files whose password is in
// password.txt, a time-stamp authority and an NSS database for pdfsig).

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

namespace vermilion::test {

// The folder of the tests' scripts (make-test-pki.sh, test-tsa-server.py).
inline QString TestScriptsDir()
{
    return QStringLiteral(VERMILION_TEST_DATA "/..");
}

inline QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

struct Ran {
    int code = -1;
    QString out;
    QString err;
};

inline Ran RunProgram(const QString& program, const QStringList& args, const QString& dir = QString(),
                      const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment())
{
    QProcess process;
    process.setProcessEnvironment(env);
    if (!dir.isEmpty())
        process.setWorkingDirectory(dir);
    process.start(program, args);
    Ran ran;
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit)
        return ran;
    ran.code = process.exitCode();
    ran.out = QString::fromUtf8(process.readAllStandardOutput());
    ran.err = QString::fromUtf8(process.readAllStandardError());
    return ran;
}

// The tools the signing tests need; the first one missing, or empty.
inline QString MissingSigningTool()
{
    for (const char* tool : {"openssl", "pdfsig", "certutil", "python3"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            return QString::fromLatin1(tool);
    return {};
}

// Makes the test PKI in `dir`; the script's errors, or empty.
inline QString MakeTestPki(const QString& dir)
{
    const Ran pki = RunProgram(QStringLiteral("sh"), {TestScriptsDir() + QStringLiteral("/make-test-pki.sh"), dir});
    return pki.code == 0 ? QString() : pki.err + QStringLiteral(" (exit %1)").arg(pki.code);
}

// pdfsig's findings on a file, trusting the test root of `pkiDir`. pdfsig
// exits 0 whatever it finds: its text is what counts.
inline QString PdfSigText(const QString& pkiDir, const QString& file)
{
    return RunProgram(QStringLiteral("pdfsig"), {QStringLiteral("-nssdir"), QStringLiteral("sql:") + pkiDir + QStringLiteral("/nss"), file})
        .out;
}

} // namespace vermilion::test
