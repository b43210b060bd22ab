#pragma once

#include <QUndoCommand>

namespace vermilion {

// An undo step for a change that is made before the step is recorded: the
// document applies an edit at once (the seal redraws while a value is still
// being typed) and only then hands the step to the history. QUndoStack::push
// redoes a step as it takes it; for such a step that first redo is the
// record of what was done, not a second doing of it. So redo() leaves the
// first call alone and hands every later one (after an undo) to
// redoChange(). Steps of this kind implement undo() and redoChange().
class AlreadyDoneStep : public QUndoCommand {
public:
    using QUndoCommand::QUndoCommand;

    void redo() final
    {
        if (m_beingRecorded) {
            m_beingRecorded = false;
            return;
        }
        redoChange();
    }

protected:
    virtual void redoChange() = 0;

private:
    bool m_beingRecorded = true;
};

} // namespace vermilion
