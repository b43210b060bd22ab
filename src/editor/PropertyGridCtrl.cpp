/*
 * Builds a two-column property grid on QTreeWidget, with labels in column 0, values in column 1,
 * and group captions spanning both columns. CPropertyGridCtrl owns the tree, the delegate and a
 * description panel below them. The tree turns clicks, Enter and drags on the column divider into
 * edits or column resizes. The delegate makes in-place editors from the properties and paints
 * values, modified marks and value buttons. The control's m_editor and m_editedProp are set by
 * RegisterEditor when the delegate creates an editor, and cleared by EditorClosed from the tree's
 * closeEditor. EndEditItem, focus changes and the destructor end an edit through the delegate's
 * commitData and closeEditor signals.
 */
#include "PropertyGridCtrl.h"

#include "PropertyGridProperty.h"

#include <QApplication>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace vermilion {

namespace {

// Walks up the parent chain, so a widget counts as inside itself; a null widget gives false.
bool IsInside(const QWidget* widget, const QWidget* container)
{
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (w == container)
            return true;
    }
    return false;
}

// Mixes two parts Base with one part Mid in each channel using integer division. For example, base
// 255 and mid 160 give (510 + 160) / 3 = 223.
QColor GridLineColor(const QPalette& palette)
{
    const QColor base = palette.color(QPalette::Base);
    const QColor mid = palette.color(QPalette::Mid);
    return QColor((base.red() * 2 + mid.red()) / 3, (base.green() * 2 + mid.green()) / 3,
                  (base.blue() * 2 + mid.blue()) / 3);
}

// Notes the key events that pass through the in-place editor.
class EditorKeyWatcher : public QObject {
public:
    // Parented to the grid, which creates it once in RegisterEditor and installs it on every
    // editor it opens.
    explicit EditorKeyWatcher(CPropertyGridCtrl* grid)
        : QObject(grid)
        , m_grid(grid)
    {
    }

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress)
            m_grid->NoteEditorKeyEvent(event);
        // Returning false lets the editor still receive every key; the filter only records which
        // event passed through.
        return false;
    }

private:
    CPropertyGridCtrl* m_grid;
};

} // namespace

// The delegate: in-place editors come from the properties, changed values
// are drawn bold, group captions bold, and a property with a button shows it
// in the selected row.
class CPropertyGridDelegate : public QStyledItemDelegate {
public:
    explicit CPropertyGridDelegate(CPropertyGridCtrl* grid)
        : QStyledItemDelegate(grid)
        , m_grid(grid)
    {
    }

    // Only the value column of a non-group property gets an editor; any other cell returns null,
    // so the view opens nothing. RegisterEditor then lets the grid track the open editor and the
    // property it belongs to.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        CPropertyGridProperty* prop = m_grid->tree()->PropertyAt(index);
        if (!prop || prop->IsGroup() || index.column() != 1)
            return nullptr;
        QWidget* editor = prop->CreateInPlaceEditor(parent);
        if (editor) {
            editor->setAutoFillBackground(true);
            // A screen reader announces the editor with the row's label.
            for (QWidget* w : {editor, editor->focusProxy()}) {
                if (w) {
                    w->setAccessibleName(prop->GetName());
                    w->setAccessibleDescription(prop->GetDescription());
                }
            }
            m_grid->RegisterEditor(editor, prop);
        }
        return editor;
    }

    // Loads the property's current value into the editor; the value lives in the property item,
    // not in the model.
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        if (CPropertyGridProperty* prop = m_grid->tree()->PropertyAt(index))
            prop->UpdateInPlaceEditor(editor);
    }

    // Writes the editor's value back through the property; the model argument is unused for the
    // same reason.
    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override
    {
        if (CPropertyGridProperty* prop = m_grid->tree()->PropertyAt(index))
            prop->OnUpdateValue(editor);
    }

    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex&) const override
    {
        QRect rect = option.rect;
        rect.setBottom(rect.bottom() - 1); // keep the row's grid line
        editor->setGeometry(rect);
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        // Rows are at least the font height plus 8 pixels tall, for example 21 for a 13-pixel
        // font.
        size.setHeight(std::max(size.height(), option.fontMetrics.height() + 8));
        return size;
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        CPropertyGridProperty* prop = m_grid->tree()->PropertyAt(index);
        if (!prop) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        // Group captions are always bold; a value is bold only while marking is on and the
        // property reports itself modified.
        if (prop->IsGroup())
            opt.font.setBold(true);
        else if (index.column() == 1 && m_grid->IsMarkModifiedProperties() && prop->IsModified())
            opt.font.setBold(true);
        // Recomputed after the font may have turned bold, so the elided text below is measured at
        // the width it is drawn.
        opt.fontMetrics = QFontMetrics(opt.font);

        // The button appears only in the value cell of the current row, and only while no editor
        // is open for it. Row and parent are compared instead of whole indexes because the current
        // index may sit in column 0 or 1.
        const bool showButton = index.column() == 1 && prop->HasButton()
            && m_grid->tree()->currentIndex().row() == index.row()
            && m_grid->tree()->currentIndex().parent() == index.parent() && m_grid->EditedProperty() != prop;
        QRect buttonRect;
        if (showButton) {
            buttonRect = m_grid->tree()->ButtonRect(index);
            // Narrows the cell so the value text is not drawn under the button.
            opt.rect.setRight(buttonRect.left() - 1);
        }

        const QWidget* widget = opt.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        // Value cells are painted by hand: first the item panel, then the property's own drawing.
        // If the property draws nothing, elided text is drawn with 4 pixels of padding on the left
        // and 2 on the right.
        if (index.column() == 1 && !prop->IsGroup()) {
            style->drawPrimitive(QStyle::PE_PanelItemViewItem, &opt, painter, widget);
            if (!prop->OnDrawValue(painter, opt)) {
                const QRect textRect = opt.rect.adjusted(4, 0, -2, 0);
                painter->save();
                painter->setFont(opt.font);
                painter->setPen(opt.palette.color((opt.state & QStyle::State_Selected) ? QPalette::HighlightedText
                                                                                        : QPalette::Text));
                painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter,
                                  opt.fontMetrics.elidedText(opt.text, Qt::ElideRight, textRect.width()));
                painter->restore();
            }
        } else {
            // Labels and group captions drop the focus frame; the selected row shows the focus
            // instead.
            opt.state &= ~QStyle::State_HasFocus;
            QStyledItemDelegate::paint(painter, opt, index);
        }

        if (showButton) {
            QStyleOptionButton button;
            // One pixel shorter, so the row's bottom grid line stays visible, as with the editor's
            // geometry.
            button.rect = buttonRect.adjusted(0, 0, 0, -1);
            button.state = QStyle::State_Enabled | QStyle::State_Raised;
            button.palette = option.palette;
            button.fontMetrics = option.fontMetrics;
            style->drawControl(QStyle::CE_PushButtonBevel, &button, painter, widget);
            if (prop->IsDropDownButton()) {
                QStyleOption arrow;
                // Insets the arrow by a quarter of the button on each side, so it fills the middle
                // half. For example, a 20×20 button gets a 10×10 arrow at offset 5,5.
                arrow.rect = button.rect.adjusted(button.rect.width() / 4, button.rect.height() / 4,
                                                  -button.rect.width() / 4, -button.rect.height() / 4);
                arrow.palette = option.palette;
                arrow.state = QStyle::State_Enabled;
                style->drawPrimitive(QStyle::PE_IndicatorArrowDown, &arrow, painter, widget);
            } else {
                painter->save();
                painter->setPen(option.palette.color(QPalette::ButtonText));
                // Any button that is not a drop-down shows an ellipsis.
                painter->drawText(button.rect, Qt::AlignCenter, QStringLiteral("..."));
                painter->restore();
            }
        }
    }

private:
    CPropertyGridCtrl* m_grid;
};

// ---------------------------------------------------------------------------

CPropertyGridTree::CPropertyGridTree(CPropertyGridCtrl* grid)
    : QTreeWidget(grid)
    , m_grid(grid)
{
    setColumnCount(2);
    setHeaderHidden(true);
    header()->setStretchLastSection(true);
    header()->setSectionResizeMode(0, QHeaderView::Interactive);
    setRootIsDecorated(true);
    setIndentation(14);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    // AnyKeyPressed lets typing on a selected row start editing its value straight away.
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                    | QAbstractItemView::AnyKeyPressed);
    setAllColumnsShowFocus(true);
    setExpandsOnDoubleClick(true);
    setAnimated(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    // Needed so mouseMoveEvent gets moves with no button held and can switch the cursor near the
    // divider.
    viewport()->setMouseTracking(true);
}

// Items of any other type give null, and this type check is what makes the static_cast valid.
CPropertyGridProperty* CPropertyGridTree::PropertyAt(const QModelIndex& index) const
{
    QTreeWidgetItem* item = itemFromIndex(index);
    if (!item || item->type() != CPropertyGridProperty::ItemType)
        return nullptr;
    return static_cast<CPropertyGridProperty*>(item);
}

// Gives an invalid index for null or for a property that belongs to another tree, so the edit
// calls made with it do nothing.
QModelIndex CPropertyGridTree::ValueIndex(const CPropertyGridProperty* prop) const
{
    if (!prop || prop->treeWidget() != this)
        return {};
    return indexFromItem(prop, 1);
}

// A square at the right end of the cell, with a side of at least 16 pixels. For example, a cell 21
// pixels high gives side 20, starting 19 pixels left of the cell's right edge.
QRect CPropertyGridTree::ButtonRect(const QModelIndex& valueIndex) const
{
    const QRect cell = visualRect(valueIndex);
    const int side = std::max(16, cell.height() - 1);
    return QRect(cell.right() - side + 1, cell.top(), side, cell.height());
}

// Groups are never edited, and a trigger on the label is moved to the value column, so a
// double-click or key on the label edits the value.
bool CPropertyGridTree::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    CPropertyGridProperty* prop = PropertyAt(index);
    if (!prop || prop->IsGroup())
        return false;
    if (index.column() != 1)
        return QTreeWidget::edit(index.siblingAtColumn(1), trigger, event);
    return QTreeWidget::edit(index, trigger, event);
}

// Within 3 pixels of column 0's width counts as the divider; with a width of 120, x from 117 to
// 123 matches.
bool CPropertyGridTree::NearDivider(int x) const
{
    return std::abs(x - columnWidth(0)) <= 3;
}

// A left press on the divider starts a column drag and is swallowed, so the selection does not
// change. Otherwise the base class selects first; then a left click in a value cell opens its
// editor at once. If the click hit the button, the button fires only when the editor is actually
// open afterwards.
void CPropertyGridTree::mousePressEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    if (event->button() == Qt::LeftButton && NearDivider(pos.x())) {
        m_bTracking = true;
        return;
    }
    QTreeWidget::mousePressEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    const QModelIndex index = indexAt(pos);
    CPropertyGridProperty* prop = PropertyAt(index);
    if (!prop || prop->IsGroup() || index.column() != 1)
        return;
    const QModelIndex valueIndex = ValueIndex(prop);
    const bool onButton = prop->HasButton() && ButtonRect(valueIndex).contains(pos);
    if (m_grid->EditedProperty() != prop)
        QAbstractItemView::edit(valueIndex);
    if (onButton && m_grid->EditedProperty() == prop)
        prop->OnClickButton();
}

void CPropertyGridTree::mouseMoveEvent(QMouseEvent* event)
{
    const int x = event->position().toPoint().x();
    if (m_bTracking) {
        // Keeps the label column between 30 pixels and the viewport width minus 30; max keeps the
        // upper bound at 30 or more in a viewport narrower than 60. For example, with width 200, x
        // = 190 gives 170.
        m_grid->SetLeftColumnWidth(std::clamp(x, 30, std::max(30, viewport()->width() - 30)));
        return;
    }
    // The cursor changes only while no button is held, so a selection drag does not flicker it.
    if (event->buttons() == Qt::NoButton) {
        if (NearDivider(x))
            viewport()->setCursor(Qt::SplitHCursor);
        else
            viewport()->unsetCursor();
    }
    QTreeWidget::mouseMoveEvent(event);
}

void CPropertyGridTree::mouseReleaseEvent(QMouseEvent* event)
{
    // The release that ends a divider drag is swallowed, just like its press.
    if (m_bTracking) {
        m_bTracking = false;
        return;
    }
    QTreeWidget::mouseReleaseEvent(event);
}

void CPropertyGridTree::mouseDoubleClickEvent(QMouseEvent* event)
{
    // A double-click on the divider neither expands nor starts an edit.
    if (NearDivider(event->position().toPoint().x()))
        return;
    QTreeWidget::mouseDoubleClickEvent(event);
}

void CPropertyGridTree::keyPressEvent(QKeyEvent* event)
{
    // The editor already saw this key and let it pass to the tree, so the tree does not act on it
    // a second time.
    if (m_grid->CameThroughEditor(event)) {
        event->ignore(); // a key the in-place editor left over
        return;
    }
    // Enter outside editing toggles a group or opens the value editor, instead of the base
    // behaviour.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && state() != EditingState) {
        CPropertyGridProperty* prop = PropertyAt(currentIndex());
        if (prop && prop->IsGroup()) {
            prop->setExpanded(!prop->isExpanded());
            return;
        }
        if (prop) {
            QAbstractItemView::edit(ValueIndex(prop));
            return;
        }
    }
    QTreeWidget::keyPressEvent(event);
}

// Draws each row's bottom grid line and, for rows that are not groups, a vertical line one pixel
// left of the value column. Groups span both columns, so they get no divider.
void CPropertyGridTree::drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QTreeWidget::drawRow(painter, option, index);
    painter->save();
    painter->setPen(GridLineColor(option.palette));
    const QRect row = option.rect;
    painter->drawLine(row.left(), row.bottom(), row.right(), row.bottom());
    CPropertyGridProperty* prop = PropertyAt(index);
    if (prop && !prop->IsGroup()) {
        const int x = columnViewportPosition(1) - 1;
        painter->drawLine(x, row.top(), x, row.bottom());
    }
    painter->restore();
}

void CPropertyGridTree::drawBranches(QPainter* painter, const QRect& rect, const QModelIndex& index) const
{
    // The margin left of the labels, in the window colour.
    painter->fillRect(rect, palette().color(QPalette::Window));
    QTreeWidget::drawBranches(painter, rect, index);
}

void CPropertyGridTree::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    // The grid forgets the editor before the base class closes it, so painting and EditedProperty
    // no longer see it as open.
    m_grid->EditorClosed(editor);
    QTreeWidget::closeEditor(editor, hint);
}

// ---------------------------------------------------------------------------

CPropertyGridCtrl::CPropertyGridCtrl(QWidget* parent)
    : QWidget(parent)
{
    // The delegate is parented to the control rather than the tree; the tree uses it for every
    // cell.
    m_tree = new CPropertyGridTree(this);
    m_delegate = new CPropertyGridDelegate(this);
    m_tree->setItemDelegate(m_delegate);

    m_description = new QFrame(this);
    m_description->setObjectName(QStringLiteral("descriptionArea"));
    m_description->setFrameShape(QFrame::StyledPanel);
    m_description->setFrameShadow(QFrame::Sunken);
    m_description->setAutoFillBackground(true);
    m_description->setBackgroundRole(QPalette::Window);
    m_descrName = new QLabel(m_description);
    m_descrName->setObjectName(QStringLiteral("descriptionName"));
    m_descrText = new QLabel(m_description);
    m_descrText->setObjectName(QStringLiteral("descriptionText"));
    m_descrText->setWordWrap(true);
    m_descrText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto* descrLayout = new QVBoxLayout(m_description);
    descrLayout->setContentsMargins(6, 3, 6, 3);
    descrLayout->setSpacing(0);
    descrLayout->addWidget(m_descrName);
    // The text label takes the stretch, so extra panel height goes below the name.
    descrLayout->addWidget(m_descrText, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(m_tree, 1);
    layout->addWidget(m_description);

    setFocusProxy(m_tree);
    connect(m_tree, &QTreeWidget::currentItemChanged, this, [this] { OnCurrentChanged(); });
    // Watches focus across the whole application, so an editor is committed when focus leaves it;
    // the connection is removed in the destructor.
    connect(qApp, &QApplication::focusChanged, this, &CPropertyGridCtrl::OnFocusChanged);
    UpdateDescriptionFonts();
}

CPropertyGridCtrl::~CPropertyGridCtrl()
{
    // Disconnected first, so focus moves during teardown cannot commit the editor.
    disconnect(qApp, &QApplication::focusChanged, this, &CPropertyGridCtrl::OnFocusChanged);
    // An editor still open is dropped, not committed: nothing listens any more.
    m_bDestroying = true;
    // With m_bDestroying set, value changes reached while the editor closes are dropped by
    // OnPropertyChanged.
    EndEditItem(false);
}

void CPropertyGridCtrl::EnableDescriptionArea(bool enable)
{
    m_bDescriptionArea = enable;
    m_description->setVisible(enable);
}

void CPropertyGridCtrl::SetDescriptionRows(int rows)
{
    // At least one row is reserved.
    m_nDescrRows = std::max(1, rows);
    UpdateDescriptionFonts();
}

void CPropertyGridCtrl::MarkModifiedProperties(bool mark, bool redraw)
{
    m_bMarkModified = mark;
    if (redraw)
        m_tree->viewport()->update();
}

void CPropertyGridCtrl::SetLeftColumnWidth(int width)
{
    // Negative widths are clamped to 0.
    m_tree->header()->resizeSection(0, std::max(0, width));
    m_tree->viewport()->update();
}

int CPropertyGridCtrl::GetLeftColumnWidth() const
{
    return m_tree->columnWidth(0);
}

void CPropertyGridCtrl::AdjustLayout()
{
    if (QLayout* l = layout())
        l->activate();
    m_tree->doItemsLayout();
    m_tree->viewport()->update();
}

void CPropertyGridCtrl::AddProperty(CPropertyGridProperty* group)
{
    // Every item in the tree is cast to CPropertyGridProperty, so only such items may be added
    // here, together with all their children.
    m_tree->addTopLevelItem(group);
    // Groups span both columns and start expanded.
    std::function<void(QTreeWidgetItem*)> setUp = [&](QTreeWidgetItem* item) {
        auto* prop = static_cast<CPropertyGridProperty*>(item);
        if (prop->IsGroup()) {
            item->setFirstColumnSpanned(true);
            item->setExpanded(true);
        }
        for (int i = 0; i < item->childCount(); ++i)
            setUp(item->child(i));
    };
    setUp(group);
    AdjustLayout();
}

int CPropertyGridCtrl::GetPropertyCount() const
{
    return m_tree->topLevelItemCount();
}

CPropertyGridProperty* CPropertyGridCtrl::GetProperty(int index) const
{
    return static_cast<CPropertyGridProperty*>(m_tree->topLevelItem(index));
}

// Each entry of the path names one level. At every level but the last, the first item with that
// name is taken; at the last level, occurrence picks the nth match counted from 0. For example,
// {"Text", "Font"} with occurrence 1 gives the second "Font" under the first "Text". An empty
// path, a missing name, or too few matches gives null.
CPropertyGridProperty* CPropertyGridCtrl::FindProperty(const QStringList& path, int occurrence) const
{
    if (path.isEmpty())
        return nullptr;
    CPropertyGridProperty* found = nullptr;
    for (qsizetype level = 0; level < path.size(); ++level) {
        const bool last = level + 1 == path.size();
        int seen = 0;
        CPropertyGridProperty* next = nullptr;
        const int count = found ? found->childCount() : m_tree->topLevelItemCount();
        for (int i = 0; i < count && !next; ++i) {
            auto* item = static_cast<CPropertyGridProperty*>(found ? found->child(i) : m_tree->topLevelItem(i));
            if (item->GetName() != path.at(level))
                continue;
            if (!last || seen == occurrence)
                next = item;
            ++seen;
        }
        if (!next)
            return nullptr;
        found = next;
    }
    return found;
}

CPropertyGridProperty* CPropertyGridCtrl::GetCurSel() const
{
    return m_tree->PropertyAt(m_tree->currentIndex());
}

void CPropertyGridCtrl::SetCurSel(CPropertyGridProperty* prop)
{
    if (!prop) {
        m_tree->setCurrentItem(nullptr);
        return;
    }
    // Groups are made current in column 0, where they span; other properties are made current in
    // their value column.
    m_tree->setCurrentItem(prop, prop->IsGroup() ? 0 : 1);
    m_tree->scrollToItem(prop);
}

// Expands every ancestor so the row can be shown, selects it, and opens its editor unless that
// editor is already open. The editor is returned only if one is actually open for this property
// afterwards.
QWidget* CPropertyGridCtrl::EditItem(CPropertyGridProperty* prop)
{
    if (!prop || prop->IsGroup() || prop->treeWidget() != m_tree)
        return nullptr;
    for (QTreeWidgetItem* p = prop->parent(); p; p = p->parent())
        p->setExpanded(true);
    SetCurSel(prop);
    if (EditedProperty() != prop)
        m_tree->QAbstractItemView::edit(m_tree->ValueIndex(prop));
    return EditedProperty() == prop ? m_editor.data() : nullptr;
}

void CPropertyGridCtrl::EndEditItem(bool commit)
{
    // m_bEnding blocks re-entry, since committing can change values and focus and so call back
    // into here.
    if (!m_editor || m_bEnding)
        return;
    m_bEnding = true;
    QWidget* editor = m_editor;
    if (commit)
        emit m_delegate->commitData(editor);
    // The commit may already have closed the editor, and EditorClosed then clears m_editor, so
    // close is sent only if the same editor is still registered.
    if (m_editor == editor)
        emit m_delegate->closeEditor(editor, QAbstractItemDelegate::NoHint);
    m_bEnding = false;
}

void CPropertyGridCtrl::RegisterEditor(QWidget* editor, CPropertyGridProperty* prop)
{
    m_editor = editor;
    m_editedProp = prop;
    if (!m_editorKeyWatcher)
        m_editorKeyWatcher = new EditorKeyWatcher(this);
    // The shared watcher lets the grid notice the keys this editor receives.
    editor->installEventFilter(m_editorKeyWatcher);
    m_tree->viewport()->update();
}

// Keeps the event pointer until the event loop next runs the queued reset, and only one reset is
// queued at a time. Until that reset, a key event reaching the tree can be matched against the one
// the editor saw.
void CPropertyGridCtrl::NoteEditorKeyEvent(const QEvent* event)
{
    m_editorKeyEvent = event;
    if (!m_bKeyNoteClearPending) {
        m_bKeyNoteClearPending = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_editorKeyEvent = nullptr;
                m_bKeyNoteClearPending = false;
            },
            Qt::QueuedConnection);
    }
}

void CPropertyGridCtrl::EditorClosed(QWidget* editor)
{
    // A close for an editor other than the registered one leaves the state unchanged.
    if (m_editor == editor) {
        m_editor = nullptr;
        m_editedProp = nullptr;
        m_tree->viewport()->update();
    }
}

// Redraws the property, emits the signal, then refreshes the description. The flag is read again
// after the emit because directly connected slots run before emit returns.
void CPropertyGridCtrl::OnPropertyChanged(CPropertyGridProperty* prop)
{
    if (m_bDestroying)
        return;
    if (prop)
        prop->Redraw();
    emit propertyChanged(prop);
    if (!m_bDestroying)
        OnCurrentChanged(); // the note about a value may have changed
}

void CPropertyGridCtrl::ApplyLiveValue(CPropertyGridProperty* prop, QWidget* editor)
{
    if (!prop || !editor || m_bDestroying)
        return;
    // Pushes the editor's value into the property while the editor stays open, marked as a live
    // change.
    RunLiveChange([prop, editor] { prop->OnUpdateValue(editor); });
}

void CPropertyGridCtrl::RunLiveChange(const std::function<void()>& change)
{
    // The previous flag is restored instead of false, so a nested call leaves an outer live change
    // still marked.
    const bool was = m_bLiveChange;
    m_bLiveChange = true;
    change();
    m_bLiveChange = was;
}

QString CPropertyGridCtrl::DescriptionName() const
{
    return m_descrName->text();
}

QString CPropertyGridCtrl::DescriptionText() const
{
    return m_descrText->text();
}

void CPropertyGridCtrl::OnCurrentChanged()
{
    CPropertyGridProperty* prop = GetCurSel();
    m_descrName->setText(prop ? prop->GetName() : QString());
    QString text = prop ? prop->GetDescription() : QString();
    const QString note = prop ? prop->DescriptionNote() : QString();
    if (!note.isEmpty())
        text += (text.isEmpty() ? QString() : QStringLiteral("\n")) + note;
    m_descrText->setText(text);
    UpdateDescriptionHeight();
    m_tree->viewport()->update();
}

// Commits only when focus moves from inside the open editor to a widget outside it. Focus going to
// nothing, such as when the application loses focus, keeps the editor open.
void CPropertyGridCtrl::OnFocusChanged(QWidget* old, QWidget* now)
{
    if (!m_editor || m_bEnding || !now)
        return;
    if (!IsInside(old, m_editor) || IsInside(now, m_editor))
        return;
    EndEditItem(true);
}

void CPropertyGridCtrl::UpdateDescriptionFonts()
{
    QFont bold = font();
    bold.setBold(true);
    m_descrName->setFont(bold);
    // The name's bold font can change its height, so the panel is sized again.
    UpdateDescriptionHeight();
}

// For example, line spacing 16 with 3 rows gives 48. Margins of 3 and 3, a frame width of 2
// (doubled to 4) and 2 more pixels then give 48 + 6 + 4 + 2 = 60, unless the labels need more.
void CPropertyGridCtrl::UpdateDescriptionHeight()
{
    // At least the rows asked for; more when the text needs them, so that
    // a long description is never cut.
    const QFontMetrics metrics(font());
    const QMargins margins = m_description->layout()->contentsMargins();
    const int frame = 2 * m_description->frameWidth();
    int lines = metrics.lineSpacing() * m_nDescrRows;
    // The width the labels get inside the margins and frame, used to wrap the text.
    const int textWidth = width() - margins.left() - margins.right() - frame;
    // The labels' own heights, as the layout gives them: a font's line
    // spacing can be less than the height a label asks for (CJK fonts with
    // a tall ascent and a negative leading).
    if (textWidth > 0 && !m_descrText->text().isEmpty())
        lines = std::max(lines, m_descrName->sizeHint().height() + m_descrText->heightForWidth(textWidth));
    m_description->setFixedHeight(lines + margins.top() + margins.bottom() + frame + 2);
}

void CPropertyGridCtrl::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The wrapped text's height depends on the width, so the panel is sized again on every resize.
    UpdateDescriptionHeight();
}

void CPropertyGridCtrl::changeEvent(QEvent* event)
{
    // The bold name font is derived from the control's font, so it is rebuilt when that font
    // changes.
    if (event->type() == QEvent::FontChange)
        UpdateDescriptionFonts();
    QWidget::changeEvent(event);
}

} // namespace vermilion
