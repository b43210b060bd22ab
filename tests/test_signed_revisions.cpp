// What may change after a signature: revisions appended to signed and
// certified PDFs, written in the test as an attacker would (page content
// replaced, a page added, annotations and signature fields over a
// certification, a freed object) and as our own stamping and signing do.
// Each file is judged by vermilion-render --verify: its exit status and the
// words naming the change. The certifications are made here (a DocMDP
// signature over the whole file, signed by the test PKI's signer).

#include "CmsSignature.h"
#include "PdfFixtures.h"
#include "PdfRevision.h"
#include "PdfSigner.h"
#include "PdfStamper.h"
#include "RevisionAnalysis.h"
#include "RevisionStamp.h"
#include "SignFailureText.h"
#include "SignFixtures.h"
#include "SignatureVerifier.h"
#include "SigningIdentity.h"
#include "StampFailureText.h"
#include "VectorExport.h"

#include <QCryptographicHash>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include <cstdio>
#include <functional>

using namespace vermilion;
using namespace vermilion::test;

namespace {

bool WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // True only if the file opened and every byte was written.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// `from` followed by one revision holding what `change` did to it.
bool AppendRevision(const QString& from, const QString& to, const std::function<void(PdfRevision&)>& change)
{
    StampFailure failure;
    // Failure details go into `failure`, but only success or failure is reported to the caller.
    std::unique_ptr<PdfRevision> revision = PdfRevision::open(from, &failure);
    if (!revision)
        return false;
    change(*revision);
    // No object is given replacement text here. The written update holds the whole file, which the
    // tests check starts with `from`.
    const std::optional<AppendedUpdate> update = revision->write({}, &failure);
    return update && WriteFile(to, update->bytes);
}

QPDFObjectHandle FirstPage(PdfRevision& revision)
{
    // Page 1 in the tests' expected words is index 0 here.
    return revision.pdf().getAllPages().front();
}

// A signature field with a widget on page 1 at `rect`, at the form's root.
void AddSignatureField(PdfRevision& revision, const std::string& name, const std::string& rect)
{
    QPDFObjectHandle page = FirstPage(revision);
    // The widget carries /FT and /T itself, so it is both field and widget; /F 4 is the Print
    // flag.
    QPDFObjectHandle widget = revision.add(QPDFObjectHandle::parse(
        "<< /Type /Annot /Subtype /Widget /FT /Sig /T (" + name + ") /Rect " + rect + " /F 4 >>"));
    widget.replaceKey("/P", page);
    AddAnnotation(revision, page, widget);
    QPDFObjectHandle root = revision.pdf().getRoot();
    QPDFObjectHandle form = root.getKey("/AcroForm");
    // The form is copied before changing, so the changed form is a new dictionary written with the
    // root. With no form yet, /SigFlags 3 sets both signature flags of the PDF standard:
    // signatures exist, and append only.
    form = form.isDictionary() ? form.unsafeShallowCopy() : QPDFObjectHandle::parse("<< /SigFlags 3 >>");
    // A fresh /Fields array keeps every existing field in order and adds the new one last.
    QPDFObjectHandle fields = QPDFObjectHandle::newArray();
    QPDFObjectHandle old = form.getKey("/Fields");
    for (int i = 0; old.isArray() && i < old.getArrayNItems(); ++i)
        fields.appendItem(old.getArrayItem(i));
    fields.appendItem(widget);
    form.replaceKey("/Fields", fields);
    root.replaceKey("/AcroForm", form);
    // Marking the root makes the revision write it again with its new /AcroForm.
    revision.markChanged(root);
}

// What each attack or allowed change does to the signed file.
void Change(const QString& what, PdfRevision& revision)
{
    // Each branch edits the revision as named and marks what it changed; a name with no branch
    // leaves the revision as it was.
    QPDF& pdf = revision.pdf();
    QPDFObjectHandle page = FirstPage(revision);
    QPDFObjectHandle root = pdf.getRoot();
    if (what == QLatin1String("content replaced")) {
        // A new stream object replaces /Contents: the page now points elsewhere, while the signed
        // stream stays as it was.
        page.replaceKey("/Contents", revision.add(QPDFObjectHandle::newStream(
                                         &pdf, "BT /F1 24 Tf 72 700 Td (pay 1,000,000 CNY) Tj ET")));
        revision.markChanged(page);
    } else if (what == QLatin1String("content stream redefined")) {
        // The page's first content stream is rewritten under its own object number. The page
        // dictionary is untouched, but what the page draws changes.
        QPDFObjectHandle contents = page.getKey("/Contents");
        if (contents.isArray())
            contents = contents.getArrayItem(0);
        // Null filter and decode parameters store the new data uncompressed.
        contents.replaceStreamData("BT /F1 24 Tf 72 700 Td (pay 1,000,000 CNY) Tj ET", QPDFObjectHandle::newNull(),
                                   QPDFObjectHandle::newNull());
        revision.markChanged(contents);
    } else if (what == QLatin1String("font added to resources")) {
        // A shallow copy gives the page a new resources dictionary with /Fx added under /Font, and
        // the page is marked to be written again.
        QPDFObjectHandle resources = page.getKey("/Resources").unsafeShallowCopy();
        resources.replaceKey("/Font", QPDFObjectHandle::parse("<< /Fx << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >>"));
        page.replaceKey("/Resources", resources);
        revision.markChanged(page);
    } else if (what == QLatin1String("page added")) {
        QPDFObjectHandle pages = root.getKey("/Pages");
        QPDFObjectHandle added = revision.add(QPDFObjectHandle::parse("<< /Type /Page /MediaBox [0 0 595 842] >>"));
        added.replaceKey("/Parent", pages);
        // Builds a new /Kids array with the added page last and sets /Count to its length, so 3
        // pages become 4.
        QPDFObjectHandle kids = QPDFObjectHandle::newArray(pages.getKey("/Kids").getArrayAsVector());
        kids.appendItem(added);
        pages.replaceKey("/Kids", kids);
        pages.replaceKey("/Count", QPDFObjectHandle::newInteger(kids.getArrayNItems()));
        revision.markChanged(pages);
    } else if (what == QLatin1String("annotation")) {
        // A text note; the row's expected words show whether the base file's certification level
        // allows it.
        QPDFObjectHandle note = revision.add(
            QPDFObjectHandle::parse("<< /Type /Annot /Subtype /Text /Rect [100 100 120 120] /Contents (void) >>"));
        AddAnnotation(revision, page, note);
    } else if (what == QLatin1String("visible signature field")) {
        // A non-zero rect makes this field visible; "[0 0 0 0]" below makes the other one
        // invisible.
        AddSignatureField(revision, "Sneaky", "[100 500 300 600]");
    } else if (what == QLatin1String("invisible signature field")) {
        AddSignatureField(revision, "Later", "[0 0 0 0]");
    } else if (what == QLatin1String("unreferenced object")) {
        // The object is added but never referenced, so nothing the file shows depends on it.
        revision.add(QPDFObjectHandle::newStream(&pdf, "BT (nobody draws this) Tj ET"));
    } else if (what == QLatin1String("identical rewrite")) {
        // The page is written again with no change.
        revision.markChanged(page);
    } else if (what == QLatin1String("validation data")) {
        QPDFObjectHandle dss = QPDFObjectHandle::newDictionary();
        QPDFObjectHandle certs = QPDFObjectHandle::newArray();
        // The one certificate is a new stream, so the DSS refers only to new objects.
        certs.appendItem(revision.add(QPDFObjectHandle::newStream(&pdf, "0")));
        dss.replaceKey("/Certs", certs);
        root.replaceKey("/DSS", revision.add(dss));
        revision.markChanged(root);
    } else if (what == QLatin1String("validation data carrying page content")) {
        // The page's own content stream redefined and named as a
        // certificate: the DSS does not explain what the page draws.
        QPDFObjectHandle contents = page.getKey("/Contents");
        if (contents.isArray())
            contents = contents.getArrayItem(0);
        contents.replaceStreamData("BT /F1 24 Tf 72 700 Td (pay 1,000,000 CNY) Tj ET", QPDFObjectHandle::newNull(),
                                   QPDFObjectHandle::newNull());
        revision.markChanged(contents);
        QPDFObjectHandle dss = QPDFObjectHandle::newDictionary();
        // The DSS names the page's own stream as a certificate, which cannot excuse a change to
        // what the page draws.
        dss.replaceKey("/Certs", QPDFObjectHandle::newArray(std::vector<QPDFObjectHandle>{contents}));
        root.replaceKey("/DSS", revision.add(dss));
        revision.markChanged(root);
    } else if (what == QLatin1String("validation data not streams")) {
        // /OCSPs holds a dictionary, not a stream.
        root.replaceKey("/DSS", revision.add(QPDFObjectHandle::parse("<< /Type /DSS /OCSPs [<< /S /JavaScript >>] >>")));
        revision.markChanged(root);
    } else if (what == QLatin1String("validation data with an action")) {
        // A direct DSS dictionary that also holds /JS.
        root.replaceKey("/DSS", QPDFObjectHandle::parse("<< /Certs [] /JS (app.alert(1)) >>"));
        revision.markChanged(root);
    } else if (what == QLatin1String("permissions added")) {
        // The new /Perms reuses the /V of the first field in /AcroForm.
        QPDFObjectHandle field = root.getKey("/AcroForm").getKey("/Fields").getArrayItem(0);
        QPDFObjectHandle perms = QPDFObjectHandle::newDictionary();
        perms.replaceKey("/DocMDP", field.getKey("/V"));
        root.replaceKey("/Perms", perms);
        revision.markChanged(root);
    } else if (what == QLatin1String("open action")) {
        // An /OpenAction that runs JavaScript is added to the catalogue.
        root.replaceKey("/OpenAction", QPDFObjectHandle::parse("<< /S /JavaScript /JS (app.alert(1)) >>"));
        revision.markChanged(root);
    }
}

// The bytes of `from` followed by a revision that marks the object
// `number` free: a cross-reference table of its own, as qpdf cannot write it.
QByteArray FreeObject(const QByteArray& from, int number)
{
    // The signed file is parsed only to read the trailer's /Size and /Root for the new trailer.
    QPDF pdf;
    pdf.setSuppressWarnings(true);
    pdf.processMemoryFile("signed", from.constData(), std::size_t(from.size()));
    // The previous cross-reference offset becomes /Prev, linking the new section to the older
    // ones; with no tail found it is 0.
    const std::optional<PdfTail> tail = ReadPdfTail(from);
    QByteArray out = from;
    // The new section begins at the old file's end, which startxref below points to.
    const qint64 xref = out.size();
    char line[32];
    // A free entry with next free object 0 and generation 1, one above an in-use object's usual 0.
    // "%010d %05d f \n" makes exactly 20 bytes, the fixed size of a cross-reference entry.
    std::snprintf(line, sizeof line, "%010d %05d f \n", 0, 1);
    // A subsection of one entry starting at `number`, so only that object's entry changes.
    out += "xref\n" + QByteArray::number(number) + " 1\n" + QByteArray(line, 20);
    out += "trailer\n<< /Size " + QByteArray::number(pdf.getTrailer().getKey("/Size").getIntValue()) + " /Root "
        + QByteArray::fromStdString(pdf.getTrailer().getKey("/Root").unparse()) + " /Prev "
        + QByteArray::number(qint64(tail ? tail->lastXrefOffset : 0)) + " >>\nstartxref\n" + QByteArray::number(xref)
        + "\n%%EOF\n";
    // Bytes are only appended, so the signed byte range stays as it was.
    return out;
}

// Whether page `page` shows blue ink with its annotations drawn (by
// poppler, which draws annotation appearances).
bool BlueInkDrawn(const QString& path, int page)
{
    QTemporaryDir dir;
    const QString n = QString::number(page + 1);
    // Renders only page `page`+1 (pdftoppm counts pages from 1) at 50 dpi into a single file,
    // page.png.
    const Ran ran = RunProgram(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("50"), QStringLiteral("-f"), n,
                                                         QStringLiteral("-l"), n, QStringLiteral("-singlefile"),
                                                         QStringLiteral("-png"), path, dir.filePath(QStringLiteral("page"))});
    // A failed render counts as no blue ink.
    if (ran.code != 0)
        return false;
    const QImage image(dir.filePath(QStringLiteral("page.png")));
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            // Any pixel with strong blue and little red or green counts as the seal's ink.
            if (qBlue(p) > 200 && qRed(p) < 60 && qGreen(p) < 60)
                return true;
        }
    }
    return false;
}

} // namespace

class TestSignedRevisions : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Read from password.txt in initTestCase and used for every .p12 these tests load.
    QByteArray m_password;

    QString Path(const QString& name) const { return m_dir.filePath(name); }

    // Every stamp uses the same 48 mm blue square centred at (60,80) mm; only the pages and
    // whether the seal straddles them vary.
    StampRequest Stamp(const QString& source, const QString& output, std::vector<int> pages, bool straddle = false)
    {
        StampRequest request;
        SealRenderer renderer;
        request.sourcePath = source;
        request.outputPath = output;
        request.sealPdf = SealPdfDocument(renderer, BlueSquare(), PhysicalSize{48, 48});
        request.sealSizeMm = QSizeF(48, 48);
        request.centreMm = QPointF(60, 80);
        request.pages = std::move(pages);
        request.straddle = straddle;
        return request;
    }

    SignRequest Sign(const QString& source, const QString& output, const QString& p12, std::vector<int> pages)
    {
        SignRequest request;
        request.stamp = Stamp(source, output, std::move(pages));
        // The .p12 is read from the test directory, where initTestCase's PKI puts it.
        request.p12 = ReadAll(Path(p12));
        request.password = m_password;
        return request;
    }

    Ran Verify(const QString& file)
    {
        // Runs the command-line check against the test root; tests judge its exit status and
        // printed words.
        return RunProgram(QStringLiteral(VERMILION_RENDER_EXE),
                          {QStringLiteral("--verify"), file, QStringLiteral("--ca"), Path("root.pem")});
    }

    // Certifies `from` into `to` with DocMDP permission `p`: an invisible
    // signature field on page 1, /Perms naming its value, signed by the
    // test signer over the whole output.
    bool Certify(const QString& from, const QString& to, int p)
    {
        StampFailure failure;
        std::unique_ptr<PdfRevision> revision = PdfRevision::open(from, &failure);
        if (!revision)
            return false;
        // The signature dictionary is added empty first, so its object number exists for /V and
        // /Perms; its real text is passed to write() below.
        QPDFObjectHandle signature = revision->add(QPDFObjectHandle::newDictionary());
        AddSignatureField(*revision, "Certification", "[0 0 0 0]");
        QPDFObjectHandle root = revision->pdf().getRoot();
        // The first entry in /Fields is taken as the certification field and given the signature
        // as its value.
        root.getKey("/AcroForm").getKey("/Fields").getArrayItem(0).replaceKey("/V", signature);
        QPDFObjectHandle perms = QPDFObjectHandle::newDictionary();
        perms.replaceKey("/DocMDP", signature);
        root.replaceKey("/Perms", perms);
        // The /ByteRange placeholder is 32 characters. The real range below is three numbers, each
        // padded to 10 with spaces and joined by spaces (10+1+10+1+10 = 32), so putting it in
        // moves no byte.
        const QByteArray placeholder = "0000000000 0000000000 0000000000";
        // 16384 hex zeros reserve room for 8192 bytes of CMS.
        const int reserved = 16384;
        // The /Reference with a DocMDP transform and /P sets the permission. Per the DocMDP rules,
        // 1 allows no changes, 2 allows form filling and signing, and 3 also allows annotations.
        const QByteArray body = "<< /Type /Sig /Filter /Adobe.PPKLite /SubFilter /ETSI.CAdES.detached /ByteRange [0 "
            + placeholder + "] /Contents <" + QByteArray(reserved, '0')
            + "> /Reference [ << /Type /SigRef /TransformMethod /DocMDP /TransformParams << /Type /TransformParams /P "
            + QByteArray::number(p) + " /V /1.2 >> >> ] /M (D:20261214120000+00'00') >>";
        std::optional<AppendedUpdate> update = revision->write({{signature.getObjectID(), body}}, &failure);
        if (!update)
            return false;
        QByteArray& bytes = update->bytes;
        // The signature object's offset in the update; both searches start there, so only its own
        // /Contents and placeholder match.
        const qint64 at = OffsetOf(*update, signature.getObjectID());
        // "/Contents <" is 11 characters, so +10 lands on the '<', the first byte left out of the
        // signed ranges.
        const qint64 contents = bytes.indexOf("/Contents <", at) + 10;
        // The hole covers '<', the reserved digits and '>', which is reserved + 2 bytes: with '<'
        // at 5000, the second range starts at 21386.
        const qint64 after = contents + reserved + 2;
        const QByteArray range = QByteArray::number(contents).leftJustified(10, ' ') + ' '
            + QByteArray::number(after).leftJustified(10, ' ') + ' '
            + QByteArray::number(bytes.size() - after).leftJustified(10, ' ');
        // The range becomes [0 contents after rest]: every byte except the hole.
        bytes.replace(bytes.indexOf(placeholder, at), placeholder.size(), range);
        QCryptographicHash hash(QCryptographicHash::Sha256);
        // The SHA-256 digest covers both ranges, the bytes before '<' and those from after '>' to
        // the end, matching /ByteRange.
        hash.addData(QByteArrayView(bytes.constData(), contents));
        hash.addData(QByteArrayView(bytes.constData() + after, bytes.size() - after));
        SignFailure signFailure;
        const std::unique_ptr<SigningIdentity> identity
            = SigningIdentity::load(ReadAll(Path("signer.p12")), m_password, &signFailure);
        if (!identity)
            return false;
        // A CMS signature over that digest, made by the test signer.
        const std::optional<QByteArray> cms = BuildCmsSignature(*identity, hash.result(), {}, &signFailure);
        if (!cms)
            return false;
        const QByteArray hex = cms->toHex().toUpper();
        // The hex goes right after '<'; the zeros left over pad the rest of the hole, outside the
        // signed ranges.
        bytes.replace(contents + 1, hex.size(), hex);
        return WriteFile(to, bytes);
    }

private slots:
    void initTestCase()
    {
        // Without the external signing tools, the whole test skips rather than fails.
        QVERIFY(m_dir.isValid());
        const QString missing = MissingSigningTool();
        if (!missing.isEmpty())
            QSKIP(qPrintable(QStringLiteral("%1 is not installed").arg(missing)));
        const QString pki = MakeTestPki(m_dir.path());
        // MakeTestPki returns an error text; a non-empty one fails here and is printed.
        QVERIFY2(pki.isEmpty(), qPrintable(pki));
        m_password = ReadAll(Path("password.txt")).trimmed();
        // A three-page document. signed.pdf is that document signed on page 1 by our own signing,
        // so a revision a row appends is revision 3, as the expected words say.
        MakeDocument(Path("doc.pdf"), 3);
        const SignResult signedDoc = SignPdf(Sign(Path("doc.pdf"), Path("signed.pdf"), QStringLiteral("signer.p12"), {0}));
        QVERIFY2(signedDoc.ok, qPrintable(signedDoc.failure ? SignFailureText(*signedDoc.failure) : QString()));
        // One certified file per DocMDP level, each checked before any row uses it: exactly one
        // signature, which passes; its level read back; and pdfsig agreeing it is valid.
        for (int p = 1; p <= 3; ++p) {
            const QString certified = Path(QStringLiteral("certified%1.pdf").arg(p));
            QVERIFY(Certify(Path("doc.pdf"), certified, p));
            // The certification itself passes, with its permission told.
            const VerifyResult result = VerifyPdfSignatures(certified, Path("root.pem"));
            QCOMPARE(result.signatures.size(), std::size_t(1));
            QVERIFY(AllSignaturesPass(result));
            QCOMPARE(result.signatures.front().certification, p);
            QVERIFY(PdfSigText(m_dir.path(), certified).contains(QLatin1String("Signature is Valid.")));
        }
    }

    // Revisions appended by hand after a signature: refused with the words
    // naming the change, or allowed.
    void appendedRevisions_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("words"); // the change named; empty: allowed
        const QString s = QStringLiteral("signed.pdf");
        QTest::newRow("content replaced") << s << "content replaced" << "第 3 版修改了第 1 页的内容";
        QTest::newRow("content stream redefined") << s << "content stream redefined" << "第 3 版修改了第 1 页的内容";
        QTest::newRow("font added") << s << "font added to resources" << "第 3 版修改了第 1 页的资源";
        QTest::newRow("page added") << s << "page added" << "第 3 版增加了页面";
        QTest::newRow("object freed") << s << "object freed" << "第 3 版释放了对象";
        QTest::newRow("permissions added") << s << "permissions added" << "第 3 版加入或修改了文档的权限（/Perms）";
        QTest::newRow("open action") << s << "open action" << "第 3 版修改了文档目录的 /OpenAction";
        QTest::newRow("validation data with an action") << s << "validation data with an action" << "验证数据（/DSS）含有不允许的条目";
        // Over a plain approval signature, the rows that expect no words stay allowed: an
        // annotation, an unreferenced object, an identical rewrite, and validation data made of
        // streams.
        QTest::newRow("annotation after approval") << s << "annotation" << "";
        QTest::newRow("unreferenced object") << s << "unreferenced object" << "";
        QTest::newRow("identical rewrite") << s << "identical rewrite" << "";
        QTest::newRow("validation data") << s << "validation data" << "";
        QTest::newRow("validation data carrying page content")
            << s << "validation data carrying page content" << "第 3 版修改了第 1 页的内容";
        QTest::newRow("validation data not streams") << s << "validation data not streams" << "验证数据（/DSS）含有不允许的条目";
        // Over a certification, the level decides. At P=1 only validation data is allowed; at P=2
        // an invisible signature field is allowed but not annotations or visible fields; at P=3
        // annotations are allowed but a visible field still is not.
        QTest::newRow("P=1 annotation") << "certified1.pdf" << "annotation" << "第 3 版在第 1 页加入了注释，认证签名不允许这样做";
        QTest::newRow("P=1 visible signature field") << "certified1.pdf" << "visible signature field" << "签名域 Sneaky 中签名，而认证签名不允许任何更改";
        QTest::newRow("P=1 content replaced") << "certified1.pdf" << "content replaced" << "第 3 版修改了第 1 页的内容";
        QTest::newRow("P=1 validation data") << "certified1.pdf" << "validation data" << "";
        QTest::newRow("P=2 annotation") << "certified2.pdf" << "annotation" << "第 3 版在第 1 页加入了注释";
        QTest::newRow("P=2 visible signature field") << "certified2.pdf" << "visible signature field" << "第 3 版在认证之后加入了可见的签名域 Sneaky";
        QTest::newRow("P=2 invisible signature field") << "certified2.pdf" << "invisible signature field" << "";
        QTest::newRow("P=3 annotation") << "certified3.pdf" << "annotation" << "";
        QTest::newRow("P=3 visible signature field") << "certified3.pdf" << "visible signature field" << "可见的签名域 Sneaky";
    }
    void appendedRevisions()
    {
        QFETCH(QString, base);
        QFETCH(QString, change);
        QFETCH(QString, words);
        // The output name hashes base and change, so each row writes its own file.
        const QString output = Path(QStringLiteral("changed-%1").arg(QString::number(qHash(base + change))) + ".pdf");
        // qpdf cannot write a free entry, so freeing uses FreeObject's hand-written bytes.
        if (change == QLatin1String("object freed")) {
            // The first page's content stream, in use.
            QPDF pdf;
            pdf.processFile(QFile::encodeName(Path(base)).constData());
            QPDFObjectHandle page = pdf.getAllPages().front();
            QPDFObjectHandle contents = page.getKey("/Contents");
            if (contents.isArray())
                contents = contents.getArrayItem(0);
            // Frees the object number of the page's first content stream, which the page still
            // uses.
            QVERIFY(WriteFile(output, FreeObject(ReadAll(Path(base)), contents.getObjectID())));
        } else {
            QVERIFY(AppendRevision(Path(base), output, [&](PdfRevision& revision) { Change(change, revision); }));
        }
        // Every change is an incremental update: the base file's bytes come first, unchanged.
        QVERIFY(ReadAll(output).startsWith(ReadAll(Path(base))));
        const Ran verified = Verify(output);
        const VerifyResult result = VerifyPdfSignatures(output, Path("root.pem"));
        QCOMPARE(result.signatures.size(), std::size_t(1));
        // The signed bytes are untouched, so the digest still matches; the verdict rests on the
        // appended revision alone.
        QVERIFY(result.signatures.front().digestMatches);
        if (words.isEmpty()) {
            // Allowed means exit status 0 and the words saying every later change is allowed.
            QVERIFY2(verified.code == 0, qPrintable(verified.out + verified.err));
            QVERIFY2(verified.out.contains(QStringLiteral("签名之后的更改都是允许的")), qPrintable(verified.out));
        } else {
            // Refused means exit status 1, the disallowed-changes heading plus the row's words,
            // and at least one later change listed by the library's own check.
            QVERIFY2(verified.code == 1, qPrintable(verified.out + verified.err));
            QVERIFY2(verified.out.contains(QStringLiteral("不允许的更改：")) && verified.out.contains(words),
                     qPrintable(verified.out));
            QVERIFY(!result.signatures.front().laterChanges.empty());
        }
    }

    // Our own writes over signed and certified files: a second signature, a
    // counter-signature on every page, plain and cross-page stamps. Every
    // seal over a signature is a locked /Stamp annotation; no page's content
    // or resources change; every signature still passes.
    void ownWritesAllowed_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("action"); // stamp, straddle, sign
        QTest::addColumn<std::vector<int>>("pages");
        QTest::addColumn<int>("stamps"); // the /Stamp annotations expected
        const QString s = QStringLiteral("signed.pdf");
        // The stamps column counts /Stamp annotations only, so rows that sign can expect fewer
        // than their pages.
        QTest::newRow("second signature") << s << "sign" << std::vector<int>{2} << 0;
        QTest::newRow("counter-signature on every page") << s << "sign" << std::vector<int>{0, 1, 2} << 2;
        QTest::newRow("plain stamp") << s << "stamp" << std::vector<int>{1} << 1;
        QTest::newRow("cross-page seal") << s << "straddle" << std::vector<int>{0, 1, 2} << 3;
        QTest::newRow("plain stamp over P=3") << "certified3.pdf" << "stamp" << std::vector<int>{0, 2} << 2;
        QTest::newRow("stamp over a linearized signed file") << "linearized-signed.pdf" << "stamp" << std::vector<int>{1} << 1;
        QTest::newRow("signed by pdfsig, then by us") << "pdfsig-signed.pdf" << "sign" << std::vector<int>{1} << 0;
    }
    void ownWritesAllowed()
    {
        QFETCH(QString, base);
        QFETCH(QString, action);
        QFETCH(std::vector<int>, pages);
        QFETCH(int, stamps);
        // The linearized base is made on first use: qpdf linearizes doc.pdf, then our signing
        // signs it on page 1.
        if (base == QLatin1String("linearized-signed.pdf") && !QFile::exists(Path(base))) {
            QCOMPARE(RunProgram(QStringLiteral("qpdf"), {QStringLiteral("--linearize"), Path("doc.pdf"), Path("linearized.pdf")}).code, 0);
            QVERIFY(SignPdf(Sign(Path("linearized.pdf"), Path(base), QStringLiteral("signer.p12"), {0})).ok);
        }
        if (base == QLatin1String("pdfsig-signed.pdf") && !QFile::exists(Path(base))) {
            // The signer's key in pdfsig's database (the database has no password).
            const Ran imported = RunProgram(QStringLiteral("pk12util"),
                                            {QStringLiteral("-i"), Path("signer.p12"), QStringLiteral("-d"),
                                             QStringLiteral("sql:") + Path("nss"), QStringLiteral("-w"),
                                             Path("password.txt"), QStringLiteral("-K"), QString()});
            // If pk12util is unusable, the row skips instead of failing.
            if (imported.code != 0)
                QSKIP("pk12util cannot import the signer's key");
            RunProgram(QStringLiteral("pdfsig"), {QStringLiteral("-add-signature"), QStringLiteral("-nssdir"),
                                                  QStringLiteral("sql:") + Path("nss"), QStringLiteral("-nick"),
                                                  QStringLiteral("signer"), Path("doc.pdf"), Path(base)});
            // pdfsig's own report decides whether its signature exists and is valid; if not, the
            // row skips.
            if (!PdfSigText(m_dir.path(), Path(base)).contains(QLatin1String("Signature is Valid.")))
                QSKIP("pdfsig cannot sign here");
        }
        const QString output = Path(QStringLiteral("own-%1-%2-%3.pdf").arg(base, action).arg(pages.size()));
        // Any output left by an earlier run is removed, so the checks below read only this run's
        // file.
        QFile::remove(output);
        if (action == QLatin1String("sign")) {
            const SignResult result = SignPdf(Sign(Path(base), output, QStringLiteral("second.p12"), pages));
            QVERIFY2(result.ok, qPrintable(result.failure ? SignFailureText(*result.failure) : QString()));
        } else {
            const StampResult result = StampPdf(Stamp(Path(base), output, pages, action == QLatin1String("straddle")));
            QVERIFY2(result.ok, qPrintable(result.failure ? StampFailureText(*result.failure) : QString()));
            // Stamping over an existing signature must report that it wrote after signatures.
            QVERIFY(result.unsignedAfterSignatures);
        }
        // Our own writes are incremental too.
        QVERIFY(ReadAll(output).startsWith(ReadAll(Path(base))));

        const Ran verified = Verify(output);
        QVERIFY2(verified.code == 0, qPrintable(verified.out + verified.err));
        QVERIFY(!verified.out.contains(QStringLiteral("不允许的更改")));
        const QString sig = PdfSigText(m_dir.path(), output);
        // Signing adds one more valid signature; stamping adds none.
        QCOMPARE(sig.count(QLatin1String("Signature is Valid.")), action == QLatin1String("sign") ? 2 : 1);

        // The pages' content and resources are as signed; the seals are
        // locked, printed /Stamp annotations drawing the seal.
        QPDF before, after;
        before.processFile(QFile::encodeName(Path(base)).constData());
        after.processFile(QFile::encodeName(output).constData());
        std::vector<QPDFObjectHandle> oldPages = before.getAllPages(), newPages = after.getAllPages();
        QCOMPARE(newPages.size(), oldPages.size());
        int found = 0;
        for (std::size_t i = 0; i < newPages.size(); ++i) {
            // /Contents is compared unresolved: it must be the same object references, so no new
            // content stream was put on the page.
            QCOMPARE(newPages[i].getKey("/Contents").unparse(), oldPages[i].getKey("/Contents").unparse());
            // /Resources is compared resolved: its full value must match, wherever it is stored.
            QCOMPARE(newPages[i].getKey("/Resources").unparseResolved(), oldPages[i].getKey("/Resources").unparseResolved());
            QPDFObjectHandle annots = newPages[i].getKey("/Annots");
            for (int a = 0; annots.isArray() && a < annots.getArrayNItems(); ++a) {
                QPDFObjectHandle annot = annots.getArrayItem(a);
                if (!annot.getKey("/Subtype").isNameAndEquals("/Stamp"))
                    continue;
                ++found;
                // 132 is the Print flag (4) plus the Locked flag (128).
                QCOMPARE(annot.getKey("/F").getIntValue(), 132LL);
                QVERIFY(annot.getKey("/AP").getKey("/N").isStream());
                // The page is rendered once for each stamp found on it.
                QVERIFY(BlueInkDrawn(output, int(i)));
            }
        }
        // The count of /Stamp annotations across all pages must equal the row's.
        QCOMPARE(found, stamps);
    }

    // Over a certification that allows no annotations, stamping is refused;
    // signing too, as it would add a visible signature field.
    void certifiedRefusals_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<bool>("sign");
        QTest::addColumn<StampError>("error");
        // Each row pairs a certification level and an action with the error expected: stamping
        // fails at P=1 and P=2, signing fails at P=2 and P=3.
        QTest::newRow("stamp over P=1") << "certified1.pdf" << false << StampError::CertifiedNoChanges;
        QTest::newRow("stamp over P=2") << "certified2.pdf" << false << StampError::CertifiedSigningOnly;
        QTest::newRow("sign over P=2") << "certified2.pdf" << true << StampError::CertifiedVisibleSignature;
        QTest::newRow("sign over P=3") << "certified3.pdf" << true << StampError::CertifiedVisibleSignature;
    }
    void certifiedRefusals()
    {
        QFETCH(QString, base);
        QFETCH(bool, sign);
        QFETCH(StampError, error);
        const QString output = Path("refused.pdf");
        QFile::remove(output);
        std::optional<StampFailure> failure;
        if (sign) {
            const SignResult result = SignPdf(Sign(Path(base), output, QStringLiteral("second.p12"), {1}));
            // A refused signing reports a Stamping error that carries the stamp failure inside it.
            QVERIFY(!result.ok && result.failure && result.failure->error == SignError::Stamping);
            failure = result.failure->stamp;
        } else {
            const StampResult result = StampPdf(Stamp(Path(base), output, {1}));
            QVERIFY(!result.ok);
            failure = result.failure;
        }
        QVERIFY(failure);
        QVERIFY2(failure->error == error, qPrintable(StampFailureText(*failure)));
        // The failure text names the source file.
        QVERIFY(StampFailureText(*failure).contains(Path(base)));
        // A refusal leaves no output file behind.
        QVERIFY(!QFile::exists(output));
    }
};

// QTEST_MAIN runs every private slot of TestSignedRevisions in order, with initTestCase first, so
// its signed and certified files exist before any row reads them.
QTEST_MAIN(TestSignedRevisions)
#include "test_signed_revisions.moc"
