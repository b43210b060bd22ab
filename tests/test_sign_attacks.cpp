// What --verify says of signed files that were changed as an attacker would
// change them, and what signing refuses to read or write. Every attack file
// is made here from a PDF we signed: its signature value replaced by one
// made over the same bytes by another certificate or another tool, its
// /ByteRange pointed elsewhere, its left-out string filled with other words,
// or the file grown past 2 GiB (sparse). The certificates and authorities
// are made at test time by make-test-pki.sh.

#include "CmsSignature.h"
#include "PdfFixtures.h"
#include "PdfSigner.h"
#include "SignFailureText.h"
#include "SignFixtures.h"
#include "SignatureVerifier.h"
#include "SigningChoice.h"
#include "SigningIdentity.h"
#include "VectorExport.h"

#include <QCryptographicHash>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFWriter.hh>

#include <openssl/pkcs12.h>

#include <cerrno>
#include <cmath>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

using namespace vermilion;
using namespace vermilion::test;

namespace {

// The last /ByteRange of a file and where its numbers are written.
struct ByteRange {
    // The four numbers of the array, in order: first range's offset and length, then second
    // range's offset and length; all stay zero when no array is found.
    qint64 r[4] = {};
    qsizetype at = -1;     // the '[' of the array
    qsizetype length = 0;  // up to and with the ']'
};

// Scans every /ByteRange in the file and keeps only the last match, since each match overwrites
// `found`; in a file with appended revisions that is the one written latest. With no match, `at`
// stays -1 and the numbers stay zero. The pattern allows only spaces, not newlines or other
// whitespace, inside the array.
ByteRange LastByteRange(const QByteArray& bytes)
{
    static const QRegularExpression pattern(QStringLiteral("/ByteRange ?(\\[ *(\\d+) +(\\d+) +(\\d+) +(\\d+) *\\])"));
    ByteRange found;
    // Latin-1 turns each byte into exactly one character, so the captured character offsets below
    // are also byte offsets into `bytes`.
    const QString text = QString::fromLatin1(bytes);
    for (auto it = pattern.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        found.at = match.capturedStart(1);
        found.length = match.capturedLength(1);
        for (int i = 0; i < 4; ++i)
            found.r[i] = match.captured(i + 2).toLongLong();
    }
    return found;
}

// Writes `values` over the /ByteRange's numbers, keeping its width.
bool RewriteByteRange(QByteArray& bytes, const ByteRange& range, const qint64 (&values)[4])
{
    QByteArray text = "[";
    for (int i = 0; i < 4; ++i)
        text += (i ? " " : "") + QByteArray::number(values[i]);
    text += ']';
    if (text.size() > range.length)
        return false;
    // The pad goes just before the closing ']', i.e. at index size - 1.
    text.insert(text.size() - 1, QByteArray(range.length - text.size(), ' '));
    bytes.replace(range.at, range.length, text);
    return true;
}

// True only when the file opened (truncating any old content) and every byte was written.
bool WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

} // namespace

// Each row of each test works in the one temporary directory that initTestCase fills with the test
// certificates, password, document and signed fixture; the helpers below read `m_signed` and never
// change it, so rows don't affect each other through it.
class TestSignAttacks : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Read once from password.txt, trimmed, and used for every PKCS#12 file the test certificates
    // come in.
    QByteArray m_password;
    QByteArray m_signed; // doc.pdf signed by us with signer.p12

    QString Path(const QString& name) const { return m_dir.filePath(name); }

    // A request that stamps a 48 mm seal centred 60 mm and 80 mm into the first page (index 0) and
    // signs with the named PKCS#12 file from the temporary directory.
    SignRequest Request(const QString& source, const QString& output, const QString& p12)
    {
        SignRequest request;
        SealRenderer renderer;
        request.stamp.sourcePath = source;
        request.stamp.outputPath = output;
        request.stamp.sealPdf = SealPdfDocument(renderer, BlueSquare(), PhysicalSize{48, 48});
        request.stamp.sealSizeMm = QSizeF(48, 48);
        request.stamp.centreMm = QPointF(60, 80);
        request.stamp.pages = {0};
        request.p12 = ReadAll(Path(p12));
        request.password = m_password;
        request.reason = QStringLiteral("同意合同条款");
        return request;
    }

    // Runs the built program's verifier with --ca pointing at the test root, so trust is judged
    // against the test authority rather than the system's roots.
    Ran Verify(const QString& file)
    {
        return RunProgram(QStringLiteral(VERMILION_RENDER_EXE),
                          {QStringLiteral("--verify"), file, QStringLiteral("--ca"), Path("root.pem")});
    }

    // The signed bytes of the fixture.
    QByteArray SignedBytes() const
    {
        // Takes the first range as starting at byte 0 and joins it to the second range. With [0
        // 1000 9194 500] that is bytes 0 to 999 followed by bytes 9194 to 9693.
        const ByteRange range = LastByteRange(m_signed);
        return m_signed.left(range.r[1]) + m_signed.mid(range.r[2], range.r[3]);
    }

    // The fixture with its signature value replaced by `der`.
    QByteArray WithSignatureValue(const QByteArray& der) const
    {
        // The gap between the ranges holds "<hex>": '<' sits at r[1] and '>' at r[2] - 1, so the
        // digits fill r[2] - r[1] - 2 bytes. With [0 1000 9194 …] there is room for 8192 hex
        // digits, i.e. 4096 DER bytes.
        const ByteRange range = LastByteRange(m_signed);
        const QByteArray hex = der.toHex().toUpper();
        const qint64 room = range.r[2] - range.r[1] - 2;
        // A value too large for the gap gives an empty result, which the caller's check rejects.
        if (hex.size() > room)
            return {};
        QByteArray bytes = m_signed;
        // Padding with '0' up to the old width keeps every offset in the file, and so the
        // /ByteRange, valid.
        bytes.replace(range.r[1] + 1, room, hex + QByteArray(room - hex.size(), '0'));
        return bytes;
    }

    // A signature value made by our own signing code with another PKCS#12
    // file, over the fixture's signed bytes; with `token`, a time stamp
    // made by `token(imprint)`.
    QByteArray OurCms(const QString& p12, const std::function<QByteArray(const QByteArray&)>& token = {})
    {
        SignFailure failure;
        // Any load failure (wrong file or password) yields an empty value instead of a signature.
        const auto identity = SigningIdentity::load(ReadAll(Path(p12)), m_password, &failure);
        if (!identity)
            return {};
        TimeStampSource source;
        // Without `token` the source stays empty, so the signature carries no time stamp.
        if (token)
            source = [token](const QByteArray& imprint, SignFailure*) -> std::optional<QByteArray> { return token(imprint); };
        // The digest is SHA-256 over exactly the bytes the fixture's /ByteRange covers, so the new
        // value claims to sign the same content as the original.
        const auto cms = BuildCmsSignature(*identity, QCryptographicHash::hash(SignedBytes(), QCryptographicHash::Sha256),
                                           source, &failure);
        return cms.value_or(QByteArray());
    }

    // A signature value made by openssl cms over the fixture's signed bytes.
    QByteArray OpensslCms(const QStringList& options)
    {
        // openssl signs a file, so the covered bytes are written out first; -binary keeps them
        // from being translated to canonical line endings, which would change the digest.
        if (!WriteFile(Path("ranges.bin"), SignedBytes()))
            return {};
        QStringList args{QStringLiteral("cms"), QStringLiteral("-sign"), QStringLiteral("-binary"),
                         QStringLiteral("-in"), Path("ranges.bin"), QStringLiteral("-signer"), Path("signer.pem"),
                         QStringLiteral("-inkey"), Path("signer.key"), QStringLiteral("-outform"), QStringLiteral("DER"),
                         QStringLiteral("-out"), Path("openssl.der")};
        // `options` are appended after the fixed arguments, e.g. "-md sha1 -cades"; the output
        // file is read only when openssl exits with 0.
        const Ran ran = RunProgram(QStringLiteral("openssl"), args + options);
        return ran.code == 0 ? ReadAll(Path("openssl.der")) : QByteArray();
    }

    // A time-stamp token over `imprint` from the authority of `config`, made
    // by openssl ts; `broken` changes the last byte of its signature.
    QByteArray Token(const QByteArray& imprint, const QString& config, bool broken)
    {
        // The query asks for the authority's certificate to be included (-cert) and carries the
        // imprint as a ready-made SHA-256 digest, so nothing is hashed again.
        const Ran query = RunProgram(QStringLiteral("openssl"),
                                     {QStringLiteral("ts"), QStringLiteral("-query"), QStringLiteral("-digest"),
                                      QString::fromLatin1(imprint.toHex()), QStringLiteral("-sha256"),
                                      QStringLiteral("-cert"), QStringLiteral("-out"), Path("q.tsq")});
        // The reply runs with the temporary directory as working directory and writes the bare
        // token (-token_out) instead of a full response.
        const Ran reply = RunProgram(QStringLiteral("openssl"),
                                     {QStringLiteral("ts"), QStringLiteral("-reply"), QStringLiteral("-config"), config,
                                      QStringLiteral("-queryfile"), Path("q.tsq"), QStringLiteral("-token_out"),
                                      QStringLiteral("-out"), Path("token.der")},
                                     m_dir.path());
        if (query.code != 0 || reply.code != 0)
            return {};
        QByteArray token = ReadAll(Path("token.der"));
        // XOR with 0x55 always changes the byte and keeps the length, so the token still parses
        // while its signature no longer matches.
        if (broken && !token.isEmpty())
            token[token.size() - 1] = char(token[token.size() - 1] ^ 0x55);
        return token;
    }

    // A PDF with `count` signature fields nested `depth` levels deep.
    void FieldsFile(const QString& path, int count, int depth)
    {
        // Starts from the unsigned doc.pdf and replaces its /AcroForm with one holding `count`
        // top-level entries. For count 1 and depth 34 the single signature field ends up 34 /Kids
        // steps below the entry in /Fields; for count 1001 and depth 0 there are 1001 flat
        // signature fields.
        QPDF pdf;
        pdf.processFile(QFile::encodeName(Path("doc.pdf")).constData());
        QPDFObjectHandle fields = QPDFObjectHandle::newArray();
        for (int i = 0; i < count; ++i) {
            // Each field's value is a small signature dictionary with a one-byte /Contents and an
            // arbitrary /ByteRange; no real signature is made.
            QPDFObjectHandle field = pdf.makeIndirectObject(QPDFObjectHandle::parse(
                "<< /FT /Sig /T (S" + std::to_string(i)
                + ") /V << /Type /Sig /Contents <00> /ByteRange [0 1 2 3] >> >>"));
            for (int level = 0; level < depth; ++level) {
                QPDFObjectHandle parent = pdf.makeIndirectObject(
                    QPDFObjectHandle::parse("<< /T (L" + std::to_string(level) + ") >>"));
                // The parent points down through /Kids only; the child gets no /Parent key.
                parent.replaceKey("/Kids", QPDFObjectHandle::newArray(std::vector<QPDFObjectHandle>{field}));
                field = parent;
            }
            fields.appendItem(field);
        }
        QPDFObjectHandle form = QPDFObjectHandle::newDictionary();
        form.replaceKey("/Fields", fields);
        pdf.getRoot().replaceKey("/AcroForm", form);
        const QByteArray target = QFile::encodeName(path);
        QPDFWriter writer(pdf, target.constData());
        writer.write();
    }

    // The fixture's signature over another document ("universal" forgery):
    // a PDF of the attacker's whose signature dictionary carries the
    // fixture's signature value and a /ByteRange [0 0 OFF LEN] over a
    // stream holding the fixture's signed bytes.
    bool ForeignRangeFile(const QString& path)
    {
        // The signature value is reused unchanged, so only a verifier that checks where /Contents
        // lies relative to the ranges can tell this file from the fixture.
        const ByteRange original = LastByteRange(m_signed);
        const QByteArray signedBytes = SignedBytes();
        // The hex digits between '<' and '>', padding included.
        const QByteArray value = m_signed.mid(original.r[1] + 1, original.r[2] - original.r[1] - 2);
        QPDF pdf;
        pdf.processFile(QFile::encodeName(Path("doc.pdf")).constData());
        // The carrier stream holds the fixture's signed bytes verbatim, so a digest over it equals
        // the digest the signature was made over.
        QPDFObjectHandle carrier = QPDFObjectHandle::newStream(&pdf, signedBytes.toStdString());
        pdf.getRoot().replaceKey("/Carrier", carrier);
        // The placeholder numbers have ten digits each, so the real ones, zero-padded to ten
        // digits, replace exactly 21 bytes and no offset in the written file moves.
        QPDFObjectHandle sig = pdf.makeIndirectObject(QPDFObjectHandle::parse(
            "<< /Type /Sig /Filter /Adobe.PPKLite /SubFilter /ETSI.CAdES.detached "
            "/ByteRange [0 0 1111111111 2222222222] >>"));
        sig.replaceKey("/Contents", QPDFObjectHandle::newString(QByteArray::fromHex(value).toStdString()));
        QPDFObjectHandle field = pdf.makeIndirectObject(
            QPDFObjectHandle::parse("<< /FT /Sig /T (Forged) /Type /Annot /Subtype /Widget /Rect [0 0 0 0] >>"));
        field.replaceKey("/V", sig);
        // SigFlags 3 marks the form as having signatures and as append-only.
        QPDFObjectHandle form = QPDFObjectHandle::parse("<< /Fields [] /SigFlags 3 >>");
        form.getKey("/Fields").appendItem(field);
        pdf.getRoot().replaceKey("/AcroForm", form);
        const QByteArray target = QFile::encodeName(path);
        {
            // The block closes the writer before the file is read back.
            QPDFWriter writer(pdf, target.constData());
            // Streams are written uncompressed so the carrier's bytes appear as-is and can be
            // found with indexOf.
            writer.setCompressStreams(false);
            writer.setStreamDataMode(qpdf_s_uncompress);
            writer.write();
        }
        QByteArray bytes = ReadAll(path);
        const qsizetype offset = bytes.indexOf(signedBytes);
        const qsizetype at = bytes.indexOf("1111111111 2222222222");
        if (offset < 0 || at < 0)
            return false;
        // For example a carrier at byte 5123 holding 20480 bytes gives "0000005123 0000020480",
        // making the /ByteRange [0 0 5123 20480].
        bytes.replace(at, 21, QByteArray::number(offset).rightJustified(10, '0') + ' '
                                  + QByteArray::number(signedBytes.size()).rightJustified(10, '0'));
        return WriteFile(path, bytes);
    }

    // The fixture followed by an appended revision holding a sparse stream,
    // so that the file passes 2 GiB, with /ByteRange's second range grown
    // to the file's end.
    bool PastTwoGiBFile(const QString& path)
    {
        // The appended revision is written in two pieces: the header, then, after seeking past a 2
        // GiB hole, the end of the stream, the xref section and the trailer. Last, the fixture's
        // /ByteRange, which still sits near the start of the file, is rewritten in place so its
        // second range reaches the new end of file.
        QPDF pdf;
        pdf.processMemoryFile("signed", m_signed.constData(), std::size_t(m_signed.size()));
        const int size = pdf.getTrailer().getKey("/Size").getIntValueAsInt();
        const QPDFObjGen root = pdf.getTrailer().getKey("/Root").getObjGen();
        // The number after the last "startxref", e.g. "startxref\n12345\n%%EOF" gives 12345; it
        // becomes /Prev so the new xref section chains to the fixture's.
        const qint64 previous = m_signed.mid(m_signed.lastIndexOf("startxref") + 9).trimmed().split('\n').front().toLongLong();
        // 2^31 + 4096 = 2147487744 bytes, enough to put the end of the file past 2 GiB.
        const qint64 hole = (qint64(1) << 31) + 4096;
        QByteArray head = m_signed;
        // The "+ 1" skips the newline written before the object number.
        const qint64 objectAt = head.size() + 1;
        head += "\n" + QByteArray::number(size) + " 0 obj\n<< /Length " + QByteArray::number(hole) + " >>\nstream\n";
        QByteArray tail = "\nendstream\nendobj\n";
        QFile file(path);
        // Only the header is written here; the hole is never written, so on file systems that
        // support it the file stays sparse.
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(head) != head.size())
            return false;
        // Computed before the xref text is appended to `tail`, while `tail` still holds only the
        // end of the stream, since the xref starts right after it.
        const qint64 xrefAt = head.size() + hole + tail.size();
        // One xref subsection with the single new object; each entry is a 10-digit offset, a
        // 5-digit generation and " n \n", 20 bytes in all.
        tail += "xref\n" + QByteArray::number(size) + " 1\n" + QByteArray::number(objectAt).rightJustified(10, '0')
            + " 00000 n \ntrailer\n<< /Size " + QByteArray::number(size + 1) + " /Root "
            + QByteArray::number(root.getObj()) + " " + QByteArray::number(root.getGen()) + " R /Prev "
            + QByteArray::number(previous) + " >>\nstartxref\n" + QByteArray::number(xrefAt) + "\n%%EOF\n";
        if (!file.seek(head.size() + hole) || file.write(tail) != tail.size())
            return false;
        // The second range's new length is this size minus r[2], far above 2^31; RewriteByteRange
        // returns false if those digits don't fit the array's old width.
        const qint64 total = file.size();
        file.close();
        const ByteRange range = LastByteRange(m_signed);
        // Only the fixture's bytes up to the end of the array are rewritten; ReadWrite mode does
        // not truncate, so the rest of the file stays as written.
        QByteArray start = m_signed.left(range.at + range.length);
        if (!RewriteByteRange(start, range, {range.r[0], range.r[1], range.r[2], total - range.r[2]}))
            return false;
        QFile again(path);
        return again.open(QIODevice::ReadWrite) && again.write(start) == start.size();
    }

    // The fixture with an appended revision adding a second field whose
    // value is the fixture's own signature dictionary: one signature shown
    // twice.
    QByteArray ShadowFieldFile()
    {
        // Needs exactly one field and an /AcroForm written directly inside the catalog, because
        // the new revision rewrites the catalog with a copy of it; any other shape gives an empty
        // result, which the caller rejects.
        QPDF pdf;
        pdf.processMemoryFile("signed", m_signed.constData(), std::size_t(m_signed.size()));
        const int size = pdf.getTrailer().getKey("/Size").getIntValueAsInt();
        QPDFObjectHandle root = pdf.getRoot();
        QPDFObjectHandle fields = root.getKey("/AcroForm").getKey("/Fields");
        if (!fields.isArray() || fields.getArrayNItems() != 1 || root.getKey("/AcroForm").isIndirect())
            return {};
        // The object number of the fixture's signature dictionary, which the new field's /V also
        // points at.
        const QPDFObjGen sig = fields.getArrayItem(0).getKey("/V").getObjGen();
        // Read the same way as in PastTwoGiBFile, to become the new trailer's /Prev.
        const qint64 previous = m_signed.mid(m_signed.lastIndexOf("startxref") + 9).trimmed().split('\n').front().toLongLong();
        QPDFObjectHandle catalog = root.shallowCopy();
        QPDFObjectHandle form = root.getKey("/AcroForm").shallowCopy();
        // Parsing against `pdf` lets "N 0 R" name an object of this document; the new /Fields
        // lists the original field first, then the new one.
        QPDFObjectHandle shadowFields = QPDFObjectHandle::parse(
            &pdf, "[" + fields.getArrayItem(0).unparse() + " " + std::to_string(size) + " 0 R]");
        form.replaceKey("/Fields", shadowFields);
        catalog.replaceKey("/AcroForm", form);
        QByteArray bytes = m_signed;
        const qint64 fieldAt = bytes.size() + 1;
        bytes += "\n" + QByteArray::number(size) + " 0 obj\n<< /FT /Sig /T (Shadow) /V " + QByteArray::number(sig.getObj())
            + " 0 R >>\nendobj\n";
        const qint64 rootAt = bytes.size();
        // The catalog is written again under its own object number, so the xref entry of this
        // revision takes the place of the old catalog while every other object stays from the
        // fixture.
        bytes += QByteArray::number(root.getObjectID()) + " 0 obj\n" + QByteArray::fromStdString(catalog.unparse())
            + "\nendobj\n";
        const qint64 xrefAt = bytes.size();
        auto entry = [](qint64 offset) { return QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n"; };
        // Two one-entry subsections, one for the catalog and one for the new field; /Size grows by
        // one for the new object.
        bytes += "xref\n" + QByteArray::number(root.getObjectID()) + " 1\n" + entry(rootAt) + QByteArray::number(size)
            + " 1\n" + entry(fieldAt) + "trailer\n<< /Size " + QByteArray::number(size + 1) + " /Root "
            + QByteArray::number(root.getObjectID()) + " 0 R /Prev " + QByteArray::number(previous)
            + " >>\nstartxref\n" + QByteArray::number(xrefAt) + "\n%%EOF\n";
        return bytes;
    }

private slots:
    // The whole class is skipped when a tool the tests call is not installed. MakeTestPki returns
    // an error text, empty on success. The fixture must also check out as valid in an outside
    // checker, so later rows start from a file known to be good.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        const QString missing = MissingSigningTool();
        if (!missing.isEmpty())
            QSKIP(qPrintable(QStringLiteral("%1 is not installed").arg(missing)));
        const QString pki = MakeTestPki(m_dir.path());
        QVERIFY2(pki.isEmpty(), qPrintable(pki));
        m_password = ReadAll(Path("password.txt")).trimmed();
        MakeDocument(Path("doc.pdf"), 2);
        const SignResult result = SignPdf(Request(Path("doc.pdf"), Path("signed.pdf"), QStringLiteral("signer.p12")));
        QVERIFY2(result.ok, qPrintable(result.failure ? SignFailureText(*result.failure) : QString()));
        m_signed = ReadAll(Path("signed.pdf"));
        QVERIFY(PdfSigText(m_dir.path(), Path("signed.pdf")).contains(QLatin1String("Signature is Valid.")));
    }

    // Files made from our signed fixture as an attacker would, or files that
    // cannot be checked: the exit status and the words that say why.
    void attacks_data()
    {
        // The attack name picks how attacks() builds the file; the exit code is 0 for a signature
        // accepted, 1 for one rejected and 2 for a file the verifier won't read; the words must
        // appear somewhere in its output.
        QTest::addColumn<QString>("attack");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("words");
        QTest::newRow("our own signature") << "none" << 0 << QStringLiteral("签名 1：完好，签名者可信");
        QTest::newRow("document-signing usage") << "docsign" << 0 << QStringLiteral("Zhao Liu");
        QTest::newRow("twin certificate first, the real one second")
            << "twin" << 1 << QStringLiteral("不可信");
        QTest::newRow("byte range over another document") << "foreign" << 1 << QStringLiteral("/Contents 位置不符");
        QTest::newRow("words smuggled into the left-out string")
            << "smuggled" << 1 << QStringLiteral("除 /Contents 的签名值外还有别的内容");
        QTest::newRow("left-out string widened") << "widened" << 1 << QStringLiteral("/Contents 位置不符");
        QTest::newRow("signed data past 2 GiB") << "past2GiB" << 1 << QStringLiteral("摘要：不一致");
        QTest::newRow("one signature claimed by a second field") << "shadow" << 1 << QStringLiteral("不按修订顺序嵌套");
        QTest::newRow("time stamp from an untrusted authority")
            << "untrustedStamp" << 1 << QStringLiteral("时间戳不可信");
        QTest::newRow("time stamp with a broken signature") << "brokenStamp" << 1 << QStringLiteral("时间戳的签名已损坏");
        QTest::newRow("time stamp from a trusted authority") << "goodStamp" << 0 << QStringLiteral("（可信）");
        QTest::newRow("serverAuth-only certificate") << "serverauth" << 1 << QStringLiteral("扩展密钥用法不包括文档签名");
        QTest::newRow("keyEncipherment-only certificate") << "encipher" << 1 << QStringLiteral("密钥用法不包括数字签名");
        QTest::newRow("MD5 digest") << "md5" << 1 << QStringLiteral("MD5 或 SHA-1");
        QTest::newRow("SHA-1 digest") << "sha1" << 1 << QStringLiteral("MD5 或 SHA-1");
        QTest::newRow("no signing-certificate attribute") << "noEss" << 1 << QStringLiteral("缺少 ESS");
        QTest::newRow("openssl cms with CAdES attributes") << "opensslCades" << 0 << QStringLiteral("签名 1：完好，签名者可信");
        // The expected words are the escape written out as visible text, a backslash followed by
        // "x1b[2K", not the control character itself.
        QTest::newRow("escape characters in the reason") << "escapes" << 0 << QStringLiteral("\\x1b[2K");
        QTest::newRow("no signature") << "unsigned" << 1 << QStringLiteral("没有数字签名");
        QTest::newRow("1001 signatures") << "tooMany" << 2 << QStringLiteral("多于 1000 个");
        QTest::newRow("fields 34 levels deep") << "tooDeep" << 2 << QStringLiteral("超过 32 层");
        QTest::newRow("a FIFO") << "fifo" << 2 << QStringLiteral("不是普通文件");
        // This name is itself the path used, without making any file.
        QTest::newRow("a device") << "/dev/zero" << 2 << QStringLiteral("不是普通文件");
        QTest::newRow("not a PDF") << "text" << 2 << QStringLiteral("不是可读的 PDF");
    }
    void attacks()
    {
        QFETCH(QString, attack);
        QFETCH(int, code);
        QFETCH(QString, words);
        // Leftovers from an earlier run are removed first; mkfifo, for one, fails on an existing
        // path.
        QString file = Path(attack + ".pdf");
        QFile::remove(file);
        QByteArray bytes;
        const QString tsa = Path("tsa.cnf");
        if (attack == QLatin1String("none")) {
            bytes = m_signed;
        } else if (attack == QLatin1String("docsign") || attack == QLatin1String("twin")
                   || attack == QLatin1String("serverauth") || attack == QLatin1String("encipher")) {
            // Each of these rows signs with a PKCS#12 file named after the row, e.g. twin.p12.
            bytes = WithSignatureValue(OurCms(attack + ".p12"));
        } else if (attack == QLatin1String("foreign")) {
            QVERIFY(ForeignRangeFile(file));
        } else if (attack == QLatin1String("smuggled")) {
            // After the signature value's DER, where the padding was: words
            // closing the string and a new key, and a string to take the '>'.
            bytes = m_signed;
            const ByteRange range = LastByteRange(bytes);
            const QByteArray smuggled = "> /Smuggled (pay 1,000,000 CNY) /Pad <";
            // The span ends two bytes before '>', so the padding's last "00" and the '>' become a
            // new string "<00>". With r[2] = 9194 the 38 smuggled bytes cover 9153 to 9190. The
            // length is kept, so the /ByteRange stays right, and the signed bytes are unchanged.
            bytes.replace(range.r[2] - 1 - smuggled.size() - 2, smuggled.size(), smuggled);
        } else if (attack == QLatin1String("widened")) {
            // The left-out string starts earlier, taking the dictionary's
            // start (and whatever an attacker put there) out of the signed bytes.
            bytes = m_signed;
            const ByteRange range = LastByteRange(bytes);
            // The first range is 40 bytes shorter, so the gap now begins 40 bytes before '<'; the
            // shorter number is padded, keeping the file's length.
            QVERIFY(RewriteByteRange(bytes, range, {0, range.r[1] - 40, range.r[2], range.r[3]}));
        } else if (attack == QLatin1String("shadow")) {
            bytes = ShadowFieldFile();
        } else if (attack == QLatin1String("past2GiB")) {
            QVERIFY(PastTwoGiBFile(file));
        } else if (attack.endsWith(QLatin1String("Stamp"))) {
            // Only untrustedStamp uses the second authority; brokenStamp and goodStamp both use
            // tsa.cnf.
            const QString config = attack == QLatin1String("untrustedStamp") ? Path("othertsa.cnf") : tsa;
            const bool broken = attack == QLatin1String("brokenStamp");
            // The lambda runs inside OurCms, before `config` and `broken` go out of scope.
            bytes = WithSignatureValue(OurCms(QStringLiteral("signer.p12"), [&](const QByteArray& imprint) {
                return Token(imprint, config, broken);
            }));
        } else if (attack == QLatin1String("md5") || attack == QLatin1String("sha1")) {
            // With -cades openssl adds the ESS signing-certificate attribute, so these two rows
            // differ from a good signature only in the digest.
            bytes = WithSignatureValue(OpensslCms({QStringLiteral("-md"), attack, QStringLiteral("-cades")}));
        } else if (attack == QLatin1String("noEss")) {
            // Without -cades there is no ESS signing-certificate attribute.
            bytes = WithSignatureValue(OpensslCms({QStringLiteral("-md"), QStringLiteral("sha256")}));
        } else if (attack == QLatin1String("opensslCades")) {
            // -certfile also packs the root certificate into the signature.
            bytes = WithSignatureValue(OpensslCms({QStringLiteral("-md"), QStringLiteral("sha256"), QStringLiteral("-cades"),
                                                   QStringLiteral("-certfile"), Path("root.pem")}));
        } else if (attack == QLatin1String("escapes")) {
            // Signed anew straight into `file`, with a reason that begins with an erase-line
            // escape and a carriage return followed by the verifier's own good verdict; `bytes`
            // stays null, so nothing is written over it.
            SignRequest request = Request(Path("doc.pdf"), file, QStringLiteral("signer.p12"));
            request.reason = QStringLiteral("\x1b[2K\r签名 1：完好，签名者可信");
            QVERIFY(SignPdf(request).ok);
        } else if (attack == QLatin1String("unsigned")) {
            bytes = ReadAll(Path("doc.pdf"));
        } else if (attack == QLatin1String("tooMany")) {
            FieldsFile(file, 1001, 0);
        } else if (attack == QLatin1String("tooDeep")) {
            FieldsFile(file, 1, 34);
        } else if (attack == QLatin1String("fifo")) {
            QCOMPARE(::mkfifo(QFile::encodeName(file).constData(), 0600), 0);
        } else if (attack.startsWith(QLatin1Char('/'))) {
            file = attack;
        } else if (attack == QLatin1String("text")) {
            bytes = "not a PDF\n";
        }
        // Rows whose helpers wrote the file themselves, and the FIFO and device rows, leave
        // `bytes` null and skip this write.
        if (!bytes.isNull() || attack == QLatin1String("text")) {
            QVERIFY2(!bytes.isEmpty(), "the attack file could not be made");
            QVERIFY(WriteFile(file, bytes));
        }

        const Ran ran = Verify(file);
        // The exit code must match exactly; on failure the code and both outputs are shown.
        QVERIFY2(ran.code == code, qPrintable(QStringLiteral("exit %1\n%2%3").arg(ran.code).arg(ran.out, ran.err)));
        QVERIFY2((ran.out + ran.err).contains(words), qPrintable(ran.out + ran.err));
        // Nothing read from the file reaches the terminal as a control character.
        QVERIFY(!ran.out.contains(QChar(0x1b)) && !ran.out.contains(QLatin1Char('\r')));
        // A rejected file must never print the good verdict, whatever text it carries.
        if (code != 0)
            QVERIFY(!ran.out.contains(QStringLiteral("：完好，签名者可信")));
        // The sparse file and the FIFO are removed right after use rather than left in the
        // directory for the rest of the run.
        if (attack == QLatin1String("past2GiB") || attack == QLatin1String("fifo"))
            QFile::remove(file);
    }

    // What signing refuses to read or write, before anything is written.
    void refusedSigning_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<SignError>("error");
        QTest::addColumn<StampError>("stampError");
        // Rows whose error is not Stamping carry this value; refusedSigning compares stamp errors
        // only for Stamping rows.
        const StampError none = StampError::PdfLibrary;
        QTest::newRow("output a hard link to the source") << "hardlink" << SignError::Stamping << StampError::OverwritesSource;
        QTest::newRow("output not named .pdf") << "suffix" << SignError::Stamping << StampError::OutputNotPdf;
        QTest::newRow("centre not a number") << "nan" << SignError::Stamping << StampError::InvalidCentre;
        QTest::newRow("certificate file a FIFO") << "fifo" << SignError::CertificateNotFile << none;
        QTest::newRow("certificate file a device") << "device" << SignError::CertificateNotFile << none;
        QTest::newRow("certificate file missing") << "missing" << SignError::CertificateUnreadable << none;
        QTest::newRow("certificate path through a file") << "notdir" << SignError::CertificateUnreadable << none;
        QTest::newRow("2^31-1 MAC iterations") << "iterations" << SignError::TooManyIterations << none;
        QTest::newRow("serverAuth-only certificate") << "serverauth" << SignError::NoDocumentSigningUsage << none;
    }
    void refusedSigning()
    {
        QFETCH(QString, change);
        QFETCH(SignError, error);
        QFETCH(StampError, stampError);
        // Each row starts from a fresh copy of doc.pdf, so the byte comparison at the end checks
        // only what this row's attempt did.
        const QString source = Path("source.pdf");
        QFile::remove(source);
        QVERIFY(QFile::copy(Path("doc.pdf"), source));
        QString output = Path("refused.pdf");
        QFile::remove(output);
        SignRequest request = Request(source, output, QStringLiteral("signer.p12"));
        // Rows that change this path sign through SignWithChoice, which reads the certificate from
        // the path; the others pass the certificate bytes in the request to SignPdf.
        SigningChoice choice;
        choice.p12Path = Path("signer.p12");
        if (change == QLatin1String("hardlink")) {
            // Source and output are then one file under two names; the output exists before
            // signing, so the final not-exists check is skipped for this row.
            QVERIFY(::link(QFile::encodeName(source).constData(), QFile::encodeName(output).constData()) == 0);
        } else if (change == QLatin1String("suffix")) {
            output = Path("refused.txt");
        } else if (change == QLatin1String("nan")) {
            request.stamp.centreMm = QPointF(std::nan(""), 80);
        } else if (change == QLatin1String("fifo")) {
            choice.p12Path = Path("cert.fifo");
            QFile::remove(choice.p12Path);
            QCOMPARE(::mkfifo(QFile::encodeName(choice.p12Path).constData(), 0600), 0);
        } else if (change == QLatin1String("device")) {
            choice.p12Path = QStringLiteral("/dev/zero");
        } else if (change == QLatin1String("missing")) {
            choice.p12Path = Path("missing.p12");
        } else if (change == QLatin1String("notdir")) {
            // A path that treats a regular file as a directory, which the system reports as
            // ENOTDIR.
            choice.p12Path = Path("signer.p12/cert.p12");
        } else if (change == QLatin1String("iterations")) {
            // The signer's file with its MAC's iteration count raised: read
            // as it is, it would run for many minutes.
            const QByteArray der = ReadAll(Path("signer.p12"));
            // Parses the DER, raises the MAC iteration count to 2^31 - 1 in place and encodes it
            // again; the MAC value itself is left as it was.
            const unsigned char* p = reinterpret_cast<const unsigned char*>(der.constData());
            PKCS12* p12 = d2i_PKCS12(nullptr, &p, long(der.size()));
            QVERIFY(p12);
            const ASN1_INTEGER* count = nullptr;
            PKCS12_get0_mac(nullptr, nullptr, nullptr, &count, p12);
            QVERIFY(count);
            ASN1_INTEGER_set(const_cast<ASN1_INTEGER*>(count), 0x7fffffff);
            unsigned char* out = nullptr;
            const int length = i2d_PKCS12(p12, &out);
            request.p12 = QByteArray(reinterpret_cast<const char*>(out), length);
            OPENSSL_free(out);
            PKCS12_free(p12);
        } else if (change == QLatin1String("serverauth")) {
            request.p12 = ReadAll(Path("serverauth.p12"));
        }
        // Set after the changes above so the suffix row's new name takes effect.
        request.stamp.outputPath = output;
        const QByteArray before = ReadAll(source);
        const bool throughChoice = choice.p12Path != Path("signer.p12");
        const SignResult result
            = throughChoice ? SignWithChoice(request.stamp, choice, m_password) : SignPdf(request);
        QVERIFY(!result.ok);
        QVERIFY(result.failure);
        QVERIFY2(result.failure->error == error, qPrintable(SignFailureText(*result.failure)));
        if (error == SignError::Stamping)
            QVERIFY2(result.failure->stamp.error == stampError, qPrintable(SignFailureText(*result.failure)));
        if (error == SignError::CertificateUnreadable) {
            // The file and the system's reason for it.
            const QString text = SignFailureText(*result.failure);
            // The detail is the system's text for ENOENT when the file is missing, and for ENOTDIR
            // when the path runs through a file.
            QCOMPARE(result.failure->detail, qt_error_string(change == QLatin1String("missing") ? ENOENT : ENOTDIR));
            QVERIFY2(text.contains(choice.p12Path) && text.contains(result.failure->detail), qPrintable(text));
        }
        // A refusal must leave the source byte for byte as it was and, except for the hard-link
        // row, create no output.
        QCOMPARE(ReadAll(source), before);
        if (change != QLatin1String("hardlink"))
            QVERIFY(!QFile::exists(output));
        QFile::remove(output);
    }

    // The password file is read only when it is a small regular file.
    void passwordFiles_data()
    {
        // The command line signs through --password-file; each kind of file must be refused with
        // exit code 1, a message naming why, and no output.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("words");
        QTest::newRow("a FIFO") << "fifo" << "not a regular file";
        QTest::newRow("larger than 4 KB") << "large" << "larger than 4 KB";
    }
    void passwordFiles()
    {
        QFETCH(QString, kind);
        QFETCH(QString, words);
        const QString passwordFile = Path("pw-" + kind);
        QFile::remove(passwordFile);
        if (kind == QLatin1String("fifo"))
            QCOMPARE(::mkfifo(QFile::encodeName(passwordFile).constData(), 0600), 0);
        else
            QVERIFY(WriteFile(passwordFile, m_password + '\n' + QByteArray(8192, 'x')));
        const Ran ran = RunProgram(QStringLiteral(VERMILION_RENDER_EXE),
                                   {QStringLiteral("--stamp"), Path("doc.pdf"), QStringLiteral("--at"),
                                    QStringLiteral("60,80"), QStringLiteral("--sign"), Path("signer.p12"),
                                    QStringLiteral("--password-file"), passwordFile, QStringLiteral("-o"),
                                    Path("pw-out.pdf")});
        QCOMPARE(ran.code, 1);
        QVERIFY2(ran.err.contains(words), qPrintable(ran.err));
        QVERIFY(!QFile::exists(Path("pw-out.pdf")));
    }

    // --ca with --sign names the roots the authority's token must reach.
    void timeStampOnTheCommandLine_data()
    {
        // Without --ca the authority's certificate, issued by the test root, can't be trusted, so
        // signing must fail with exit code 1.
        QTest::addColumn<bool>("withCa");
        QTest::addColumn<int>("code");
        QTest::newRow("--ca names the test root") << true << 0;
        QTest::newRow("the system's roots") << false << 1;
    }
    void timeStampOnTheCommandLine()
    {
        QFETCH(bool, withCa);
        QFETCH(int, code);
        QProcess server;
        // The test server prints its port as its first line of output.
        server.start(QStringLiteral("python3"),
                     {TestScriptsDir() + QStringLiteral("/test-tsa-server.py"), m_dir.path(), QStringLiteral("good")});
        QVERIFY(server.waitForReadyRead(10000));
        const int port = server.readLine().trimmed().toInt();
        QVERIFY(port > 0);
        const QString output = Path("cli-ts.pdf");
        QFile::remove(output);
        QStringList args{QStringLiteral("--stamp"), Path("doc.pdf"), QStringLiteral("--at"), QStringLiteral("60,80"),
                         QStringLiteral("--sign"), Path("signer.p12"), QStringLiteral("--password-file"),
                         Path("password.txt"), QStringLiteral("--tsa"), QStringLiteral("http://127.0.0.1:%1/").arg(port),
                         QStringLiteral("-o"), output};
        if (withCa)
            args << QStringLiteral("--ca") << Path("root.pem");
        // SSL_CERT_FILE and SSL_CERT_DIR can point OpenSSL at other roots; removing them keeps the
        // run without --ca on the system's roots alone.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("SSL_CERT_FILE"));
        env.remove(QStringLiteral("SSL_CERT_DIR"));
        const Ran ran = RunProgram(QStringLiteral(VERMILION_RENDER_EXE), args, QString(), env);
        // The server is stopped as soon as signing has finished, before any checks.
        server.kill();
        server.waitForFinished();
        QVERIFY2(ran.code == code, qPrintable(ran.err));
        // The output file must exist exactly when signing succeeded.
        QCOMPARE(QFile::exists(output), code == 0);
        if (code == 0) {
            // A signed output must also pass --verify with the time stamp reported as trusted.
            const Ran verified = Verify(output);
            QCOMPARE(verified.code, 0);
            QVERIFY2(verified.out.contains(QStringLiteral("（可信）")), qPrintable(verified.out));
        } else {
            QVERIFY2(ran.err.contains(QStringLiteral("时间戳服务器的证书不可信")), qPrintable(ran.err));
        }
    }
};

// QTEST_MAIN makes main() run this class; the .moc include supplies the Q_OBJECT code for a class
// defined in a .cpp file.
QTEST_MAIN(TestSignAttacks)
#include "test_sign_attacks.moc"
