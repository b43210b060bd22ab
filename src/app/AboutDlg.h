#pragma once

#include "ShellSeams.h"

#include <QDialog>

#include <functional>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace vermilion {

// The about box's dialog step and the desktop service it uses. Each member
// may be left empty: the standard one is used then.
struct AboutBoxDialogs {
    // Opens the maker's web site.
    UrlOpener openUrl;
    // Says that the site could not be opened (a message box).
    std::function<void(const QString& message)> showError;
};

// The about box "关于 印艺工坊": banner, version, maker, a link to the
// maker's web site, and the licence of the seal font shipped with the program.
class CAboutDlg : public QDialog {
    Q_OBJECT
public:
    explicit CAboutDlg(AboutBoxDialogs dialogs = {}, QWidget* parent = nullptr);

    QLabel* bannerLabel() const { return m_banner; }
    QLabel* versionLabel() const { return m_version; }
    QLabel* makerLabel() const { return m_maker; }
    QLabel* linkLabel() const { return m_link; }
    QLabel* fontNoticeLabel() const { return m_fontNotice; }
    QPushButton* licenceButton() const { return m_licenceButton; }
    QPlainTextEdit* licenceText() const { return m_licenceText; }
    QPushButton* okButton() const { return m_ok; }

    // The link's handler: opens the maker's web site and leaves the box
    // open; says so when the site could not be opened.
    void OnClickLink(const QString& link);

private:
    AboutBoxDialogs m_dialogs;
    QLabel* m_banner;
    QLabel* m_version;
    QLabel* m_maker;
    QLabel* m_link;
    QLabel* m_fontNotice;
    QPushButton* m_licenceButton;
    QPlainTextEdit* m_licenceText;
    QPushButton* m_ok;
};

} // namespace vermilion
