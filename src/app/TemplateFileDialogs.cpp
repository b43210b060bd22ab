/*
 * Creates the template commands' open and save file dialogs on first use and keeps them for later
 * runs, owned by the owner widget and tracked through QPointer. Run shows a dialog modally,
 * starting at the path chosen the time before, and stores each accepted choice back as the next
 * start. The save dialog's default suffix follows its selected filter, and chooseTemplateToSave
 * puts the suggested name in the folder of the last save.
 */
#include "TemplateFileDialogs.h"

#include "DialogPopups.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QDir>
#include <QFileInfo>

namespace vermilion {

QtTemplateFileDialogs::QtTemplateFileDialogs(QWidget* owner)
    : m_owner(owner)
{
}

// If the owner widget has already destroyed a dialog, the QPointer is null and deleting null does
// nothing.
QtTemplateFileDialogs::~QtTemplateFileDialogs()
{
    delete m_open.data();
    delete m_save.data();
}

const QStringList& QtTemplateFileDialogs::nameFilters()
{
    // Built and translated once, at the first call. The order matters: saveDialog tells the JSON
    // filter by its index 1.
    static const QStringList filters{QCoreApplication::translate("TemplateFileDialogs", "模版文件(*.cst *.json)"),
                                     QCoreApplication::translate("TemplateFileDialogs", "JSON 模版(*.json)"),
                                     QCoreApplication::translate("TemplateFileDialogs", "所有文件(*)")};
    return filters;
}

QString QtTemplateFileDialogs::suggestedSaveName()
{
    return QCoreApplication::translate("TemplateFileDialogs", "新建图章模版");
}

QFileDialog* QtTemplateFileDialogs::openDialog()
{
    if (m_open.isNull()) {
        m_open = new QFileDialog(m_owner);
        m_open->setObjectName(QStringLiteral("OpenTemplateDialog"));
        m_open->setAcceptMode(QFileDialog::AcceptOpen);
        m_open->setFileMode(QFileDialog::ExistingFile);
        m_open->setNameFilters(nameFilters());
        m_open->selectNameFilter(nameFilters().first());
        CloseDialogPopupsWhenDone(m_open);
    }
    return m_open;
}

QFileDialog* QtTemplateFileDialogs::saveDialog()
{
    if (m_save.isNull()) {
        m_save = new QFileDialog(m_owner);
        m_save->setObjectName(QStringLiteral("SaveTemplateDialog"));
        m_save->setAcceptMode(QFileDialog::AcceptSave);
        m_save->setFileMode(QFileDialog::AnyFile);
        m_save->setNameFilters(nameFilters());
        m_save->selectNameFilter(nameFilters().first());
        m_save->setDefaultSuffix(QStringLiteral("cst"));
        // A name typed without a suffix gets the chosen kind's.
        QObject::connect(m_save, &QFileDialog::filterSelected, m_save, [dialog = m_save.data()](const QString& filter) {
            // For example, with "JSON 模版(*.json)" chosen, a typed "印" is saved as "印.json"; with
            // either other filter it becomes "印.cst".
            dialog->setDefaultSuffix(filter == nameFilters().at(1) ? QStringLiteral("json") : QStringLiteral("cst"));
        });
        // Turns the overwrite question back on, so replacing an existing file is confirmed first.
        m_save->setOption(QFileDialog::DontConfirmOverwrite, false);
        m_save->selectFile(suggestedSaveName());
        CloseDialogPopupsWhenDone(m_save);
    }
    return m_save;
}

// A non-empty `previous` opens the dialog in its folder with its name selected; an empty one
// leaves the dialog as its last run left it. `previous` changes only on an accepted, non-empty
// choice; cancelling returns an empty string and keeps it.
QString QtTemplateFileDialogs::Run(QFileDialog* dialog, QString& previous)
{
    if (!previous.isEmpty()) {
        dialog->setDirectory(QFileInfo(previous).absolutePath());
        dialog->selectFile(QFileInfo(previous).fileName());
    }
    if (dialog->exec() != QDialog::Accepted)
        return {};
    const QStringList chosen = dialog->selectedFiles();
    if (chosen.isEmpty() || chosen.first().isEmpty())
        return {};
    previous = chosen.first();
    return previous;
}

QString QtTemplateFileDialogs::chooseTemplateToOpen()
{
    // The open dialog keeps its own last path, apart from the save dialog's.
    return Run(openDialog(), m_previousOpen);
}

// With no suggested name, this behaves like the open side and starts from the last save.
QString QtTemplateFileDialogs::chooseTemplateToSave()
{
    QFileDialog* dialog = saveDialog();
    if (m_suggestedName.isEmpty())
        return Run(dialog, m_previousSave);
    // The design's own name, in the folder of the last save.
    QString suggestion = m_suggestedName;
    if (!m_previousSave.isEmpty())
        suggestion = QFileInfo(m_previousSave).dir().filePath(m_suggestedName);
    else
        dialog->selectFile(m_suggestedName);
    // Run writes its choice into the local `suggestion`, not the member, so the last save is
    // recorded here.
    const QString chosen = Run(dialog, suggestion);
    if (!chosen.isEmpty())
        m_previousSave = chosen;
    return chosen;
}

} // namespace vermilion
