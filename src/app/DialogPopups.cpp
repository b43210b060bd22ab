/*
 * Connects to the dialog's finished signal, which fires on accept and reject alike, and hides each
 * visible popup of its QCompleter children.
 */
#include "DialogPopups.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QDialog>

namespace vermilion {

void CloseDialogPopupsWhenDone(QDialog* dialog)
{
    QObject::connect(dialog, &QDialog::finished, dialog, [dialog] {
        for (QCompleter* completer : dialog->findChildren<QCompleter*>()) {
            QAbstractItemView* popup = completer->popup();
            if (popup && popup->isVisible())
                popup->hide();
        }
    });
}

} // namespace vermilion
