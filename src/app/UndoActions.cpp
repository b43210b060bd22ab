/*
 * Ties the undo and redo actions to a QUndoStack through one lambda that refreshes their enabled
 * state, status tips and tooltips from the stack.
 */
#include "UndoActions.h"

#include "MainFrame.h"

#include <QAction>
#include <QUndoStack>

namespace vermilion {

void FollowUndoStack(QUndoStack* stack, QAction* undo, QAction* redo)
{
    auto follow = [stack, undo, redo] {
        undo->setEnabled(stack->canUndo());
        redo->setEnabled(stack->canRedo());
        const QString undoText = stack->undoText();
        const QString redoText = stack->redoText();
        undo->setStatusTip(undoText.isEmpty() ? CMainFrame::tr("撤销上一步修改") : CMainFrame::tr("撤销：") + undoText);
        redo->setStatusTip(redoText.isEmpty() ? CMainFrame::tr("重做撤销的修改") : CMainFrame::tr("重做：") + redoText);
        undo->setToolTip(undoText.isEmpty() ? CMainFrame::tr("撤销") : CMainFrame::tr("撤销 ") + undoText);
        redo->setToolTip(redoText.isEmpty() ? CMainFrame::tr("重做") : CMainFrame::tr("重做 ") + redoText);
    };
    // The undo action is the context, so both connections end when it is destroyed. The direct
    // call below sets the state before any signal arrives.
    QObject::connect(stack, &QUndoStack::indexChanged, undo, follow);
    QObject::connect(stack, &QUndoStack::cleanChanged, undo, follow);
    follow();
}

} // namespace vermilion
