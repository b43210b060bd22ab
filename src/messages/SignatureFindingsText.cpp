#include "SignatureFindingsText.h"

#include "RevisionChangeText.h"

#include <QCoreApplication>

namespace vermilion {

namespace {

QString Tr(const char* text)
{
    return QCoreApplication::translate("SignatureVerifier", text);
}

QString ProblemText(SignatureProblem problem)
{
    switch (problem) {
    case SignatureProblem::None: break;
    case SignatureProblem::NoContents: return Tr(QT_TRANSLATE_NOOP("SignatureVerifier", "签名字典没有 /Contents"));
    case SignatureProblem::BadByteRange: return Tr(QT_TRANSLATE_NOOP("SignatureVerifier", "/ByteRange 无效或超出文件"));
    case SignatureProblem::NotCms: return Tr(QT_TRANSLATE_NOOP("SignatureVerifier", "签名内容不是 CMS 签名"));
    case SignatureProblem::NotOneSigner: return Tr(QT_TRANSLATE_NOOP("SignatureVerifier", "签名内容应恰有一个签名者"));
    case SignatureProblem::Unreadable: return Tr(QT_TRANSLATE_NOOP("SignatureVerifier", "签名无法读取"));
    }
    return {};
}

QString TrustText(const SignatureCheck& check)
{
    switch (check.trustProblem) {
    case TrustProblem::None: break;
    case TrustProblem::NoSignerCertificate: return Tr(QT_TRANSLATE_NOOP("SignatureVerifier", "签名中没有签名者的证书"));
    case TrustProblem::TrustStoreUnreadable:
        return Tr(QT_TRANSLATE_NOOP("SignatureVerifier", "无法读取受信任的根证书 %1")).arg(check.trustDetail);
    case TrustProblem::Chain: return check.trustDetail;
    }
    return {};
}

} // namespace

QStringList DescribeSignatureCheck(const SignatureCheck& check)
{
    QStringList lines;
    lines << Tr(QT_TRANSLATE_NOOP("SignatureVerifier", "签名域：%1")).arg(check.field);
    if (check.problem != SignatureProblem::None) {
        lines << Tr(QT_TRANSLATE_NOOP("SignatureVerifier", "签名无效：%1")).arg(ProblemText(check.problem));
        return lines;
    }
    lines << Tr(QT_TRANSLATE_NOOP("SignatureVerifier", "签名者：%1"))
                 .arg(check.signer.isEmpty() ? Tr(QT_TRANSLATE_NOOP("SignatureVerifier", "（未知）")) : check.signer);
    lines << Tr(QT_TRANSLATE_NOOP("SignatureVerifier", "签名时间：%1"))
                 .arg(check.signingTime.isEmpty() ? Tr(QT_TRANSLATE_NOOP("SignatureVerifier", "（未写明）"))
                                                  : check.signingTime);
    if (!check.timeStampTime.isEmpty())
        lines << (check.timeStampMatches
                      ? Tr(QT_TRANSLATE_NOOP("SignatureVerifier", "时间戳：%1")).arg(check.timeStampTime)
                      : Tr(QT_TRANSLATE_NOOP("SignatureVerifier", "时间戳无效：不是对这个签名的时间戳")));
    lines << (check.digestMatches ? Tr(QT_TRANSLATE_NOOP("SignatureVerifier", "摘要：一致，签名后所签内容未被改动"))
                                  : Tr(QT_TRANSLATE_NOOP("SignatureVerifier", "摘要：不一致，所签内容已被改动或签名无效")));
    if (check.coversWholeFile)
        lines << Tr(QT_TRANSLATE_NOOP("SignatureVerifier", "范围：签名覆盖整个文件"));
    else
        lines << Tr(QT_TRANSLATE_NOOP("SignatureVerifier", "范围：签名之后又追加了 %1 字节的更改")).arg(check.appendedBytes);
    if (!check.coversWholeFile && check.laterChanges.empty())
        lines << Tr(QT_TRANSLATE_NOOP("SignatureVerifier", "更改：签名之后的更改都是允许的"));
    for (const RevisionChange& change : check.laterChanges)
        lines << Tr(QT_TRANSLATE_NOOP("SignatureVerifier", "不允许的更改：%1")).arg(RevisionChangeText(change));
    if (check.certification > 0)
        lines << CertificationText(check.certification);
    lines << (check.trusted ? Tr(QT_TRANSLATE_NOOP("SignatureVerifier", "证书：可信，证书链通向受信任的根证书"))
                            : Tr(QT_TRANSLATE_NOOP("SignatureVerifier", "证书：不可信（%1）")).arg(TrustText(check)));
    return lines;
}

QStringList DescribeSignatures(const VerifyResult& result, const QString& name)
{
    if (result.signatures.empty())
        return {Tr(QT_TRANSLATE_NOOP("SignatureVerifier", "%1 没有数字签名")).arg(name)};
    QStringList lines;
    int index = 0;
    for (const SignatureCheck& check : result.signatures) {
        lines << Tr(QT_TRANSLATE_NOOP("SignatureVerifier", "签名 %1：%2"))
                     .arg(++index)
                     .arg(SignatureCheckPasses(check) ? Tr(QT_TRANSLATE_NOOP("SignatureVerifier", "有效"))
                                                      : Tr(QT_TRANSLATE_NOOP("SignatureVerifier", "无效")));
        for (const QString& line : DescribeSignatureCheck(check))
            lines << QStringLiteral("  ") + line;
    }
    return lines;
}

} // namespace vermilion
