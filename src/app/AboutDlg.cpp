/*
 * Builds the about box and handles its link. The constructor makes each widget a child of the
 * dialog, fills the texts, and lays the banner above a margined column of texts and buttons.
 * Activating the link reaches OnClickLink, which opens it with the given or the standard opener.
 * It reports a failure through the given error step or a warning box.
 */
#include "AboutDlg.h"

#include "HomePage.h"

#include <QDesktopServices>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vermilion {

UrlOpener DefaultUrlOpener()
{
    // Passes on QDesktopServices' answer, so callers learn whether the address was opened.
    return [](const QUrl& url) { return QDesktopServices::openUrl(url); };
}

namespace {

QString ReadLicence()
{
    // Read from the Qt resource system; when it can't be opened, the result is empty and the
    // licence pane shows no text.
    QFile file(QStringLiteral(":/vermilion/fonts/OFL.txt"));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

} // namespace

CAboutDlg::CAboutDlg(AboutBoxDialogs dialogs, QWidget* parent)
    : QDialog(parent)
    , m_dialogs(std::move(dialogs))
    , m_banner(new QLabel(this))
    , m_version(new QLabel(tr("印艺工坊(Vermilion)，%1 版").arg(QStringLiteral(VERMILION_VERSION)), this))
    , m_maker(new QLabel(tr("岚舟网络 设计制作"), this))
    , m_link(new QLabel(this))
    , m_fontNotice(new QLabel(this))
    , m_licenceButton(new QPushButton(tr("字体许可证(&L)"), this))
    , m_licenceText(new QPlainTextEdit(this))
    , m_ok(new QPushButton(tr("确定"), this))
{
    setWindowTitle(tr("关于 印艺工坊"));

    m_banner->setPixmap(QPixmap(QStringLiteral(":/vermilion/app/about-banner.png")));
    m_banner->setFixedSize(500, 120);
    m_banner->setScaledContents(true);

    const QUrl home = ProjectHomePage();
    m_link->setTextFormat(Qt::RichText);
    // The href takes the encoded address and the visible text its readable form, both HTML-escaped
    // so an & or < cannot break the rich-text label.
    m_link->setText(tr("欢迎访问作者网站：<a href=\"%1\">%2</a>")
                        .arg(QString::fromUtf8(home.toEncoded()).toHtmlEscaped(),
                             home.toDisplayString(QUrl::PreferLocalFile).toHtmlEscaped()));
    // Activation must reach OnClickLink, where a given opener and the error report apply, rather
    // than Qt opening the link itself.
    m_link->setOpenExternalLinks(false);
    m_link->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    connect(m_link, &QLabel::linkActivated, this, &CAboutDlg::OnClickLink);

    m_fontNotice->setWordWrap(true);
    m_fontNotice->setText(tr("图章字体 Vermilion Seal Serif 由 Noto Serif CJK SC 裁剪而成，"
                                         "依 SIL 开放字体许可证 1.1 版（SIL Open Font License 1.1）发布。"));

    m_licenceText->setReadOnly(true);
    m_licenceText->setPlainText(ReadLicence());
    m_licenceText->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    m_licenceText->setMinimumHeight(180);
    // Hidden at first; the checkable button toggles it, and adjustSize refits the fixed-size box
    // to the new height.
    m_licenceText->setVisible(false);
    m_licenceButton->setCheckable(true);
    // Not auto-default, so Enter still reaches OK, the default button.
    m_licenceButton->setAutoDefault(false);
    connect(m_licenceButton, &QPushButton::toggled, this, [this](bool shown) {
        m_licenceText->setVisible(shown);
        adjustSize();
    });

    m_ok->setDefault(true);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* texts = new QVBoxLayout;
    texts->setContentsMargins(16, 10, 16, 10);
    texts->setSpacing(6);
    texts->addWidget(m_version);
    texts->addWidget(m_maker);
    texts->addWidget(m_link);
    texts->addWidget(m_fontNotice);
    texts->addWidget(m_licenceText);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_licenceButton);
    buttons->addStretch();
    buttons->addWidget(m_ok);
    texts->addLayout(buttons);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_banner);
    layout->addLayout(texts);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void CAboutDlg::OnClickLink(const QString& link)
{
    // A given opener wins over the desktop service.
    const UrlOpener open = m_dialogs.openUrl ? m_dialogs.openUrl : DefaultUrlOpener();
    // On success nothing more happens and the box stays open.
    if (open(QUrl(link)))
        return;
    const QString message = UrlNotOpenedMessage(QUrl(link));
    if (m_dialogs.showError)
        m_dialogs.showError(message);
    else
        QMessageBox(QMessageBox::Warning, windowTitle(), message, QMessageBox::Ok, this).exec();
}

} // namespace vermilion
