// The main window's template pane and its template commands, connected to
// TemplateCommands.

#include "MainFrame.h"

#include "CommandDialogs.h"
#include "CommandIds.h"
#include "TemplateCommands.h"
#include "TemplateFolder.h"
#include "TemplatePane.h"

#include <QDockWidget>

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

void CMainFrame::OnOpenTemplate()
{
    const QString path = m_dialogs->chooseTemplateToOpen();
    if (!path.isEmpty())
        OpenTemplateFile(path);
}

bool CMainFrame::OpenTemplateFile(const QString& path)
{
    if (!OpenTemplateInto(*m_document, *m_dialogs, path))
        return false;
    ForgetPickedTemplate();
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
    return SaveTemplateFrom(*m_document, *m_dialogs);
}

void CMainFrame::ApplyBuiltinTemplate(int id)
{
    if (LoadBuiltinTemplateInto(*m_document, id))
        RefreshPreview(true);
}

} // namespace vermilion
