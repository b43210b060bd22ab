#pragma once

// A contract written by an office program (soffice from a flat ODF text),
// for the tests that look for keywords on its pages.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <unistd.h>

namespace vermilion::test {

// A contract of two pages. Page 1: a title, a line mixing Chinese and
// Latin words, 甲方（盖章）： with its brackets and 盖章 in bold, 乙方（盖章）：.
// Page 2: a line, then 甲方（盖章）： followed by Latin words on the same line.
inline const char* const ContractFodt = R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0"
 xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"
 office:version="1.2" office:mimetype="application/vnd.oasis.opendocument.text">
 <office:font-face-decls>
  <style:font-face style:name="Noto Serif CJK SC" svg:font-family="'Noto Serif CJK SC'"/>
 </office:font-face-decls>
 <office:styles>
  <style:style style:name="Standard" style:family="paragraph">
   <style:text-properties style:font-name="Noto Serif CJK SC" fo:font-size="12pt"
    style:font-name-asian="Noto Serif CJK SC" style:font-size-asian="12pt"/>
  </style:style>
 </office:styles>
 <office:automatic-styles>
  <style:style style:name="Bold" style:family="text">
   <style:text-properties fo:font-weight="bold" style:font-weight-asian="bold"/>
  </style:style>
  <style:style style:name="NewPage" style:family="paragraph" style:parent-style-name="Standard">
   <style:paragraph-properties fo:break-before="page"/>
  </style:style>
 </office:automatic-styles>
 <office:body>
  <office:text>
   <text:p text:style-name="Standard">房屋租赁合同</text:p>
   <text:p text:style-name="Standard">出租方与承租方经协商一致，订立本合同。Party A: Acme Ltd.</text:p>
   <text:p text:style-name="Standard">甲方<text:span text:style-name="Bold">（盖章）</text:span>：</text:p>
   <text:p text:style-name="Standard">乙方（盖章）：</text:p>
   <text:p text:style-name="NewPage">第二页：补充条款。</text:p>
   <text:p text:style-name="Standard">甲方（盖章）： Signature of Party A</text:p>
  </office:text>
 </office:body>
</office:document>
)";

inline QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Runs a program to its end; its output and errors in `log` when it fails.
inline bool Run(const QString& program, const QStringList& arguments, QString* log)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    const bool ended = process.waitForFinished(180000);
    const bool ok = ended && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    if (!ok)
        *log = program + QStringLiteral(": ") + QString::fromLocal8Bit(process.readAll());
    return ok;
}

// Writes the contract as `folder`/contract.pdf with soffice (its path), a
// profile of its own so that runs side by side do not share one; an empty
// path with `log` set when it fails.
inline QString WriteContractPdf(const QString& soffice, const QString& folder, QString* log)
{
    const QString fodt = QDir(folder).filePath(QStringLiteral("contract.fodt"));
    QFile file(fodt);
    if (!file.open(QIODevice::WriteOnly) || file.write(ContractFodt) < 0) {
        *log = QStringLiteral("cannot write ") + fodt;
        return QString();
    }
    file.close();
    const QString profile = QUrl::fromLocalFile(QDir(folder).filePath(QStringLiteral("office-profile"))).toString();
    if (!Run(soffice,
             {QStringLiteral("-env:UserInstallation=") + profile, QStringLiteral("--headless"),
              QStringLiteral("--convert-to"), QStringLiteral("pdf"), QStringLiteral("--outdir"), folder, fodt},
             log))
        return QString();
    const QString pdf = QDir(folder).filePath(QStringLiteral("contract.pdf"));
    if (!ReadAll(pdf).startsWith("%PDF-")) {
        *log = QStringLiteral("the office program wrote no PDF");
        return QString();
    }
    return pdf;
}

// What `work` printed on standard error while it ran (a library that
// must stay quiet).
inline QByteArray StderrDuring(const std::function<void()>& work)
{
    std::fflush(stderr);
    char name[] = "/tmp/vermilion-stderr-XXXXXX";
    const int capture = mkstemp(name);
    if (capture < 0)
        return "cannot capture stderr";
    unlink(name);
    const int saved = dup(STDERR_FILENO);
    dup2(capture, STDERR_FILENO);
    work();
    std::fflush(stderr);
    dup2(saved, STDERR_FILENO);
    close(saved);
    QByteArray written;
    lseek(capture, 0, SEEK_SET);
    char buffer[4096];
    for (ssize_t n; (n = read(capture, buffer, sizeof buffer)) > 0;)
        written.append(buffer, n);
    close(capture);
    return written;
}

} // namespace vermilion::test
