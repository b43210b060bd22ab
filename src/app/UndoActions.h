#pragma once

class QAction;
class QUndoStack;

namespace vermilion {

// Keeps the undo and redo actions in step with the stack: each is enabled
// only with something to undo or redo, and its prompt and tooltip name the
// step ("撤销：移动 文字1 …").
void FollowUndoStack(QUndoStack* stack, QAction* undo, QAction* redo);

} // namespace vermilion
