/*
 * Turns a SignatureCheck, or a whole VerifyResult, into translated lines of text for the user.
 * StandingOfSignature ranks a check by testing, in order, integrity, disallowed later changes and
 * signer distrust. SignatureStandingText words that rank as a one-line heading.
 * DescribeSignatureCheck lists the detailed findings beneath it, and DescribeSignatures joins each
 * heading to its indented findings. The helpers in the anonymous namespace map each problem enum
 * to its message, and text taken from the file passes through EscapeControls before it is shown.
 */
#include "SignatureFindingsText.h"

#include "ChainErrorCodes.h"
#include "RevisionChangeText.h"
#include "SignatureTimes.h"

#include <QCoreApplication>

namespace vermilion {

namespace {

// Looks a message up in the "SignatureVerifier" context. Every caller wraps its literal in
// QT_TRANSLATE_NOOP with that same context, so the extraction tool files each string where this
// lookup will find it.
QString Tr(const char* text)
{
    return QCoreApplication::translate("SignatureVerifier", text);
}

// Gives the message for a structural problem of the signature. None and any value outside the
// listed cases give an empty string, so callers only use it once check.problem is not None.
QString ProblemText(SignatureProblem problem)
{
    switch (problem) {
    case SignatureProblem::None: break;
    case SignatureProblem::NoContents: return Tr(QT_TRANSLATE_NOOP("SignatureVerifier", "签名字典没有 /Contents"));
    case SignatureProblem::BadByteRange: return Tr(QT_TRANSLATE_NOOP("SignatureVerifier", "/ByteRange 无效或超出文件"));
    case SignatureProblem::NotCms: return Tr(QT_TRANSLATE_NOOP("SignatureVerifier", "签名内容不是 CMS 签名"));
    case SignatureProblem::NotOneSigner: return Tr(QT_TRANSLATE_NOOP("SignatureVerifier", "签名内容应恰有一个签名者"));
    case SignatureProblem::Unreadable: return Tr(QT_TRANSLATE_NOOP("SignatureVerifier", "签名无法读取"));
    case SignatureProblem::RangeNotContents:
        return Tr(QT_TRANSLATE_NOOP("SignatureVerifier", "/ByteRange 与签名字典的 /Contents 位置不符（所签字节不是这份文档的）"));
    case SignatureProblem::GapNotContents:
        return Tr(QT_TRANSLATE_NOOP("SignatureVerifier", "签名范围之外除 /Contents 的签名值外还有别的内容"));
    case SignatureProblem::DictionaryNotSigned:
        return Tr(QT_TRANSLATE_NOOP("SignatureVerifier", "签名字典本身不在所签字节之内"));
    case SignatureProblem::RangesNotNested:
        return Tr(QT_TRANSLATE_NOOP("SignatureVerifier", "与其他签名的签名范围不按修订顺序嵌套"));
    case SignatureProblem::WeakDigest:
        return Tr(QT_TRANSLATE_NOOP("SignatureVerifier", "使用了不安全的摘要算法（MD5 或 SHA-1），不予接受"));
    case SignatureProblem::NoSignedAttributes:
        return Tr(QT_TRANSLATE_NOOP("SignatureVerifier", "签名没有签名属性，无法核对所签内容"));
    }
    return {};
}

// OpenSSL's verify code in our words; empty for a code we do not word.
QString ChainErrorText(int code)
{
    namespace e = chain_error;
    // Several codes share one wording. A self-signed certificate in the chain and an untrusted
    // certificate both mean the root is not among the trusted roots, and the three issuer-lookup
    // failures all mean the chain could not be completed. Any other code, 0 included, falls to
    // default and gives an empty string, which TrustText then replaces.
    switch (code) {
    case e::SelfSignedCertInChain:
    case e::CertUntrusted:
        return Tr(QT_TRANSLATE_NOOP("SignatureVerifier", "证书链的根证书不在受信任的根证书之中"));
    case e::CertRejected:
        return Tr(QT_TRANSLATE_NOOP("SignatureVerifier", "根证书被标明不可信任"));
    case e::DepthZeroSelfSignedCert:
        return Tr(QT_TRANSLATE_NOOP("SignatureVerifier", "签名者的证书是自签名的，不在受信任的根证书之中"));
    case e::CertHasExpired: return Tr(QT_TRANSLATE_NOOP("SignatureVerifier", "证书已过期"));
    case e::CertNotYetValid: return Tr(QT_TRANSLATE_NOOP("SignatureVerifier", "证书尚未生效"));
    case e::CertRevoked: return Tr(QT_TRANSLATE_NOOP("SignatureVerifier", "证书已被吊销"));
    case e::UnableToGetIssuerCert:
    case e::UnableToGetIssuerCertLocally:
    case e::UnableToVerifyLeafSignature:
        return Tr(QT_TRANSLATE_NOOP("SignatureVerifier",
                                    "找不到签发者的证书（证书链不完整，或签发机构不在受信任的根证书之中）"));
    case e::UnableToDecryptCertSignature:
    case e::UnableToDecodeIssuerPublicKey:
    case e::CertSignatureFailure:
        return Tr(QT_TRANSLATE_NOOP("SignatureVerifier", "证书链中的签名无效"));
    case e::InvalidPurpose:
    case e::KeyUsageNoDigitalSignature:
        return Tr(QT_TRANSLATE_NOOP("SignatureVerifier", "证书的用途不允许签署文档"));
    case e::KeyUsageNoCertSign:
    case e::InvalidCa:
        return Tr(QT_TRANSLATE_NOOP("SignatureVerifier", "证书链中的签发者不是可以签发证书的机构"));
    default: break;
    }
    return {};
}

// Words why the certificate chain was not accepted. A trust store that could not be read quotes
// trustDetail with its controls escaped. A Chain failure prefers the worded code and otherwise
// falls back to the raw number: an unworded code 99 gives the generic text with "（错误 99）", and
// code 0 gives the generic text alone.
QString TrustText(const SignatureCheck& check)
{
    switch (check.trustProblem) {
    case TrustProblem::None: break;
    case TrustProblem::NoSignerCertificate:
        return Tr(QT_TRANSLATE_NOOP("SignatureVerifier", "签名中没有能验证签名值的签名者证书"));
    case TrustProblem::TrustStoreUnreadable:
        return Tr(QT_TRANSLATE_NOOP("SignatureVerifier", "无法读取受信任的根证书 %1")).arg(EscapeControls(check.trustDetail));
    case TrustProblem::Chain: {
        QString words = ChainErrorText(check.chainError);
        if (words.isEmpty())
            words = check.chainError != 0
                ? Tr(QT_TRANSLATE_NOOP("SignatureVerifier", "证书链无法验证（错误 %1）")).arg(check.chainError)
                : Tr(QT_TRANSLATE_NOOP("SignatureVerifier", "证书链无法验证"));
        return words;
    }
    }
    // Reached for None and for values outside the enum; the callers shown only call this when
    // check.trusted is false.
    return Tr(QT_TRANSLATE_NOOP("SignatureVerifier", "证书链无法验证"));
}

// What a time field holds, in local time when it can be read.
QString TimeText(const std::optional<QDateTime>& parsed, const QString& written)
{
    // An unparsed value is still shown, as written and escaped, with a note that the time was not
    // recognised, so a malformed field reaches the user instead of vanishing.
    if (parsed)
        return LocalTimeText(*parsed);
    return Tr(QT_TRANSLATE_NOOP("SignatureVerifier", "%1（无法识别的时间）")).arg(EscapeControls(written));
}

// Each message carries its own signer prefix, so the same text serves as a line of its own in
// DescribeSignatureCheck and as one reason in SignerDistrustText. None gives an empty string.
QString SignerText(SignerProblem problem)
{
    switch (problem) {
    case SignerProblem::None: break;
    case SignerProblem::NoSigningCertificateAttribute:
        return Tr(QT_TRANSLATE_NOOP("SignatureVerifier", "签名者：签名没有指明签名证书（缺少 ESS signing-certificate 属性）"));
    case SignerProblem::SigningCertificateMismatch:
        return Tr(QT_TRANSLATE_NOOP("SignatureVerifier", "签名者：签名指明的签名证书与验证签名的证书不符"));
    case SignerProblem::KeyUsage:
        return Tr(QT_TRANSLATE_NOOP("SignatureVerifier", "签名者：证书的密钥用法不包括数字签名（digitalSignature 或 nonRepudiation）"));
    case SignerProblem::ExtendedKeyUsage:
        return Tr(QT_TRANSLATE_NOOP("SignatureVerifier", "签名者：证书的扩展密钥用法不包括文档签名"));
    }
    return {};
}

QString TimeStampText(const SignatureCheck& check)
{
    // The time is parsed for every case, but only None, BadSignature, NoTimeStampingUsage and
    // Untrusted put it into their message.
    const QString time = TimeText(ParseAsn1Time(check.timeStampTime), check.timeStampTime);
    switch (check.timeStampProblem) {
    case TimeStampProblem::None:
        return Tr(QT_TRANSLATE_NOOP("SignatureVerifier", "时间戳：%1（可信）")).arg(time);
    case TimeStampProblem::Unreadable:
        return Tr(QT_TRANSLATE_NOOP("SignatureVerifier", "时间戳无效：无法读取，签名没有可信的时间"));
    case TimeStampProblem::WeakDigest:
        return Tr(QT_TRANSLATE_NOOP("SignatureVerifier", "时间戳无效：使用了不安全的摘要算法（MD5 或 SHA-1），签名没有可信的时间"));
    case TimeStampProblem::ImprintMismatch:
        return Tr(QT_TRANSLATE_NOOP("SignatureVerifier", "时间戳无效：不是对这个签名的时间戳"));
    case TimeStampProblem::BadSignature:
        return Tr(QT_TRANSLATE_NOOP("SignatureVerifier", "时间戳无效：时间戳的签名已损坏，其时间 %1 不可信，签名没有可信的时间"))
            .arg(time);
    case TimeStampProblem::NoTimeStampingUsage:
        return Tr(QT_TRANSLATE_NOOP("SignatureVerifier", "时间戳无效：时间戳服务器的证书不是时间戳专用证书，其时间 %1 不可信，签名没有可信的时间"))
            .arg(time);
    // The two-string arg fills %1 and %2 in one pass, so a "%2" inside the escaped detail is not
    // itself replaced by the time.
    case TimeStampProblem::Untrusted:
        return Tr(QT_TRANSLATE_NOOP("SignatureVerifier", "时间戳不可信：时间戳服务器的证书不可信（%1），其时间 %2 不可信，签名没有可信的时间"))
            .arg(EscapeControls(check.timeStampDetail), time);
    }
    return {};
}

// Both conditions must hold: the structure passed (problem None) and the digest matched. Either
// failure alone makes StandingOfSignature report Broken.
bool Intact(const SignatureCheck& check)
{
    return check.problem == SignatureProblem::None && check.digestMatches;
}

} // namespace

// Copies the text one UTF-16 code unit at a time. A tab becomes "\t". Each Other_Control
// character, each character of the direction set, U+2028, U+2029 and U+FEFF becomes a lowercase
// hex escape. Everything else is copied, including the halves of a surrogate pair, whose category
// is not Other_Control.
QString EscapeControls(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        const bool bidi = (u >= 0x202a && u <= 0x202e) || (u >= 0x2066 && u <= 0x2069) || u == 0x200e || u == 0x200f
            || u == 0x061c || u == 0x2028 || u == 0x2029;
        if (u == u'\t')
            out += QLatin1String("\\t");
        else if (c.category() == QChar::Other_Control || bidi || u == 0xfeff)
            out += u < 0x100 ? QStringLiteral("\\x%1").arg(int(u), 2, 16, QLatin1Char('0'))
                             : QStringLiteral("\\u%1").arg(int(u), 4, 16, QLatin1Char('0'));
        else
            out += c;
    }
    return out;
}

// The tests run worst first, and the first that fails decides the standing. A check that is both
// broken and changed reports Broken, and one that is changed with an untrusted signer reports
// Changed. Untrusted covers every reason SignerDistrustText gathers, time-stamp and revocation
// findings included, not only the chain.
SignatureStanding StandingOfSignature(const SignatureCheck& check)
{
    if (!Intact(check))
        return SignatureStanding::Broken;
    if (!ChangesAfterSigning(check).isEmpty())
        return SignatureStanding::Changed;
    if (!SignerDistrustText(check).isEmpty())
        return SignatureStanding::Untrusted;
    return SignatureStanding::Trusted;
}

QStringList ChangesAfterSigning(const SignatureCheck& check)
{
    // Bytes appended after a signature are no change of what it signed
    // unless a revision among them makes a change that is not allowed.
    QStringList changes;
    // Each later change is worded by RevisionChangeText. An empty laterChanges gives an empty
    // list, which StandingOfSignature and DescribeSignatureCheck read as no disallowed change.
    for (const RevisionChange& change : check.laterChanges)
        changes << RevisionChangeText(change);
    return changes;
}

QString SignerDistrustText(const SignatureCheck& check)
{
    // Reasons are gathered in a fixed order (signer, chain, time stamp, revoked certificates) and
    // joined with the translated separator. The result is empty exactly when none applies, and
    // that emptiness is what StandingOfSignature uses to decide Trusted.
    QStringList why;
    if (check.signerProblem != SignerProblem::None)
        why << SignerText(check.signerProblem);
    if (!check.trusted)
        why << TrustText(check);
    // A time-stamp problem is worded in full by TimeStampText. Only when there is none does a
    // false timeStampMatches add the short mismatch reason, so the two never both appear.
    if (check.timeStampProblem != TimeStampProblem::None)
        why << TimeStampText(check);
    else if (!check.timeStampMatches)
        why << Tr(QT_TRANSLATE_NOOP("SignatureVerifier", "时间戳不是对这个签名的"));
    // Only a Revoked certificate counts here. RevokedLater, Good and NotChecked add no reason,
    // although RevocationText lists every one of them.
    for (const CertificateRevocation& certificate : check.revocations) {
        if (certificate.standing == RevocationStanding::Revoked)
            why << Tr(QT_TRANSLATE_NOOP("SignatureVerifier", "证书“%1”已被吊销")).arg(EscapeControls(certificate.subject));
    }
    return why.join(Tr(QT_TRANSLATE_NOOP("SignatureVerifier", "；")));
}

QString SignatureStandingText(const SignatureCheck& check)
{
    // Broken names the structural problem when there is one, and otherwise says the signed content
    // does not match. Changed lists the disallowed changes with the same separator, and Untrusted
    // quotes SignerDistrustText. These helpers run again here after StandingOfSignature has
    // already called them.
    switch (StandingOfSignature(check)) {
    case SignatureStanding::Broken:
        return Tr(QT_TRANSLATE_NOOP("SignatureVerifier", "已损坏（%1）"))
            .arg(check.problem != SignatureProblem::None
                     ? ProblemText(check.problem)
                     : Tr(QT_TRANSLATE_NOOP("SignatureVerifier", "所签内容与签名不符")));
    case SignatureStanding::Changed:
        return Tr(QT_TRANSLATE_NOOP("SignatureVerifier", "签名后被更改（%1）"))
            .arg(ChangesAfterSigning(check).join(Tr(QT_TRANSLATE_NOOP("SignatureVerifier", "；"))));
    case SignatureStanding::Untrusted:
        return Tr(QT_TRANSLATE_NOOP("SignatureVerifier", "完好，签名者不可信（%1）")).arg(SignerDistrustText(check));
    case SignatureStanding::Trusted: break;
    }
    return Tr(QT_TRANSLATE_NOOP("SignatureVerifier", "完好，签名者可信"));
}

namespace {

QString SecondsText(qint64 seconds)
{
    // The epoch seconds are read as UTC. The optional handed to TimeText always holds a value
    // here, so the result is the local-time text and the empty written string is never shown.
    return TimeText(QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC), QString());
}

// The certificate a revocation status is about, as a line starts.
QString RevocationSubject(const SignatureCheck& check, const CertificateRevocation& certificate)
{
    const QString name = EscapeControls(certificate.subject);
    // For the Signer role the subject is left out. documentTimeStamp chooses between the
    // time-stamp-server label and the signer label. Other roles embed the escaped subject, and a
    // role outside the listed ones falls back to the bare escaped name.
    switch (certificate.role) {
    case CertificateRole::Signer:
        // The signer's (or the document time stamp's authority's) name is shown above.
        return check.documentTimeStamp ? Tr(QT_TRANSLATE_NOOP("SignatureVerifier", "时间戳服务器证书"))
                                       : Tr(QT_TRANSLATE_NOOP("SignatureVerifier", "签名者证书"));
    case CertificateRole::SignerIssuer:
        return Tr(QT_TRANSLATE_NOOP("SignatureVerifier", "签发机构“%1”")).arg(name);
    case CertificateRole::Authority:
        return Tr(QT_TRANSLATE_NOOP("SignatureVerifier", "时间戳服务器“%1”")).arg(name);
    case CertificateRole::AuthorityIssuer:
        return Tr(QT_TRANSLATE_NOOP("SignatureVerifier", "时间戳服务器的签发机构“%1”")).arg(name);
    }
    return name;
}

// One certificate's revocation status by the document's own data.
QString RevocationText(const SignatureCheck& check, const CertificateRevocation& certificate)
{
    const QString subject = RevocationSubject(check, certificate);
    // NotChecked returns before the source and the times are built, since there is no embedded
    // response or CRL to cite.
    if (certificate.standing == RevocationStanding::NotChecked)
        return Tr(QT_TRANSLATE_NOOP("SignatureVerifier", "%1的吊销状态：未检查（文件中没有它的吊销信息）")).arg(subject);
    // A negative answeredAt or revokedAt means no time was given, and the not-written note is
    // shown instead. Zero is a real moment: the epoch.
    const QString when = certificate.answeredAt >= 0 ? SecondsText(certificate.answeredAt)
                                                     : Tr(QT_TRANSLATE_NOOP("SignatureVerifier", "（未写明时间）"));
    // byOcsp decides whether the source names an embedded OCSP response or an embedded CRL; both
    // forms end with the answer time.
    const QString source = certificate.byOcsp
        ? Tr(QT_TRANSLATE_NOOP("SignatureVerifier", "文件内嵌的 OCSP 响应，%1")).arg(when)
        : Tr(QT_TRANSLATE_NOOP("SignatureVerifier", "文件内嵌的 CRL，%1")).arg(when);
    const QString revokedAt = certificate.revokedAt >= 0 ? SecondsText(certificate.revokedAt)
                                                         : Tr(QT_TRANSLATE_NOOP("SignatureVerifier", "（未写明时间）"));
    switch (certificate.standing) {
    case RevocationStanding::NotChecked: break;
    case RevocationStanding::Good:
        return Tr(QT_TRANSLATE_NOOP("SignatureVerifier", "%1的吊销状态：未吊销（%2）")).arg(subject, source);
    case RevocationStanding::RevokedLater:
        return Tr(QT_TRANSLATE_NOOP("SignatureVerifier", "%1的吊销状态：于 %2 吊销，晚于可信时间 %3，不影响签名（%4）"))
            .arg(subject, revokedAt, SecondsText(certificate.judgedAt), source);
    // The wording depends on judgedAt. A non-negative value says the revocation came before the
    // trusted time at judgedAt. A negative value says there is no earlier trusted time.
    case RevocationStanding::Revoked:
        return certificate.judgedAt >= 0
            ? Tr(QT_TRANSLATE_NOOP("SignatureVerifier", "%1的吊销状态：已吊销，于 %2，早于可信时间 %3（%4）"))
                  .arg(subject, revokedAt, SecondsText(certificate.judgedAt), source)
            : Tr(QT_TRANSLATE_NOOP("SignatureVerifier", "%1的吊销状态：已吊销，于 %2，没有更早的可信时间（%3）"))
                  .arg(subject, revokedAt, source);
    }
    // Reached only for a standing outside the enum, since NotChecked returned earlier.
    return {};
}

} // namespace

QStringList DescribeSignatureCheck(const SignatureCheck& check)
{
    // The lines follow a fixed order: the field, then the signer or time-stamp details and the
    // digest, then the scope, the changes, the certification, the PAdES level, the revocation
    // statuses and the certificate trust. A structural problem stops the list after two lines.
    QStringList lines;
    lines << Tr(QT_TRANSLATE_NOOP("SignatureVerifier", "签名域：%1")).arg(EscapeControls(check.field));
    if (check.problem != SignatureProblem::None) {
        lines << Tr(QT_TRANSLATE_NOOP("SignatureVerifier", "签名无效：%1")).arg(ProblemText(check.problem));
        return lines;
    }
    // An empty signer is shown as unknown, not as a blank after the label.
    const QString signer
        = check.signer.isEmpty() ? Tr(QT_TRANSLATE_NOOP("SignatureVerifier", "（未知）")) : EscapeControls(check.signer);
    // A document time stamp gets no signing-time, reason or location lines. Its server takes the
    // signer's place, and its digest line speaks of the whole file before the time stamp.
    if (check.documentTimeStamp) {
        lines << Tr(QT_TRANSLATE_NOOP("SignatureVerifier", "时间戳服务器：%1")).arg(signer);
        // A time-stamp line appears only when timeStampTime is non-empty. TimeStampText then
        // reports either the trusted time or the problem.
        if (!check.timeStampTime.isEmpty())
            lines << TimeStampText(check);
        lines << (check.digestMatches
                      ? Tr(QT_TRANSLATE_NOOP("SignatureVerifier", "摘要：一致，时间戳之前的整个文件未被改动"))
                      : Tr(QT_TRANSLATE_NOOP("SignatureVerifier", "摘要：不一致，文件已被改动或时间戳无效")));
    } else {
        lines << Tr(QT_TRANSLATE_NOOP("SignatureVerifier", "签名者：%1")).arg(signer);
        if (check.signerProblem != SignerProblem::None)
            lines << SignerText(check.signerProblem);
        // A missing signing time shows a not-written note. Otherwise the value is read as a PDF
        // date, and an unparsable one is shown raw and escaped.
        lines << Tr(QT_TRANSLATE_NOOP("SignatureVerifier", "签名时间：%1"))
                     .arg(check.signingTime.isEmpty() ? Tr(QT_TRANSLATE_NOOP("SignatureVerifier", "（未写明）"))
                                                      : TimeText(ParsePdfDate(check.signingTime), check.signingTime));
        if (!check.reason.isEmpty())
            lines << Tr(QT_TRANSLATE_NOOP("SignatureVerifier", "原因：%1")).arg(EscapeControls(check.reason));
        if (!check.location.isEmpty())
            lines << Tr(QT_TRANSLATE_NOOP("SignatureVerifier", "地点：%1")).arg(EscapeControls(check.location));
        // With no time-stamp problem but a false timeStampMatches, the line says the time stamp is
        // not for this signature, rather than TimeStampText's trusted wording.
        if (!check.timeStampTime.isEmpty())
            lines << (check.timeStampMatches || check.timeStampProblem != TimeStampProblem::None
                          ? TimeStampText(check)
                          : Tr(QT_TRANSLATE_NOOP("SignatureVerifier", "时间戳无效：不是对这个签名的时间戳")));
        lines << (check.digestMatches ? Tr(QT_TRANSLATE_NOOP("SignatureVerifier", "摘要：一致，签名后所签内容未被改动"))
                                      : Tr(QT_TRANSLATE_NOOP("SignatureVerifier", "摘要：不一致，所签内容已被改动或签名无效")));
    }
    // Computed once before the scope lines, because it feeds both the all-changes-allowed line and
    // the list of disallowed changes.
    const QStringList changes = ChangesAfterSigning(check);
    // For example, 1200 appended bytes with no disallowed change give a scope line naming 1200
    // bytes, then a line saying every later change is allowed.
    if (check.coversWholeFile)
        lines << Tr(QT_TRANSLATE_NOOP("SignatureVerifier", "范围：签名覆盖整个文件"));
    else
        lines << Tr(QT_TRANSLATE_NOOP("SignatureVerifier", "范围：签名之后又追加了 %1 字节的更改")).arg(check.appendedBytes);
    if (!check.coversWholeFile && changes.isEmpty())
        lines << Tr(QT_TRANSLATE_NOOP("SignatureVerifier", "更改：签名之后的更改都是允许的"));
    for (const QString& change : changes)
        lines << Tr(QT_TRANSLATE_NOOP("SignatureVerifier", "不允许的更改：%1")).arg(change);
    // Only a positive certification value adds a line; 0 adds none.
    if (check.certification > 0)
        lines << CertificationText(check.certification);
    if (!check.level.isEmpty())
        lines << Tr(QT_TRANSLATE_NOOP("SignatureVerifier", "级别：PAdES %1")).arg(check.level);
    for (const CertificateRevocation& certificate : check.revocations)
        lines << RevocationText(check, certificate);
    if (check.trusted) {
        lines << Tr(QT_TRANSLATE_NOOP("SignatureVerifier", "证书：可信，证书链通向受信任的根证书"));
    } else {
        // For TrustStoreUnreadable, trustDetail is already inside TrustText's message, so it is
        // appended as a separate detail only for Chain problems.
        QString why = TrustText(check);
        // OpenSSL's own words, only as a detail after ours.
        if (check.trustProblem == TrustProblem::Chain && !check.trustDetail.isEmpty())
            why += Tr(QT_TRANSLATE_NOOP("SignatureVerifier", "（OpenSSL：%1）")).arg(EscapeControls(check.trustDetail));
        lines << Tr(QT_TRANSLATE_NOOP("SignatureVerifier", "证书：不可信：%1")).arg(why);
    }
    return lines;
}

QStringList DescribeSignatures(const VerifyResult& result, const QString& name)
{
    // A result with no signatures gives a single line. Otherwise each check gets a heading,
    // numbered from 1 by one counter shared by signatures and document time stamps: a signature
    // followed by a time stamp gives numbers 1 and 2. Its findings follow, indented two spaces.
    if (result.signatures.empty())
        return {Tr(QT_TRANSLATE_NOOP("SignatureVerifier", "%1 没有数字签名")).arg(EscapeControls(name))};
    QStringList lines;
    int index = 0;
    for (const SignatureCheck& check : result.signatures) {
        lines << (check.documentTimeStamp ? Tr(QT_TRANSLATE_NOOP("SignatureVerifier", "文档时间戳 %1：%2"))
                                          : Tr(QT_TRANSLATE_NOOP("SignatureVerifier", "签名 %1：%2")))
                     .arg(++index)
                     .arg(SignatureStandingText(check));
        for (const QString& line : DescribeSignatureCheck(check))
            lines << QStringLiteral("  ") + line;
    }
    return lines;
}

} // namespace vermilion
