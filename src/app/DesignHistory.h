#pragma once

#include "SealExtension.h"
#include "SealTemplate.h"

#include <QObject>
#include <QString>

#include <functional>

class QUndoStack;

namespace vermilion {

// One state of the design: the record, what it holds beyond the record, and
// the name of the template it came from (empty: none), shown in the title.
struct DesignState {
    SealTemplate record{};
    SealExtension extension;
    QString templateName;

    // The same seal (the name aside).
    bool sameDesign(const DesignState& other) const;
};

// The design's undo history. Every change is applied first and recorded
// after, as one step holding the state before and after it; undoing or
// redoing a step hands the state to show to the apply function. The state
// last saved or loaded is the clean one: the design is modified while the
// history is anywhere else.
class DesignHistory : public QObject {
    Q_OBJECT
public:
    using Apply = std::function<void(const DesignState&)>;
    // The text of a step from its two states (used again when steps merge).
    using Describe = std::function<QString(const DesignState& before, const DesignState& after)>;

    DesignHistory(Apply apply, Describe describe, QObject* parent = nullptr);
    ~DesignHistory() override;

    QUndoStack* stack() const { return m_stack; }
    const DesignState& current() const { return m_current; }

    // Forgets every step: the state is the new start, and clean.
    void reset(const DesignState& state);
    // Records the change from the current state to `now`, already shown.
    // `text` names the step; empty: the describe function's text. Steps with
    // the same non-empty merge key that follow each other become one (a
    // value that keeps changing); a merged step that ends where it began is
    // dropped. False when the design did not change (a new name alone is
    // kept without a step).
    bool record(const DesignState& now, const QString& text = {}, const QString& mergeKey = {});
    // The state on show is the one saved or loaded now.
    void markClean(const QString& templateName);
    bool isModified() const;

    // Used by the steps.
    void show(const DesignState& state);
    QString describe(const DesignState& before, const DesignState& after) const;

signals:
    // The modified state or the template's name changed.
    void titleChanged();

private:
    Apply m_apply;
    Describe m_describe;
    QUndoStack* m_stack;
    DesignState m_current;
};

} // namespace vermilion
