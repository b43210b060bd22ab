/*
 * Builds a modal dialog with a wrapping label, a masked line edit and OK/Cancel buttons, and
 * returns the typed text as UTF-8 only when the dialog is accepted.
 */
#include "PasswordPrompt.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace vermilion {

std::optional<QByteArray> AskPassword(QWidget* parent, const QString& title, const QString& label)
{
    QDialog dialog(parent);
    dialog.setWindowTitle(title);
    auto* text = new QLabel(label, &dialog);
    text->setWordWrap(true);
    auto* field = new QLineEdit(&dialog);
    field->setEchoMode(QLineEdit::Password);
    // Nothing typed here is offered back later or kept by the input method.
    field->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
    // With the field as the label's buddy, a shortcut in the label moves focus to the field.
    text->setBuddy(field);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(text);
    layout->addWidget(field);
    layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    dialog.setMinimumWidth(360);
    // Focus is set before exec so typing goes straight into the field.
    field->setFocus();
    const bool accepted = dialog.exec() == QDialog::Accepted;
    std::optional<QByteArray> password;
    // Cancel or closing the dialog yields an empty optional; OK with nothing typed yields an empty
    // array, not an empty optional.
    if (accepted)
        password = field->text().toUtf8();
    // The field is cleared on both outcomes, before the dialog is destroyed at return.
    field->clear();
    return password;
}

} // namespace vermilion
