/*
 * Supplies each dialog step the main window's commands need. Every method first calls the matching
 * member of the given MainFrameDialogs. Only when that member is empty does it fall back to a
 * standard Qt dialog or message box placed on the owner widget. The save-picture and template-file
 * dialogs are created on first use and kept in unique pointers, and the template one is shared by
 * open and save.
 */
#include "CommandDialogs.h"

#include "MainFrame.h"
#include <QFileDialog> // SavePictureDialog.h needs the complete type
#include "SavePictureDialog.h"
#include "DraftRecoveryDialog.h"
#include "TemplateFileDialogs.h"

#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>

namespace vermilion {

namespace {

SaveChoice AskToSaveChangesBox(QWidget* parent, const QString& name)
{
    // An empty name gets the wording for an unsaved style; otherwise the template's name is
    // quoted.
    QMessageBox box(QMessageBox::Warning, CMainFrame::tr("印艺工坊"),
                    name.isEmpty() ? CMainFrame::tr("图章样式已修改，退出前要保存为模版吗？")
                                   : CMainFrame::tr("模版“%1”已修改，退出前要保存吗？").arg(name),
                    QMessageBox::NoButton, parent);
    QPushButton* save = box.addButton(CMainFrame::tr("保存"), QMessageBox::AcceptRole);
    QPushButton* discard = box.addButton(CMainFrame::tr("不保存"), QMessageBox::DestructiveRole);
    QPushButton* cancel = box.addButton(CMainFrame::tr("取消"), QMessageBox::RejectRole);
    box.setDefaultButton(save);
    // Esc picks Cancel; any answer that is neither Save nor Discard counts as Cancel.
    box.setEscapeButton(cancel);
    box.exec();
    if (box.clickedButton() == save)
        return SaveChoice::Save;
    if (box.clickedButton() == discard)
        return SaveChoice::Discard;
    return SaveChoice::Cancel;
}

} // namespace

CommandDialogs::CommandDialogs(QWidget* owner)
    : m_owner(owner)
{
}

// Defined here, where the kept dialogs' headers are included, since unique_ptr needs their
// complete types to delete them.
CommandDialogs::~CommandDialogs() = default;

void CommandDialogs::setGiven(MainFrameDialogs dialogs)
{
    m_given = std::move(dialogs);
}

std::optional<PictureChoice> CommandDialogs::choosePicture(const QString& suggestedName)
{
    if (m_given.choosePicture)
        return m_given.choosePicture();
    if (!m_standardPicture)
        m_standardPicture = std::make_unique<SavePictureDialog>(m_owner);
    // The kept dialog gets the current name on every call, so an earlier suggestion never lingers.
    m_standardPicture->setSuggestedName(suggestedName);
    return m_standardPicture->choose();
}

void CommandDialogs::releasePictureDialog()
{
    // The next choosePicture then makes a fresh dialog.
    m_standardPicture.reset();
}

QString CommandDialogs::chooseTemplateToOpen()
{
    if (m_given.chooseTemplateToOpen)
        return m_given.chooseTemplateToOpen();
    if (!m_standardTemplates)
        m_standardTemplates = std::make_unique<QtTemplateFileDialogs>(m_owner);
    return m_standardTemplates->chooseTemplateToOpen();
}

QString CommandDialogs::chooseTemplateToSave(const QString& suggestedName)
{
    if (m_given.chooseTemplateToSave)
        return m_given.chooseTemplateToSave(suggestedName);
    if (!m_standardTemplates)
        m_standardTemplates = std::make_unique<QtTemplateFileDialogs>(m_owner);
    m_standardTemplates->setSuggestedName(suggestedName);
    return m_standardTemplates->chooseTemplateToSave();
}

bool CommandDialogs::choosePrinter(QPrinter& printer)
{
    if (m_given.choosePrinter)
        return m_given.choosePrinter(printer);
    // The print dialog writes the chosen settings into printer; the result is true only when it is
    // accepted.
    QPrintDialog dialog(&printer, m_owner);
    return dialog.exec() == QDialog::Accepted;
}

QString CommandDialogs::choosePdf()
{
    if (m_given.choosePdf)
        return m_given.choosePdf();
    // An empty path when the user cancels.
    return QFileDialog::getOpenFileName(m_owner, CMainFrame::tr("选择要盖章的PDF文件"), QString(),
                                        CMainFrame::tr("PDF文档(*.pdf);;所有文件(*)"));
}

void CommandDialogs::runWindow(QDialog& window)
{
    if (m_given.runWindow)
        m_given.runWindow(window);
    else
        window.exec();
}

SaveChoice CommandDialogs::askToSaveChanges(const QString& templateName)
{
    if (m_given.askToSaveChanges)
        return m_given.askToSaveChanges(templateName);
    return AskToSaveChangesBox(m_owner, templateName);
}

bool CommandDialogs::askToDropForeignBlock()
{
    if (m_given.askToDropForeignBlock)
        return m_given.askToDropForeignBlock();
    // Cancel is the default button, so Enter keeps the foreign data; the result is true only for
    // Save.
    return QMessageBox::question(m_owner, CMainFrame::tr("保存模版"),
                                 CMainFrame::tr("这个模版含有较新版本的程序保存的扩展数据，本版本读不懂它们。"
                                                "模版现在用到了实际尺寸、椭圆或做旧，只能以本版本的格式保存，"
                                                "那些扩展数据将会丢失。\n\n仍要保存吗？"),
                                 QMessageBox::Save | QMessageBox::Cancel, QMessageBox::Cancel)
        == QMessageBox::Save;
}

DraftChoice CommandDialogs::askToRestoreDrafts(const QList<DraftInfo>& drafts)
{
    if (m_given.askToRestoreDrafts)
        return m_given.askToRestoreDrafts(drafts);
    DraftRecoveryDialog dialog(drafts, m_owner);
    // The choice is read after the modal run ends, whatever closed it.
    dialog.exec();
    return dialog.choice();
}

void CommandDialogs::showError(const QString& message)
{
    if (m_given.showError)
        m_given.showError(message);
    else
        MessageBoxErrorReporter(m_owner).showError(message);
}

void CommandDialogs::showWarning(const QString& message)
{
    if (m_given.showWarning)
        m_given.showWarning(message);
    else
        MessageBoxErrorReporter(m_owner).showWarning(message);
}

bool CommandDialogs::openUrl(const QUrl& url)
{
    // Falls back to the desktop opener the about box also uses.
    return m_given.openUrl ? m_given.openUrl(url) : DefaultUrlOpener()(url);
}

} // namespace vermilion
