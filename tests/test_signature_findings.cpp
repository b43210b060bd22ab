// The words for what a signature check found, as vermilion-render --verify
// prints them and the stamping window lists them: the four states (intact
// and trusted, intact but not trusted and why, changed after signing and
// what, broken), OpenSSL's chain faults in our words in both languages,
// times in local time read from the PDF's and ASN.1's forms, and text from
// the file with its control characters escaped.

#include "ChainErrorCodes.h"
#include "SignatureFindingsText.h"
#include "SignatureTimes.h"

#include <QCoreApplication>
#include <QTest>
#include <QTranslator>

#include <openssl/x509_vfy.h>

#include <cstdlib>
#include <ctime>

using namespace vermilion;

// The codes the words name are OpenSSL's own.
static_assert(chain_error::UnableToGetIssuerCert == X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT);
// Each assertion ties a chain_error constant to OpenSSL's X509_V_ERR value of the same meaning, so
// the build fails if either side drifts, and the wording can be keyed by the integers OpenSSL
// returns.
static_assert(chain_error::UnableToDecryptCertSignature == X509_V_ERR_UNABLE_TO_DECRYPT_CERT_SIGNATURE);
static_assert(chain_error::UnableToDecodeIssuerPublicKey == X509_V_ERR_UNABLE_TO_DECODE_ISSUER_PUBLIC_KEY);
static_assert(chain_error::CertSignatureFailure == X509_V_ERR_CERT_SIGNATURE_FAILURE);
static_assert(chain_error::CertNotYetValid == X509_V_ERR_CERT_NOT_YET_VALID);
static_assert(chain_error::CertHasExpired == X509_V_ERR_CERT_HAS_EXPIRED);
static_assert(chain_error::DepthZeroSelfSignedCert == X509_V_ERR_DEPTH_ZERO_SELF_SIGNED_CERT);
static_assert(chain_error::SelfSignedCertInChain == X509_V_ERR_SELF_SIGNED_CERT_IN_CHAIN);
static_assert(chain_error::UnableToGetIssuerCertLocally == X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT_LOCALLY);
static_assert(chain_error::UnableToVerifyLeafSignature == X509_V_ERR_UNABLE_TO_VERIFY_LEAF_SIGNATURE);
static_assert(chain_error::CertRevoked == X509_V_ERR_CERT_REVOKED);
static_assert(chain_error::InvalidPurpose == X509_V_ERR_INVALID_PURPOSE);
static_assert(chain_error::CertUntrusted == X509_V_ERR_CERT_UNTRUSTED);
static_assert(chain_error::CertRejected == X509_V_ERR_CERT_REJECTED);
static_assert(chain_error::KeyUsageNoCertSign == X509_V_ERR_KEYUSAGE_NO_CERTSIGN);
static_assert(chain_error::KeyUsageNoDigitalSignature == X509_V_ERR_KEYUSAGE_NO_DIGITAL_SIGNATURE);
static_assert(chain_error::InvalidCa == X509_V_ERR_INVALID_CA);

// Registering these types lets QTest data columns carry whole checks and standings.
Q_DECLARE_METATYPE(vermilion::SignatureCheck)
Q_DECLARE_METATYPE(vermilion::SignatureStanding)

namespace {

// A signature that passes: read, digest matching, covering the file, trusted.
SignatureCheck Good()
{
    // Every pass condition is set here. The other helpers and rows start from this and clear one
    // field to reach each other state.
    SignatureCheck check;
    check.field = QStringLiteral("Signature1");
    check.signer = QStringLiteral("Zhang San, Vermilion Test Company");
    // The signing time is in PDF date form with a zero offset, so with TZ set to Beijing it is
    // shown eight hours later.
    check.signingTime = QStringLiteral("D:20261214112854+00'00'");
    check.digestMatches = true;
    check.trusted = true;
    check.coversWholeFile = true;
    return check;
}

// Builds a chain fault: trust cleared, the chain named as the problem, and the OpenSSL code kept
// with OpenSSL's own text as the detail.
SignatureCheck Untrusted(int code, const char* openSslWords)
{
    SignatureCheck check = Good();
    check.trusted = false;
    check.trustProblem = TrustProblem::Chain;
    check.chainError = code;
    check.trustDetail = QString::fromLatin1(openSslWords);
    return check;
}

// True when any character lies in U+4E00–U+9FFF, the main CJK ideograph block; this is used to
// prove that an English rendering left no Chinese behind.
bool HasHan(const QString& text)
{
    for (const QChar c : text)
        if (c.unicode() >= 0x4e00 && c.unicode() <= 0x9fff)
            return true;
    return false;
}

} // namespace

class TestSignatureFindings : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Local time is Beijing time for these tests.
        qputenv("TZ", "Asia/Shanghai");
        // tzset makes the C library reread TZ, so every conversion to local time in this process
        // uses UTC+8.
        tzset();
    }

    void pdfDates_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("utc"); // ISO 8601 in UTC; empty: not a date
        const QString moment = QStringLiteral("2026-12-14T11:28:54Z");
        // Every valid row names the same instant. At +08'00', 19:28:54 local minus eight hours is
        // 11:28:54 UTC; at -05'00, 06:28:54 plus five hours is the same.
        QTest::newRow("zero offset") << "D:20261214112854+00'00'" << moment;
        QTest::newRow("east of UT") << "D:20261214192854+08'00'" << moment;
        QTest::newRow("west, no last apostrophe") << "D:20261214062854-05'00" << moment;
        // A half-hour offset: 16:58:54 at +05'30', minus five and a half hours, is 11:28:54 UTC.
        QTest::newRow("half-hour offset") << "D:20261214165854+05'30'" << moment;
        QTest::newRow("Z") << "D:20261214112854Z" << moment;
        QTest::newRow("without D:") << "20261214192854+08'00'" << moment;
        // A date with no offset is taken as UT, not as local time.
        QTest::newRow("no offset: UT") << "D:20261214112854" << moment;
        // Missing fields take their earliest value: January, day 1, midnight.
        QTest::newRow("year only") << "D:2026" << "2026-01-01T00:00:00Z";
        QTest::newRow("no seconds") << "D:202612141128Z" << "2026-12-14T11:28:00Z";
        // An out-of-range field, an offset of 24 hours, or any text after the date rejects the
        // whole date.
        QTest::newRow("month 13") << "D:20261314112854Z" << QString();
        QTest::newRow("hour 24") << "D:20261214242854Z" << QString();
        QTest::newRow("offset of 24 hours") << "D:20261214112854+24'00'" << QString();
        QTest::newRow("words after it") << "D:20261214112854Z tomorrow" << QString();
        QTest::newRow("words") << "yesterday" << QString();
        QTest::newRow("empty") << "" << QString();
    }
    void pdfDates()
    {
        QFETCH(QString, text);
        QFETCH(QString, utc);
        const std::optional<QDateTime> parsed = ParsePdfDate(text);
        // A parse must succeed exactly when the row gives an expected UTC time, and then it must
        // land on that time.
        QCOMPARE(parsed.has_value(), !utc.isEmpty());
        if (parsed)
            QCOMPARE(parsed->toUTC().toString(Qt::ISODate), utc);
    }

    void asn1Times_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("utc");
        const QString moment = QStringLiteral("2026-12-14T11:28:54Z");
        QTest::newRow("GeneralizedTime") << "20261214112854Z" << moment;
        // A fractional second is accepted.
        QTest::newRow("GeneralizedTime with fraction") << "20261214112854.125Z" << moment;
        QTest::newRow("GeneralizedTime with offset") << "20261214192854+0800" << moment;
        // A two-digit year marks UTCTime: 50 to 99 mean 19xx and 00 to 49 mean 20xx, as the two
        // rows below pin down.
        QTest::newRow("UTCTime") << "261214112854Z" << moment;
        QTest::newRow("UTCTime 1950") << "500101000000Z" << "1950-01-01T00:00:00Z";
        QTest::newRow("UTCTime 2049") << "491231235959Z" << "2049-12-31T23:59:59Z";
        // The verifier's own printed form, with spaces and "UTC", is read back too.
        QTest::newRow("as the verifier writes it") << "2026-12-14 11:28:54 UTC" << moment;
        // Unlike a PDF date, an ASN.1 time without a zone is refused.
        QTest::newRow("no zone") << "20261214112854" << QString();
        QTest::newRow("day 32") << "20261232112854Z" << QString();
        QTest::newRow("unknown") << "?" << QString();
    }
    void asn1Times()
    {
        QFETCH(QString, text);
        QFETCH(QString, utc);
        const std::optional<QDateTime> parsed = ParseAsn1Time(text);
        QCOMPARE(parsed.has_value(), !utc.isEmpty());
        if (parsed)
            QCOMPARE(parsed->toUTC().toString(Qt::ISODate), utc);
    }

    // The four states, their heading and the lines under it.
    void states_data()
    {
        QTest::addColumn<SignatureCheck>("check");
        QTest::addColumn<SignatureStanding>("state");
        QTest::addColumn<QString>("heading");
        QTest::addColumn<QString>("line"); // one of the lines under it

        QTest::newRow("intact and trusted") << Good() << SignatureStanding::Trusted << "完好，签名者可信"
                                            << "证书：可信，证书链通向受信任的根证书";
        // The heading gives our words for the fault in parentheses; the certificate line adds
        // OpenSSL's text after them.
        QTest::newRow("untrusted root")
            << Untrusted(19, "self-signed certificate in certificate chain") << SignatureStanding::Untrusted
            << "完好，签名者不可信（证书链的根证书不在受信任的根证书之中）"
            << "证书：不可信：证书链的根证书不在受信任的根证书之中（OpenSSL：self-signed certificate in certificate chain）";
        QTest::newRow("expired") << Untrusted(10, "certificate has expired") << SignatureStanding::Untrusted
                                 << "完好，签名者不可信（证书已过期）" << "（OpenSSL：certificate has expired）";
        // A code our wording does not cover falls back to a generic phrase that carries the
        // number, here 62.
        QTest::newRow("a code without words of ours")
            << Untrusted(62, "hostname mismatch") << SignatureStanding::Untrusted
            << "完好，签名者不可信（证书链无法验证（错误 62））" << "（OpenSSL：hostname mismatch）";
        // Code 0 falls back to the same phrase without any number.
        QTest::newRow("a chain fault without a code")
            << Untrusted(0, "unknown") << SignatureStanding::Untrusted << "完好，签名者不可信（证书链无法验证）"
            << "证书：不可信：证书链无法验证（OpenSSL：unknown）";
        SignatureCheck noCertificate = Good();
        noCertificate.trusted = false;
        noCertificate.trustProblem = TrustProblem::NoSignerCertificate;
        // Trust problems other than the chain need no OpenSSL code.
        QTest::newRow("no signer's certificate") << noCertificate << SignatureStanding::Untrusted
                                                 << "完好，签名者不可信（签名中没有能验证签名值的签名者证书）"
                                                 << "证书：不可信：签名中没有能验证签名值的签名者证书";
        SignatureCheck store = Good();
        store.trusted = false;
        store.trustProblem = TrustProblem::TrustStoreUnreadable;
        // The store's path is part of the text, so the reader sees which file could not be read.
        store.trustDetail = QStringLiteral("/tmp/roots.pem");
        QTest::newRow("roots unreadable") << store << SignatureStanding::Untrusted
                                          << "完好，签名者不可信（无法读取受信任的根证书 /tmp/roots.pem）"
                                          << "证书：不可信：无法读取受信任的根证书 /tmp/roots.pem";
        // A time stamp that belongs to another signature lowers an intact signature to Untrusted,
        // not Broken.
        SignatureCheck stamp = Good();
        stamp.timeStampTime = QStringLiteral("2026-12-14 11:28:55 UTC");
        stamp.timeStampMatches = false;
        QTest::newRow("time stamp over another signature")
            << stamp << SignatureStanding::Untrusted << "完好，签名者不可信（时间戳不是对这个签名的）"
            << "时间戳无效：不是对这个签名的时间戳";
        // Not covering the whole file is no change in itself: with bytes appended but no later
        // change listed, the signature stays Trusted.
        SignatureCheck appended = Good();
        appended.coversWholeFile = false;
        appended.appendedBytes = 1234;
        QTest::newRow("allowed changes appended") << appended << SignatureStanding::Trusted << "完好，签名者可信"
                                                  << "更改：签名之后的更改都是允许的";
        SignatureCheck changed = appended;
        // One disallowed later change makes the standing Changed, and both the heading and the
        // disallowed-changes line name it.
        changed.laterChanges = {RevisionChange{RevisionChangeKind::PageContent, 3, 1, 0, {}}};
        QTest::newRow("changed after signing") << changed << SignatureStanding::Changed
                                               << "签名后被更改（第 3 版修改了第 1 页的内容）"
                                               << "不允许的更改：第 3 版修改了第 1 页的内容";
        SignatureCheck changedUntrusted = Untrusted(10, "certificate has expired");
        changedUntrusted.coversWholeFile = false;
        changedUntrusted.appendedBytes = 5;
        changedUntrusted.laterChanges = {RevisionChange{RevisionChangeKind::PageAdded, 2, 0, 0, {}}};
        // When a signature is both changed and untrusted, Changed takes the heading, and the trust
        // fault moves to the lines under it.
        QTest::newRow("changed and untrusted: the change first")
            << changedUntrusted << SignatureStanding::Changed << "签名后被更改（第 2 版增加了页面）"
            << "证书：不可信：证书已过期（OpenSSL：certificate has expired）";
        SignatureCheck digest = Good();
        digest.digestMatches = false;
        // A digest that does not match makes the signature Broken, whatever its trust.
        QTest::newRow("digest differs") << digest << SignatureStanding::Broken << "已损坏（所签内容与签名不符）"
                                        << "摘要：不一致，所签内容已被改动或签名无效";
        SignatureCheck notCms = Good();
        notCms.problem = SignatureProblem::NotCms;
        notCms.digestMatches = false;
        // A NotCms problem gives its own heading and line instead of the digest's, even though the
        // digest also fails.
        QTest::newRow("not a CMS signature") << notCms << SignatureStanding::Broken << "已损坏（签名内容不是 CMS 签名）"
                                             << "签名无效：签名内容不是 CMS 签名";
    }
    void states()
    {
        QFETCH(SignatureCheck, check);
        QFETCH(SignatureStanding, state);
        QFETCH(QString, heading);
        QFETCH(QString, line);
        // Standing and heading are checked on their own, then as DescribeSignatures prints them:
        // the first line numbers the signature from 1 and puts the heading after it.
        QCOMPARE(StandingOfSignature(check), state);
        QCOMPARE(SignatureStandingText(check), heading);
        VerifyResult result;
        result.isPdf = true;
        result.signatures = {check};
        const QStringList lines = DescribeSignatures(result, QStringLiteral("合同.pdf"));
        QCOMPARE(lines.front(), QStringLiteral("签名 1：") + heading);
        // The expected line need only appear somewhere in the joined output; on failure the whole
        // output is printed.
        QVERIFY2(lines.join(QLatin1Char('\n')).contains(line), qPrintable(lines.join(QLatin1Char('\n'))));
        // Only a Changed standing has changes to list.
        QCOMPARE(ChangesAfterSigning(check).isEmpty(), state != SignatureStanding::Changed);
    }

    // Times in local time; what cannot be read as written (escaped), said so.
    void timesShown()
    {
        SignatureCheck check = Good();
        check.timeStampTime = QStringLiteral("2026-12-14 11:28:55 UTC");
        QStringList lines = DescribeSignatureCheck(check);
        // Both times are shown in Beijing time, eight hours after their UTC values.
        QVERIFY(lines.contains(QStringLiteral("签名时间：2026-12-14 19:28:54")));
        QVERIFY2(lines.contains(QStringLiteral("时间戳：2026-12-14 19:28:55（可信）")), qPrintable(lines.join('\n')));
        // The escape character makes this time unreadable. It is shown as written, with the
        // control character escaped, and marked as a time that could not be recognized.
        check.signingTime = QStringLiteral("D:2026\x1b[2J");
        lines = DescribeSignatureCheck(check);
        QVERIFY2(lines.contains(QStringLiteral("签名时间：D:2026\\x1b[2J（无法识别的时间）")), qPrintable(lines.join('\n')));
    }

    // A name from the file cannot steer the terminal or draw a line of its own.
    void controlCharactersEscaped()
    {
        SignatureCheck check = Good();
        // The name carries an escape sequence, a newline followed by a forged second heading, a
        // line separator U+2028, and DEL.
        check.signer = QStringLiteral("Mallory\x1b[32m\n签名 2：完好，签名者可信\u2028\x7f");
        check.field = QStringLiteral("Sig\r1");
        VerifyResult result;
        result.isPdf = true;
        result.signatures = {check};
        const QStringList lines = DescribeSignatures(result, QStringLiteral("a\x07.pdf"));
        // No printed line may hold a control character or U+2028, so none can move the cursor or
        // start a line of its own.
        for (const QString& line : lines) {
            for (const QChar c : line)
                QVERIFY2(c.category() != QChar::Other_Control && c.unicode() != 0x2028, qPrintable(line));
        }
        QVERIFY(lines.contains(QStringLiteral("  签名者：Mallory\\x1b[32m\\x0a签名 2：完好，签名者可信\\u2028\\x7f")));
        QVERIFY(lines.contains(QStringLiteral("  签名域：Sig\\x0d1")));
        VerifyResult none;
        none.isPdf = true;
        // With no signatures, the single line still escapes the BEL in the file name.
        QCOMPARE(DescribeSignatures(none, QStringLiteral("a\x07.pdf")), QStringList{QStringLiteral("a\\x07.pdf 没有数字签名")});
    }

    // Each chain fault we word, in Chinese and in English, never in
    // OpenSSL's words alone.
    void chainFaultsInBothLanguages_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("chinese");
        QTest::addColumn<QString>("english");
        // Several codes share one phrase: a self-signed certificate in the chain and an untrusted
        // certificate both read as a root that is not among the trusted roots.
        QTest::newRow("untrusted root") << X509_V_ERR_SELF_SIGNED_CERT_IN_CHAIN << "根证书不在受信任的根证书之中"
                                        << "root certificate is not among the trusted roots";
        QTest::newRow("untrusted") << X509_V_ERR_CERT_UNTRUSTED << "根证书不在受信任的根证书之中"
                                   << "root certificate is not among the trusted roots";
        QTest::newRow("self-signed") << X509_V_ERR_DEPTH_ZERO_SELF_SIGNED_CERT << "自签名" << "self-signed";
        QTest::newRow("expired") << X509_V_ERR_CERT_HAS_EXPIRED << "已过期" << "has expired";
        QTest::newRow("not yet valid") << X509_V_ERR_CERT_NOT_YET_VALID << "尚未生效" << "not yet valid";
        QTest::newRow("revoked") << X509_V_ERR_CERT_REVOKED << "已被吊销" << "revoked";
        // Issuer not found locally and leaf not verifiable share the words for a missing issuer.
        QTest::newRow("issuer missing") << X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT_LOCALLY << "找不到签发者的证书"
                                        << "issuer's certificate cannot be found";
        QTest::newRow("leaf not verifiable") << X509_V_ERR_UNABLE_TO_VERIFY_LEAF_SIGNATURE << "找不到签发者的证书"
                                             << "issuer's certificate cannot be found";
        QTest::newRow("bad signature") << X509_V_ERR_CERT_SIGNATURE_FAILURE << "签名无效" << "signature in the certificate chain";
        QTest::newRow("purpose") << X509_V_ERR_INVALID_PURPOSE << "用途" << "purpose";
        QTest::newRow("not a CA") << X509_V_ERR_INVALID_CA << "签发证书" << "may issue certificates";
    }
    void chainFaultsInBothLanguages()
    {
        QFETCH(int, code);
        QFETCH(QString, chinese);
        QFETCH(QString, english);
        // OpenSSL's detail is a fixed marker here, so its presence or absence in each text can be
        // checked.
        const SignatureCheck check = Untrusted(code, "OpenSSL's own words");
        QString why = SignerDistrustText(check);
        QVERIFY2(why.contains(chinese), qPrintable(why));
        // The reason alone is entirely our wording; OpenSSL's text appears only in the detailed
        // lines.
        QVERIFY(!why.contains(QLatin1String("OpenSSL")));

        QTranslator translator;
        // The English catalogue comes from the Qt resource system; a failed load fails the test
        // instead of silently leaving Chinese in place.
        QVERIFY(translator.load(QStringLiteral(":/vermilion/i18n/vermilion_en.qm")));
        // Every text is built while the translator is installed and then kept, because removing it
        // brings Chinese back. The translator is removed before any check could return early.
        QCoreApplication::installTranslator(&translator);
        why = SignerDistrustText(check);
        const QStringList lines = DescribeSignatureCheck(check);
        const QString heading = SignatureStandingText(check);
        QCoreApplication::removeTranslator(&translator);
        QVERIFY2(why.contains(english), qPrintable(why));
        // No Han character may remain in the reason, the heading or the lines.
        QVERIFY2(!HasHan(why) && !HasHan(heading) && !HasHan(lines.join(QString())), qPrintable(lines.join('\n')));
        QVERIFY2(heading.startsWith(QLatin1String("intact, signer not trusted (")), qPrintable(heading));
        // The English output puts ASCII parentheses and a colon around OpenSSL's own words.
        QVERIFY(lines.join('\n').contains(QLatin1String("(OpenSSL: OpenSSL's own words)")));
    }
};

// No GUI is needed here, so a core application is enough.
QTEST_GUILESS_MAIN(TestSignatureFindings)
#include "test_signature_findings.moc"
