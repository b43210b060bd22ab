/*
 * Implements the rows of the property grid and their in-place editors. A value row keeps a current
 * and an original QVariant. Redraw turns the value into the second column's text through
 * FormatProperty, refreshes the bold "changed" mark and pushes the value into an open editor.
 * CreateInPlaceEditor chooses the editor from how the row was set up, and OnUpdateValue reads that
 * same editor back, converting through TextToVar and calling NotifyChanged only when the value
 * really differs. Button clicks of the file property and of CButtonEdit lead to dialogs, which go
 * through the grid's EditorDialogs hooks when these are set.
 */
#include "PropertyGridProperty.h"

#include "PropertyGridCtrl.h"
#include "SealIntProperty.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QResizeEvent>
#include <QToolButton>

#include <algorithm>
#include <limits>

namespace vermilion {

// Counts UTF-16 units, not characters. A negative count is treated as 0 and gives an empty text; a
// text already short enough comes back whole.
QString CutToUnits(const QString& text, int units)
{
    if (units < 0)
        units = 0;
    if (text.size() <= units)
        return text;
    qsizetype length = units;
    // If the cut would keep a high surrogate and drop its low half, the whole pair is dropped. For
    // example, "a" followed by a two-unit emoji (3 units), cut to 2, gives "a".
    if (length > 0 && text.at(length - 1).isHighSurrogate() && text.at(length).isLowSurrogate())
        --length;
    return text.left(length);
}

// ---------------------------------------------------------------------------

CPropertyGridProperty::CPropertyGridProperty(const QString& groupName, const QString& description)
    : QTreeWidgetItem(ItemType)
    , m_strName(groupName)
    , m_strDescr(description)
    , m_bGroup(true)
{
    // A group has only a caption and no ItemIsEditable flag, and Redraw skips it because of
    // m_bGroup.
    setText(0, groupName);
    setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
}

CPropertyGridProperty::CPropertyGridProperty(const QString& name, const QVariant& value, const QString& description)
    : QTreeWidgetItem(ItemType)
    , m_strName(name)
    , m_strDescr(description)
    , m_varValue(value)
    , m_varValueOrig(value)
{
    setText(0, name);
    // The value cell holds the formatted text from the start, so the row shows its value before
    // any Redraw.
    setText(1, FormatProperty());
    setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
}

CPropertyGridProperty::~CPropertyGridProperty() = default;

void CPropertyGridProperty::AddSubItem(CPropertyGridProperty* item)
{
    // addChild hands the item to this one; QTreeWidgetItem deletes its children together with
    // itself.
    addChild(item);
}

CPropertyGridProperty* CPropertyGridProperty::GetSubItem(int index) const
{
    // child() gives null for an index out of range. The cast relies on every child having been
    // added through AddSubItem.
    return static_cast<CPropertyGridProperty*>(child(index));
}

CPropertyGridProperty* CPropertyGridProperty::GetParent() const
{
    return static_cast<CPropertyGridProperty*>(parent());
}

CPropertyGridCtrl* CPropertyGridProperty::GetGrid() const
{
    // Null while the row is not yet in a CPropertyGridTree; the callers below then skip all grid
    // work.
    auto* tree = qobject_cast<CPropertyGridTree*>(treeWidget());
    return tree ? tree->grid() : nullptr;
}

void CPropertyGridProperty::SetValue(const QVariant& value)
{
    // Redraw compares the new value with the original, so setting the original value back clears
    // the bold mark.
    m_varValue = value;
    Redraw();
}

bool CPropertyGridProperty::IsValueChanged() const
{
    return m_varValue != m_varValueOrig;
}

bool CPropertyGridProperty::AddOption(const QString& option)
{
    // A duplicate option is not added again, and the call reports it with false.
    if (m_lstOptions.contains(option))
        return false;
    m_lstOptions.append(option);
    return true;
}

void CPropertyGridProperty::EnableSpinControl(bool enable, int min, int max)
{
    m_bSpin = enable;
    // Bounds given in the wrong order are swapped, so (10, 0) gives the range 0..10.
    m_nMinValue = std::min(min, max);
    m_nMaxValue = std::max(min, max);
}

QString CPropertyGridProperty::FormatProperty() const
{
    // Every integer width is printed through toLongLong so that all of them read alike. Any other
    // type uses QVariant's own conversion to text.
    switch (m_varValue.typeId()) {
    case QMetaType::Short:
    case QMetaType::Int:
    case QMetaType::Long:
    case QMetaType::LongLong:
        return QString::number(m_varValue.toLongLong());
    default:
        return m_varValue.toString();
    }
}

void CPropertyGridProperty::Redraw()
{
    if (m_bGroup)
        return;
    m_bIsModified = IsValueChanged();
    const QString shown = FormatProperty();
    // Only a differing text is written back. The cell is repainted in any case, because the bold
    // mark can change while the text stays the same.
    if (text(1) != shown)
        setText(1, shown);
    if (CPropertyGridCtrl* grid = GetGrid()) {
        CPropertyGridTree* tree = grid->tree();
        const QModelIndex index = tree->ValueIndex(this);
        tree->viewport()->update(tree->visualRect(index));
        // Keeps an open editor in step, so a value set from code or from a dialog also shows in
        // the editor.
        if (QWidget* editor = InPlaceEditor())
            UpdateInPlaceEditor(editor);
    }
}

QWidget* CPropertyGridProperty::InPlaceEditor() const
{
    CPropertyGridCtrl* grid = GetGrid();
    // Only the property the grid is editing gets the editor; every other row gets null, even while
    // an editor is open.
    if (grid && grid->EditedProperty() == this)
        return grid->InPlaceEditor();
    return nullptr;
}

QWidget* CPropertyGridProperty::DialogParent() const
{
    // Dialogs are parented to the open editor when there is one, otherwise to the grid, which is
    // null for a detached row.
    if (QWidget* editor = InPlaceEditor())
        return editor;
    return GetGrid();
}

void CPropertyGridProperty::NotifyChanged()
{
    // The mark is updated before the grid hears of the change, so a propertyChanged handler sees
    // the right IsModified.
    m_bIsModified = IsValueChanged();
    if (CPropertyGridCtrl* grid = GetGrid())
        grid->OnPropertyChanged(this);
}

QWidget* CPropertyGridProperty::CreateInPlaceEditor(QWidget* parent)
{
    // An option list comes first, then a spin range, then a button; the plain line edit is the
    // fallback.
    if (!m_lstOptions.isEmpty()) {
        auto* combo = new QComboBox(parent);
        combo->setEditable(m_bAllowEdit);
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->addItems(m_lstOptions);
        combo->setFrame(false);
        // At least eight rows are shown, and all of them when there are more options, so a long
        // list opens whole.
        combo->setMaxVisibleItems(std::max(8, int(m_lstOptions.size())));
        // Picking an option commits it at once.
        QObject::connect(combo, &QComboBox::activated, combo, [this] {
            if (CPropertyGridCtrl* grid = GetGrid())
                grid->EndEditItem(true);
        });
        return combo;
    }
    if (m_bSpin) {
        auto* spin = new CPropertySpinBox(m_nMinValue, m_nMaxValue, parent);
        spin->setFrame(false);
        // A step applies at once; the editor stays open.
        QObject::connect(spin, &CPropertySpinBox::stepped, spin, [this, spin] {
            if (CPropertyGridCtrl* grid = GetGrid())
                grid->ApplyLiveValue(this, spin);
        });
        return spin;
    }
    if (m_bHasButton) {
        // When the row cannot be edited the line is read-only, so the button is the only way to
        // change the value.
        auto* edit = new CButtonEdit(QStringLiteral("..."), !m_bAllowEdit, parent);
        if (m_nMaxTextLength > 0)
            edit->lineEdit()->setMaxLength(m_nMaxTextLength);
        QObject::connect(edit, &CButtonEdit::buttonClicked, edit, [this] { OnClickButton(); });
        return edit;
    }
    auto* edit = new QLineEdit(parent);
    edit->setFrame(false);
    edit->setReadOnly(!m_bAllowEdit);
    if (m_nMaxTextLength > 0)
        edit->setMaxLength(m_nMaxTextLength);
    return edit;
}

void CPropertyGridProperty::UpdateInPlaceEditor(QWidget* editor) const
{
    const QString shown = FormatProperty();
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        const int index = m_lstOptions.indexOf(shown);
        if (combo->isEditable()) {
            // The text is set after the index, because setCurrentIndex would replace what the
            // editable line shows. A value that is not an option keeps the old index but still
            // shows its text.
            if (index >= 0)
                combo->setCurrentIndex(index);
            combo->setEditText(shown);
        } else {
            // For a non-editable combo a value that is not an option gives index -1, so nothing is
            // selected.
            combo->setCurrentIndex(index);
        }
    } else if (auto* spin = qobject_cast<QSpinBox*>(editor)) {
        spin->setValue(VariantValueInt(m_varValue));
    } else if (auto* buttonEdit = qobject_cast<CButtonEdit*>(editor)) {
        if (buttonEdit->lineEdit()->text() != shown)
            buttonEdit->lineEdit()->setText(shown);
    } else if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
        if (edit->text() != shown)
            edit->setText(shown);
    }
}

bool CPropertyGridProperty::OnUpdateValue(QWidget* editor)
{
    // A row that does not allow editing never takes a value from its editor, whatever the editor
    // holds.
    if (!m_bAllowEdit)
        return false;
    QString typed;
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        typed = combo->currentText();
        if (!m_lstOptions.isEmpty()) {
            // Only an option is a value: blanks around it do not count, and
            // anything else puts the stored option back.
            const qsizetype option = m_lstOptions.indexOf(typed.trimmed());
            if (option < 0) {
                UpdateInPlaceEditor(editor);
                Redraw();
                return false;
            }
            // The stored spelling of the option is used, so " Red " typed for the option "Red"
            // commits "Red".
            typed = m_lstOptions.at(option);
        }
    } else if (auto* spin = qobject_cast<QSpinBox*>(editor)) {
        // interpretText first turns digits still being typed into value(), so a number left
        // without pressing Return is not lost.
        spin->interpretText();
        const int typedValue = spin->value();
        if (typedValue == VariantValueInt(m_varValue))
            return false;
        // The value is stored as an int, whichever integer type the variant held before.
        m_varValue = QVariant(typedValue);
        Redraw();
        NotifyChanged();
        return true;
    } else if (auto* buttonEdit = qobject_cast<CButtonEdit*>(editor)) {
        typed = buttonEdit->lineEdit()->text();
    } else if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
        typed = edit->text();
    } else {
        return false;
    }
    // Comparing with the shown text avoids a notification when the user only opened the editor and
    // left it.
    if (typed == FormatProperty())
        return false;
    // The conversion failed: the value stays, and Redraw puts its text back into the editor.
    if (!TextToVar(typed)) {
        Redraw();
        return false;
    }
    Redraw();
    NotifyChanged();
    return true;
}

bool CPropertyGridProperty::TextToVar(const QString& text)
{
    switch (m_varValue.typeId()) {
    case QMetaType::Short:
    case QMetaType::Int:
    case QMetaType::Long:
    case QMetaType::LongLong: {
        bool ok = false;
        // Blanks around the digits are allowed. "12a" or an empty text fails, and the old value is
        // kept.
        const int value = text.trimmed().toInt(&ok);
        if (!ok)
            return false;
        m_varValue = QVariant(value);
        return true;
    }
    default:
        // Every other type takes the text as a QString as it is, and never fails.
        m_varValue = QVariant(text);
        return true;
    }
}

void CPropertyGridProperty::OnClickButton() {}

// Returning false lets the grid draw the formatted text itself.
bool CPropertyGridProperty::OnDrawValue(QPainter*, const QStyleOptionViewItem&) const
{
    return false;
}

// ---------------------------------------------------------------------------

CPropertyGridFileProperty::CPropertyGridFileProperty(const QString& name, bool openFileDialog,
                                                     const QString& fileName, const QString& defaultExtension,
                                                     const QString& filter, const QString& description)
    : CPropertyGridProperty(name, QVariant(fileName), description)
    , m_bOpenFileDialog(openFileDialog)
    , m_strDefExt(defaultExtension)
    , m_lstNameFilters(NameFiltersFromFilter(filter))
{
    SetHasButton(true);
}

QStringList CPropertyGridFileProperty::NameFiltersFromFilter(const QString& filter)
{
    // The filter is split into title and pattern pairs. "Text|*.txt;*.log|All|*.*||" gives
    // {"Text(*.txt *.log)", "All(*.*)"}; the empty pair at the end stops the loop, and a title
    // left without a pattern is ignored.
    QStringList parts = filter.split(QLatin1Char('|'));
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString& title = parts.at(i);
        const QString& patterns = parts.at(i + 1);
        if (title.isEmpty() && patterns.isEmpty())
            break;
        QString joined = patterns;
        joined.replace(QLatin1Char(';'), QLatin1Char(' '));
        const QString bracketed = QLatin1Char('(') + joined + QLatin1Char(')');
        // A title that already ends with its patterns in brackets, such as "Images(*.png)" for
        // "*.png", is kept as it is.
        if (title.endsWith(bracketed))
            filters.append(title);
        else
            filters.append(title + bracketed);
    }
    return filters;
}

void CPropertyGridFileProperty::OnClickButton()
{
    CPropertyGridCtrl* grid = GetGrid();
    if (!grid)
        return;
    QString current = GetValue().toString();
    QWidget* editor = InPlaceEditor();
    // Text typed into the open editor takes precedence over the stored value as the dialog's
    // starting path.
    if (auto* buttonEdit = qobject_cast<CButtonEdit*>(editor))
        current = buttonEdit->lineEdit()->text();

    const EditorDialogs& dialogs = grid->Dialogs();
    // A dialog hook set on the grid replaces the standard open dialog. An empty result leaves the
    // value as it is.
    const std::optional<QString> chosen
        = dialogs.chooseOpenFile ? dialogs.chooseOpenFile(current, m_lstNameFilters, m_strDefExt, DialogParent())
                                 : StandardChooseOpenFile(current, m_lstNameFilters, m_strDefExt, DialogParent());
    if (!chosen)
        return;
    // Compared before SetValue, which overwrites the value that is compared against.
    const bool changed = GetValue().toString() != *chosen;
    SetValue(QVariant(*chosen));
    if (changed)
        NotifyChanged();
    // The editor is looked up again, because editing may have ended while the dialog was open.
    if (QWidget* open = InPlaceEditor())
        open->setFocus();
}

// ---------------------------------------------------------------------------

CPropertySpinBox::CPropertySpinBox(int spinMin, int spinMax, QWidget* parent)
    : QSpinBox(parent)
    , m_spinMin(spinMin)
    , m_spinMax(spinMax)
{
    // The whole int range lets any number be typed; stepBy and stepEnabled keep the arrows within
    // the property's range.
    setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    setAccelerated(true);
}

void CPropertySpinBox::stepBy(int steps)
{
    // The sum is done in long long so a step near INT_MAX cannot overflow. With the range 0..10,
    // two steps up from 9 give 11, which is clamped to 10.
    const long long target = static_cast<long long>(value()) + static_cast<long long>(steps) * singleStep();
    const long long clamped = std::clamp<long long>(target, m_spinMin, m_spinMax);
    const int before = value();
    setValue(static_cast<int>(clamped));
    // Keeps the text selected, so typing after a step replaces the number.
    selectAll();
    if (value() != before)
        emit stepped();
}

QAbstractSpinBox::StepEnabled CPropertySpinBox::stepEnabled() const
{
    StepEnabled enabled = StepNone;
    // A typed value outside the range only allows arrows back towards it. For example, 50 with the
    // range 0..10 enables only Down, and one step gives 10.
    if (value() < m_spinMax)
        enabled |= StepUpEnabled;
    if (value() > m_spinMin)
        enabled |= StepDownEnabled;
    return enabled;
}

// ---------------------------------------------------------------------------

CButtonEdit::CButtonEdit(const QString& buttonText, bool readOnly, QWidget* parent)
    : QWidget(parent)
    , m_edit(new QLineEdit(this))
    , m_button(new QToolButton(this))
{
    // The editor fills its own background, so the cell text painted underneath does not show
    // through.
    setAutoFillBackground(true);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_edit->setFrame(false);
    m_edit->setReadOnly(readOnly);
    m_button->setText(buttonText);
    // A click on the button leaves the focus in the line edit.
    m_button->setFocusPolicy(Qt::NoFocus);
    m_button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    layout->addWidget(m_edit, 1);
    layout->addWidget(m_button);
    // Focus given to this widget goes on to the line edit, and the filter below watches that line
    // edit for keys.
    setFocusProxy(m_edit);
    m_edit->installEventFilter(this);
    connect(m_button, &QToolButton::clicked, this, &CButtonEdit::buttonClicked);
}

bool CButtonEdit::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_edit && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // F4 and Alt+Down are consumed here, so the line edit never sees them.
        if (key->key() == Qt::Key_F4 || (key->key() == Qt::Key_Down && (key->modifiers() & Qt::AltModifier))) {
            emit buttonClicked();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void CButtonEdit::resizeEvent(QResizeEvent* event)
{
    // The button stays square, and at least 16 pixels wide, whatever the height of the editor.
    m_button->setFixedWidth(std::max(16, height()));
    QWidget::resizeEvent(event);
}

void CButtonEdit::SetLeftMargin(int margin)
{
    layout()->setContentsMargins(margin, 0, 0, 0);
}

} // namespace vermilion
