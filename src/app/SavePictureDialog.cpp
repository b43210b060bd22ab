#include "SavePictureDialog.h"

#include "DialogPopups.h"

#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QRegularExpression>

namespace vermilion {

namespace {

// The suffix a name filter "XXX(*.ext)" stands for.
QString FilterSuffix(const QString& filter)
{
    static const QRegularExpression pattern(QStringLiteral("\\*\\.(\\w+)\\)"));
    const QRegularExpressionMatch match = pattern.match(filter);
    return match.hasMatch() ? match.captured(1) : QStringLiteral("png");
}

} // namespace

SavePictureDialog::SavePictureDialog(QWidget* owner)
    : m_owner(owner)
{
}

SavePictureDialog::~SavePictureDialog()
{
    delete m_dialog.data();
}

const QStringList& SavePictureDialog::nameFilters()
{
    static const QStringList filters = {
        QStringLiteral("PNG图片(*.png)"),
        QStringLiteral("JPG图片(*.jpg)"),
        QStringLiteral("GIF图片(*.gif)"),
        QStringLiteral("BMP位图(*.bmp)"),
    };
    return filters;
}

QFileDialog* SavePictureDialog::fileDialog()
{
    if (m_dialog)
        return m_dialog;
    auto* dialog = new QFileDialog(m_owner);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setNameFilters(nameFilters());
    dialog->selectNameFilter(nameFilters().first());
    dialog->setDefaultSuffix(QStringLiteral("png"));
    dialog->setOption(QFileDialog::DontConfirmOverwrite, false);
    dialog->selectFile(QStringLiteral("图章_") + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmm")));
    QObject::connect(dialog, &QFileDialog::filterSelected, dialog,
                     [dialog](const QString& filter) { dialog->setDefaultSuffix(FilterSuffix(filter)); });
    CloseDialogPopupsWhenDone(dialog);
    m_dialog = dialog;
    return dialog;
}

QString SavePictureDialog::choosePicturePath()
{
    QFileDialog* dialog = fileDialog();
    if (!m_previous.isEmpty())
        dialog->selectFile(m_previous);
    if (dialog->exec() != QDialog::Accepted)
        return {};
    dialog->setDefaultSuffix(FilterSuffix(dialog->selectedNameFilter()));
    const QStringList files = dialog->selectedFiles();
    if (files.isEmpty() || files.first().isEmpty())
        return {};
    m_previous = QDir::toNativeSeparators(files.first());
    return m_previous;
}

void MessageBoxErrorReporter::showError(const QString& message)
{
    QMessageBox box(QMessageBox::Critical, QStringLiteral("错误"), message, QMessageBox::Ok, m_owner);
    box.exec();
}

} // namespace vermilion
