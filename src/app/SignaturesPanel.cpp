/*
 * Shows the signature findings for one PDF file and the trusted-root file they were checked
 * against. check runs SignatureFindingsOf on RenderService, and a QFutureWatcher puts the
 * resulting lines in the text box when it finishes; showFindings shows lines found elsewhere and
 * cancels any running check. The roots path is stored in QSettings, and a change to it, typed or
 * browsed, checks the current file again.
 */
#include "SignaturesPanel.h"

#include "MainFrame.h"
#include "RenderService.h"
#include "SignatureFindingsText.h"
#include "SignatureVerifier.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QVBoxLayout>

namespace vermilion {

namespace {

constexpr char KeyTrustedRoots[] = "SignedStamp/TrustedRoots";

QSettings Settings()
{
    // Each call opens the same organization and application store, so loading and saving meet the
    // same value.
    return QSettings(QString::fromLatin1(SettingsOrganization), QString::fromLatin1(SettingsApplication));
}

} // namespace

QStringList SignatureFindingsOf(const QString& path, const QString& caFile)
{
    return DescribeSignatures(VerifyPdfSignatures(path, caFile), QFileInfo(path).fileName());
}

SignaturesPanel::SignaturesPanel(QWidget* parent)
    : QGroupBox(tr("数字签名"), parent)
{
    m_list = new QPlainTextEdit(this);
    m_list->setReadOnly(true);
    m_list->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_roots = new QLineEdit(this);
    m_roots->setPlaceholderText(tr("系统的证书库"));
    m_roots->setToolTip(tr("检查签名时信任的根证书（PEM 文件）；不填则用系统的证书库"));
    m_browse = new QPushButton(tr("浏览(&O)..."), this);
    auto* rootsLabel = new QLabel(tr("受信任的根证书(&U):"), this);
    rootsLabel->setBuddy(m_roots);
    auto* rootsRow = new QHBoxLayout;
    rootsRow->addWidget(rootsLabel);
    rootsRow->addWidget(m_roots, 1);
    rootsRow->addWidget(m_browse);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list, 1);
    layout->addLayout(rootsRow);

    // The browse button goes through this member, starting from the current roots text; an empty
    // result leaves everything as it was.
    m_chooseRoots = [this](const QString& current) {
        return QFileDialog::getOpenFileName(this, tr("选择受信任的根证书"), current,
                                            tr("PEM 证书(*.pem *.crt *.cer);;所有文件(*)"));
    };
    connect(m_browse, &QPushButton::clicked, this, [this] {
        const QString chosen = m_chooseRoots(trustedRoots());
        if (chosen.isEmpty())
            return;
        m_roots->setText(chosen);
        RootsChosen();
    });
    connect(m_roots, &QLineEdit::editingFinished, this, [this] { RootsChosen(); });
    connect(&m_checking, &QFutureWatcher<QStringList>::finished, this, [this] {
        const QFuture<QStringList> done = m_checking.future();
        // A cancelled future, or one without a result, changes nothing, so a check replaced by a
        // newer one never writes over its text.
        if (done.isCanceled() || done.resultCount() < 1)
            return;
        m_isChecking = false;
        m_list->setPlainText(done.result().join(QLatin1Char('\n')));
    });
}

void SignaturesPanel::showFindings(const QString& file, const QStringList& lines)
{
    if (m_checking.isRunning())
        m_checking.cancel();
    m_isChecking = false;
    m_file = file;
    setTitle(tr("%1 的数字签名").arg(QFileInfo(file).fileName()));
    m_list->setPlainText(lines.join(QLatin1Char('\n')));
}

void SignaturesPanel::check(const QString& file)
{
    if (m_checking.isRunning())
        m_checking.cancel();
    m_file = file;
    setTitle(tr("%1 的数字签名").arg(QFileInfo(file).fileName()));
    m_list->setPlainText(tr("正在检查数字签名…"));
    const QString roots = trustedRoots();
    // Recorded so that RootsChosen checks again only when the roots text has really changed.
    m_checkedRoots = roots;
    m_isChecking = true;
    // The file and the roots are captured by value, so the task never reads the panel's widgets
    // while it runs.
    m_checking.setFuture(RenderService::run<QStringList>([file, roots](QPromise<QStringList>& promise) {
        promise.addResult(SignatureFindingsOf(file, roots));
    }));
}

QString SignaturesPanel::trustedRoots() const
{
    return m_roots->text().trimmed();
}

QString SignaturesPanel::rememberedTrustedRoots()
{
    return Settings().value(QLatin1String(KeyTrustedRoots)).toString().trimmed();
}

void SignaturesPanel::loadSettings()
{
    m_roots->setText(rememberedTrustedRoots());
    m_checkedRoots = trustedRoots();
}

void SignaturesPanel::saveSettings() const
{
    QSettings settings = Settings();
    settings.setValue(QLatin1String(KeyTrustedRoots), trustedRoots());
}

void SignaturesPanel::RootsChosen()
{
    // Reached from editingFinished and from the browse button; leaving the field unchanged starts
    // no check.
    if (trustedRoots() == m_checkedRoots)
        return;
    saveSettings();
    // With no file yet, the new text is only recorded as the one checked.
    if (!m_file.isEmpty())
        check(m_file);
    else
        m_checkedRoots = trustedRoots();
}

} // namespace vermilion
