/*
 * The 数字签名 group of the stamping window: a checkable group box, unchecked at first, whose fields
 * describe how 保存 signs. choice() reads the fields into a SigningChoice, trimming the texts and
 * mapping the 级别 box onto the Levels table. loadSettings() and saveSettings() keep the checked
 * state, certificate, reason, location, time-stamp server and level under the SignedStamp keys.
 * The certification box and the invisible box are written to no key, so they start at their first
 * entries in each new panel. The browse button goes through a replaceable chooser, so the file
 * dialog can be swapped out.
 */
#include "SigningPanel.h"

#include "MainFrame.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>

namespace vermilion {

namespace {

// One key for each remembered field, all under the SignedStamp group; nothing is stored for 认证 or
// for the invisible signature.
constexpr char KeySign[] = "SignedStamp/Sign";
constexpr char KeyCertificate[] = "SignedStamp/Certificate";
constexpr char KeyReason[] = "SignedStamp/Reason";
constexpr char KeyLocation[] = "SignedStamp/Location";
constexpr char KeyTimeStamp[] = "SignedStamp/TimeStampServer";
constexpr char KeyLevel[] = "SignedStamp/Level";

// The levels 级别 offers after 自动, in its order.
constexpr PadesLevel Levels[] = {PadesLevel::BB, PadesLevel::BT, PadesLevel::BLT, PadesLevel::BLTA};

// Opens the application's settings store, named by SettingsOrganization and SettingsApplication;
// every load and save opens a fresh one.
QSettings Settings()
{
    return QSettings(QString::fromLatin1(SettingsOrganization), QString::fromLatin1(SettingsApplication));
}

} // namespace

SigningPanel::SigningPanel(QWidget* parent)
    : QGroupBox(tr("数字签名(&D)"), parent)
{
    // Checkable, so the group's own check box decides whether 保存 signs (isSigning() reads it);
    // until loadSettings() runs it starts unchecked.
    setCheckable(true);
    setChecked(false);
    setToolTip(tr("保存时用证书对盖章后的文件签名；签名的外观就是图章"));
    m_certificate = new QLineEdit(this);
    m_certificate->setPlaceholderText(tr(".p12 或 .pfx 文件"));
    m_browse = new QPushButton(tr("浏览(&B)..."), this);
    m_reason = new QLineEdit(this);
    m_reason->setPlaceholderText(tr("可不填"));
    m_location = new QLineEdit(this);
    m_location->setPlaceholderText(tr("可不填"));
    m_timeStamp = new QLineEdit(this);
    m_timeStamp->setPlaceholderText(tr("可不填，如 http://…"));
    // The items' order is the certify value: choice() passes currentIndex straight on, so 0 means
    // not certifying and 1 to 3 the changes allowed afterwards.
    m_certification = new QComboBox(this);
    m_certification->addItem(tr("不认证"));
    m_certification->addItem(tr("认证：之后不允许任何更改"));
    m_certification->addItem(tr("认证：之后只允许填写表单和签名"));
    m_certification->addItem(tr("认证：之后允许填写表单、签名和加注释"));
    m_certification->setToolTip(tr("认证签名锁定文档：之后只允许所选的更改；只有还没有签名的文件才能认证"));
    // Index 0 is automatic; indices 1 to 4 line up with Levels[0] to Levels[3], so changing either
    // list means changing the other.
    m_level = new QComboBox(this);
    m_level->addItem(tr("自动：有时间戳服务器时为 B-T，否则为 B-B"));
    m_level->addItem(tr("PAdES B-B：只有签名"));
    m_level->addItem(tr("PAdES B-T：加上可信时间"));
    m_level->addItem(tr("PAdES B-LT：再内嵌证书链和吊销信息"));
    m_level->addItem(tr("PAdES B-LTA：再加文档时间戳"));
    m_level->setToolTip(tr("B-T 及以上需要时间戳服务器；B-LT 和 B-LTA 在签名时从证书写明的 OCSP 或 CRL 地址取得吊销信息，"
                           "证书已被吊销时不签名"));
    m_invisible = new QCheckBox(tr("不可见签名：文件上不盖章(&I)"), this);
    m_invisible->setToolTip(tr("只加入数字签名，页面上不出现图章"));

    auto* certificateRow = new QHBoxLayout;
    certificateRow->addWidget(m_certificate, 1);
    certificateRow->addWidget(m_browse);
    auto* form = new QFormLayout(this);
    // A row holding a layout gets no buddy by itself: the label names the field.
    auto* certificateLabel = new QLabel(tr("证书(&C):"), this);
    certificateLabel->setBuddy(m_certificate);
    form->addRow(certificateLabel, certificateRow);
    form->addRow(tr("原因(&R):"), m_reason);
    form->addRow(tr("地点(&L):"), m_location);
    form->addRow(tr("时间戳服务器(&T):"), m_timeStamp);
    form->addRow(tr("级别(&V):"), m_level);
    form->addRow(tr("认证(&F):"), m_certification);
    form->addRow(QString(), m_invisible);

    // The chooser starts from the path in the field; if it returns an empty string (a cancelled
    // dialog), the field is left as it was.
    m_chooseCertificate = [this](const QString& current) {
        return QFileDialog::getOpenFileName(this, tr("选择签名证书"), current,
                                            tr("PKCS#12 证书(*.p12 *.pfx);;所有文件(*)"));
    };
    connect(m_browse, &QPushButton::clicked, this, [this] {
        const QString chosen = m_chooseCertificate(m_certificate->text().trimmed());
        if (!chosen.isEmpty())
            m_certificate->setText(chosen);
    });
}

SigningChoice SigningPanel::choice() const
{
    SigningChoice choice;
    choice.p12Path = m_certificate->text().trimmed();
    choice.reason = m_reason->text().trimmed();
    choice.location = m_location->text().trimmed();
    choice.tsaUrl = m_timeStamp->text().trimmed();
    choice.certify = m_certification->currentIndex();
    choice.invisible = m_invisible->isChecked();
    // Example: index 3 (B-LT) gives Levels[2] = BLT; index 0 leaves choice.level at the value
    // SigningChoice starts with.
    if (const int level = m_level->currentIndex(); level > 0)
        choice.level = Levels[level - 1];
    return choice;
}

void SigningPanel::loadSettings()
{
    const QSettings settings = Settings();
    // A missing key means not signing; the other fields default to empty strings.
    setChecked(settings.value(QLatin1String(KeySign), false).toBool());
    m_certificate->setText(settings.value(QLatin1String(KeyCertificate)).toString());
    m_reason->setText(settings.value(QLatin1String(KeyReason)).toString());
    m_location->setText(settings.value(QLatin1String(KeyLocation)).toString());
    m_timeStamp->setText(settings.value(QLatin1String(KeyTimeStamp)).toString());
    const int level = settings.value(QLatin1String(KeyLevel), 0).toInt();
    // A stored index outside 0..count-1, for example from a list that was longer, falls back to
    // automatic rather than leaving the box unset.
    m_level->setCurrentIndex(level >= 0 && level < m_level->count() ? level : 0);
}

void SigningPanel::saveSettings() const
{
    QSettings settings = Settings();
    // Texts are saved trimmed, as choice() gives them; the level is saved as the box index, not as
    // a PadesLevel.
    const SigningChoice chosen = choice();
    settings.setValue(QLatin1String(KeySign), isChecked());
    settings.setValue(QLatin1String(KeyCertificate), chosen.p12Path);
    settings.setValue(QLatin1String(KeyReason), chosen.reason);
    settings.setValue(QLatin1String(KeyLocation), chosen.location);
    settings.setValue(QLatin1String(KeyTimeStamp), chosen.tsaUrl);
    settings.setValue(QLatin1String(KeyLevel), m_level->currentIndex());
}

} // namespace vermilion
