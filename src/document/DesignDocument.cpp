/*
 * Keeps the current design and template name, and turns each change into a Step on a QUndoStack.
 * setFields and replace build the new state, record pushes a Step holding the states before and
 * after, and undo or redo hands one of them back through show. Live edits of one field merge while
 * their keys match. The stack's clean state drives isModified and titleChanged, while assign and
 * markClean change the current state without a step.
 */
#include "DesignDocument.h"

#include "AlreadyDoneStep.h"
#include "DesignChangeText.h"
#include "FieldTexts.h"

#include <QCoreApplication>
#include <QUndoCommand>
#include <QUndoStack>

namespace vermilion {

namespace {

// Steps that may merge share this id; their merge keys must match too.
constexpr int MergeableStep = 1;

} // namespace

// One step: the state before and after it, each with its template name. The
// document is in the state after when the step is recorded.
class DesignDocument::Step : public AlreadyDoneStep {
public:
    Step(DesignDocument* document, State before, State after, const QString& text, QString mergeKey)
        : m_document(document)
        , m_before(std::move(before))
        , m_after(std::move(after))
        , m_mergeKey(std::move(mergeKey))
        , m_fixedText(!text.isEmpty())
    {
        // A caller's text is kept for the life of the step; without one, the name is derived from
        // the two designs, and derived again after each merge.
        setText(m_fixedText ? text : stepText(m_before.design, m_after.design));
    }

    void undo() override { m_document->show(m_before); }
    void redoChange() override { m_document->show(m_after); }
    // An empty key gives -1, which QUndoStack never merges; every keyed step shares one id, so
    // mergeWith must compare the keys itself.
    int id() const override { return m_mergeKey.isEmpty() ? -1 : MergeableStep; }
    bool mergeWith(const QUndoCommand* other) override
    {
        const auto* next = static_cast<const Step*>(other);
        if (next->m_mergeKey != m_mergeKey)
            return false;
        // Live edits of 文字1 大小 20 → 22 and then 22 → 24 become one step, 20 → 24: the first step's
        // before is kept and the later step's after is taken.
        m_after = next->m_after;
        if (!m_fixedText)
            setText(stepText(m_before.design, m_after.design));
        // An edit back to 20 leaves before equal to after, and the stack then drops the obsolete
        // step.
        setObsolete(m_before.design == m_after.design);
        return true;
    }

private:
    DesignDocument* m_document;
    State m_before;
    State m_after;
    QString m_mergeKey;
    bool m_fixedText;
};

DesignDocument::DesignDocument(QObject* parent)
    : QObject(parent)
    , m_stack(new QUndoStack(this))
{
    connect(m_stack, &QUndoStack::cleanChanged, this, &DesignDocument::titleChanged);
}

DesignDocument::~DesignDocument() = default;

bool DesignDocument::isModified() const
{
    return !m_stack->isClean();
}

QString DesignDocument::stepText(const SealDesign& before, const SealDesign& after)
{
    const DesignChange change = DescribeDesignChange(before, after);
    return change.changedFields == 1 ? change.text
                                     : QCoreApplication::translate("vermilion::CMainFrame", "修改图章样式");
}

void DesignDocument::reset(const SealDesign& design, const QString& templateName)
{
    // Clearing first lets setClean mark the empty history as the clean point.
    m_stack->clear();
    m_current = State{design, templateName};
    m_stack->setClean();
    emit designReplaced();
    emit titleChanged();
}

bool DesignDocument::setField(const FieldRef& ref, const FieldValue& value, bool live)
{
    const FieldEdit edit{ref, value};
    return setFields(std::span<const FieldEdit>(&edit, 1), live);
}

bool DesignDocument::setFields(std::span<const FieldEdit> edits, bool live)
{
    if (edits.empty())
        return false;
    // Edits go into a copy, each one seeing those before it, so m_current stays the before state
    // until record.
    State now = m_current;
    for (const FieldEdit& edit : edits)
        edit.ref.field().set(now.design, edit.ref.item, edit.value);
    if (now.design == m_current.design)
        return false;
    // Several fields set together (a side and the side that keeps the
    // aspect) are named after the first.
    QString text;
    if (edits.size() > 1) {
        const FieldRef& first = edits.front().ref;
        const QString group = FieldGroupText(first.group, first.item);
        text = QStringLiteral("%1%2 %3 → %4")
                   .arg(group.isEmpty() ? QString() : group + QLatin1Char(' '), ShownFieldText(first.field().label),
                        FieldValueText(first.field(), m_current.design, first.item),
                        FieldValueText(first.field(), now.design, first.item));
    }
    // A single edit passes no text, so Step names it from the two designs; only live edits get a
    // key, so a plain edit never merges with its neighbours.
    record(now, text, live ? FieldKey(edits.front().ref) : QString());
    emit fieldsChanged();
    return true;
}

bool DesignDocument::replace(const SealDesign& design, const QString& stepName, std::optional<QString> templateName)
{
    State now{design, templateName.value_or(m_current.templateName)};
    if (now.design == m_current.design) {
        if (now.templateName != m_current.templateName) {
            m_current.templateName = now.templateName;
            emit titleChanged();
        }
        // The same design from another folder draws that folder's pictures.
        if (now.design.extension.pictureFolder.path != m_current.design.extension.pictureFolder.path) {
            m_current.design.extension.pictureFolder = now.design.extension.pictureFolder;
            emit designReplaced();
        }
        return false;
    }
    record(now, stepName, QString());
    emit designReplaced();
    return true;
}

void DesignDocument::assign(const SealDesign& design)
{
    // No step is recorded here: the next recorded step starts from this design, and undoing that
    // step comes back here.
    m_current.design = design;
    emit designReplaced();
}

bool DesignDocument::record(const State& now, const QString& text, const QString& mergeKey)
{
    const State before = m_current;
    m_current = now;
    m_stack->push(new Step(this, before, now, text, mergeKey));
    emit titleChanged();
    return true;
}

void DesignDocument::markClean(const QString& templateName)
{
    m_current.templateName = templateName;
    m_stack->setClean();
    emit titleChanged();
}

void DesignDocument::show(const State& state)
{
    m_current = state;
    emit designReplaced();
    emit historyMoved();
    emit titleChanged();
}

} // namespace vermilion
