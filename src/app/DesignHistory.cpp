/*
 * Undo history over a QUndoStack: record() pushes a DesignStep holding the states before and after
 * a change that is already on show, and undoing or redoing that step calls show(), which sets
 * m_current, runs the apply function and emits titleChanged. m_current is the state that record()
 * compares each new state against, and show() keeps it equal to what the stack last put on screen.
 */
#include "DesignHistory.h"

#include <QUndoCommand>
#include <QUndoStack>

#include <cstring>

namespace vermilion {

// templateName is not compared, so a state that differs only in its name counts as the same
// design.
bool DesignState::sameDesign(const DesignState& other) const
{
    // The record is integers and text units without padding.
    return std::memcmp(&record, &other.record, sizeof record) == 0 && extension == other.extension;
}

namespace {

// Steps that may merge share this id; their merge keys must match too.
constexpr int MergeableStep = 1;

class DesignStep : public QUndoCommand {
public:
    DesignStep(DesignHistory* history, DesignState before, DesignState after, const QString& text,
               QString mergeKey)
        : m_history(history)
        , m_before(std::move(before))
        , m_after(std::move(after))
        , m_mergeKey(std::move(mergeKey))
        , m_fixedText(!text.isEmpty())
    {
        setText(m_fixedText ? text : history->describe(m_before, m_after));
    }

    void undo() override { m_history->show(m_before); }
    // QUndoStack::push() calls redo() straight away; skipping that first call keeps the apply
    // function from running a second time for the change already shown.
    void redo() override
    {
        // The change is on show already when the step is made.
        if (m_applied) {
            m_applied = false;
            return;
        }
        m_history->show(m_after);
    }
    // -1 tells QUndoStack never to try merging a step that has no merge key.
    int id() const override { return m_mergeKey.isEmpty() ? -1 : MergeableStep; }
    bool mergeWith(const QUndoCommand* other) override
    {
        // QUndoStack only offers merges between commands with equal id(), and in this file only
        // DesignStep returns MergeableStep.
        const auto* next = static_cast<const DesignStep*>(other);
        if (next->m_mergeKey != m_mergeKey)
            return false;
        m_after = next->m_after;
        if (!m_fixedText)
            setText(m_history->describe(m_before, m_after));
        // A merged step keeps its first before-state. When the latest after-state equals it (say a
        // width dragged from 10 to 12 and back to 10), the step is marked obsolete and the stack
        // drops it.
        setObsolete(m_before.sameDesign(m_after));
        return true;
    }

private:
    DesignHistory* m_history;
    DesignState m_before;
    DesignState m_after;
    QString m_mergeKey;
    bool m_fixedText;
    bool m_applied = true;
};

} // namespace

DesignHistory::DesignHistory(Apply apply, Describe describe, QObject* parent)
    : QObject(parent)
    , m_apply(std::move(apply))
    , m_describe(std::move(describe))
    , m_stack(new QUndoStack(this))
{
    connect(m_stack, &QUndoStack::cleanChanged, this, &DesignHistory::titleChanged);
}

DesignHistory::~DesignHistory() = default;

void DesignHistory::reset(const DesignState& state)
{
    m_stack->clear();
    m_current = state;
    // The empty stack becomes the saved point, so isModified() stays false until a step is
    // recorded.
    m_stack->setClean();
    emit titleChanged();
}

bool DesignHistory::record(const DesignState& now, const QString& text, const QString& mergeKey)
{
    if (now.sameDesign(m_current)) {
        if (now.templateName != m_current.templateName) {
            m_current.templateName = now.templateName;
            emit titleChanged();
        }
        return false;
    }
    const DesignState before = m_current;
    m_current = now;
    m_stack->push(new DesignStep(this, before, now, text, mergeKey));
    emit titleChanged();
    return true;
}

void DesignHistory::markClean(const QString& templateName)
{
    m_current.templateName = templateName;
    m_stack->setClean();
    emit titleChanged();
}

bool DesignHistory::isModified() const
{
    return !m_stack->isClean();
}

void DesignHistory::show(const DesignState& state)
{
    m_current = state;
    if (m_apply)
        m_apply(state);
    emit titleChanged();
}

QString DesignHistory::describe(const DesignState& before, const DesignState& after) const
{
    return m_describe ? m_describe(before, after) : QString();
}

} // namespace vermilion
