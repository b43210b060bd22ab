// Signatures that last (PAdES B-LT and B-LTA) from the command line: the
// validation data fetched from a local OCSP responder (and a CRL server),
// or given as files; a document time stamp over it all. Each output is
// checked by openssl (every embedded OCSP response with `openssl ocsp`,
// the document time stamp with `openssl ts -verify` over its byte range),
// by pdfsig and by our own --verify. The PKI is made at test time by
// make-long-term-pki.sh, its responder is test-ocsp-server.py and its
// time-stamp authority test-tsa-server.py.

#include "LongTermUpdates.h"
#include "PdfFixtures.h"
#include "SignFixtures.h"
#include "TimeStampClient.h"

#include <QCryptographicHash>
#include <QFile>
#include <QProcess>
#include <QDateTime>
#include <QDir>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include <algorithm>

using namespace vermilion::test;

namespace {

bool WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The streams of the catalog's /DSS entry `key`, decoded.
std::vector<QByteArray> DssStreams(const QString& path, const char* key)
{
    std::vector<QByteArray> out;
    QPDF pdf;
    pdf.processFile(QFile::encodeName(path).constData());
    QPDFObjectHandle list = pdf.getRoot().getKey("/DSS").getKey(key);
    for (int i = 0; list.isArray() && i < list.getArrayNItems(); ++i) {
        std::shared_ptr<Buffer> data = list.getArrayItem(i).getStreamData();
        out.emplace_back(reinterpret_cast<const char*>(data->getBuffer()), qsizetype(data->getSize()));
    }
    return out;
}

// The last signature's (or the first's) /ByteRange bytes and its
// /Contents (DER, zero padding left on).
bool SignedBytes(const QString& path, QByteArray* signedBytes, QByteArray* contents, bool last = true)
{
    const QByteArray bytes = ReadAll(path);
    static const QRegularExpression range(QStringLiteral("/ByteRange \\[(\\d+) +(\\d+) +(\\d+) +(\\d+) *\\]"));
    QRegularExpressionMatch match;
    const QString text = QString::fromLatin1(bytes);
    for (auto it = range.globalMatch(text); it.hasNext() && (last || !match.hasMatch());)
        match = it.next();
    if (!match.hasMatch())
        return false;
    const qint64 b = match.captured(2).toLongLong(), c = match.captured(3).toLongLong(),
                 d = match.captured(4).toLongLong();
    *signedBytes = bytes.left(b) + bytes.mid(c, d);
    *contents = QByteArray::fromHex(bytes.mid(b + 1, c - b - 2));
    return true;
}

} // namespace

class TestSignLongTerm : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QProcess m_responder;
    QProcess m_authority;
    QProcess m_secondAuthority; // vouches with document time stamps
    int m_port = 0;
    int m_deadPort = 0;
    int m_tsaPort = 0;
    int m_secondTsaPort = 0;
    QByteArray m_password;

    QString Path(const QString& name) const { return m_dir.filePath(name); }

    int Requests() const { return int(ReadAll(Path("requests.txt")).count('\n')); }

    // vermilion-render signing doc.pdf invisibly with `p12`, the password
    // in the environment, and `more` options.
    Ran Sign(const QString& p12, const QString& output, const QStringList& more)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("VERMILION_P12_PASSWORD"), QString::fromLatin1(m_password));
        env.insert(QStringLiteral("VERMILION_LANG"), QStringLiteral("zh"));
        QFile::remove(output);
        QStringList args{QStringLiteral("--stamp"), Path("doc.pdf"), QStringLiteral("--sign"), Path(p12),
                         QStringLiteral("--invisible"), QStringLiteral("--ca"), Path("root.pem"),
                         QStringLiteral("-o"), output};
        return RunProgram(QStringLiteral(VERMILION_RENDER_EXE), args + more, QString(), env);
    }

    QStringList Tsa() const
    {
        return {QStringLiteral("--tsa"), QStringLiteral("http://127.0.0.1:%1/").arg(m_tsaPort)};
    }

    Ran Verify(const QString& file)
    {
        return RunProgram(QStringLiteral(VERMILION_RENDER_EXE),
                          {QStringLiteral("--verify"), file, QStringLiteral("--ca"), Path("root.pem")});
    }

    // `openssl ocsp` on a response: its signature verifies to the root and
    // it says `certificate` (issued by the root) is good.
    bool OcspSaysGood(const QByteArray& response, const QString& certificate)
    {
        if (!WriteFile(Path("check-ocsp.der"), response))
            return false;
        const Ran ran = RunProgram(QStringLiteral("openssl"),
                                   {QStringLiteral("ocsp"), QStringLiteral("-respin"), Path("check-ocsp.der"),
                                    QStringLiteral("-no_nonce"), QStringLiteral("-CAfile"), Path("root.pem"), QStringLiteral("-issuer"),
                                    Path("root.pem"), QStringLiteral("-cert"), Path(certificate)});
        return ran.code == 0 && ran.err.contains(QLatin1String("Response verify OK"))
            && ran.out.contains(Path(certificate) + QStringLiteral(": good"));
    }

    // Asks the responder, with openssl, for `certificate`'s status: the DER
    // response in `out`.
    bool FetchOcsp(const QString& certificate, const QString& out)
    {
        const Ran ran = RunProgram(QStringLiteral("openssl"),
                                   {QStringLiteral("ocsp"), QStringLiteral("-issuer"), Path("root.pem"),
                                    QStringLiteral("-cert"), Path(certificate), QStringLiteral("-url"),
                                    QStringLiteral("http://127.0.0.1:%1/").arg(m_port), QStringLiteral("-CAfile"),
                                    Path("root.pem"), QStringLiteral("-respout"), out});
        return ran.code == 0;
    }

    // Marks the certificate whose subject has `commonName` revoked at `when`
    // in the root's index (what its responder answers from).
    bool MarkRevoked(const QString& commonName, const QDateTime& when)
    {
        QList<QByteArray> lines = ReadAll(Path("index.txt")).split('\n');
        bool marked = false;
        for (QByteArray& line : lines) {
            QList<QByteArray> fields = line.split('\t');
            if (fields.size() != 6 || !fields[5].contains("/CN=" + commonName.toUtf8() + "/"))
                continue;
            fields[0] = "R";
            fields[2] = when.toUTC().toString(QStringLiteral("yyMMddhhmmss")).toLatin1() + 'Z';
            line = fields.join('\t');
            marked = true;
        }
        return marked && WriteFile(Path("index.txt"), lines.join('\n'));
    }

    // The DER of the PEM certificate `name`.
    QByteArray CertificateDer(const QString& name)
    {
        const Ran der = RunProgram(QStringLiteral("openssl"), {QStringLiteral("x509"), QStringLiteral("-in"), Path(name),
                                                               QStringLiteral("-outform"), QStringLiteral("DER"),
                                                               QStringLiteral("-out"), Path("check.der")});
        return der.code == 0 ? ReadAll(Path("check.der")) : QByteArray();
    }

    // The validation data of a B-LT or B-LTA output: every certificate of
    // both chains, good answers verified by openssl for the certificates
    // `byOcsp` (in that order), and `crls` CRLs (the root's).
    void CheckValidationData(const QString& output, const QString& signer, const QStringList& byOcsp, int crls)
    {
        const std::vector<QByteArray> certificates = DssStreams(output, "/Certs");
        for (const QString& name : {signer, QStringLiteral("tsa.pem"), QStringLiteral("root.pem")}) {
            const Ran der = RunProgram(QStringLiteral("openssl"), {QStringLiteral("x509"), QStringLiteral("-in"), Path(name),
                                                                   QStringLiteral("-outform"), QStringLiteral("DER"),
                                                                   QStringLiteral("-out"), Path("check.der")});
            QCOMPARE(der.code, 0);
            QVERIFY2(std::find(certificates.begin(), certificates.end(), ReadAll(Path("check.der"))) != certificates.end(),
                     qPrintable(name));
        }
        const std::vector<QByteArray> responses = DssStreams(output, "/OCSPs");
        QCOMPARE(int(responses.size()), int(byOcsp.size()));
        for (qsizetype i = 0; i < byOcsp.size(); ++i)
            QVERIFY2(OcspSaysGood(responses[std::size_t(i)], byOcsp[i]), qPrintable(byOcsp[i]));
        const std::vector<QByteArray> lists = DssStreams(output, "/CRLs");
        QCOMPARE(int(lists.size()), crls);
        for (const QByteArray& list : lists)
            QCOMPARE(list, ReadAll(Path("root.crl")));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        const QString missing = MissingSigningTool();
        if (!missing.isEmpty())
            QSKIP(qPrintable(QStringLiteral("%1 is not installed").arg(missing)));
        m_responder.start(QStringLiteral("python3"), {TestScriptsDir() + QStringLiteral("/test-ocsp-server.py"), m_dir.path()});
        QVERIFY(m_responder.waitForReadyRead(10000));
        m_port = m_responder.readLine().trimmed().toInt();
        QVERIFY(m_port > 0);
        // A port nobody listens on: taken, then given back.
        {
            QTcpServer probe;
            QVERIFY(probe.listen(QHostAddress::LocalHost));
            m_deadPort = probe.serverPort();
        }
        const Ran pki = RunProgram(QStringLiteral("sh"), {TestScriptsDir() + QStringLiteral("/make-long-term-pki.sh"), m_dir.path(),
                                                          QString::number(m_port), QString::number(m_deadPort)});
        QVERIFY2(pki.code == 0, qPrintable(pki.err));
        m_password = ReadAll(Path("password.txt")).trimmed();
        m_authority.start(QStringLiteral("python3"),
                          {TestScriptsDir() + QStringLiteral("/test-tsa-server.py"), m_dir.path(), QStringLiteral("good")});
        QVERIFY(m_authority.waitForReadyRead(10000));
        m_tsaPort = m_authority.readLine().trimmed().toInt();
        QVERIFY(m_tsaPort > 0);
        m_secondAuthority.start(QStringLiteral("python3"), {TestScriptsDir() + QStringLiteral("/test-tsa-server.py"),
                                                            m_dir.path(), QStringLiteral("second")});
        QVERIFY(m_secondAuthority.waitForReadyRead(10000));
        m_secondTsaPort = m_secondAuthority.readLine().trimmed().toInt();
        QVERIFY(m_secondTsaPort > 0);
        MakeDocument(Path("doc.pdf"), 2);
    }

    void cleanupTestCase()
    {
        for (QProcess* server : {&m_responder, &m_authority, &m_secondAuthority}) {
            if (server->state() != QProcess::NotRunning) {
                server->kill();
                server->waitForFinished();
            }
        }
    }

    // Signed at B-LT and B-LTA with the validation data fetched: the
    // signature intact and its later revisions allowed, every answer
    // verified by openssl, the document time stamp over everything before
    // it.
    void fetched_data()
    {
        QTest::addColumn<QString>("level");
        QTest::addColumn<QString>("p12");
        QTest::addColumn<QString>("certify"); // empty: an approval signature
        QTest::addColumn<bool>("byCrl");      // the signer is known by its CRL
        QTest::newRow("B-LT by OCSP") << "B-LT" << "signer" << QString() << false;
        QTest::newRow("B-LT by CRL") << "B-LT" << "crlsigner" << QString() << true;
        QTest::newRow("B-LTA") << "B-LTA" << "signer" << QString() << false;
        QTest::newRow("B-LTA over a certification allowing no changes") << "b-lta" << "signer" << "1" << false;
    }
    void fetched()
    {
        QFETCH(QString, level);
        QFETCH(QString, p12);
        QFETCH(QString, certify);
        QFETCH(bool, byCrl);
        const QString output = Path(QStringLiteral("fetched-%1-%2%3.pdf").arg(level, p12, certify));
        QStringList options = Tsa() << QStringLiteral("--pades-level") << level;
        if (!certify.isEmpty())
            options << QStringLiteral("--certify") << certify;
        const int before = Requests();
        const Ran ran = Sign(p12 + QStringLiteral(".p12"), output, options);
        QVERIFY2(ran.code == 0, qPrintable(ran.err));
        QVERIFY(!ran.err.contains(QString::fromLatin1(m_password)));
        // The signer's and the authority's status asked for (or the CRL fetched).
        QCOMPARE(Requests() - before, 2);
        const QString signer = p12 + QStringLiteral(".pem");
        CheckValidationData(output, signer, byCrl ? QStringList{QStringLiteral("tsa.pem")} : QStringList{signer, QStringLiteral("tsa.pem")},
                            byCrl ? 1 : 0);
        // The signature's /VRI entry: keyed by the SHA-1 of its /Contents,
        // naming the same answers.
        QByteArray signedPart;
        QByteArray contents;
        QVERIFY(SignedBytes(output, &signedPart, &contents, false));
        const std::string key = "/" + QCryptographicHash::hash(contents, QCryptographicHash::Sha1).toHex().toUpper().toStdString();
        QPDF pdf;
        pdf.processFile(QFile::encodeName(output).constData());
        QPDFObjectHandle entry = pdf.getRoot().getKey("/DSS").getKey("/VRI").getKey(key);
        QVERIFY2(entry.isDictionary(), key.c_str());
        QCOMPARE(entry.getKey("/OCSP").getArrayNItems(), byCrl ? 1 : 2);
        QCOMPARE(entry.getKey("/CRL").isArray() ? entry.getKey("/CRL").getArrayNItems() : 0, byCrl ? 1 : 0);
        QVERIFY(entry.getKey("/Cert").getArrayNItems() >= 3);

        const bool archived = level.compare(QLatin1String("B-LTA"), Qt::CaseInsensitive) == 0;
        const Ran verified = Verify(output);
        QVERIFY2(verified.code == 0, qPrintable(verified.out + verified.err));
        QVERIFY2(verified.out.contains(QStringLiteral("签名 1：完好，签名者可信")), qPrintable(verified.out));
        QVERIFY2(verified.out.contains(QStringLiteral("签名之后的更改都是允许的")), qPrintable(verified.out));
        QCOMPARE(verified.out.contains(QStringLiteral("文档时间戳 2：完好，签名者可信")), archived);
        // The level and the signer's status, read from the file alone.
        QVERIFY2(verified.out.contains(archived ? QStringLiteral("级别：PAdES B-LTA") : QStringLiteral("级别：PAdES B-LT")),
                 qPrintable(verified.out));
        QVERIFY2(verified.out.contains(byCrl ? QStringLiteral("吊销状态：未吊销（文件内嵌的 CRL，")
                                             : QStringLiteral("吊销状态：未吊销（文件内嵌的 OCSP 响应，")),
                 qPrintable(verified.out));
        const QString sig = PdfSigText(m_dir.path(), output);
        QVERIFY2(sig.contains(QLatin1String("Signature #1")) && sig.contains(QLatin1String("Signature is Valid.")),
                 qPrintable(sig));
        QCOMPARE(sig.contains(QLatin1String("Signature #2")), archived);
        if (!archived)
            return;
        // pdfsig reads the document time stamp (it does not check its kind).
        const QString second = sig.mid(sig.indexOf(QLatin1String("Signature #2")));
        QVERIFY2(second.contains(QLatin1String("Signer Certificate Common Name: Vermilion Long-Term TSA"))
                     && second.contains(QLatin1String("Total document signed")),
                 qPrintable(sig));
        // The document time stamp, by openssl: a token over its byte range
        // from the authority, chained to the root.
        QByteArray covered;
        QByteArray token;
        QVERIFY(SignedBytes(output, &covered, &token));
        QCOMPARE(covered.size() + 2 * qsizetype(token.size()) + 2, ReadAll(output).size());
        QVERIFY(WriteFile(Path("doc-ts-data.bin"), covered));
        QVERIFY(WriteFile(Path("doc-ts-token.der"), token));
        const Ran ts = RunProgram(QStringLiteral("openssl"),
                                  {QStringLiteral("ts"), QStringLiteral("-verify"), QStringLiteral("-data"),
                                   Path("doc-ts-data.bin"), QStringLiteral("-in"), Path("doc-ts-token.der"),
                                   QStringLiteral("-token_in"), QStringLiteral("-CAfile"), Path("root.pem")});
        QVERIFY2(ts.code == 0 && ts.out.contains(QLatin1String("Verification: OK")), qPrintable(ts.out + ts.err));
    }

    // --revocation files: used as they are, nothing fetched; a certificate
    // none of them speaks of refuses the signing.
    void offline_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("refusal"); // empty: signed
        QTest::addColumn<QStringList>("byOcsp"); // the certificates the kept OCSP answers are about
        QTest::addColumn<int>("crls");
        QTest::newRow("the signer's and the authority's answers")
            << QStringList{"tsa-ocsp.der", "signer-ocsp.der"} << QString() << QStringList{"signer.pem", "tsa.pem"} << 0;
        // The first file that speaks of a certificate answers for it.
        QTest::newRow("the authority's answer and a CRL for the signer")
            << QStringList{"tsa-ocsp.der", "root.crl"} << QString() << QStringList{"tsa.pem"} << 1;
        QTest::newRow("a CRL for both") << QStringList{"root.crl", "tsa-ocsp.der"} << QString() << QStringList() << 1;
        QTest::newRow("the authority's answer missing")
            << QStringList{"signer-ocsp.der"} << "没有证书“Vermilion Long-Term TSA, Vermilion Tests”的吊销信息" << QStringList() << 0;
        QTest::newRow("not revocation data")
            << QStringList{"root.pem"} << "既不是 OCSP 响应也不是证书吊销列表" << QStringList() << 0;
    }
    void offline()
    {
        QFETCH(QStringList, files);
        QFETCH(QString, refusal);
        QFETCH(QStringList, byOcsp);
        QFETCH(int, crls);
        QVERIFY(FetchOcsp(QStringLiteral("signer.pem"), Path("signer-ocsp.der")));
        QVERIFY(FetchOcsp(QStringLiteral("tsa.pem"), Path("tsa-ocsp.der")));
        QStringList options = Tsa() << QStringLiteral("--pades-level") << QStringLiteral("B-LT");
        for (const QString& file : files)
            options << QStringLiteral("--revocation") << Path(file);
        const QString output = Path(QStringLiteral("offline-%1.pdf").arg(QString::number(qHash(files.join(QLatin1Char(','))))));
        const int before = Requests();
        const Ran ran = Sign(QStringLiteral("signer.p12"), output, options);
        QCOMPARE(Requests(), before);
        if (!refusal.isEmpty()) {
            QVERIFY(ran.code != 0);
            QVERIFY2(ran.err.contains(refusal), qPrintable(ran.err));
            QVERIFY(!QFile::exists(output));
            return;
        }
        QVERIFY2(ran.code == 0, qPrintable(ran.err));
        CheckValidationData(output, QStringLiteral("signer.pem"), byOcsp, crls);
        // The files' own bytes.
        for (const std::vector<QByteArray>& kept : {DssStreams(output, "/OCSPs"), DssStreams(output, "/CRLs")}) {
            for (const QByteArray& item : kept) {
                bool given = false;
                for (const QString& file : files)
                    given = given || ReadAll(Path(file)) == item;
                QVERIFY(given);
            }
        }
        QCOMPARE(Verify(output).code, 0);
    }

    // A certificate revoked between two signings: the first B-LT signing
    // passes, the second is refused and writes nothing; a B-T signing
    // (no validation data) is not asked about it.
    void revokedBetweenSignings_data()
    {
        QTest::addColumn<QString>("name");    // the certificate revoked
        QTest::addColumn<QString>("p12");     // the signer
        QTest::addColumn<QString>("subject"); // the revoked certificate's
        QTest::addColumn<bool>("byCrl"); // the root's CRL made again after the revocation
        QTest::newRow("told by its OCSP responder") << "second" << "second" << "Li Si, Second Party" << false;
        QTest::newRow("told by its CRL") << "crlsigner" << "crlsigner" << "Zhao Liu, Vermilion Tests" << true;
        QTest::newRow("the signer's intermediate authority, told by the root's responder")
            << "sub" << "subsigner" << "Vermilion Long-Term Sub CA, Vermilion Tests" << false;
    }
    void revokedBetweenSignings()
    {
        QFETCH(QString, name);
        QFETCH(QString, p12);
        QFETCH(QString, subject);
        QFETCH(bool, byCrl);
        const QByteArray index = ReadAll(Path("index.txt"));
        const QByteArray rootCrl = ReadAll(Path("root.crl"));
        const auto restore = qScopeGuard([&] {
            WriteFile(Path("index.txt"), index);
            WriteFile(Path("root.crl"), rootCrl);
        });
        p12 += QStringLiteral(".p12");
        const QStringList options = Tsa() << QStringLiteral("--pades-level") << QStringLiteral("B-LT");
        const Ran first = Sign(p12, Path(name + QStringLiteral("-before.pdf")), options);
        QVERIFY2(first.code == 0, qPrintable(first.err));
        auto ca = [this](const QStringList& args) {
            return RunProgram(QStringLiteral("openssl"),
                              QStringList{QStringLiteral("ca"), QStringLiteral("-config"), QStringLiteral("ca.cnf"),
                                          QStringLiteral("-cert"), QStringLiteral("root.pem"), QStringLiteral("-keyfile"),
                                          QStringLiteral("root.key")}
                                  + args,
                              m_dir.path());
        };
        const Ran revoke = ca({QStringLiteral("-revoke"), name + QStringLiteral(".pem")});
        QVERIFY2(revoke.code == 0, qPrintable(revoke.err));
        if (byCrl) {
            const Ran crl = ca({QStringLiteral("-gencrl"), QStringLiteral("-out"), QStringLiteral("root-crl.pem")});
            QVERIFY2(crl.code == 0, qPrintable(crl.err));
            const Ran der = RunProgram(QStringLiteral("openssl"),
                                       {QStringLiteral("crl"), QStringLiteral("-in"), Path("root-crl.pem"),
                                        QStringLiteral("-outform"), QStringLiteral("DER"), QStringLiteral("-out"),
                                        Path("root.crl")});
            QVERIFY2(der.code == 0, qPrintable(der.err));
        }
        const QString output = Path(name + QStringLiteral("-after.pdf"));
        const Ran second = Sign(p12, output, options);
        QVERIFY(second.code != 0);
        QVERIFY2(second.err.contains(QStringLiteral("证书“%1”已被吊销").arg(subject)), qPrintable(second.err));
        QVERIFY(!QFile::exists(output));
        const Ran plain = Sign(p12, Path(name + QStringLiteral("-plain.pdf")), Tsa());
        QVERIFY2(plain.code == 0, qPrintable(plain.err));
        const Ran plainVerified = Verify(Path(name + QStringLiteral("-plain.pdf")));
        QVERIFY2(plainVerified.out.contains(QStringLiteral("级别：PAdES B-T"))
                     && plainVerified.out.contains(QStringLiteral("吊销状态：未检查")),
                 qPrintable(plainVerified.out));

        // The file signed before the revocation keeps its evidence: its
        // embedded answer, older than the revocation, under a trusted time,
        // still says the signer was not revoked, and the signature passes.
        const Ran before = Verify(Path(name + QStringLiteral("-before.pdf")));
        QVERIFY2(before.code == 0, qPrintable(before.out + before.err));
        QVERIFY2(before.out.contains(QStringLiteral("吊销状态：未吊销")) && before.out.contains(QStringLiteral("级别：PAdES B-LT")),
                 qPrintable(before.out));
        const QString line = name + QStringLiteral(".p12") == p12
            ? QStringLiteral("签名者证书的吊销状态：未吊销")
            : QStringLiteral("签发机构“%1”的吊销状态：未吊销").arg(subject);
        QVERIFY2(before.out.contains(line), qPrintable(before.out));
        QVERIFY(!before.out.contains(QStringLiteral("已吊销")));
    }

    // The revocation status of every certificate of the signer's and the
    // time-stamp authority's chains, read from validation data appended to
    // a B-T or B-B signature: a revocation after the trusted time leaves the
    // signature standing, one before it (or with no trusted time to hold it
    // against) fails it; a certificate the data does not speak of is "not
    // checked" and fails nothing, but the signature is not B-LT.
    void chainStatus_data()
    {
        QTest::addColumn<QString>("p12");
        QTest::addColumn<QString>("level");        // signed at
        QTest::addColumn<QString>("revoked");      // common name of the certificate revoked, or empty
        QTest::addColumn<int>("revokedAfter");     // seconds from now
        QTest::addColumn<QStringList>("answers");  // OCSP answers about these (.pem) or CRLs (.crl) appended
        QTest::addColumn<QStringList>("lines");    // said by --verify
        QTest::addColumn<bool>("passes");
        QTest::addColumn<QString>("shownLevel");
        QTest::addColumn<bool>("vouched"); // a document time stamp by a second authority appended after the data
        const QString sub = QStringLiteral("签发机构“Vermilion Long-Term Sub CA, Vermilion Tests”的吊销状态：");
        const QString tsa = QStringLiteral("时间戳服务器“Vermilion Long-Term TSA, Vermilion Tests”的吊销状态：");
        const QString signerGood = QStringLiteral("签名者证书的吊销状态：未吊销（文件内嵌的 ");
        QTest::newRow("every certificate good")
            << "subsigner" << "B-T" << QString() << 0 << QStringList{"sub.pem", "sub.crl", "tsa.pem"}
            << QStringList{signerGood + "CRL，", sub + "未吊销（文件内嵌的 OCSP 响应，", tsa + "未吊销（文件内嵌的 OCSP 响应，",
                           "签名 1：完好，签名者可信"}
            << true << "B-LT" << false;
        QTest::newRow("the intermediate revoked after the time stamp")
            << "subsigner" << "B-T" << "Vermilion Long-Term Sub CA" << 3600 << QStringList{"sub.pem", "sub.crl", "tsa.pem"}
            << QStringList{sub + "于 ", "晚于可信时间", "不影响签名", "签名 1：完好，签名者可信"} << true << "B-LT" << false;
        QTest::newRow("the intermediate revoked before the time stamp")
            << "subsigner" << "B-T" << "Vermilion Long-Term Sub CA" << -3600 << QStringList{"sub.pem", "sub.crl", "tsa.pem"}
            << QStringList{sub + "已吊销，于 ", "早于可信时间",
                           "签名 1：完好，签名者不可信（证书“Vermilion Long-Term Sub CA, Vermilion Tests”已被吊销）"}
            << false << "B-T" << false;
        QTest::newRow("the intermediate revoked, no time stamp")
            << "subsigner" << "B-B" << "Vermilion Long-Term Sub CA" << 3600 << QStringList{"sub.pem", "sub.crl"}
            << QStringList{sub + "已吊销，于 ", "没有更早的可信时间"} << false << "B-B" << false;
        QTest::newRow("the authority without revocation data")
            << "signer" << "B-T" << QString() << 0 << QStringList{"signer.pem"}
            << QStringList{signerGood + "OCSP 响应，", tsa + "未检查（文件中没有它的吊销信息）", "签名 1：完好，签名者可信"}
            << true << "B-T" << false;
        // Nothing later vouches for the time stamp's time: its authority's
        // revocation is held against it.
        QTest::newRow("the authority revoked, no document time stamp after it")
            << "signer" << "B-T" << "Vermilion Long-Term TSA" << 3600 << QStringList{"signer.pem", "tsa.pem"}
            << QStringList{tsa + "已吊销，于 ", "没有更早的可信时间",
                           "签名 1：完好，签名者不可信（证书“Vermilion Long-Term TSA, Vermilion Tests”已被吊销）"}
            << false << "B-T" << false;
        // A document time stamp by another authority vouches for the first
        // authority's time stamp at its own time.
        QTest::newRow("the authority revoked after a later document time stamp")
            << "signer" << "B-T" << "Vermilion Long-Term TSA" << 3600 << QStringList{"signer.pem", "tsa.pem"}
            << QStringList{tsa + "于 ", "晚于可信时间", "签名 1：完好，签名者可信", "文档时间戳 2：完好，签名者可信",
                           "时间戳服务器证书的吊销状态：未检查"}
            << true << "B-LTA" << true;
        QTest::newRow("the authority revoked before a later document time stamp")
            << "signer" << "B-T" << "Vermilion Long-Term TSA" << -3600 << QStringList{"signer.pem", "tsa.pem"}
            << QStringList{tsa + "已吊销，于 ", "早于可信时间", "文档时间戳 2：完好，签名者可信"} << false << "B-T" << true;
    }
    void chainStatus()
    {
        QFETCH(QString, p12);
        QFETCH(QString, level);
        QFETCH(QString, revoked);
        QFETCH(int, revokedAfter);
        QFETCH(QStringList, answers);
        QFETCH(QStringList, lines);
        QFETCH(bool, passes);
        QFETCH(QString, shownLevel);
        QFETCH(bool, vouched);
        const QByteArray index = ReadAll(Path("index.txt"));
        const auto restore = qScopeGuard([&] { WriteFile(Path("index.txt"), index); });
        if (!revoked.isEmpty())
            QVERIFY(MarkRevoked(revoked, QDateTime::currentDateTimeUtc().addSecs(revokedAfter)));
        const QString source = Path(QStringLiteral("chain-%1-%2.pdf").arg(p12, QTest::currentDataTag()));
        const Ran ran = Sign(p12 + QStringLiteral(".p12"), source,
                             (level == QLatin1String("B-B") ? QStringList() : Tsa()) << QStringLiteral("--pades-level") << level);
        QVERIFY2(ran.code == 0, qPrintable(ran.err));

        vermilion::ValidationData data;
        for (const QString& name : {QStringLiteral("sub.pem"), QStringLiteral("root.pem")})
            data.certificates.push_back(CertificateDer(name));
        for (const QString& answer : answers) {
            if (answer.endsWith(QLatin1String(".crl"))) {
                data.crls.push_back(ReadAll(Path(answer)));
                continue;
            }
            QVERIFY(FetchOcsp(answer, Path("chain-answer.der")));
            data.ocspResponses.push_back(ReadAll(Path("chain-answer.der")));
        }
        QByteArray signedPart;
        QByteArray contents;
        QVERIFY(SignedBytes(source, &signedPart, &contents));
        vermilion::SignFailure failure;
        std::optional<QByteArray> appended
            = vermilion::AppendValidationData(ReadAll(source), data, contents, QStringLiteral("chain"), &failure);
        QVERIFY(appended);
        if (vouched) {
            QByteArray token;
            appended = vermilion::AppendDocumentTimeStamp(
                *appended,
                vermilion::HttpTimeStampSource(QStringLiteral("http://127.0.0.1:%1/").arg(m_secondTsaPort), 10000, Path("root.pem")),
                QStringLiteral("chain"), &token, &failure);
            QVERIFY(appended);
        }
        const QString output = Path(QStringLiteral("chain-out.pdf"));
        QVERIFY(WriteFile(output, *appended));

        const Ran verified = Verify(output);
        QCOMPARE(verified.code, passes ? 0 : 1);
        for (const QString& line : lines)
            QVERIFY2(verified.out.contains(line), qPrintable(line + QStringLiteral("\n") + verified.out));
        QVERIFY2(verified.out.contains(QStringLiteral("级别：PAdES ") + shownLevel + QLatin1Char('\n')), qPrintable(verified.out));
    }

    // A B-LTA file's document time stamp covers what was appended after
    // the signature: a byte changed in the validation data breaks it (and
    // only it), and --verify says so.
    void documentTimeStampCoversValidationData()
    {
        const QString output = Path("covered.pdf");
        const Ran ran = Sign(QStringLiteral("signer.p12"), output, Tsa() << QStringLiteral("--pades-level") << QStringLiteral("B-LTA"));
        QVERIFY2(ran.code == 0, qPrintable(ran.err));
        QByteArray bytes = ReadAll(output);
        const std::vector<QByteArray> responses = DssStreams(output, "/OCSPs");
        QVERIFY(!responses.empty());
        const qsizetype at = bytes.indexOf(responses.back());
        QVERIFY(at > 0);
        const qsizetype middle = at + responses.back().size() / 2;
        bytes[middle] = char(bytes[middle] ^ 0x01);
        QVERIFY(WriteFile(Path("covered-changed.pdf"), bytes));
        const Ran verified = Verify(Path("covered-changed.pdf"));
        QCOMPARE(verified.code, 1);
        QVERIFY2(verified.out.contains(QStringLiteral("签名 1：完好，签名者可信")), qPrintable(verified.out));
        QVERIFY2(verified.out.contains(QStringLiteral("文档时间戳 2：已损坏")), qPrintable(verified.out));
    }

    // --extend: the signatures of a file signed before made to last.
    void extended_data()
    {
        QTest::addColumn<QString>("sourceLevel"); // how the source was signed
        QTest::addColumn<QString>("level");       // what it is extended to
        QTest::addColumn<int>("timeStamps");      // document time stamps after it
        QTest::addColumn<QStringList>("byOcsp");  // the OCSP answers of the whole file, about these
        const QStringList once{"signer.pem", "tsa.pem"};
        QTest::newRow("B-T to B-LT") << "B-T" << "B-LT" << 0 << once;
        QTest::newRow("B-T to B-LTA") << "B-T" << "B-LTA" << 1 << once;
        // Fresh answers kept after the earlier ones.
        QTest::newRow("B-LTA to B-LTA again") << "B-LTA" << "B-LTA" << 2 << once + once;
    }
    void extended()
    {
        QFETCH(QString, sourceLevel);
        QFETCH(QString, level);
        QFETCH(int, timeStamps);
        QFETCH(QStringList, byOcsp);
        const QString source = Path(QStringLiteral("extend-source-%1.pdf").arg(sourceLevel));
        const Ran signedRan = Sign(QStringLiteral("signer.p12"), source, Tsa() << QStringLiteral("--pades-level") << sourceLevel);
        QVERIFY2(signedRan.code == 0, qPrintable(signedRan.err));
        const QString output = Path(QStringLiteral("extended-%1-%2.pdf").arg(sourceLevel, level));
        QStringList args{QStringLiteral("--extend"), source, QStringLiteral("--pades-level"), level,
                         QStringLiteral("--ca"), Path("root.pem"), QStringLiteral("-o"), output};
        if (level == QLatin1String("B-LTA"))
            args << Tsa();
        const Ran ran = RunProgram(QStringLiteral(VERMILION_RENDER_EXE), args);
        QVERIFY2(ran.code == 0, qPrintable(ran.err));
        QVERIFY(ReadAll(output).startsWith(ReadAll(source)));
        // The signer and the authority (of the signature's time stamp and
        // of every document time stamp: the same one here), answered once
        // each by this extension.
        CheckValidationData(output, QStringLiteral("signer.pem"), byOcsp, 0);
        const Ran verified = Verify(output);
        QVERIFY2(verified.code == 0, qPrintable(verified.out + verified.err));
        for (int i = 0; i < timeStamps; ++i)
            QVERIFY2(verified.out.contains(QStringLiteral("文档时间戳 %1：完好，签名者可信").arg(i + 2)), qPrintable(verified.out));
        QVERIFY(!verified.out.contains(QStringLiteral("文档时间戳 %1").arg(timeStamps + 2)));
    }

    // A file signed by pdfsig (its own signature, from an NSS database)
    // and extended by us: pdfsig still finds its signature valid, and our
    // --verify passes it with the signer's status from the added data.
    void pdfsigSignatureExtended_data()
    {
        QTest::addColumn<QString>("level");
        QTest::addColumn<bool>("given"); // the answer given as a file (else fetched)
        QTest::newRow("B-LT from a given answer") << "B-LT" << true;
        QTest::newRow("B-LTA fetched") << "B-LTA" << false;
    }
    void pdfsigSignatureExtended()
    {
        QFETCH(QString, level);
        QFETCH(bool, given);
        if (QStandardPaths::findExecutable(QStringLiteral("pk12util")).isEmpty())
            QSKIP("pk12util is not installed");
        // The signer's key in an NSS database of its own (no password on
        // the database; the PKCS#12 file's is read from its file).
        const QString nss = Path("nss-signing");
        if (!QFile::exists(nss + QStringLiteral("/cert9.db"))) {
            QVERIFY(QDir().mkpath(nss));
            const Ran created = RunProgram(QStringLiteral("certutil"), {QStringLiteral("-N"), QStringLiteral("-d"),
                                                                        QStringLiteral("sql:") + nss, QStringLiteral("--empty-password")});
            QVERIFY2(created.code == 0, qPrintable(created.err));
            const Ran imported = RunProgram(QStringLiteral("pk12util"),
                                            {QStringLiteral("-i"), Path("signer.p12"), QStringLiteral("-d"), QStringLiteral("sql:") + nss,
                                             QStringLiteral("-w"), Path("password.txt")});
            QVERIFY2(imported.code == 0, qPrintable(imported.out + imported.err));
        }
        const QString source = Path(QStringLiteral("pdfsig-%1.pdf").arg(level));
        QFile::remove(source);
        const Ran signedRan = RunProgram(QStringLiteral("pdfsig"),
                                         {QStringLiteral("-add-signature"), QStringLiteral("-nssdir"), QStringLiteral("sql:") + nss,
                                          QStringLiteral("-nick"), QStringLiteral("signer"), QStringLiteral("-new-signature-field-name"),
                                          QStringLiteral("Approval"), Path("doc.pdf"), source});
        QVERIFY2(signedRan.code == 0 && QFile::exists(source), qPrintable(signedRan.out + signedRan.err));
        QVERIFY(PdfSigText(m_dir.path(), source).contains(QLatin1String("Signature is Valid.")));

        const QString output = Path(QStringLiteral("pdfsig-%1-extended.pdf").arg(level));
        QStringList args{QStringLiteral("--extend"), source, QStringLiteral("--pades-level"), level,
                         QStringLiteral("--ca"), Path("root.pem"), QStringLiteral("-o"), output};
        if (given) {
            QVERIFY(FetchOcsp(QStringLiteral("signer.pem"), Path("pdfsig-signer-ocsp.der")));
            args << QStringLiteral("--revocation") << Path("pdfsig-signer-ocsp.der");
        }
        if (level == QLatin1String("B-LTA"))
            args << Tsa();
        const int before = Requests();
        const Ran ran = RunProgram(QStringLiteral(VERMILION_RENDER_EXE), args);
        QVERIFY2(ran.code == 0, qPrintable(ran.err));
        if (given)
            QCOMPARE(Requests(), before);
        QVERIFY(ReadAll(output).startsWith(ReadAll(source)));

        const QString sig = PdfSigText(m_dir.path(), output);
        QVERIFY2(sig.contains(QLatin1String("Signature Field Name: Approval")), qPrintable(sig));
        const qsizetype first = sig.indexOf(QLatin1String("Signature #1:"));
        const qsizetype second = sig.indexOf(QLatin1String("Signature #2:"));
        const QString firstPart = sig.mid(first, second > first ? second - first : -1);
        QVERIFY2(first >= 0 && firstPart.contains(QLatin1String("Signature Validation: Signature is Valid."))
                     && firstPart.contains(QLatin1String("Certificate Validation: Certificate is Trusted.")),
                 qPrintable(sig));
        const Ran verified = Verify(output);
        QVERIFY2(verified.code == 0, qPrintable(verified.out + verified.err));
        QVERIFY2(verified.out.contains(QStringLiteral("签名 1：完好，签名者可信"))
                     && verified.out.contains(QStringLiteral("签名者证书的吊销状态：未吊销（文件内嵌的 OCSP 响应，")),
                 qPrintable(verified.out));
        QCOMPARE(verified.out.contains(QStringLiteral("文档时间戳 2：完好，签名者可信")), level == QLatin1String("B-LTA"));
    }

    void extendRefusals_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("words");
        QTest::newRow("not signed") << "doc.pdf" << QStringList{"--pades-level", "B-LT"} << "没有数字签名，无法延长";
        QTest::newRow("a signature changed") << "tampered.pdf" << QStringList{"--pades-level", "B-LT"}
                                             << "有未通过检查的签名（见 --verify），拒绝延长";
        QTest::newRow("to B-T") << "signed.pdf" << QStringList{"--pades-level", "B-T"}
                                << "--extend 只能与 --pades-level B-LT 或 B-LTA 一起使用";
        QTest::newRow("B-LTA without an authority") << "signed.pdf" << QStringList{"--pades-level", "B-LTA"}
                                                    << "--pades-level B-T、B-LT 和 B-LTA 需要 --tsa 给出时间戳服务器";
    }
    void extendRefusals()
    {
        QFETCH(QString, source);
        QFETCH(QStringList, options);
        QFETCH(QString, words);
        if (!QFile::exists(Path("signed.pdf"))) {
            const Ran ran = Sign(QStringLiteral("signer.p12"), Path("signed.pdf"), Tsa());
            QVERIFY2(ran.code == 0, qPrintable(ran.err));
            // A byte of the signed content changed: the signature no longer verifies.
            QByteArray bytes = ReadAll(Path("signed.pdf"));
            const qsizetype at = bytes.indexOf("/MediaBox");
            QVERIFY(at > 0);
            bytes[at + 1] = 'm';
            QVERIFY(WriteFile(Path("tampered.pdf"), bytes));
        }
        const QString output = Path("extend-refused.pdf");
        QFile::remove(output);
        const Ran ran = RunProgram(QStringLiteral(VERMILION_RENDER_EXE),
                                   QStringList{QStringLiteral("--extend"), Path(source)} + options
                                       + QStringList{QStringLiteral("--ca"), Path("root.pem"), QStringLiteral("-o"), output});
        QVERIFY(ran.code != 0);
        QVERIFY2(ran.err.contains(words), qPrintable(ran.err));
        QVERIFY(!QFile::exists(output));
    }

    // What is refused before anything is written.
    void refusals_data()
    {
        QTest::addColumn<QString>("p12");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("words");
        QTest::newRow("B-LT without --tsa")
            << "signer" << QStringList{"--pades-level", "B-LT"} << "--pades-level B-T、B-LT 和 B-LTA 需要 --tsa";
        QTest::newRow("B-T without --tsa")
            << "signer" << QStringList{"--pades-level", "b-t"} << "--pades-level B-T、B-LT 和 B-LTA 需要 --tsa";
        QTest::newRow("unknown level") << "signer" << QStringList{"--pades-level", "B-X"} << "--pades-level 的值无效：B-X";
        QTest::newRow("--revocation at B-T")
            << "signer" << QStringList{"--pades-level", "B-T", "--revocation", "root.crl", "--tsa", "TSA"}
            << "--revocation 要与 --pades-level B-LT 或 B-LTA 一起使用";
        QTest::newRow("responder unreachable")
            << "deadsigner" << QStringList{"--pades-level", "B-LT", "--tsa", "TSA"} << "无法从 http://127.0.0.1:DEAD/ 取得吊销信息";
    }
    void refusals()
    {
        QFETCH(QString, p12);
        QFETCH(QStringList, options);
        QFETCH(QString, words);
        for (QString& option : options) {
            if (option == QLatin1String("TSA"))
                option = QStringLiteral("http://127.0.0.1:%1/").arg(m_tsaPort);
            else if (option == QLatin1String("root.crl"))
                option = Path(option);
        }
        words.replace(QLatin1String("DEAD"), QString::number(m_deadPort));
        const QString output = Path("refused.pdf");
        const Ran ran = Sign(p12 + QStringLiteral(".p12"), output, options);
        QVERIFY(ran.code != 0);
        QVERIFY2(ran.err.contains(words), qPrintable(ran.err));
        QVERIFY(!QFile::exists(output));
    }
};

QTEST_MAIN(TestSignLongTerm)
#include "test_sign_long_term.moc"
