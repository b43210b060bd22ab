/*
 * Supplies the standard modal dialogs used when a member of EditorDialogs is left empty, and the
 * font description that new font cells start from. Each chooser opens its dialog modally and
 * returns nothing or false when the user cancels, leaving the caller's values as they were.
 */
#include "EditorSeams.h"

#include "SealFontSelectDlg.h"

#include <QColorDialog>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>

namespace vermilion {

SealLogFont DefaultGuiLogFont()
{
    const QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    SealLogFont lf;
    // A longer system family name is cut to MaxFaceNameUnits UTF-16 units rather than rejected.
    lf.faceName = font.family().left(MaxFaceNameUnits);
    lf.weight = int(font.weight());
    lf.italic = font.italic() ? 1 : 0;
    lf.underline = font.underline() ? 1 : 0;
    return lf;
}

std::optional<QColor> StandardChooseColor(const QColor& initial, QWidget* parent)
{
    const QColor chosen = QColorDialog::getColor(initial, parent, QCoreApplication::translate("EditorSeams", "颜色"));
    // QColorDialog::getColor returns an invalid colour on cancel, which becomes nothing here.
    if (!chosen.isValid())
        return std::nullopt;
    return chosen;
}

bool StandardChooseFont(SealLogFont& font, QWidget* parent)
{
    CSealFontSelectDlg dialog(parent);
    // An empty face name keeps the dialog's own default face; weight, italic and underline are
    // always copied in.
    if (!font.faceName.isEmpty())
        dialog.m_lf.faceName = font.faceName;
    dialog.m_lf.weight = font.weight;
    dialog.m_lf.italic = font.italic;
    dialog.m_lf.underline = font.underline;
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // The caller's font is overwritten only on acceptance.
    font = dialog.m_lf;
    return true;
}

std::optional<QString> StandardChooseOpenFile(const QString& current, const QStringList& nameFilters,
                                              const QString& defaultSuffix, QWidget* parent)
{
    QFileDialog dialog(parent);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(nameFilters);
    dialog.setDefaultSuffix(defaultSuffix);
    // With a current file, the dialog opens in its folder with its name selected; an empty path
    // keeps the dialog's default folder.
    if (!current.isEmpty()) {
        const QFileInfo info(current);
        dialog.setDirectory(info.absolutePath());
        dialog.selectFile(info.fileName());
    }
    // An accepted dialog with no selected file counts as a cancel.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

} // namespace vermilion
