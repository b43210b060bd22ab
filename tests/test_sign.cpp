// Signed seals: signatures whose appearance is the seal, written as appended
// revisions. Each signed file is checked by two outside checkers (poppler's
// pdfsig against an NSS database trusting the test root, and openssl cms
// -verify over the /ByteRange bytes) and by our own --verify. The root, the
// signers and the time-stamp authority are made at test time by
// make-test-pki.sh; nothing secret is kept.

#include "PdfFixtures.h"
#include "SignFixtures.h"
#include "PdfSigner.h"
#include "PdfStamper.h"
#include "SignFailureText.h"
#include "SignatureVerifier.h"
#include "StampFailureText.h"
#include "TimeStampClient.h"
#include "VectorExport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFWriter.hh>

using namespace vermilion;
using namespace vermilion::test;

namespace {

const QString TestsDir = TestScriptsDir();

QString Why(const SignResult& result)
{
    // Gives the readable failure text for QVERIFY2 messages, or an empty string when the signing
    // has no failure.
    return result.failure ? SignFailureText(*result.failure) : QString();
}

QString Why(const StampResult& result)
{
    // Same as the signing overload, for a plain stamp's failure.
    return result.failure ? StampFailureText(*result.failure) : QString();
}

// Adds to a PDF what a test needs through qpdf and writes it whole.
void Rewrite(const QString& from, const QString& to, const std::function<void(QPDF&)>& change,
             bool objectStreams = false)
{
    // The whole file is parsed and rewritten rather than appended to, so the result is a fresh
    // single-revision file built from the change.
    QPDF pdf;
    pdf.processFile(QFile::encodeName(from).constData());
    change(pdf);
    // qpdf keeps the name until it writes: it must outlive the writer.
    const QByteArray target = QFile::encodeName(to);
    QPDFWriter writer(pdf, target.constData());
    // qpdf_o_generate packs objects into object streams, which also makes qpdf write a
    // cross-reference stream instead of a table.
    if (objectStreams)
        writer.setObjectStreamMode(qpdf_o_generate);
    writer.write();
}

// A signature field whose dictionary is `sig` (PDF syntax).
void AddSignatureField(QPDF& pdf, const std::string& sig, const std::string& name = "Old")
{
    // The signature value is made indirect so that the field's /V and, for certifications, the
    // catalog's /Perms /DocMDP can both point at the same object.
    QPDFObjectHandle value = pdf.makeIndirectObject(QPDFObjectHandle::parse(sig));
    QPDFObjectHandle field = pdf.makeIndirectObject(QPDFObjectHandle::parse(
        "<< /FT /Sig /T (" + name + ") /Type /Annot /Subtype /Widget /Rect [0 0 0 0] >>"));
    field.replaceKey("/V", value);
    // Any /AcroForm already in the document is replaced, so the new field is the only one.
    // /SigFlags 3 marks the form as holding signatures that may only be appended to.
    QPDFObjectHandle form = QPDFObjectHandle::parse("<< /Fields [] /SigFlags 3 >>");
    form.getKey("/Fields").appendItem(field);
    pdf.getRoot().replaceKey("/AcroForm", form);
    // A substring test on the PDF text decides certification: any dictionary mentioning /DocMDP
    // also becomes the document's certifying signature under /Perms.
    if (sig.find("/DocMDP") != std::string::npos) {
        QPDFObjectHandle perms = QPDFObjectHandle::newDictionary();
        perms.replaceKey("/DocMDP", value);
        pdf.getRoot().replaceKey("/Perms", perms);
    }
}

// The blue ink of a page with its annotations drawn (the signature's
// widget shows the seal), in millimetres from the top-left corner; drawn by
// poppler, which draws signature widgets.
QRectF BlueInkWithAnnotations(const QString& path, int page, QSizeF* pageMm = nullptr)
{
    // The rendered page is written into a scratch directory that is removed when this function
    // returns, after the image has been loaded.
    QTemporaryDir dir;
    const QString n = QString::number(page + 1);
    QProcess process;
    // pdftoppm counts pages from 1, hence page + 1 for both -f and -l. At 254 dpi one millimetre
    // is 254 / 25.4 = 10 pixels, which is what perMm relies on.
    process.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("254"), QStringLiteral("-f"), n,
                                              QStringLiteral("-l"), n, QStringLiteral("-singlefile"),
                                              QStringLiteral("-png"), path, dir.filePath(QStringLiteral("page"))});
    // A renderer that fails or takes over a minute yields an empty rectangle, the same as a page
    // with no blue ink, so callers asserting emptiness cannot tell the two apart.
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return {};
    const QImage image(dir.filePath(QStringLiteral("page.png")));
    const double perMm = 10;
    if (pageMm)
        *pageMm = QSizeF(image.width() / perMm, image.height() / perMm);
    // The bounding box starts inverted (left and top at the far edge, right and bottom at -1) so
    // the first matching pixel sets all four sides.
    int left = image.width(), top = image.height(), right = -1, bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            // Only strongly blue pixels count, so black text and anti-aliased grey edges stay out
            // of the box.
            if (qBlue(p) > 200 && qRed(p) < 60 && qGreen(p) < 60) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    if (right < 0)
        return {};
    // Pixel bounds are inclusive, hence the +1. For example, ink from x = 120 to x = 599 is 480
    // pixels, which is 48.0 mm at 10 pixels per millimetre.
    return QRectF(left / perMm, top / perMm, (right - left + 1) / perMm, (bottom - top + 1) / perMm);
}

// Whether the appearance of each signature widget lays its ink on with
// multiply blending, as plain stamps do: a graphics state with /BM /Multiply
// among its resources, set before the seal is drawn.
bool AppearancesMultiply(const QString& path, int* widgets)
{
    // The count is reset before any widget is seen. The first widget that fails returns false at
    // once, leaving the count at the widgets seen so far.
    QPDF pdf;
    pdf.processFile(QFile::encodeName(path).constData());
    *widgets = 0;
    for (QPDFObjectHandle page : pdf.getAllPages()) {
        QPDFObjectHandle annots = page.getKey("/Annots");
        for (int i = 0; annots.isArray() && i < annots.getArrayNItems(); ++i) {
            QPDFObjectHandle annot = annots.getArrayItem(i);
            if (!annot.isDictionary() || !annot.getKey("/FT").isNameAndEquals("/Sig"))
                continue;
            ++*widgets;
            // Only the normal appearance /N is checked. A missing appearance or a missing
            // /ExtGState dictionary fails the whole file.
            QPDFObjectHandle appearance = annot.getKey("/AP").getKey("/N");
            if (!appearance.isStream())
                return false;
            QPDFObjectHandle states = appearance.getDict().getKey("/Resources").getKey("/ExtGState");
            if (!states.isDictionary())
                return false;
            const std::shared_ptr<Buffer> data = appearance.getStreamData(qpdf_dl_all);
            const std::string content(reinterpret_cast<const char*>(data->getBuffer()), data->getSize());
            bool multiplied = false;
            // A state counts only if it sets /BM /Multiply and its "<name> gs" operator comes
            // before the first " Do" that draws the seal. If the content has no " Do" at all, find
            // returns npos and any gs use passes.
            for (const std::string& key : states.getKeys()) {
                if (states.getKey(key).getKey("/BM").isNameAndEquals("/Multiply")
                    && content.find(key + " gs") != std::string::npos
                    && content.find(key + " gs") < content.find(" Do"))
                    multiplied = true;
            }
            if (!multiplied)
                return false;
        }
    }
    // A file with no signature widgets at all is reported as false.
    return *widgets > 0;
}

} // namespace

class TestSign : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Read from password.txt in initTestCase and reused by every request and command-line run.
    QByteArray m_password;

    QString Path(const QString& name) const { return m_dir.filePath(name); }

    // Every request places a 48 by 48 mm blue seal centred at (60, 80) mm, by default on page 0.
    // Reason and location are fixed non-ASCII strings so that text encoding is exercised too.
    // Plain stamp tests pass an empty p12 name and use only the .stamp part.
    SignRequest Request(const QString& source, const QString& output, const QString& p12,
                        std::vector<int> pages = {0}, bool straddle = false)
    {
        SignRequest request;
        SealRenderer renderer;
        request.stamp.sourcePath = source;
        request.stamp.outputPath = output;
        request.stamp.sealPdf = SealPdfDocument(renderer, BlueSquare(), PhysicalSize{48, 48});
        request.stamp.sealSizeMm = QSizeF(48, 48);
        request.stamp.centreMm = QPointF(60, 80);
        request.stamp.pages = std::move(pages);
        request.stamp.straddle = straddle;
        request.p12 = ReadAll(Path(p12));
        request.password = m_password;
        request.reason = QStringLiteral("同意合同条款");
        request.location = QStringLiteral("上海");
        return request;
    }

    QString PdfSig(const QString& file)
    {
        // Runs pdfsig in the temporary directory, where the NSS database trusting the test root
        // lives.
        return PdfSigText(m_dir.path(), file);
    }

    // openssl cms -verify over the /ByteRange bytes of the last signature.
    bool OpensslVerifies(const QString& file)
    {
        // The loop keeps the last /ByteRange match, which is the newest signature when revisions
        // are appended.
        const QByteArray bytes = ReadAll(file);
        static const QRegularExpression range(QStringLiteral("/ByteRange \\[(\\d+) +(\\d+) +(\\d+) +(\\d+) *\\]"));
        QRegularExpressionMatch match;
        QString text = QString::fromLatin1(bytes);
        for (auto it = range.globalMatch(text); it.hasNext();)
            match = it.next();
        if (!match.hasMatch())
            return false;
        // The first range is taken from offset 0 with length b; the second starts at c and runs
        // for d bytes. The signed content is the two ranges joined, which skips the /Contents hex
        // string between them.
        const qint64 b = match.captured(2).toLongLong(), c = match.captured(3).toLongLong(),
                     d = match.captured(4).toLongLong();
        QFile data(Path("ranges.bin"));
        if (!data.open(QIODevice::WriteOnly))
            return false;
        data.write(bytes.left(b) + bytes.mid(c, d));
        data.close();
        // /Contents sits between the ranges as <hex>: byte b is '<' and byte c-1 is '>'. For
        // example, with b = 1000 and c = 9194 the hex digits are bytes 1001 to 9192, so 8192
        // digits, or 4096 bytes of DER.
        QByteArray hex = bytes.mid(b + 1, c - b - 2);
        // sig.der is kept after this call; timeStamps copies it to print the CMS structure of the
        // file it just checked.
        QFile der(Path("sig.der"));
        if (!der.open(QIODevice::WriteOnly))
            return false;
        der.write(QByteArray::fromHex(hex));
        der.close();
        // Trailing zero padding after the DER is ignored by -inform DER.
        const Ran ran = RunProgram(QStringLiteral("openssl"),
                                   {QStringLiteral("cms"), QStringLiteral("-verify"), QStringLiteral("-binary"),
                                    QStringLiteral("-inform"), QStringLiteral("DER"), QStringLiteral("-in"),
                                    Path("sig.der"), QStringLiteral("-content"), Path("ranges.bin"),
                                    QStringLiteral("-CAfile"), Path("root.pem"), QStringLiteral("-purpose"),
                                    QStringLiteral("any"), QStringLiteral("-out"), QStringLiteral("/dev/null")});
        // -purpose any skips the key-usage check so that only the signature and the chain to
        // root.pem decide the result.
        return ran.code == 0;
    }

    Ran Verify(const QString& file)
    {
        // The tool's exit codes as these tests expect them: 0 when all signatures are valid, 1
        // when one is invalid, 2 when the input is not a PDF.
        return RunProgram(QStringLiteral(VERMILION_RENDER_EXE),
                          {QStringLiteral("--verify"), file, QStringLiteral("--ca"), Path("root.pem")});
    }

private slots:
    void initTestCase()
    {
        // All fixtures and outputs share this one directory, which QTemporaryDir removes when the
        // test object is destroyed.
        QVERIFY(m_dir.isValid());
        const QString missing = MissingSigningTool();
        // Skipping here skips every test, since none can run without the PKI.
        if (!missing.isEmpty())
            QSKIP(qPrintable(QStringLiteral("%1 is not installed").arg(missing)));
        // MakeTestPki reports an error as text; an empty string means the root, signers,
        // time-stamp authority and password file were all made.
        const QString pki = MakeTestPki(m_dir.path());
        QVERIFY2(pki.isEmpty(), qPrintable(pki));
        m_password = ReadAll(Path("password.txt")).trimmed();
        // The tests address pages 0 to 2 of doc.pdf.
        MakeDocument(Path("doc.pdf"), 3);
    }

    // Sources of every kind of cross-reference, signed; the seal shows at its place and size.
    void signedSources_data()
    {
        // kind picks how the source file is built: a plain copy with an xref table, object
        // streams, linearized, or a file that already has a text form field.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("p12");
        QTest::addColumn<bool>("straddle");
        QTest::newRow("table") << "table" << "signer.p12" << false;
        QTest::newRow("object streams, xref stream") << "objstm" << "signer.p12" << false;
        QTest::newRow("linearized") << "linearized" << "signer.p12" << false;
        QTest::newRow("existing form fields") << "fields" << "signer.p12" << false;
        QTest::newRow("RC2 (legacy) p12") << "table" << "legacy.p12" << false;
        QTest::newRow("cross-page seal") << "table" << "signer.p12" << true;
    }
    void signedSources()
    {
        QFETCH(QString, kind);
        QFETCH(QString, p12);
        QFETCH(bool, straddle);
        // Each source is derived from doc.pdf; the last else branch serves both "fields" rows that
        // are not table, objstm or linearized.
        const QString source = Path(kind + ".pdf");
        if (kind == QLatin1String("table"))
            QFile::copy(Path("doc.pdf"), source);
        else if (kind == QLatin1String("objstm"))
            Rewrite(Path("doc.pdf"), source, [](QPDF&) {}, true);
        else if (kind == QLatin1String("linearized"))
            QCOMPARE(RunProgram(QStringLiteral("qpdf"), {QStringLiteral("--linearize"), Path("doc.pdf"), source}).code, 0);
        else
            Rewrite(Path("doc.pdf"), source, [](QPDF& pdf) {
                // A text field named Signature1 takes the name a new signature would otherwise
                // get, so the signer must pick another.
                QPDFObjectHandle field = pdf.makeIndirectObject(
                    QPDFObjectHandle::parse("<< /FT /Tx /T (Signature1) /V (x) >>"));
                QPDFObjectHandle form = QPDFObjectHandle::parse("<< /Fields [] >>");
                form.getKey("/Fields").appendItem(field);
                pdf.getRoot().replaceKey("/AcroForm", pdf.makeIndirectObject(form));
            });
        const QString output = Path(kind + "-" + p12 + (straddle ? "-straddle" : "") + "-signed.pdf");
        // A straddling seal is split across all three pages; otherwise the seal goes on page 1
        // alone.
        const SignResult result = SignPdf(Request(source, output, p12, straddle ? std::vector<int>{0, 1, 2}
                                                                                   : std::vector<int>{1},
                                                   straddle));
        QVERIFY2(result.ok, qPrintable(Why(result)));

        const QByteArray before = ReadAll(source);
        const QByteArray after = ReadAll(output);
        // An incremental signature appends a revision, so the original bytes must be an exact
        // prefix of the output.
        QVERIFY(after.startsWith(before));
        const QString sig = PdfSig(output);
        QVERIFY2(sig.contains(QLatin1String("Signature is Valid.")), qPrintable(sig));
        QVERIFY2(sig.contains(QLatin1String("Certificate is Trusted.")), qPrintable(sig));
        QVERIFY2(sig.contains(QLatin1String("Total document signed")), qPrintable(sig));
        QVERIFY2(sig.contains(QLatin1String("ETSI.CAdES.detached")), qPrintable(sig));
        QVERIFY(OpensslVerifies(output));
        const Ran verified = Verify(output);
        QVERIFY2(verified.code == 0, qPrintable(verified.out + verified.err));
        // The signer's name and the whole-file statement come from the verifier's output and its
        // Chinese report text.
        QVERIFY(verified.out.contains(QLatin1String("Zhang San, Vermilion Test Company")));
        QVERIFY(verified.out.contains(QStringLiteral("签名覆盖整个文件")));
        // qpdf --check confirms that the appended revision still parses as a valid PDF structure.
        QCOMPARE(RunProgram(QStringLiteral("qpdf"), {QStringLiteral("--check"), output}).code, 0);
        // The signature's own page lays the seal on like ink, as plain stamps do.
        int widgets = 0;
        QVERIFY(AppearancesMultiply(output, &widgets));
        // Only one widget is expected, even when the seal straddles three pages.
        QCOMPARE(widgets, 1);

        // The seal is where a plain stamp would put it, at true size.
        if (straddle) {
            // On a 48 mm seal split over three pages each page shows a 48 / 3 = 16 mm slice, and
            // page 0's slice sits against the page's right edge.
            QSizeF pageMm;
            const QRectF ink = BlueInkWithAnnotations(output, 0, &pageMm);
            QVERIFY(Within(ink.right(), pageMm.width(), 0.5));
            QVERIFY(Within(ink.width(), 16, 0.6));
        } else {
            // Page 1 carries the seal, so its centre and size must match the request; page 0 must
            // show no blue at all.
            const QRectF ink = BlueInkWithAnnotations(output, 1);
            QVERIFY2(Within(ink.center().x(), 60, 0.5) && Within(ink.center().y(), 80, 0.5),
                     qPrintable(QStringLiteral("%1,%2").arg(ink.center().x()).arg(ink.center().y())));
            QVERIFY(Within(ink.width(), 48, 0.5) && Within(ink.height(), 48, 0.5));
            QVERIFY(BlueInkWithAnnotations(output, 0).isEmpty());
        }
        if (kind == QLatin1String("fields")) {
            // The existing field stays; the new one gets a free name.
            QVERIFY(sig.contains(QLatin1String("Signature Field Name: Signature2")));
            QPDF pdf;
            pdf.processFile(QFile::encodeName(output).constData());
            QCOMPARE(pdf.getRoot().getKey("/AcroForm").getKey("/Fields").getArrayNItems(), 2);
        }
    }

    // A second party signs after the first; a plain stamp after both keeps them.
    void signaturesInTurn()
    {
        // The first signature covers page 0 with signer.p12; the second, on page 2 with
        // second.p12, is appended on top of it.
        const QString first = Path("first.pdf"), second = Path("second.pdf"), stamped = Path("stamped.pdf");
        QVERIFY(SignPdf(Request(Path("doc.pdf"), first, QStringLiteral("signer.p12"))).ok);
        SignRequest other = Request(first, second, QStringLiteral("second.p12"), {2});
        const SignResult signedAgain = SignPdf(other);
        QVERIFY2(signedAgain.ok, qPrintable(Why(signedAgain)));
        QString sig = PdfSig(second);
        QCOMPARE(sig.count(QLatin1String("Signature is Valid.")), 2);
        QCOMPARE(sig.count(QLatin1String("Certificate is Trusted.")), 2);
        // Only the newest signature still covers the whole file; the first covers only its own
        // revision.
        QCOMPARE(sig.count(QLatin1String("Total document signed")), 1);

        // The .stamp part of a request is a plain stamp with no signing identity, placed here on
        // page 1.
        StampRequest plain = Request(second, stamped, QString(), {1}).stamp;
        const StampResult stampedResult = StampPdf(plain);
        QVERIFY2(stampedResult.ok, qPrintable(Why(stampedResult)));
        // The stamp reports that it added unsigned content after existing signatures.
        QVERIFY(stampedResult.unsignedAfterSignatures);
        QVERIFY(ReadAll(stamped).startsWith(ReadAll(second)));
        // Laid on like ink in the appended revision too.
        QVERIFY(ReadAll(stamped).mid(ReadAll(second).size()).contains("/BM /Multiply"));
        sig = PdfSig(stamped);
        QCOMPARE(sig.count(QLatin1String("Signature is Valid.")), 2);
        // Both signatures stay valid, but neither covers the whole file once the stamp's revision
        // is appended.
        QCOMPARE(sig.count(QLatin1String("Total document signed")), 0);
        // The seal over the signatures is an annotation: drawn with them.
        QVERIFY(!BlueInkWithAnnotations(stamped, 1).isEmpty());
        const Ran verified = Verify(stamped);
        QCOMPARE(verified.code, 0);
        // --verify still exits 0 but reports in its Chinese text that content was appended after
        // signing.
        QVERIFY(verified.out.contains(QStringLiteral("签名之后又追加了")));
        QVERIFY(verified.out.contains(QLatin1String("Li Si, Second Party")));

        // One byte changed inside the signed bytes: --verify says so and fails.
        QByteArray bytes = ReadAll(second);
        const qsizetype at = bytes.indexOf("page 1");
        QVERIFY(at > 0 || bytes.indexOf("/MediaBox") > 0);
        // Changing the character after '/' turns /MediaBox into /NediaBox, one byte inside the
        // signed ranges, so the digest no longer matches.
        const qsizetype change = bytes.indexOf("/MediaBox");
        bytes[change + 1] = 'N';
        QFile changed(Path("changed.pdf"));
        QVERIFY(changed.open(QIODevice::WriteOnly));
        changed.write(bytes);
        changed.close();
        const Ran broken = Verify(Path("changed.pdf"));
        // Exit code 1 means a signature failed, and the report names the digest mismatch.
        QCOMPARE(broken.code, 1);
        QVERIFY(broken.out.contains(QStringLiteral("摘要：不一致")));
        // Not a PDF at all.
        QCOMPARE(Verify(Path("password.txt")).code, 2);
    }

    // Certificates that must not sign, and bad files: explained, nothing written.
    void refusedIdentities_data()
    {
        // An empty password in a row means the correct password from password.txt is used.
        QTest::addColumn<QString>("p12");
        QTest::addColumn<QByteArray>("password");
        QTest::addColumn<SignError>("error");
        QTest::newRow("expired") << "expired.p12" << QByteArray() << SignError::Expired;
        QTest::newRow("no signing key usage") << "encipher.p12" << QByteArray() << SignError::NoSigningKeyUsage;
        QTest::newRow("no key") << "nokey.p12" << QByteArray() << SignError::NoPrivateKey;
        QTest::newRow("not a p12") << "password.txt" << QByteArray() << SignError::NotPkcs12;
        QTest::newRow("wrong password") << "signer.p12" << QByteArray("wrong") << SignError::WrongPassword;
        QTest::newRow("1 MB chain") << "big.p12" << QByteArray() << SignError::ChainTooLarge;
    }
    void refusedIdentities()
    {
        QFETCH(QString, p12);
        QFETCH(QByteArray, password);
        QFETCH(SignError, error);
        // big.p12 is built once and then reused; its chain is the root certificate repeated until
        // chain.pem reaches 1 << 20 = 1048576 bytes.
        if (p12 == QLatin1String("big.p12") && !QFile::exists(Path("big.p12"))) {
            QFile chain(Path("chain.pem"));
            QVERIFY(chain.open(QIODevice::WriteOnly));
            const QByteArray root = ReadAll(Path("root.pem"));
            while (chain.size() < (1 << 20))
                chain.write(root);
            chain.close();
            // openssl runs in the temporary directory so that signer.key, signer.pem, chain.pem
            // and password.txt resolve as relative names.
            QCOMPARE(RunProgram(QStringLiteral("openssl"),
                                {QStringLiteral("pkcs12"), QStringLiteral("-export"), QStringLiteral("-inkey"),
                                 QStringLiteral("signer.key"), QStringLiteral("-in"), QStringLiteral("signer.pem"),
                                 QStringLiteral("-certfile"), QStringLiteral("chain.pem"), QStringLiteral("-passout"),
                                 QStringLiteral("file:password.txt"), QStringLiteral("-out"), QStringLiteral("big.p12")},
                                m_dir.path())
                         .code,
                     0);
        }
        SignRequest request = Request(Path("doc.pdf"), Path("refused.pdf"), p12);
        if (!password.isEmpty())
            request.password = password;
        const SignResult result = SignPdf(request);
        QVERIFY(!result.ok);
        QVERIFY(result.failure);
        QVERIFY2(result.failure->error == error, qPrintable(Why(result)));
        // An expired certificate's failure carries the time, which must be written in UTC.
        if (error == SignError::Expired)
            QVERIFY2(result.failure->time.endsWith(QLatin1String(" UTC")), qPrintable(result.failure->time));
        // A refused signing must leave no output file behind.
        QVERIFY(!QFile::exists(Path("refused.pdf")));
    }

    // Certified documents, damaged files and hostile signature dictionaries.
    void refusedDocuments_data()
    {
        // sig is a signature dictionary in PDF syntax, or "damaged" for a file whose offsets are
        // broken.
        QTest::addColumn<QString>("sig");
        // sign chooses signing or a plain stamp; refused tells whether the operation must fail.
        QTest::addColumn<bool>("sign");
        QTest::addColumn<bool>("refused");
        // Why: a signing's own reason, or (Stamping) the stamping's.
        QTest::addColumn<SignError>("signError");
        QTest::addColumn<StampError>("stampError");
        // Allowed: how the document's old, broken signature is reported.
        QTest::addColumn<SignatureProblem>("oldProblem");
        // oldProblem only matters in rows that are not refused, where the old signature is checked
        // after stamping.
        const SignatureProblem unused = SignatureProblem::None;
        // A plain stamp's failure becomes SignError::Stamping, so every stamp row uses it; none is
        // the stampError value for rows where no stamping error is checked.
        const SignError stamping = SignError::Stamping;
        const StampError none = StampError::PdfLibrary;
        // The /P value is the certification level, from 1 (no changes) to 3 (annotations allowed).
        const QString mdp = QStringLiteral("<< /Type /Sig /Contents <00> /ByteRange [0 1 2 3] /Reference [ << "
                                           "/TransformMethod /DocMDP /TransformParams << /P %1 >> >> ] >>");
        QTest::newRow("DocMDP 1, stamp") << mdp.arg(1) << false << true << stamping << StampError::CertifiedNoChanges << unused;
        QTest::newRow("DocMDP 1, sign") << mdp.arg(1) << true << true << stamping << StampError::CertifiedNoChanges << unused;
        QTest::newRow("DocMDP 2, stamp") << mdp.arg(2) << false << true << stamping << StampError::CertifiedSigningOnly << unused;
        // A certified document gains no new visible signature field.
        QTest::newRow("DocMDP 2, sign") << mdp.arg(2) << true << true << stamping << StampError::CertifiedVisibleSignature << unused;
        QTest::newRow("DocMDP 3, sign") << mdp.arg(3) << true << true << stamping << StampError::CertifiedVisibleSignature << unused;
        // Annotations are allowed: the stamp is one.
        // Its /ByteRange [0 1 2 3] leaves no room for a /Contents string: refused before the value is read.
        QTest::newRow("DocMDP 3, stamp") << mdp.arg(3) << false << false << stamping << none << SignatureProblem::BadByteRange;
        // 2147483648 is one more than the largest signed 32-bit value, so the ranges must be
        // handled as 64-bit numbers.
        QTest::newRow("2 GB /ByteRange, sign")
            << "<< /Type /Sig /Contents <00> /ByteRange [0 2147483648 2147483650 2147483647] >>" << true << false
            << stamping << none << SignatureProblem::BadByteRange;
        QTest::newRow("no /Contents, stamp") << "<< /Type /Sig /ByteRange [0 1 2 3] >>" << false << false << stamping
                                             << none << SignatureProblem::NoContents;
        QTest::newRow("damaged, sign") << "damaged" << true << true << SignError::RepairedDocument << none << unused;
        QTest::newRow("damaged, stamp") << "damaged" << false << true << stamping << StampError::RepairedSignedDocument << unused;
    }
    void refusedDocuments()
    {
        QFETCH(QString, sig);
        QFETCH(bool, sign);
        QFETCH(bool, refused);
        QFETCH(SignError, signError);
        QFETCH(StampError, stampError);
        QFETCH(SignatureProblem, oldProblem);
        const QString source = Path("hostile.pdf");
        const QString output = Path("hostile-out.pdf");
        // Rows share the same file names, so both are removed first; otherwise an output left by
        // an earlier row would defeat the check that nothing is written.
        QFile::remove(source);
        QFile::remove(output);
        if (sig == QLatin1String("damaged")) {
            Rewrite(Path("doc.pdf"), source, [](QPDF& pdf) {
                AddSignatureField(pdf, "<< /Type /Sig /Contents <00> /ByteRange [0 1 2 3] >>");
            });
            // The cross-reference offsets no longer fit: qpdf must repair.
            QByteArray bytes = ReadAll(source);
            // Forty spaces inserted before the first object shift every later offset, so the
            // cross-reference entries point at the wrong places and qpdf has to repair the file
            // when it reads it.
            bytes.insert(bytes.indexOf("1 0 obj"), QByteArray(40, ' '));
            QFile f(source);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        } else {
            Rewrite(Path("doc.pdf"), source, [&](QPDF& pdf) { AddSignatureField(pdf, sig.toStdString()); });
        }
        // A plain stamp's failure is taken as a signing's Stamping.
        SignResult result;
        if (sign) {
            result = SignPdf(Request(source, output, QStringLiteral("signer.p12")));
        } else {
            const StampResult stamped = StampPdf(Request(source, output, QString()).stamp);
            result.ok = stamped.ok;
            if (stamped.failure)
                result.failure = SignFailure(*stamped.failure);
        }
        if (!refused) {
            QVERIFY2(result.ok, qPrintable(Why(result)));
            QVERIFY(ReadAll(output).startsWith(ReadAll(source)));
            // The old, broken signature is reported, not a crash.
            const Ran verified = Verify(output);
            // The old signature's broken dictionary makes --verify exit 1 and report it as invalid
            // in its Chinese text, instead of crashing.
            QCOMPARE(verified.code, 1);
            QVERIFY(verified.out.contains(QStringLiteral("无效")));
            const VerifyResult found = VerifyPdfSignatures(output, Path("root.pem"));
            QVERIFY(!found.signatures.empty());
            // Old is the default field name given by AddSignatureField; the broken signature must
            // come first, with the problem named in the row.
            QCOMPARE(found.signatures.front().field, QStringLiteral("Old"));
            QVERIFY(found.signatures.front().problem == oldProblem);
        } else {
            QVERIFY(!result.ok);
            QVERIFY(result.failure);
            QVERIFY2(result.failure->error == signError, qPrintable(Why(result)));
            if (signError == SignError::Stamping)
                QVERIFY2(result.failure->stamp.error == stampError, qPrintable(Why(result)));
            // Stamping failures carry the path inside the nested stamp failure; other signing
            // failures carry it directly.
            QCOMPARE(signError == SignError::Stamping ? result.failure->stamp.path : result.failure->path, source);
            // A refused operation must leave no output file behind.
            QVERIFY(!QFile::exists(output));
        }
    }

    // Certifying signatures and signatures without a seal, and what each
    // level lets come after it: another signature with or without a seal,
    // a plain stamp (an annotation). -1: allowed; else the stamping's refusal.
    void certifications_data()
    {
        // certify is the DocMDP level (0 for none). The three then columns hold -1 when the later
        // step is allowed, or the StampError value expected as its refusal.
        QTest::addColumn<int>("certify");
        QTest::addColumn<bool>("invisible");
        QTest::addColumn<int>("thenVisible");
        QTest::addColumn<int>("thenInvisible");
        QTest::addColumn<int>("thenStamp");
        const int allowed = -1;
        const int locked = int(StampError::CertifiedNoChanges);
        const int noSeal = int(StampError::CertifiedVisibleSignature);
        const int signingOnly = int(StampError::CertifiedSigningOnly);
        QTest::newRow("no seal") << 0 << true << allowed << allowed << allowed;
        QTest::newRow("certified, no changes") << 1 << false << locked << locked << locked;
        QTest::newRow("certified, forms and signing") << 2 << true << noSeal << allowed << signingOnly;
        QTest::newRow("certified, annotations too") << 3 << false << noSeal << allowed << allowed;
    }
    void certifications()
    {
        QFETCH(int, certify);
        QFETCH(bool, invisible);
        QFETCH(int, thenVisible);
        QFETCH(int, thenInvisible);
        QFETCH(int, thenStamp);
        const int allowed = -1;
        // Each row writes its own file names, so the later steps in one row cannot collide with
        // those of another.
        const QString name = QStringLiteral("certified%1%2").arg(certify).arg(invisible ? "-invisible" : "");
        const QString first = Path(name + ".pdf");
        SignRequest request = Request(Path("doc.pdf"), first, QStringLiteral("signer.p12"));
        request.certify = certify;
        request.invisible = invisible;
        const SignResult result = SignPdf(request);
        QVERIFY2(result.ok, qPrintable(Why(result)));
        const QString sig = PdfSig(first);
        QVERIFY2(sig.contains(QLatin1String("Signature is Valid.")), qPrintable(sig));
        QVERIFY(OpensslVerifies(first));
        const Ran verified = Verify(first);
        QVERIFY2(verified.code == 0, qPrintable(verified.out + verified.err));
        if (certify > 0)
            QVERIFY2(verified.out.contains(QStringLiteral("认证：文档已被认证")), qPrintable(verified.out));
        // Without a seal, no page shows one.
        QCOMPARE(BlueInkWithAnnotations(first, 0).isEmpty(), invisible);

        // For an allowed step the output must also pass --verify; for a refused one the failure's
        // error must equal the row's value and no output may exist.
        auto then = [&](const QString& suffix, int expected, const std::function<std::optional<StampFailure>(const QString&)>& run) {
            const QString output = Path(name + suffix + ".pdf");
            const std::optional<StampFailure> refused = run(output);
            if (expected == allowed) {
                QVERIFY2(!refused, qPrintable(suffix + ": " + (refused ? StampFailureText(*refused) : QString())));
                const Ran again = Verify(output);
                QVERIFY2(again.code == 0, qPrintable(suffix + ": " + again.out + again.err));
            } else {
                QVERIFY2(refused && int(refused->error) == expected, qPrintable(suffix));
                QVERIFY(!QFile::exists(output));
            }
        };
        auto signAgain = [&](bool withoutSeal) {
            // withoutSeal is captured by value because the returned lambda outlives the call to
            // signAgain; the other captures refer to locals of certifications, which outlive every
            // use.
            return [&, withoutSeal](const QString& output) -> std::optional<StampFailure> {
                SignRequest again = Request(first, output, QStringLiteral("second.p12"), {2});
                again.invisible = withoutSeal;
                const SignResult done = SignPdf(again);
                if (done.ok)
                    return std::nullopt;
                // A signing refused for a reason other than Stamping becomes a PdfLibrary failure,
                // which matches none of the refusals in the table, so the check fails.
                return done.failure && done.failure->error == SignError::Stamping ? done.failure->stamp
                                                                                  : StampFailure(StampError::PdfLibrary);
            };
        };
        then(QStringLiteral("-visible"), thenVisible, signAgain(false));
        then(QStringLiteral("-invisible"), thenInvisible, signAgain(true));
        then(QStringLiteral("-stamped"), thenStamp, [&](const QString& output) -> std::optional<StampFailure> {
            const StampResult done = StampPdf(Request(first, output, QString(), {1}).stamp);
            return done.ok ? std::nullopt : done.failure;
        });
    }

    // A certification comes first, at one of its three levels.
    void refusedCertifications()
    {
        // An ordinary signature comes first, so a certification requested after it must be
        // refused.
        const QString signedOnce = Path("approved.pdf");
        QVERIFY(SignPdf(Request(Path("doc.pdf"), signedOnce, QStringLiteral("signer.p12"))).ok);
        SignRequest late = Request(signedOnce, Path("late-certification.pdf"), QStringLiteral("second.p12"), {1});
        late.certify = 2;
        SignResult result = SignPdf(late);
        QVERIFY(result.failure && result.failure->error == SignError::CertifyAfterSignatures);
        QVERIFY(!QFile::exists(late.stamp.outputPath));
        SignRequest level = Request(Path("doc.pdf"), Path("level4.pdf"), QStringLiteral("signer.p12"));
        // Levels above 3 are refused, and no file is written.
        level.certify = 4;
        result = SignPdf(level);
        QVERIFY(result.failure && result.failure->error == SignError::CertificationLevel);
        QVERIFY(!QFile::exists(level.stamp.outputPath));
    }

    // RFC 3161 time stamps from a local authority, and authorities that fail.
    void timeStamps_data()
    {
        // mode is passed to the local server to choose how it answers; a "-system" suffix also
        // drops the test root from the request.
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("refused"); // else signed with the token
        QTest::addColumn<SignError>("error");
        QTest::addColumn<int>("status");  // the HTTP status reported
        QTest::newRow("good") << "good" << false << SignError::PdfLibrary << 0;
        QTest::newRow("good, but trusted only by roots not given") << "good-system" << true << SignError::TimeStampUntrusted << 0;
        QTest::newRow("authority under an untrusted root") << "untrusted" << true << SignError::TimeStampUntrusted << 0;
        QTest::newRow("token's signature broken") << "broken" << true << SignError::TimeStampBadSignature << 0;
        QTest::newRow("answer past 1 MiB, no length given") << "huge" << true << SignError::TimeStampAnswerTooLarge << 0;
        QTest::newRow("HTTP error") << "error" << true << SignError::TimeStampHttp << 500;
        QTest::newRow("not an answer") << "garbage" << true << SignError::TimeStampNotResponse << 0;
        QTest::newRow("another digest") << "other" << true << SignError::TimeStampWrongDigest << 0;
        QTest::newRow("no answer") << "silent" << true << SignError::TimeStampTimeout << 0;
        QTest::newRow("connection refused") << "closed" << true << SignError::TimeStampUnreachable << 0;
    }
    void timeStamps()
    {
        QFETCH(QString, mode);
        QFETCH(bool, refused);
        QFETCH(SignError, error);
        QFETCH(int, status);
        QProcess server;
        // Without --ca the system's roots are the trusted ones, and the test root is not among them.
        const bool systemRoots = mode.endsWith(QLatin1String("-system"));
        if (systemRoots)
            mode.chop(7);
        server.start(QStringLiteral("python3"), {TestsDir + QStringLiteral("/test-tsa-server.py"), m_dir.path(), mode});
        // The server prints its port on its first line; waiting for that line is also how the test
        // knows the server is listening.
        QVERIFY(server.waitForReadyRead(10000));
        const int port = server.readLine().trimmed().toInt();
        QVERIFY(port > 0);
        const QString output = Path("ts-" + mode + (systemRoots ? "-system" : "") + ".pdf");
        SignRequest request = Request(Path("doc.pdf"), output, QStringLiteral("signer.p12"));
        // The silent row gets a 1.5 s timeout so it fails quickly; other rows allow 10 s. An empty
        // CA path means only the system's roots are trusted.
        request.timeStamp
            = HttpTimeStampSource(QStringLiteral("http://127.0.0.1:%1/").arg(port), mode == QLatin1String("silent") ? 1500 : 10000,
                                  systemRoots ? QString() : Path("root.pem"));
        const SignResult result = SignPdf(request);
        // The server is stopped before the checks so that a failing QVERIFY does not leave it
        // running.
        server.kill();
        server.waitForFinished();
        if (!refused) {
            QVERIFY2(result.ok, qPrintable(Why(result)));
            const QString sig = PdfSig(output);
            QVERIFY2(sig.contains(QLatin1String("Signature is Valid.")), qPrintable(sig));
            QVERIFY(OpensslVerifies(output));
            const Ran verified = Verify(output);
            QCOMPARE(verified.code, 0);
            QVERIFY2(verified.out.contains(QStringLiteral("时间戳：")), qPrintable(verified.out));
            // sig.der was just written by OpensslVerifies for this output, so it holds this
            // signature's CMS.
            QVERIFY(QFile::copy(Path("sig.der"), Path("ts-sig.der")));
            const Ran printed = RunProgram(QStringLiteral("openssl"),
                                           {QStringLiteral("cms"), QStringLiteral("-cmsout"), QStringLiteral("-print"),
                                            QStringLiteral("-inform"), QStringLiteral("DER"), QStringLiteral("-in"),
                                            Path("ts-sig.der")});
            QVERIFY(printed.out.contains(QLatin1String("id-smime-aa-timeStampToken")));
            QVERIFY(printed.out.contains(QLatin1String("signingCertificateV2")));
            // No signing time among our signed attributes (the token's own may have one).
            const QString outer = printed.out.left(printed.out.indexOf(QLatin1String("unsignedAttrs")));
            QVERIFY(outer.contains(QLatin1String("messageDigest")));
            QVERIFY(!outer.contains(QLatin1String("signingTime")));
        } else {
            QVERIFY(!result.ok);
            QVERIFY(result.failure);
            QVERIFY2(result.failure->error == error, qPrintable(Why(result)));
            // Only the HTTP error row reports a status (500); every other failure reports 0.
            QCOMPARE(result.failure->status, status);
            if (error == SignError::TimeStampUnreachable) {
                // The address and the system's reason, never "HTTP 0".
                QVERIFY2(Why(result).contains(QStringLiteral("127.0.0.1:%1").arg(port)), qPrintable(Why(result)));
                QVERIFY2(!result.failure->detail.isEmpty() && Why(result).contains(result.failure->detail),
                         qPrintable(Why(result)));
                QVERIFY2(!Why(result).contains(QLatin1String("HTTP")), qPrintable(Why(result)));
            }
            QVERIFY(!QFile::exists(output));
        }
    }

    // The command line: the password from a file's first line or the environment, never an argument.
    void commandLine_data()
    {
        // The text may hold %1, replaced by the real password. The CRLF row checks that only the
        // first line is read, without its line ending.
        QTest::addColumn<QString>("passwordFileText"); // empty: no --password-file
        QTest::addColumn<QString>("environment");
        QTest::addColumn<int>("code");
        QTest::newRow("file with CRLF") << "%1\r\nmore" << QString() << 0;
        QTest::newRow("environment") << QString() << "%1" << 0;
        QTest::newRow("no password") << QString() << QString() << 1;
    }
    void commandLine()
    {
        QFETCH(QString, passwordFileText);
        QFETCH(QString, environment);
        QFETCH(int, code);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The variable is removed first so a password in the parent environment cannot let the "no
        // password" row succeed.
        env.remove(QStringLiteral("VERMILION_P12_PASSWORD"));
        QStringList args{Path("doc.pdf"), QStringLiteral("--stamp"), Path("doc.pdf"), QStringLiteral("--at"),
                         QStringLiteral("60,80"), QStringLiteral("--sign"), Path("signer.p12"),
                         QStringLiteral("--reason"), QStringLiteral("合同"), QStringLiteral("-o"), Path("cli.pdf")};
        // The leading path is dropped, so the argument list starts with --stamp.
        args.removeFirst();
        if (!passwordFileText.isEmpty()) {
            QFile f(Path("pw.txt"));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(passwordFileText.arg(QString::fromLatin1(m_password)).toUtf8());
            f.close();
            args << QStringLiteral("--password-file") << Path("pw.txt");
        }
        if (!environment.isEmpty())
            env.insert(QStringLiteral("VERMILION_P12_PASSWORD"), environment.arg(QString::fromLatin1(m_password)));
        // Removing the output first makes its existence afterwards reflect this run alone.
        QFile::remove(Path("cli.pdf"));
        const Ran ran = RunProgram(QStringLiteral(VERMILION_RENDER_EXE), args, QString(), env);
        QVERIFY2(ran.code == code, qPrintable(ran.err));
        // The password must never be echoed in error output, whichever way it was given.
        QVERIFY(!ran.err.contains(QString::fromLatin1(m_password)));
        QCOMPARE(QFile::exists(Path("cli.pdf")), code == 0);
        if (code == 0)
            QVERIFY(PdfSig(Path("cli.pdf")).contains(QLatin1String("Signature is Valid.")));
    }

    // --certify and --invisible: a certification without a seal, which
    // --verify names.
    void commandLineCertifiesWithoutSeal()
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The password comes only from the environment here.
        env.insert(QStringLiteral("VERMILION_P12_PASSWORD"), QString::fromLatin1(m_password));
        const QString output = Path("cli-certified.pdf");
        const Ran ran = RunProgram(QStringLiteral(VERMILION_RENDER_EXE),
                                   {QStringLiteral("--stamp"), Path("doc.pdf"), QStringLiteral("--sign"),
                                    Path("signer.p12"), QStringLiteral("--certify"), QStringLiteral("1"),
                                    QStringLiteral("--invisible"), QStringLiteral("-o"), output},
                                   QString(), env);
        QVERIFY2(ran.code == 0, qPrintable(ran.err));
        // --invisible leaves no seal, so page 0 shows no blue ink.
        QVERIFY(BlueInkWithAnnotations(output, 0).isEmpty());
        const Ran verified = Verify(output);
        QVERIFY2(verified.code == 0, qPrintable(verified.out + verified.err));
        // Level 1 certification is reported as a certified document that allows no changes at all.
        QVERIFY2(verified.out.contains(QStringLiteral("认证：文档已被认证，不允许任何更改")), qPrintable(verified.out));
    }
};

QTEST_MAIN(TestSign)
#include "test_sign.moc"
