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
#include "SignaturesPanel.h"
#include "SigningPanel.h"
#include "StampPageView.h"
#include "StampPdfDialog.h"
#include "VectorExport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QtMath>
#include <QTemporaryDir>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include <functional>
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

// Answers the next modal dialog with a text field (the password prompt);
// other modal windows, such as the progress of the signing, are waited out.
void WhenPrompt(std::function<void(QDialog*, QLineEdit*)> step)
{
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, step] {
        auto* prompt = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        auto* field = prompt && prompt->isVisible() ? prompt->findChild<QLineEdit*>() : nullptr;
        if (!field)
            return;
        timer->stop();
        timer->deleteLater();
        step(prompt, field);
    });
    timer->start();
}

// The bounds of the blue ink within `areaMm` of a page, in millimetres
// from the page's top-left corner; empty when there is none.
QRectF BlueInkIn(const QString& path, int page, const QRectF& areaMm)
{
    constexpr double PixelsPerMm = 8;
    const QRectF found = BlueBounds(PagePart(path, page, areaMm, PixelsPerMm), PixelsPerMm);
    return found.isEmpty() ? QRectF() : found.translated(areaMm.topLeft());
}

QString DescribeMm(const QRectF& r)
{
    return QStringLiteral("(%1, %2) %3 x %4 mm").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// A document of three A4 pages with `word` written once on the first page,
// nowhere on the second, twice on the third, each centred near `WordAtMm`.
const QString Word = QStringLiteral("SIGNHERE");
const QList<QPair<int, QPointF>> WordAtMm {{0, QPointF(40, 60)}, {2, QPointF(40, 150)}, {2, QPointF(140, 240)}};

void MakeWordDocument(const QString& path)
{
    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setResolution(300);
    // Drawn from the page's corner, not from within a margin.
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter(&writer);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(60); // 5 mm
    painter.setFont(font);
    const double pixelsPerMm = 300 / 25.4;
    for (int page = 0; page < 3; ++page) {
        if (page > 0)
            writer.newPage();
        painter.drawText(QPointF(100, 100), QStringLiteral("page %1").arg(page + 1));
        for (const auto& [onPage, at] : WordAtMm)
            if (onPage == page) {
                const QRectF box(QPointF(at.x() - 30, at.y() - 5) * pixelsPerMm, QSizeF(60, 10) * pixelsPerMm);
                painter.drawText(box, Qt::AlignCenter, Word);
            }
    }
}

// A scanned page: 甲方（盖章） as a picture (no text layer), centred at
// (60, 100) mm of an A4 page.
void MakeScannedDocument(const QString& path)
{
    const double pixelsPerMm = 200 / 25.4;
    QImage scan(qRound(210 * pixelsPerMm), qRound(297 * pixelsPerMm), QImage::Format_Grayscale8);
    scan.fill(Qt::white);
    {
        QPainter painter(&scan);
        QFont font(QStringLiteral("Noto Sans CJK SC"));
        font.setPixelSize(qRound(6 * pixelsPerMm));
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(QRectF(QPointF(20, 95) * pixelsPerMm, QSizeF(80, 10) * pixelsPerMm), Qt::AlignCenter,
                         QStringLiteral("甲方（盖章）"));
    }
    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setResolution(200);
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter(&writer);
    painter.drawImage(QPointF(0, 0), scan);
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
        // The answers to the password prompt, in turn: right, wrong, cancel;
        // typed: into the window's own prompt.
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<bool>("timeStamp");
        QTest::addColumn<QString>("words");  // the error's words; empty: signed (or cancelled)
        const QStringList right{QStringLiteral("right")};
        QTest::newRow("typed into the prompt") << "signer.p12" << QStringList{"typed"} << false << QString();
        QTest::newRow("typed wrong, asked again") << "signer.p12" << QStringList{"typed wrong", "typed"} << false << QString();
        QTest::newRow("time-stamped") << "signer.p12" << right << true << QString();
        QTest::newRow("wrong password, then the right one")
            << "signer.p12" << QStringList{"wrong", "wrong", "right"} << false << QString();
        QTest::newRow("wrong password, then cancelled") << "signer.p12" << QStringList{"wrong", "cancel"} << false << QString();
        QTest::newRow("expired certificate") << "expired.p12" << right << false << QStringLiteral("已过期");
        QTest::newRow("no signing key usage") << "encipher.p12" << right << false << QStringLiteral("密钥用法");
        QTest::newRow("prompt cancelled") << "signer.p12" << QStringList{"cancel"} << false << QString();
    }
    void signedSave()
    {
        QFETCH(QString, p12);
        QFETCH(QStringList, answers);
        QFETCH(bool, timeStamp);
        QFETCH(QString, words);
        const QString output = Path(QStringLiteral("signed-%1.pdf").arg(QString::fromUtf8(QTest::currentDataTag())));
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
        QStringList labels;
        QLineEdit::EchoMode echo = QLineEdit::Normal;
        const bool typed = answers.back() == QLatin1String("typed");
        if (typed) {
            // Each prompt of the window answered in turn, as typed.
            auto answerPrompt = std::make_shared<std::function<void(int)>>();
            *answerPrompt = [this, &echo, &labels, &answers, &wrong, answerPrompt](int turn) {
                WhenPrompt([this, &echo, &labels, &answers, &wrong, answerPrompt, turn](QDialog* prompt, QLineEdit* field) {
                    auto* label = prompt->findChild<QLabel*>();
                    echo = field->echoMode();
                    labels << (label ? label->text() : QString());
                    const bool right = answers.at(turn) == QLatin1String("typed");
                    QTest::keyClicks(field, QString::fromUtf8(right ? m_password : wrong));
                    if (!right)
                        (*answerPrompt)(turn + 1);
                    prompt->accept();
                });
            };
            (*answerPrompt)(0);
        } else {
            StampPdfDialogs dialogs = dialog->dialogs();
            dialogs.askPassword = [&](const QString& certificate) -> std::optional<QByteArray> {
                const QString answer = answers.value(int(asked.size()), QStringLiteral("cancel"));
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
        // Asked once for each answer: a wrong password is asked for again.
        if (typed) {
            QCOMPARE(echo, QLineEdit::Password);
            QCOMPARE(labels.size(), answers.size());
            for (int i = 0; i < labels.size(); ++i)
                QCOMPARE(labels.at(i).contains(QStringLiteral("密码错误")), i > 0);
        } else {
            QCOMPARE(asked, QStringList(answers.size(), Path(p12)));
        }

        if (answers.back() == QLatin1String("cancel")) {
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
            // The list now shows the file written, with its new signature.
            QCOMPARE(dialog->signaturesPanel()->shownFile(), output);
            QVERIFY(dialog->signaturesPanel()->title().contains(QFileInfo(output).fileName()));
            QVERIFY2(dialog->signatureList()->toPlainText().contains(QStringLiteral("Zhang San, Vermilion Test Company")),
                     qPrintable(dialog->signatureList()->toPlainText()));
        }
    }

    // 认证 and 不可见签名: the saved file is certified at the chosen level
    // and carries no seal; neither choice is remembered for the next file.
    void certifiedWithoutSeal()
    {
        const QString output = Path("certified-no-seal.pdf");
        QStringList errors;
        {
            const std::unique_ptr<StampPdfDialog> dialog = Window(Path("doc.pdf"), output, errors);
            SigningPanel* panel = dialog->signingPanel();
            panel->setChecked(true);
            panel->certificateEdit()->setText(Path("signer.p12"));
            QCOMPARE(panel->certificationBox()->count(), 4);
            panel->certificationBox()->setCurrentIndex(2);
            panel->invisibleBox()->setChecked(true);
            StampPdfDialogs dialogs = dialog->dialogs();
            dialogs.askPassword = [this](const QString&) { return std::optional<QByteArray>(m_password); };
            dialog->setDialogs(std::move(dialogs));
            const StampSaveResult result = dialog->Save();
            QVERIFY2(result.ok, qPrintable(result.message));
            QVERIFY(errors.isEmpty());
            const VerifyResult verified = VerifyPdfSignatures(output, Path("root.pem"));
            QVERIFY(AllSignaturesPass(verified));
            const QByteArray added = ReadAll(output).mid(ReadAll(Path("doc.pdf")).size());
            QVERIFY(added.contains("/TransformMethod /DocMDP"));
            QVERIFY(added.contains("/P 2 "));
            QVERIFY(added.contains("/Perms"));
            // No seal: the widget has no size and nothing is drawn on a page.
            QVERIFY(added.contains("/Rect [ 0 0 0 0 ]"));
            QVERIFY(!added.contains("/VmSeal"));
            QVERIFY2(dialog->signatureList()->toPlainText().contains(QStringLiteral("认证")),
                     qPrintable(dialog->signatureList()->toPlainText()));
        }
        const std::unique_ptr<StampPdfDialog> dialog = Window(Path("doc.pdf"), output, errors);
        QCOMPARE(dialog->signingPanel()->certificationBox()->currentIndex(), 0);
        QVERIFY(!dialog->signingPanel()->invisibleBox()->isChecked());
    }

    // 识别扫描页: a keyword on a page without text is found only with the
    // tick, and the placement added with it stamps on the keyword.
    void keywordOnScannedPage()
    {
        const QString source = Path("scanned.pdf");
        MakeScannedDocument(source);
        StampPdfDialog dialog(source, BlueSquare(), SealExtension{}, PhysicalSize{16, 16});
        QVERIFY(dialog.isLoaded());
        QStringList errors;
        StampPdfDialogs dialogs;
        const QString output = Path("scanned-stamped.pdf");
        dialogs.chooseOutput = [output](const QString&) { return output; };
        dialogs.showError = [&errors](const QString& message) { errors << message; };
        dialogs.confirmReplace = [](const QString&) { return true; };
        dialog.setDialogs(std::move(dialogs));
        dialog.keywordEdit()->setText(QStringLiteral("甲方"));
        dialog.findButton()->click();
        QTRY_VERIFY_WITH_TIMEOUT(!dialog.isSearching(), 20000);
        QVERIFY(!dialog.addKeywordButton()->isEnabled());
        dialog.ocrBox()->setChecked(true);
        dialog.findButton()->click();
        QTRY_VERIFY_WITH_TIMEOUT(!dialog.isSearching(), 30000);
        QVERIFY2(dialog.keywordStatusText().startsWith(QStringLiteral("找到 1 处")), qPrintable(dialog.keywordStatusText()));
        QVERIFY(dialog.addKeywordButton()->isEnabled());
        dialog.addKeywordButton()->click();
        // Only the keyword placement: the first one goes.
        dialog.placementList()->setCurrentRow(0);
        dialog.removePlacementButton()->click();
        const StampSaveResult saved = dialog.Save();
        QVERIFY2(saved.ok, qPrintable(saved.message + errors.join(QLatin1Char('\n'))));
        // The seal on the words as OCR found them, and they lie where they were drawn.
        QCOMPARE(int(dialog.keywordHits().size()), 1);
        const QRectF found = dialog.keywordHits().front().boxMm;
        QVERIFY2(QRectF(20, 93, 80, 14).contains(found), qPrintable(QStringLiteral("%1 %2 %3 %4").arg(found.x()).arg(found.y()).arg(found.width()).arg(found.height())));
        const QRectF ink = BlueInk(output, 0);
        QVERIFY2(std::abs(ink.center().x() - found.center().x()) < 1 && std::abs(ink.center().y() - found.center().y()) < 1,
                 qPrintable(QStringLiteral("%1 %2").arg(ink.center().x()).arg(ink.center().y())));
    }

    // 批量盖章: the window's placement on every PDF of a folder, written to
    // another as NAME-盖章.pdf; a second run keeps what is there and says so.
    void folderRun()
    {
        QTemporaryDir from;
        QTemporaryDir to;
        MakeDocument(from.filePath(QStringLiteral("a.pdf")), 1);
        MakeDocument(from.filePath(QStringLiteral("b.pdf")), 2);
        QFile notes(from.filePath(QStringLiteral("notes.txt")));
        QVERIFY(notes.open(QIODevice::WriteOnly));
        notes.close();
        QStringList errors;
        const std::unique_ptr<StampPdfDialog> dialog = Window(Path("doc.pdf"), Path("unused.pdf"), errors);
        StampPdfDialogs dialogs = dialog->dialogs();
        QStringList asked;
        dialogs.chooseFolder = [&](const QString& question, const QString&) {
            asked << question;
            return asked.size() % 2 == 1 ? from.path() : to.path();
        };
        dialog->setDialogs(std::move(dialogs));
        const StampPdfDialog::FolderRunResult first = dialog->StampFolder();
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join(QLatin1Char('\n'))));
        QCOMPARE(first.stamped, 2);
        QVERIFY(first.failures.isEmpty());
        for (const char* name : {"a-盖章.pdf", "b-盖章.pdf"}) {
            const QRectF ink = BlueInk(to.filePath(QString::fromUtf8(name)), 0);
            QVERIFY2(std::abs(ink.center().x() - 60) < 0.5 && std::abs(ink.center().y() - 80) < 0.5, name);
        }
        QVERIFY(dialog->statusText().contains(QStringLiteral("已盖章 2 个文件，0 个失败")));
        const QByteArray before = ReadAll(to.filePath(QStringLiteral("a-盖章.pdf")));
        const StampPdfDialog::FolderRunResult again = dialog->StampFolder();
        QCOMPARE(again.stamped, 0);
        QCOMPARE(again.failures.size(), 2);
        QCOMPARE(ReadAll(to.filePath(QStringLiteral("a-盖章.pdf"))), before);
        // Signing is not part of it: refused before anything is asked.
        dialog->signingPanel()->setChecked(true);
        asked.clear();
        QCOMPARE(dialog->StampFolder().stamped, 0);
        QVERIFY(asked.isEmpty());
        QCOMPARE(errors.size(), 1);
    }

    // 级别: a level that needs a time stamp is refused without an
    // authority, nothing written; B-B is written as asked, the list names
    // the level, and the choice is remembered.
    void levelChosen()
    {
        const QString output = Path("level.pdf");
        QStringList errors;
        {
            const std::unique_ptr<StampPdfDialog> dialog = Window(Path("doc.pdf"), output, errors);
            SigningPanel* panel = dialog->signingPanel();
            panel->setChecked(true);
            panel->certificateEdit()->setText(Path("signer.p12"));
            panel->timeStampEdit()->clear();
            QCOMPARE(panel->levelBox()->count(), 5);
            StampPdfDialogs dialogs = dialog->dialogs();
            dialogs.askPassword = [this](const QString&) { return std::optional<QByteArray>(m_password); };
            dialog->setDialogs(std::move(dialogs));
            panel->levelBox()->setCurrentIndex(3); // B-LT
            QCOMPARE(panel->choice().level, std::optional<PadesLevel>(PadesLevel::BLT));
            const StampSaveResult refused = dialog->Save();
            QVERIFY(!refused.ok);
            QVERIFY2(refused.message.contains(QStringLiteral("需要时间戳服务器")), qPrintable(refused.message));
            QVERIFY(!QFile::exists(output));
            panel->levelBox()->setCurrentIndex(1); // B-B
            const StampSaveResult saved = dialog->Save();
            QVERIFY2(saved.ok, qPrintable(saved.message));
            QVERIFY2(dialog->signatureList()->toPlainText().contains(QStringLiteral("级别：PAdES B-B")),
                     qPrintable(dialog->signatureList()->toPlainText()));
        }
        const std::unique_ptr<StampPdfDialog> dialog = Window(Path("doc.pdf"), Path("level-again.pdf"), errors);
        QCOMPARE(dialog->signingPanel()->levelBox()->currentIndex(), 1);
        dialog->signingPanel()->levelBox()->setCurrentIndex(0);
        QVERIFY(!dialog->signingPanel()->choice().level);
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
        // The list shows the file written: every signature was followed by
        // the unsigned stamp, an allowed change (a locked stamp annotation).
        const QString after = dialog->signatureList()->toPlainText();
        QCOMPARE(dialog->signaturesPanel()->shownFile(), output);
        QCOMPARE(int(after.count(QStringLiteral("签名之后的更改都是允许的"))), signers.size());
        QVERIFY2(!after.contains(QStringLiteral("签名后被更改")), qPrintable(after));
        QCOMPARE(after.contains(QStringLiteral("没有数字签名")), signers.isEmpty());
        if (!signers.isEmpty()) {
            QVERIFY(ReadAll(output).startsWith(ReadAll(source)));
            const VerifyResult verified = VerifyPdfSignatures(output, Path("root.pem"));
            QCOMPARE(int(verified.signatures.size()), signers.size());
            QVERIFY(AllSignaturesPass(verified));
        }
    }

    // Several placements in one save: a position on page 1 and a cross-page
    // seal (at either edge), both laid on in one pass; a placement removed
    // from the list is not in the file.
    void placementsSavedInOnePass_data()
    {
        QTest::addColumn<int>("edge");    // the cross-page seal's: 0 right, 1 left
        QTest::addColumn<int>("removed"); // the placement removed before saving; -1: none
        QTest::newRow("both, right edge") << 0 << -1;
        QTest::newRow("both, left edge") << 1 << -1;
        QTest::newRow("position removed") << 0 << 0;
        QTest::newRow("cross-page seal removed") << 1 << 1;
    }
    void placementsSavedInOnePass()
    {
        QFETCH(int, edge);
        QFETCH(int, removed);
        const QString output = Path(QStringLiteral("placements-%1.pdf").arg(QString::fromUtf8(QTest::currentDataTag())));
        QFile::remove(output);
        QStringList errors;
        const std::unique_ptr<StampPdfDialog> dialog = Window(Path("doc.pdf"), output, errors);
        QVERIFY(dialog->isLoaded());
        dialog->xEdit()->setValue(105);
        dialog->yEdit()->setValue(80);
        QCOMPARE(dialog->placementList()->count(), 1);
        QVERIFY(!dialog->removePlacementButton()->isEnabled());

        // The second one starts as a copy of the first, then becomes the cross-page seal.
        dialog->addPlacementButton()->click();
        QCOMPARE(dialog->placementList()->count(), 2);
        QCOMPARE(dialog->placementList()->currentRow(), 1);
        dialog->modeSelector()->setCurrentIndex(StampPdfDialog::CrossPage);
        dialog->edgeSelector()->setCurrentIndex(edge);
        dialog->yEdit()->setValue(200);
        QVERIFY(!dialog->xEdit()->isEnabled());
        // The first placement still shows on the page, lighter, where it was.
        const auto& others = dialog->pageView()->otherSeals();
        QCOMPARE(others.size(), std::size_t(1));
        QVERIFY(!others.front().selected);
        QCOMPARE(others.front().shownMm.seal.center(), QPointF(105, 80));
        // Selecting a placement brings its settings back.
        dialog->placementList()->setCurrentRow(0);
        QCOMPARE(dialog->modeSelector()->currentIndex(), int(StampPdfDialog::ThisPage));
        QCOMPARE(dialog->pageView()->centreMm(), QPointF(105, 80));
        QVERIFY(dialog->xEdit()->isEnabled());
        dialog->placementList()->setCurrentRow(1);
        QCOMPARE(dialog->modeSelector()->currentIndex(), int(StampPdfDialog::CrossPage));
        QCOMPARE(dialog->edgeSelector()->currentIndex(), edge);
        QCOMPARE(dialog->yEdit()->value(), 200.0);

        if (removed >= 0) {
            dialog->placementList()->setCurrentRow(removed);
            dialog->removePlacementButton()->click();
            QCOMPARE(dialog->placementList()->count(), 1);
            QCOMPARE(dialog->placements().size(), std::size_t(1));
            QVERIFY(!dialog->removePlacementButton()->isEnabled());
        }
        const StampSaveResult result = dialog->Save();
        QVERIFY2(result.ok, qPrintable(result.message));
        QVERIFY(errors.isEmpty());

        const bool position = removed != 0;
        const bool crossPage = removed != 1;
        const double pageWidth = 210;
        for (int page = 0; page < 2; ++page) {
            // The position: on page 1 only, whole.
            const QRectF middle = BlueInkIn(output, page, QRectF(40, 0, 130, 297));
            if (position && page == 0) {
                QVERIFY2(Within(middle.center().x(), 105, 0.5) && Within(middle.center().y(), 80, 0.5)
                             && Within(middle.width(), 48, 0.5) && Within(middle.height(), 48, 0.5),
                         qPrintable(DescribeMm(middle)));
            } else {
                QVERIFY2(middle.isEmpty(), qPrintable(DescribeMm(middle)));
            }
            // The cross-page seal: half of it at the chosen edge of each page.
            const QRectF right = BlueInkIn(output, page, QRectF(170, 0, pageWidth - 170, 297));
            const QRectF left = BlueInkIn(output, page, QRectF(0, 0, 40, 297));
            const QRectF slice = edge == 0 ? right : left;
            QVERIFY2((edge == 0 ? left : right).isEmpty(), qPrintable(DescribeMm(edge == 0 ? left : right)));
            if (crossPage) {
                QVERIFY2(Within(slice.width(), 24, 0.5) && Within(slice.center().y(), 200, 0.5)
                             && Within(edge == 0 ? slice.right() : slice.left(), edge == 0 ? pageWidth : 0, 0.5),
                         qPrintable(DescribeMm(slice)));
            } else {
                QVERIFY2(slice.isEmpty(), qPrintable(DescribeMm(slice)));
            }
        }
    }

    // The arrow keys and a drag move the selected placement only; "this
    // page" of a placement not selected stays when another page is shown.
    void editsGoToTheSelectedPlacement()
    {
        QStringList errors;
        const std::unique_ptr<StampPdfDialog> dialog = Window(Path("doc.pdf"), Path("edits.pdf"), errors);
        QVERIFY(dialog->isLoaded());
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
        dialog->addPlacementButton()->click();
        dialog->modeSelector()->setCurrentIndex(StampPdfDialog::AllPages);
        dialog->pageView()->setFocus();
        QTest::keyClick(dialog->pageView(), Qt::Key_Down);
        const QPoint grab = dialog->pageView()->sealRect().center().toPoint();
        const double ppm = dialog->pageView()->sealRect().width() / 48;
        const QPoint to = grab + QPoint(qRound(-20 * ppm), 0);
        QTest::mousePress(dialog->pageView(), Qt::LeftButton, {}, grab);
        QTest::mouseMove(dialog->pageView(), to);
        QTest::mouseRelease(dialog->pageView(), Qt::LeftButton, {}, to);
        dialog->pageSelector()->setValue(2);

        const auto& placements = dialog->placements();
        QCOMPARE(placements.at(0).centreMm, QPointF(60, 80));
        QCOMPARE(placements.at(0).page, 0);
        QVERIFY(Within(placements.at(1).centreMm.x(), 40, 0.3));
        QCOMPARE(placements.at(1).centreMm.y(), 80.5);
        QVERIFY2(dialog->placementList()->item(1)->text().contains(QStringLiteral("80.5")),
                 qPrintable(dialog->placementList()->item(1)->text()));
        // Selected again, the first one shows its page.
        dialog->placementList()->setCurrentRow(0);
        QCOMPARE(dialog->pageSelector()->value(), 1);
        QCOMPARE(dialog->xEdit()->value(), 60.0);
    }

    // With 数字签名, the first placement is the signature's appearance and
    // the others are laid on with it.
    void signedSaveWithPlacements()
    {
        const QString output = Path(QStringLiteral("signed-placements.pdf"));
        QFile::remove(output);
        QStringList errors;
        const std::unique_ptr<StampPdfDialog> dialog = Window(Path("doc.pdf"), output, errors);
        QVERIFY(dialog->isLoaded());
        dialog->xEdit()->setValue(60);
        dialog->yEdit()->setValue(80);
        dialog->addPlacementButton()->click();
        dialog->modeSelector()->setCurrentIndex(StampPdfDialog::AllPages);
        dialog->xEdit()->setValue(140);
        dialog->yEdit()->setValue(220);
        SigningPanel* panel = dialog->signingPanel();
        panel->setChecked(true);
        panel->certificateEdit()->setText(Path("signer.p12"));
        StampPdfDialogs dialogs = dialog->dialogs();
        dialogs.askPassword = [this](const QString&) -> std::optional<QByteArray> { return m_password; };
        dialog->setDialogs(std::move(dialogs));
        const StampSaveResult result = dialog->Save();
        QVERIFY2(result.ok, qPrintable(result.message));
        QVERIFY(AllSignaturesPass(VerifyPdfSignatures(output, Path("root.pem"))));

        // The signature's widget: the first placement, on page 1.
        QPDF pdf;
        pdf.processFile(QFile::encodeName(output).constData());
        QPDFObjectHandle fields = pdf.getRoot().getKey("/AcroForm").getKey("/Fields");
        QRectF widgetMm;
        for (int i = 0; fields.isArray() && i < fields.getArrayNItems(); ++i) {
            QPDFObjectHandle field = fields.getArrayItem(i);
            if (!field.getKey("/FT").isNameAndEquals("/Sig"))
                continue;
            const QPDFObjectHandle::Rectangle r = field.getKey("/Rect").getArrayAsRectangle();
            const double mm = 25.4 / 72;
            widgetMm = QRectF(r.llx * mm, 297 - r.ury * mm, (r.urx - r.llx) * mm, (r.ury - r.lly) * mm);
        }
        QVERIFY2(Within(widgetMm.center().x(), 60, 0.5) && Within(widgetMm.center().y(), 80, 0.5),
                 qPrintable(DescribeMm(widgetMm)));
        // The second placement on both pages.
        for (int page = 0; page < 2; ++page) {
            const QRectF ink = BlueInkIn(output, page, QRectF(110, 190, 60, 60));
            QVERIFY2(Within(ink.center().x(), 140, 0.5) && Within(ink.center().y(), 220, 0.5), qPrintable(DescribeMm(ink)));
        }
    }

    // 查找 finds the keyword off the window's thread, says how many and on
    // which pages, outlines them on the page; a placement at the keyword
    // lays the seal centred on each chosen occurrence (moved by its offset).
    void keywordPlacement_data()
    {
        QTest::addColumn<int>("occurrence"); // KeywordOccurrence
        QTest::addColumn<QPointF>("offset");
        QTest::addColumn<QList<int>>("carried"); // the occurrences (of WordAtMm) that carry the seal
        QTest::newRow("all") << int(KeywordOccurrence::All) << QPointF() << QList<int>{0, 1, 2};
        QTest::newRow("first") << int(KeywordOccurrence::First) << QPointF() << QList<int>{0};
        QTest::newRow("last, moved") << int(KeywordOccurrence::Last) << QPointF(15, -10) << QList<int>{2};
    }
    void keywordPlacement()
    {
        QFETCH(int, occurrence);
        QFETCH(QPointF, offset);
        QFETCH(QList<int>, carried);
        const QString source = Path("words.pdf");
        if (!QFile::exists(source))
            MakeWordDocument(source);
        const QString output = Path(QStringLiteral("keyword-%1.pdf").arg(QString::fromUtf8(QTest::currentDataTag())));
        QFile::remove(output);
        StampPdfDialog dialog(source, BlueSquare(), SealExtension{}, PhysicalSize{16, 16});
        QVERIFY(dialog.isLoaded());
        QStringList errors;
        StampPdfDialogs dialogs;
        dialogs.chooseOutput = [output](const QString&) { return output; };
        dialogs.showError = [&errors](const QString& message) { errors << message; };
        dialog.setDialogs(std::move(dialogs));

        QVERIFY(!dialog.addKeywordButton()->isEnabled());
        dialog.keywordEdit()->setText(Word);
        dialog.findButton()->click();
        QTRY_COMPARE(dialog.keywordStatusText(), QStringLiteral("找到 3 处：第 1、3 页"));
        QVERIFY(dialog.addKeywordButton()->isEnabled());
        const std::vector<KeywordHit> hits = dialog.keywordHits();
        QCOMPARE(hits.size(), std::size_t(3));
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(hits[size_t(i)].pageIndex, WordAtMm[i].first);
            // Where it was written (the text's own box is a little off its frame's centre).
            QVERIFY2(Within(hits[size_t(i)].boxMm.center().x(), WordAtMm[i].second.x(), 2)
                         && Within(hits[size_t(i)].boxMm.center().y(), WordAtMm[i].second.y(), 2),
                     qPrintable(DescribeMm(hits[size_t(i)].boxMm)));
        }
        // The page on show has its box outlined.
        dialog.pageSelector()->setValue(3);
        QCOMPARE(dialog.pageView()->keywordBoxes().size(), std::size_t(2));

        dialog.occurrenceSelector()->setCurrentIndex(occurrence);
        dialog.offsetXEdit()->setValue(offset.x());
        dialog.offsetYEdit()->setValue(offset.y());
        dialog.addKeywordButton()->click();
        QCOMPARE(dialog.placementList()->count(), 2);
        QCOMPARE(dialog.modeSelector()->currentIndex(), int(StampPdfDialog::AtKeyword));
        QVERIFY(!dialog.modeSelector()->isEnabled());
        // The seal shows on the occurrences of the page on show that carry it.
        int onPage3 = 0;
        for (int i : carried)
            onPage3 += WordAtMm[i].first == 2;
        const auto& shown = dialog.pageView()->otherSeals();
        QCOMPARE(int(std::count_if(shown.begin(), shown.end(), [](const auto& seal) { return seal.selected; })), onPage3);
        QVERIFY(!dialog.pageView()->isSealShown());
        // Where the file will have them: on the keyword, moved by the offset.
        for (const auto& seal : shown) {
            if (!seal.selected)
                continue;
            const bool onCarried = std::any_of(carried.begin(), carried.end(), [&](int i) {
                const QPointF expected = hits[size_t(i)].boxMm.center() + offset;
                return WordAtMm[i].first == 2 && Within(seal.shownMm.seal.center().x(), expected.x(), 0.01)
                    && Within(seal.shownMm.seal.center().y(), expected.y(), 0.01);
            });
            QVERIFY2(onCarried, qPrintable(DescribeMm(seal.shownMm.seal)));
        }
        // Only the keyword's placement is saved.
        dialog.placementList()->setCurrentRow(0);
        dialog.removePlacementButton()->click();
        QCOMPARE(dialog.placements().size(), std::size_t(1));
        QCOMPARE(dialog.placements().front().mode, StampPdfDialog::AtKeyword);

        const StampSaveResult result = dialog.Save();
        QVERIFY2(result.ok, qPrintable(result.message));
        QVERIFY(errors.isEmpty());
        for (int i = 0; i < 3; ++i) {
            const QPointF expected = hits[size_t(i)].boxMm.center() + offset;
            const QRectF ink = BlueInkIn(output, hits[size_t(i)].pageIndex,
                                         QRectF(expected - QPointF(14, 14), QSizeF(28, 28)));
            if (carried.contains(i)) {
                QVERIFY2(Within(ink.center().x(), expected.x(), 1) && Within(ink.center().y(), expected.y(), 1)
                             && Within(ink.width(), 16, 0.5),
                         qPrintable(DescribeMm(ink)));
            } else {
                QVERIFY2(ink.isEmpty(), qPrintable(DescribeMm(ink)));
            }
        }
        QVERIFY(BlueInk(output, 1).isEmpty());
    }

    // A keyword that is not there: said in the search's own words, and no
    // placement can be made at it.
    void keywordNotFound()
    {
        const QString source = Path("words.pdf");
        if (!QFile::exists(source))
            MakeWordDocument(source);
        StampPdfDialog dialog(source, BlueSquare(), SealExtension{}, PhysicalSize{16, 16});
        QVERIFY(dialog.isLoaded());
        dialog.keywordEdit()->setText(QStringLiteral("NOWHERE"));
        dialog.findButton()->click();
        QTRY_VERIFY(!dialog.isSearching() && dialog.keywordStatusText().contains(QStringLiteral("NOWHERE")));
        QVERIFY(!dialog.keywordStatusText().startsWith(QStringLiteral("正在")));
        QVERIFY(!dialog.addKeywordButton()->isEnabled());
        QVERIFY(dialog.keywordHits().empty());
        QVERIFY(dialog.pageView()->keywordBoxes().empty());
    }

    // The page shows the seals of the signatures it carries (drawn apart:
    // Qt PDF leaves signature widgets out), where they are on the page, on
    // the pages that have them only.
    void sealsOfSignaturesShown()
    {
        const QString signedPdf = Path("sealed.pdf");
        QFile::remove(signedPdf);
        QVERIFY(SignFile(Path("doc.pdf"), signedPdf, QStringLiteral("signer.p12")));
        QStringList errors;
        const std::unique_ptr<StampPdfDialog> dialog = Window(signedPdf, Path("sealed-out.pdf"), errors);
        QVERIFY(dialog->isLoaded());
        // The seal to be placed, away from the signature's.
        dialog->xEdit()->setValue(150);
        dialog->yEdit()->setValue(230);
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
        QTRY_VERIFY(!dialog->isDrawingPage());
        StampPageView* view = dialog->pageView();
        const double ppm = dialog->PixelsPerMm();
        QVERIFY(!view->overlayImage().isNull());
        // The signed seal, 48 mm square about (60, 80) mm: blue ink there on
        // screen, none of it in the page Qt PDF draws.
        const QImage shown = view->grab().toImage();
        const QRectF sealMm(36, 56, 48, 48);
        const QRectF inner = QRectF(sealMm.topLeft() * ppm, sealMm.size() * ppm).adjusted(3, 3, -3, -3);
        auto blueShare = [](const QImage& image, const QRectF& area) {
            int blue = 0, all = 0;
            for (int y = qCeil(area.top()); y < qFloor(area.bottom()); ++y)
                for (int x = qCeil(area.left()); x < qFloor(area.right()); ++x) {
                    const QRgb p = image.pixel(x, y);
                    ++all;
                    blue += qAlpha(p) > 128 && qBlue(p) > 200 && qRed(p) < 60 && qGreen(p) < 60;
                }
            return all > 0 ? double(blue) / all : 0.0;
        };
        QVERIFY2(blueShare(shown, inner) > 0.95, qPrintable(QString::number(blueShare(shown, inner))));
        // It is the seal laid over the page that shows there.
        const QImage overlay = view->overlayImage().scaled(view->size());
        QVERIFY(blueShare(overlay, inner) > 0.95);
        // Outside it, between the two seals, the page stays white.
        QVERIFY(blueShare(shown, QRectF(QPointF(90, 110) * ppm, QSizeF(20, 20) * ppm)) == 0);

        // Page 2 carries no signature: nothing laid over it.
        dialog->pageSelector()->setValue(2);
        QTRY_VERIFY(!dialog->isDrawingPage());
        QVERIFY(view->overlayImage().isNull());
        dialog->pageSelector()->setValue(1);
        QTRY_VERIFY(!dialog->isDrawingPage());
        QVERIFY(!view->overlayImage().isNull());
    }

    // The trusted roots chosen in the window replace the system's store, as
    // --ca does; the list is checked again when they change, and the
    // choice is remembered.
    void trustedRootsSetting()
    {
        const QString signedPdf = Path("roots.pdf");
        QFile::remove(signedPdf);
        QVERIFY(SignFile(Path("doc.pdf"), signedPdf, QStringLiteral("signer.p12")));
        // Here the system's store holds no root at all.
        const QByteArray systemRoots = qgetenv("SSL_CERT_FILE");
        QFile noRoots(Path("no-roots.pem"));
        QVERIFY(noRoots.open(QIODevice::WriteOnly));
        noRoots.close();
        qputenv("SSL_CERT_FILE", QFile::encodeName(Path("no-roots.pem")));
        const auto restore = qScopeGuard([&systemRoots] { qputenv("SSL_CERT_FILE", systemRoots); });
        QStringList errors;
        {
            const std::unique_ptr<StampPdfDialog> dialog = Window(signedPdf, Path("roots-out.pdf"), errors);
            SignaturesPanel* panel = dialog->signaturesPanel();
            QVERIFY(panel->trustedRoots().isEmpty());
            const QString before = dialog->signatureList()->toPlainText();
            QVERIFY2(before.contains(QStringLiteral("完好，签名者不可信（")), qPrintable(before));
            panel->setRootsChooser([this](const QString&) { return Path("root.pem"); });
            panel->browseButton()->click();
            QTRY_VERIFY(!panel->isChecking());
            const QString after = dialog->signatureList()->toPlainText();
            QVERIFY2(after.contains(QStringLiteral("签名 1：完好，签名者可信")), qPrintable(after));
            const Ran cli = RunProgram(QStringLiteral(VERMILION_RENDER_EXE),
                                       {QStringLiteral("--verify"), QFileInfo(signedPdf).fileName(), QStringLiteral("--ca"),
                                        Path("root.pem")},
                                       m_dir.path());
            QCOMPARE(cli.code, 0);
            QCOMPARE(after, cli.out.trimmed());
            // Roots that cannot be read: said so, never trusted.
            panel->rootsEdit()->setText(Path("no-such-roots.pem"));
            emit panel->rootsEdit()->editingFinished();
            QTRY_VERIFY(!panel->isChecking());
            QVERIFY2(dialog->signatureList()->toPlainText().contains(QStringLiteral("无法读取受信任的根证书")),
                     qPrintable(dialog->signatureList()->toPlainText()));
            panel->rootsEdit()->setText(Path("root.pem"));
            emit panel->rootsEdit()->editingFinished();
            QTRY_VERIFY(!panel->isChecking());
        }
        QVERIFY(SettingsFileText().contains(QStringLiteral("root.pem")));
        // Opened again: checked against the remembered roots from the start.
        const std::unique_ptr<StampPdfDialog> dialog = Window(signedPdf, Path("roots-out.pdf"), errors);
        QCOMPARE(dialog->signaturesPanel()->trustedRoots(), Path("root.pem"));
        QVERIFY(dialog->signatureList()->toPlainText().contains(QStringLiteral("签名 1：完好，签名者可信")));
    }
};

QTEST_MAIN(TestStampSigning)
#include "test_stamp_signing.moc"
