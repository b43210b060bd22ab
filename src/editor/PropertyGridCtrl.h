#pragma once

#include "EditorSeams.h"

#include <QPointer>
#include <QStringList>
#include <QTreeWidget>
#include <QWidget>

#include <functional>

class QLabel;
class QFrame;

namespace vermilion {

class CPropertyGridCtrl;
class CPropertyGridProperty;
class CPropertyGridDelegate;

// The tree of the property grid: two columns (label, value), no header,
// rows whose value opens an in-place editor on a click, a double click,
// Return, F2 or typing. The divider between the columns can be dragged.
class CPropertyGridTree : public QTreeWidget {
    Q_OBJECT
public:
    explicit CPropertyGridTree(CPropertyGridCtrl* grid);

    CPropertyGridCtrl* grid() const { return m_grid; }

    CPropertyGridProperty* PropertyAt(const QModelIndex& index) const;
    QModelIndex ValueIndex(const CPropertyGridProperty* prop) const;
    // The rectangle of the button in the value cell of a property with a button.
    QRect ButtonRect(const QModelIndex& valueIndex) const;

protected:
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void drawBranches(QPainter* painter, const QRect& rect, const QModelIndex& index) const override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    bool NearDivider(int x) const;

    CPropertyGridCtrl* m_grid;
    bool m_bTracking = false;
};

// The property grid: a two-level tree of groups and labelled properties
// over a description area that shows the selected row's name (bold) and its
// description. Changed values are drawn bold. After each value the user
// commits, propertyChanged is emitted once.
class CPropertyGridCtrl : public QWidget {
    Q_OBJECT
public:
    explicit CPropertyGridCtrl(QWidget* parent = nullptr);
    ~CPropertyGridCtrl() override;

    void EnableDescriptionArea(bool enable);
    bool IsDescriptionArea() const { return m_bDescriptionArea; }
    void SetDescriptionRows(int rows);
    int GetDescriptionRows() const { return m_nDescrRows; }
    // Draw values bold when they differ from their original value.
    void MarkModifiedProperties(bool mark, bool redraw = true);
    bool IsMarkModifiedProperties() const { return m_bMarkModified; }
    void SetLeftColumnWidth(int width);
    int GetLeftColumnWidth() const;
    // Lays the tree and the description area out again.
    void AdjustLayout();

    // Adds a top-level group (the grid takes ownership) and lays it out.
    void AddProperty(CPropertyGridProperty* group);
    int GetPropertyCount() const;
    CPropertyGridProperty* GetProperty(int index) const;
    // The row at a path of names from the top, e.g. {"图章边框", "边框1", "直径"};
    // `occurrence` picks among rows of the same name under one parent.
    CPropertyGridProperty* FindProperty(const QStringList& path, int occurrence = 0) const;

    CPropertyGridProperty* GetCurSel() const;
    void SetCurSel(CPropertyGridProperty* prop);

    // Opens the in-place editor of a value property and gives it; null for a group.
    QWidget* EditItem(CPropertyGridProperty* prop);
    // The open in-place editor and its property, or null.
    QWidget* InPlaceEditor() const { return m_editor; }
    CPropertyGridProperty* EditedProperty() const { return m_editor ? m_editedProp : nullptr; }
    // Ends in-place editing, taking the editor's value first when `commit`.
    void EndEditItem(bool commit = true);

    // Called by a property after the user changed its value.
    void OnPropertyChanged(CPropertyGridProperty* prop);
    // Takes the open editor's value at once, leaving the editor open: a
    // spin arrow, the wheel on a spin value or a palette pick. While it is
    // taken, IsLiveChange() is true.
    void ApplyLiveValue(CPropertyGridProperty* prop, QWidget* editor);
    // Runs `change` as a live change of a value.
    void RunLiveChange(const std::function<void()>& change);
    bool IsLiveChange() const { return m_bLiveChange; }

    void SetDialogs(EditorDialogs dialogs) { m_dialogs = std::move(dialogs); }
    const EditorDialogs& Dialogs() const { return m_dialogs; }

    CPropertyGridTree* tree() const { return m_tree; }
    // The description area's two texts, as shown.
    QString DescriptionName() const;
    QString DescriptionText() const;

    // Used by the delegate and the tree.
    void RegisterEditor(QWidget* editor, CPropertyGridProperty* prop);
    void EditorClosed(QWidget* editor);
    // Whether a key event went through the in-place editor before reaching
    // the tree (keys the editor did not use must not start a new edit).
    bool CameThroughEditor(const QEvent* event) const { return event && event == m_editorKeyEvent; }
    // Notes a key event the editor saw; the note lasts until the event has
    // been dispatched.
    void NoteEditorKeyEvent(const QEvent* event);
    CPropertyGridDelegate* delegate() const { return m_delegate; }

signals:
    // One per value the user committed and changed.
    void propertyChanged(CPropertyGridProperty* prop);

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void OnCurrentChanged();
    void OnFocusChanged(QWidget* old, QWidget* now);
    void UpdateDescriptionFonts();
    void UpdateDescriptionHeight();

    CPropertyGridTree* m_tree = nullptr;
    CPropertyGridDelegate* m_delegate = nullptr;
    QFrame* m_description = nullptr;
    QLabel* m_descrName = nullptr;
    QLabel* m_descrText = nullptr;
    bool m_bDescriptionArea = true;
    bool m_bEnding = false;
    bool m_bDestroying = false;
    bool m_bMarkModified = true;
    bool m_bLiveChange = false;
    int m_nDescrRows = 2;
    QPointer<QWidget> m_editor;
    const QEvent* m_editorKeyEvent = nullptr;
    bool m_bKeyNoteClearPending = false;
    QObject* m_editorKeyWatcher = nullptr;
    CPropertyGridProperty* m_editedProp = nullptr;
    EditorDialogs m_dialogs;
};

} // namespace vermilion
