#pragma once

#include "DesignFields.h"
#include "SealDesign.h"

#include <QObject>
#include <QString>

#include <optional>
#include <span>

class QUndoStack;

namespace vermilion {

// The design being edited, with its history: the one place the design
// lives. Every change goes through it (a field set, a design replaced under
// a step's name) and becomes one undo step; it tells what changed. The
// state last saved or loaded is the clean one: the design is modified while
// the history is anywhere else. Widget-free: the grid, the preview and the
// commands are its views and callers.
class DesignDocument : public QObject {
    Q_OBJECT
public:
    explicit DesignDocument(QObject* parent = nullptr);
    ~DesignDocument() override;

    const SealDesign& design() const { return m_current.design; }
    // The template the design came from (empty: none), shown in the title.
    const QString& templateName() const { return m_current.templateName; }
    QUndoStack* undoStack() const { return m_stack; }
    // Unsaved changes since the template was last opened, saved or loaded.
    bool isModified() const;

    // Starts afresh: the design, no steps, clean.
    void reset(const SealDesign& design, const QString& templateName = {});
    // Sets fields under their rules as one step, named after the first
    // field's change ("文字1 大小 20 → 24"). Live edits (a spin arrow, the
    // wheel, a palette pick) of the same field that follow each other are
    // one step; one that ends where it began is dropped. False when nothing
    // changed.
    bool setFields(std::span<const FieldEdit> edits, bool live = false);
    bool setField(const FieldRef& ref, const FieldValue& value, bool live = false);
    // Replaces the design as one step named `stepName`; with a template
    // name, the design now comes from that template. False when the design
    // did not change (a new name alone is kept without a step).
    bool replace(const SealDesign& design, const QString& stepName, std::optional<QString> templateName = {});
    // Puts a design in place without a step (the state the next step starts
    // from), as showing a record in the grid once did.
    void assign(const SealDesign& design);
    // The design on show is the one saved or loaded now, from that template.
    void markClean(const QString& templateName);

    // The name of a step from its two designs: the one changed value in the
    // grid's words, or "修改图章样式".
    static QString stepText(const SealDesign& before, const SealDesign& after);

signals:
    // Fields were set (the grid that sent them shows them already).
    void fieldsChanged();
    // The whole design may have changed: replaced, assigned, reset, or a
    // step undone or redone.
    void designReplaced();
    // A step was undone or redone (after designReplaced).
    void historyMoved();
    // The modified state or the template's name changed.
    void titleChanged();

private:
    struct State {
        SealDesign design;
        QString templateName;
    };
    class Step;

    bool record(const State& now, const QString& text, const QString& mergeKey);
    void show(const State& state);

    QUndoStack* m_stack;
    State m_current;
};

} // namespace vermilion
