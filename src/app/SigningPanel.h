#pragma once

#include "SigningChoice.h"

#include <QGroupBox>

#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace vermilion {

// The group 数字签名 of the stamping window: whether 保存 signs, with which
// certificate file (.p12, .pfx), and the signature's reason, location and
// time-stamp server, whether it certifies the document, and whether it shows
// no seal. What is chosen is remembered in the settings, but for the
// certification and the invisible signature, which are chosen for each
// document; the password never is (it is asked for at each signing).
class SigningPanel : public QGroupBox {
    Q_OBJECT
public:
    explicit SigningPanel(QWidget* parent = nullptr);

    bool isSigning() const { return isChecked(); }
    // The choice as typed, trimmed.
    SigningChoice choice() const;

    // The remembered choice, and remembering the present one.
    void loadSettings();
    void saveSettings() const;

    // Seam: which certificate file to use (the present one in, a path or
    // nothing out).
    void setCertificateChooser(std::function<QString(const QString&)> chooser) { m_chooseCertificate = std::move(chooser); }

    QLineEdit* certificateEdit() const { return m_certificate; }
    QLineEdit* reasonEdit() const { return m_reason; }
    QLineEdit* locationEdit() const { return m_location; }
    QLineEdit* timeStampEdit() const { return m_timeStamp; }
    QPushButton* browseButton() const { return m_browse; }
    // 认证: not certifying (index 0), or the changes allowed after (1 to 3).
    QComboBox* certificationBox() const { return m_certification; }
    QCheckBox* invisibleBox() const { return m_invisible; }
    // 级别: automatic (index 0), then PAdES B-B, B-T, B-LT and B-LTA; remembered.
    QComboBox* levelBox() const { return m_level; }

private:
    QLineEdit* m_certificate = nullptr;
    QLineEdit* m_reason = nullptr;
    QLineEdit* m_location = nullptr;
    QLineEdit* m_timeStamp = nullptr;
    QPushButton* m_browse = nullptr;
    QComboBox* m_certification = nullptr;
    QComboBox* m_level = nullptr;
    QCheckBox* m_invisible = nullptr;
    std::function<QString(const QString&)> m_chooseCertificate;
};

} // namespace vermilion
