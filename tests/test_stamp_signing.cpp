// Signing from the stamping window: 数字签名 with a certificate made at test
// time, the password asked for through the window's prompt, the signing off
// the window's thread, the choice remembered without the password, and the
// opened PDF's signatures listed in the words of vermilion-render --verify.
// Signed files are checked by poppler's pdfsig and by our verifier.

#include "MainFrame.h"
#include "ModalFixtures.h"
#include "PdfFixtures.h"
#include "SignFixtures.h"
#include "SignatureVerifier.h"
#include "SigningChoice.h"
#include "SigningPanel.h"
#include "StampPdfDialog.h"
#include "VectorExport.h"

#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include <memory>

using namespace vermilion;
using namespace vermilion::test;

namespace {

// An entry of the first signature's dictionary, as text.
QString SignatureEntry(const QString& path, const char* key)
{
    QPDF pdf;
    pdf.processFile(QFile::encodeName(path).constData());
    QPDFObjectHandle fields = pdf.getRoot().getKey("/AcroForm").getKey("/Fields");
    for (int i = 0; fields.isArray() && i < fields.getArrayNItems(); ++i) {
        QPDFObjectHandle field = fields.getArrayItem(i);
        if (field.getKey("/FT").isNameAndEquals("/Sig") && field.getKey("/V").getKey(key).isString())
            return QString::fromStdString(field.getKey("/V").getKey(key).getUTF8Value());
    }
    return {};
}

} // namespace

class TestStampSigning : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QTemporaryDir m_settingsDir;
    QByteArray m_password;

    QString Path(const QString& name) const { return m_dir.filePath(name); }

    // A stamping window on `source` whose output goes to `output` and whose
    // errors are gathered in `errors`.
    std::unique_ptr<StampPdfDialog> Window(const QString& source, const QString& output, QStringList& errors)
    {
        auto dialog = std::make_unique<StampPdfDialog>(source, BlueSquare(), SealExtension{}, PhysicalSize{48, 48});
        StampPdfDialogs dialogs;
        dialogs.chooseOutput = [output](const QString&) { return output; };
        dialogs.showError = [&errors](const QString& message) { errors << message; };
        dialogs.confirmReplace = [](const QString&) { return true; };
        dialog->setDialogs(std::move(dialogs));
        dialog->xEdit()->setValue(60);
        dialog->yEdit()->setValue(80);
        return dialog;
    }

    // Signs `source` into `output` with the core, as the window would.
    bool SignFile(const QString& source, const QString& output, const QString& p12)
    {
        StampRequest request;
        SealRenderer renderer;
        request.sourcePath = source;
        request.outputPath = output;
        request.sealPdf = SealPdfDocument(renderer, BlueSquare(), PhysicalSize{48, 48});
        request.sealSizeMm = QSizeF(48, 48);
        request.centreMm = QPointF(60, 80);
        request.pages = {0};
        SigningChoice choice;
        choice.p12Path = Path(p12);
        return SignWithChoice(request, choice, m_password).ok;
    }

    QString SettingsFileText() const
    {
        QString text;
        QDirIterator it(m_settingsDir.path(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            text += QString::fromUtf8(ReadAll(it.next()));
        return text;
    }

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(m_dir.isValid() && m_settingsDir.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settingsDir.path());
        const QString missing = MissingSigningTool();
        if (!missing.isEmpty())
            QSKIP(qPrintable(QStringLiteral("%1 is not installed").arg(missing)));
        const QString pki = MakeTestPki(m_dir.path());
        QVERIFY2(pki.isEmpty(), qPrintable(pki));
        m_password = ReadAll(Path("password.txt")).trimmed();
        QVERIFY(!m_password.isEmpty());
        // The window trusts the system's roots (for the time-stamp
        // authority's token too); the test root stands in for them.
        qputenv("SSL_CERT_FILE", QFile::encodeName(Path("root.pem")));
        MakeDocument(Path("doc.pdf"), 2);
    }

    void init()
    {
        QSettings(QString::fromLatin1(SettingsOrganization), QString::fromLatin1(SettingsApplication)).clear();
    }

    // 保存 with 数字签名: signed with the password from the prompt, or
    // explained and nothing written; the password never shows.
    void signedSave_data()
    {
        QTest::addColumn<QString>("p12");
        QTest::addColumn<QString>("answer"); // right, wrong, cancel; typed: into the window's own prompt
        QTest::addColumn<bool>("timeStamp");
        QTest::addColumn<QString>("words");  // the error's words; empty: signed (or cancelled)
        QTest::newRow("typed into the prompt") << "signer.p12" << "typed" << false << QString();
        QTest::newRow("time-stamped") << "signer.p12" << "right" << true << QString();
        QTest::newRow("wrong password") << "signer.p12" << "wrong" << false << QStringLiteral("密码错误");
        QTest::newRow("expired certificate") << "expired.p12" << "right" << false << QStringLiteral("已过期");
        QTest::newRow("no signing key usage") << "encipher.p12" << "right" << false << QStringLiteral("密钥用法");
        QTest::newRow("prompt cancelled") << "signer.p12" << "cancel" << false << QString();
    }
    void signedSave()
    {
        QFETCH(QString, p12);
        QFETCH(QString, answer);
        QFETCH(bool, timeStamp);
        QFETCH(QString, words);
        const QString output = Path(QStringLiteral("signed-%1-%2.pdf").arg(answer, p12));
        QFile::remove(output);
        QStringList errors;
        const std::unique_ptr<StampPdfDialog> dialog = Window(Path("doc.pdf"), output, errors);
        QVERIFY(dialog->isLoaded());
        SigningPanel* panel = dialog->signingPanel();
        panel->setChecked(true);
        panel->certificateEdit()->setText(Path(p12));
        panel->reasonEdit()->setText(QStringLiteral("同意合同条款"));
        panel->locationEdit()->setText(QStringLiteral("上海"));

        QProcess server;
        if (timeStamp) {
            server.start(QStringLiteral("python3"), {TestScriptsDir() + QStringLiteral("/test-tsa-server.py"), m_dir.path(),
                                                    QStringLiteral("good")});
            QVERIFY(server.waitForReadyRead(10000));
            const int port = server.readLine().trimmed().toInt();
            QVERIFY(port > 0);
            panel->timeStampEdit()->setText(QStringLiteral("http://127.0.0.1:%1/").arg(port));
        }
        const QByteArray wrong("not-the-password");
        QStringList asked;
        QLineEdit::EchoMode echo = QLineEdit::Normal;
        if (answer == QLatin1String("typed")) {
            WhenModal([this, &echo](QWidget* modal) {
                auto* field = modal->findChild<QLineEdit*>();
                auto* prompt = qobject_cast<QDialog*>(modal);
                if (!field || !prompt)
                    return;
                echo = field->echoMode();
                QTest::keyClicks(field, QString::fromUtf8(m_password));
                prompt->accept();
            });
        } else {
            StampPdfDialogs dialogs = dialog->dialogs();
            dialogs.askPassword = [&](const QString& certificate) -> std::optional<QByteArray> {
                asked << certificate;
                if (answer == QLatin1String("cancel"))
                    return std::nullopt;
                return answer == QLatin1String("wrong") ? wrong : m_password;
            };
            dialog->setDialogs(std::move(dialogs));
        }
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
        const StampSaveResult result = dialog->Save();
        server.kill();
        server.waitForFinished();

        // The password is nowhere on show.
        const QString password = QString::fromUtf8(m_password);
        QVERIFY(!dialog->statusText().contains(password));
        QVERIFY(!errors.join(QString()).contains(password) && !errors.join(QString()).contains(QLatin1String(wrong)));
        if (answer == QLatin1String("typed"))
            QCOMPARE(echo, QLineEdit::Password);
        else
            QCOMPARE(asked, QStringList{Path(p12)});

        if (answer == QLatin1String("cancel")) {
            QVERIFY(result.cancelled && !result.ok);
            QVERIFY(errors.isEmpty());
            QVERIFY(!QFile::exists(output));
        } else if (!words.isEmpty()) {
            QVERIFY(!result.ok);
            QCOMPARE(errors.size(), 1);
            QVERIFY2(errors.front().contains(words), qPrintable(errors.front()));
            QVERIFY(!QFile::exists(output));
        } else {
            QVERIFY2(result.ok, qPrintable(result.message));
            QVERIFY(errors.isEmpty());
            QVERIFY(dialog->statusText().contains(QStringLiteral("已签名")));
            QVERIFY(ReadAll(output).startsWith(ReadAll(Path("doc.pdf"))));
            const QString sig = PdfSigText(m_dir.path(), output);
            QVERIFY2(sig.contains(QLatin1String("Signature is Valid.")), qPrintable(sig));
            QVERIFY2(sig.contains(QLatin1String("Certificate is Trusted.")), qPrintable(sig));
            QVERIFY2(sig.contains(QLatin1String("Total document signed")), qPrintable(sig));
            const VerifyResult verified = VerifyPdfSignatures(output, Path("root.pem"));
            QVERIFY(AllSignaturesPass(verified));
            QCOMPARE(verified.signatures.size(), std::size_t(1));
            QCOMPARE(verified.signatures.front().signer, QStringLiteral("Zhang San, Vermilion Test Company"));
            QCOMPARE(verified.signatures.front().timeStampTime.isEmpty(), !timeStamp);
            QCOMPARE(SignatureEntry(output, "/Reason"), QStringLiteral("同意合同条款"));
            QCOMPARE(SignatureEntry(output, "/Location"), QStringLiteral("上海"));
        }
    }

    // What 数字签名 holds is remembered, by 保存 and by closing the window;
    // the password never is.
    void choiceRemembered()
    {
        const QString output = Path("remembered.pdf");
        QStringList errors;
        {
            const std::unique_ptr<StampPdfDialog> dialog = Window(Path("doc.pdf"), output, errors);
            SigningPanel* panel = dialog->signingPanel();
            QVERIFY(!panel->isSigning());
            panel->setChecked(true);
            panel->certificateEdit()->setText(Path("signer.p12"));
            panel->reasonEdit()->setText(QStringLiteral("审核通过"));
            panel->locationEdit()->setText(QStringLiteral("北京"));
            panel->timeStampEdit()->setText(QStringLiteral("http://127.0.0.1:9/"));
            StampPdfDialogs dialogs = dialog->dialogs();
            dialogs.askPassword = [this](const QString&) { return std::optional<QByteArray>(m_password); };
            dialog->setDialogs(std::move(dialogs));
            // The authority at port 9 does not answer: the signing fails, the choice stays.
            dialog->Save();
            QVERIFY(!QFile::exists(output));
            QCOMPARE(errors.size(), 1);
        }
        const QString stored = SettingsFileText();
        QVERIFY(stored.contains(QStringLiteral("signer.p12")));
        QVERIFY(!stored.contains(QString::fromUtf8(m_password)));
        {
            const std::unique_ptr<StampPdfDialog> dialog = Window(Path("doc.pdf"), output, errors);
            SigningPanel* panel = dialog->signingPanel();
            QVERIFY(panel->isSigning());
            QCOMPARE(panel->certificateEdit()->text(), Path("signer.p12"));
            QCOMPARE(panel->reasonEdit()->text(), QStringLiteral("审核通过"));
            QCOMPARE(panel->locationEdit()->text(), QStringLiteral("北京"));
            QCOMPARE(panel->timeStampEdit()->text(), QStringLiteral("http://127.0.0.1:9/"));
            // Closed with signing turned off: remembered so.
            panel->setChecked(false);
            dialog->reject();
        }
        const std::unique_ptr<StampPdfDialog> dialog = Window(Path("doc.pdf"), output, errors);
        QVERIFY(!dialog->signingPanel()->isSigning());
        QCOMPARE(dialog->signingPanel()->certificateEdit()->text(), Path("signer.p12"));
        QVERIFY(!SettingsFileText().contains(QString::fromUtf8(m_password)));
    }

    // The window lists the opened PDF's signatures as --verify prints them;
    // a plain stamp on a signed PDF says that it is an unsigned change and
    // keeps the signatures.
    void signaturesOfTheOpenedPdf_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("signers");
        QTest::newRow("unsigned") << "unsigned" << QStringList();
        QTest::newRow("signed") << "signed" << QStringList{QStringLiteral("Zhang San, Vermilion Test Company")};
        QTest::newRow("signed by two parties")
            << "two" << QStringList{QStringLiteral("Zhang San, Vermilion Test Company"), QStringLiteral("Li Si, Second Party")};
    }
    void signaturesOfTheOpenedPdf()
    {
        QFETCH(QString, kind);
        QFETCH(QStringList, signers);
        QString source = Path("doc.pdf");
        if (kind != QLatin1String("unsigned")) {
            source = Path(kind + ".pdf");
            QFile::remove(source);
            QVERIFY(SignFile(Path("doc.pdf"), Path("once.pdf"), QStringLiteral("signer.p12")));
            QVERIFY(kind == QLatin1String("signed") ? QFile::copy(Path("once.pdf"), source)
                                                    : SignFile(Path("once.pdf"), source, QStringLiteral("second.p12")));
        }
        const QString output = Path(kind + "-stamped.pdf");
        QStringList errors;
        const std::unique_ptr<StampPdfDialog> dialog = Window(source, output, errors);
        QVERIFY(dialog->isLoaded());
        const QString shown = dialog->signatureList()->toPlainText();
        for (const QString& signer : signers)
            QVERIFY2(shown.contains(signer), qPrintable(shown));
        // The same words as the command line, which names the file as given.
        const Ran cli = RunProgram(QStringLiteral(VERMILION_RENDER_EXE), {QStringLiteral("--verify"), QFileInfo(source).fileName()},
                                   m_dir.path());
        QCOMPARE(shown, cli.out.trimmed());

        dialog->signingPanel()->setChecked(false);
        const StampSaveResult result = dialog->Save();
        QVERIFY2(result.ok, qPrintable(result.message));
        QVERIFY(errors.isEmpty());
        QCOMPARE(dialog->statusText().contains(QStringLiteral("未经签名的更改")), !signers.isEmpty());
        if (!signers.isEmpty()) {
            QVERIFY(ReadAll(output).startsWith(ReadAll(source)));
            const VerifyResult verified = VerifyPdfSignatures(output, Path("root.pem"));
            QCOMPARE(int(verified.signatures.size()), signers.size());
            QVERIFY(AllSignaturesPass(verified));
        }
    }
};

QTEST_MAIN(TestStampSigning)
#include "test_stamp_signing.moc"
