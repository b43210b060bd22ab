// The main window's editing: the document's undo history as commands, its
// modified state in the title, the question on quitting with unsaved changes, and taking a
// typed value before a command reads the design.

#include "MainFrame.h"

#include "CommandDialogs.h"
#include "CommandIds.h"
#include "DesignDocument.h"
#include "PropertiesWnd.h"
#include "UndoActions.h"

#include <QAction>
#include <QIcon>
#include <QUndoStack>

namespace vermilion {

void CMainFrame::BuildEditCommands()
{
    QUndoStack* stack = m_document->undoStack();

    QAction* undo = AddCommand(ID_EDIT_UNDO, tr("撤销(&U)"), QKeySequence(Qt::CTRL | Qt::Key_Z));
    undo->setIcon(QIcon(QStringLiteral(":/vermilion/app/icons/undo.png")));
    QAction* redo = AddCommand(ID_EDIT_REDO, tr("重做(&R)"));
    redo->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    redo->setIcon(QIcon(QStringLiteral(":/vermilion/app/icons/redo.png")));
    setCommandHandler(ID_EDIT_UNDO, [this] {
        // A value typed but not taken is the last change: it is taken, then undone.
        CommitOpenEditor();
        m_document->undoStack()->undo();
    });
    setCommandHandler(ID_EDIT_REDO, [this] {
        CommitOpenEditor();
        m_document->undoStack()->redo();
    });

    // Enabled only with something to undo or redo; the prompt names the step.
    FollowUndoStack(stack, undo, redo);
    connect(m_document.get(), &DesignDocument::titleChanged, this, &CMainFrame::UpdateTitle);
}

void CMainFrame::ConnectDocument()
{
    // The grid shows every design the document puts in place; the fields
    // the grid sent it shows already.
    connect(m_document.get(), &DesignDocument::designReplaced, this,
            [this] { m_wndProperties->ShowDesign(m_document->design()); });
    // A step undone or redone: the design is no longer the picked template's.
    connect(m_document.get(), &DesignDocument::historyMoved, this, [this] {
        ForgetPickedTemplate();
        RefreshPreview(true);
    });
}

bool CMainFrame::isDesignModified() const
{
    return m_document->isModified();
}

void CMainFrame::CommitOpenEditor()
{
    if (!m_wndProperties || !m_wndProperties->CommitOpenEditor())
        return;
    // The command reads the seal now, not after the queued refresh.
    if (!m_renderService) {
        m_editRefreshQueued = false; // this render is the one queued
        RefreshPreview(true);
        return;
    }
    // The queued refresh stays: its request outdates a render still running.
    m_renderer.RenderSeal();
    RefreshPreview(false);
}

void CMainFrame::UpdateTitle()
{
    const QString name = m_document->templateName();
    setWindowTitle(name.isEmpty() ? tr("印艺工坊") + QStringLiteral("[*]")
                                  : name + QStringLiteral("[*] - ") + tr("印艺工坊"));
    setWindowModified(m_document->isModified());
}

bool CMainFrame::MaySaveChanges()
{
    CommitOpenEditor();
    if (!isDesignModified())
        return true;
    switch (m_dialogs->askToSaveChanges(m_document->templateName())) {
    case SaveChoice::Save:
        return OnSaveTemplate();
    case SaveChoice::Discard:
        return true;
    case SaveChoice::Cancel:
        break;
    }
    return false;
}

} // namespace vermilion
