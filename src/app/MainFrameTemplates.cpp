// The main window's template commands: template files and the built-in
// templates of the template pane.

#include "MainFrame.h"

#include "FileFailureText.h"
#include "BuiltinTemplates.h"
#include "CommandIds.h"
#include "DesignDocument.h"
#include "OutputSeams.h"
#include <QMessageBox>
#include <QFileDialog> // SavePictureDialog.h needs the complete type
#include "SavePictureDialog.h"
#include "TemplateFile.h"
#include "TemplateFileDialogs.h"
#include "TemplateFolder.h"
#include "TemplatePane.h"

#include <QDockWidget>
#include <QFile>
#include <QFileInfo>

namespace vermilion {

void CMainFrame::InstallTemplateCommands()
{
    setCommandHandler(ID_OPEN_TEMPLATE, [this] { OnOpenTemplate(); });
    setCommandHandler(ID_SAVE_TEMPLATE, [this] { OnSaveTemplate(); });
    m_templatePaneContent = new CTemplatePane(
        [this](int id) { ApplyBuiltinTemplate(id); },
        [this](const QString& path) {
            if (OpenTemplateFile(path))
                return;
            ForgetPickedTemplate(); // unreadable: a second click tries again
        },
        TemplateFolder::DefaultRoot(), m_templatePane);
    m_templatePane->setWidget(m_templatePaneContent);
}

TemplateFileDialogs& CMainFrame::templateDialogs()
{
    if (!m_templateDialogs)
        m_templateDialogs = std::make_unique<QtTemplateFileDialogs>(this);
    return *m_templateDialogs;
}

ErrorReporter& CMainFrame::templateErrors()
{
    if (!m_templateErrors)
        m_templateErrors = std::make_unique<MessageBoxErrorReporter>(this);
    return *m_templateErrors;
}

void CMainFrame::setTemplateFileSeams(std::unique_ptr<TemplateFileDialogs> dialogs,
                                      std::unique_ptr<ErrorReporter> errors)
{
    m_templateDialogs = std::move(dialogs);
    m_templateErrors = std::move(errors);
}

void CMainFrame::OnOpenTemplate()
{
    const QString path = templateDialogs().chooseTemplateToOpen();
    if (!path.isEmpty())
        OpenTemplateFile(path);
}

bool CMainFrame::OpenTemplateFile(const QString& path)
{
    if (path.isEmpty())
        return false;
    const TemplateFileResult read = ReadTemplateFile(QFile::encodeName(path).toStdString());
    if (read.status != TemplateFileStatus::Ok) {
        templateErrors().showError(TemplateFileFailureText(read));
        return false;
    }
    const QString name = QFileInfo(path).fileName();
    m_document->replace(SealDesign{*read.record, read.extension}, tr("打开模版 ") + name, name);
    ForgetPickedTemplate();
    m_document->markClean(name);
    RefreshPreview(true);
    return true;
}

void CMainFrame::ForgetPickedTemplate()
{
    if (m_templatePaneContent)
        m_templatePaneContent->ClearSelection();
}

bool CMainFrame::OnSaveTemplate()
{
    templateDialogs().setSuggestedName(m_document->templateName());
    const QString path = templateDialogs().chooseTemplateToSave();
    if (path.isEmpty())
        return false;
    // The file holds the document's design, every field as it was read or
    // set; it replaces an existing file only once it is completely written.
    const SealDesign& design = m_document->design();
    if (design.extension.foreignBlockWouldBeLost() && !AskToDropForeignBlock())
        return false;
    const TemplateFileResult saved
        = WriteTemplateFile(QFile::encodeName(path).toStdString(), design.record, design.extension);
    if (saved.status != TemplateFileStatus::Ok) {
        templateErrors().showError(TemplateFileFailureText(saved));
        return false;
    }
    m_document->markClean(QFileInfo(path).fileName());
    return true;
}

bool CMainFrame::AskToDropForeignBlock()
{
    if (m_foreignBlockQuestion)
        return m_foreignBlockQuestion();
    return QMessageBox::question(this, tr("保存模版"),
                                 tr("这个模版含有较新版本的程序保存的扩展数据，本版本读不懂它们。"
                                    "模版现在用到了实际尺寸、椭圆或做旧，只能以本版本的格式保存，"
                                    "那些扩展数据将会丢失。\n\n仍要保存吗？"),
                                 QMessageBox::Save | QMessageBox::Cancel, QMessageBox::Cancel)
        == QMessageBox::Save;
}

void CMainFrame::ApplyBuiltinTemplate(int id)
{
    if (id == 0)
        return;
    const std::optional<BuiltinDesign> design = LoadBuiltinDesign(id);
    if (!design)
        return;
    const QString name = BuiltinTemplateName(id);
    m_document->replace(SealDesign{design->record, design->extension}, tr("载入模版 ") + name, name);
    m_document->markClean(name);
    RefreshPreview(true);
}

} // namespace vermilion
