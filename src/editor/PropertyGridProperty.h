#pragma once

#include <QString>
#include <QStringList>
#include <QTreeWidgetItem>
#include <QVariant>

#include <functional>

class QPainter;
class QStyleOptionViewItem;
class QWidget;

namespace vermilion {

class CPropertyGridCtrl;

// One row of the property grid: a group (a caption over sub-items) or a
// value property with a label, a value, a description and an in-place
// editor. The row's first cell holds the label, the second the value as it
// is shown (FormatProperty), so that accessibility tools read exactly what
// the user sees. The grid owns every row.
//
// A plain value property holds a QVariant; with options added it becomes an
// option list whose editor is a drop-down that also accepts typed text. The
// in-place editor commits with Return, Tab or leaving it; a commit that
// changes the value tells the grid once (CPropertyGridCtrl::OnPropertyChanged).
// Setting a value from code (SetValue and the typed setters of the derived
// classes) shows it and tells nobody.
class CPropertyGridProperty : public QTreeWidgetItem {
public:
    static constexpr int ItemType = QTreeWidgetItem::UserType + 1;

    // A group.
    explicit CPropertyGridProperty(const QString& groupName, const QString& description = {});
    // A value property; `value` is also its original value.
    CPropertyGridProperty(const QString& name, const QVariant& value, const QString& description);
    ~CPropertyGridProperty() override;

    CPropertyGridProperty(const CPropertyGridProperty&) = delete;
    CPropertyGridProperty& operator=(const CPropertyGridProperty&) = delete;

    bool IsGroup() const { return m_bGroup; }
    const QString& GetName() const { return m_strName; }
    const QString& GetDescription() const { return m_strDescr; }
    // A line about the current value shown under the description (why a
    // value does not work, say); empty when there is nothing to tell.
    using NoteSource = std::function<QString()>;
    void SetDescriptionNote(NoteSource note) { m_note = std::move(note); }
    QString DescriptionNote() const { return m_note ? m_note() : QString(); }

    // Adds a row under this group; the group takes ownership.
    void AddSubItem(CPropertyGridProperty* item);
    int GetSubItemsCount() const { return childCount(); }
    CPropertyGridProperty* GetSubItem(int index) const;
    CPropertyGridProperty* GetParent() const;
    CPropertyGridCtrl* GetGrid() const;

    const QVariant& GetValue() const { return m_varValue; }
    // Replaces the value and shows it; no change notification.
    virtual void SetValue(const QVariant& value);
    const QVariant& GetOriginalValue() const { return m_varValueOrig; }
    // Whether the value differs from the original value.
    virtual bool IsValueChanged() const;
    // The "changed" mark the grid draws bold; brought up to date by Redraw.
    bool IsModified() const { return m_bIsModified; }

    // Option list: adds an option unless it is there already.
    bool AddOption(const QString& option);
    const QStringList& GetOptions() const { return m_lstOptions; }

    // Spin arrows limited to [min, max]; typed values are not limited.
    void EnableSpinControl(bool enable, int min, int max);
    bool HasSpinControl() const { return m_bSpin; }
    int GetSpinMin() const { return m_nMinValue; }
    int GetSpinMax() const { return m_nMaxValue; }

    // A button at the right of the value (ellipsis or drop-down).
    bool HasButton() const { return m_bHasButton; }
    // Whether the button opens a drop-down (drawn as an arrow) rather than a dialog.
    virtual bool IsDropDownButton() const { return false; }
    // Whether the value can be typed.
    bool IsAllowEdit() const { return m_bAllowEdit; }
    void AllowEdit(bool allow) { m_bAllowEdit = allow; }
    // Longest text the in-place editor takes (0: no limit).
    void SetMaxTextLength(int units) { m_nMaxTextLength = units; }

    // The value as text, as the cell shows it.
    virtual QString FormatProperty() const;
    // Brings the shown text, the "changed" mark and an open in-place editor
    // up to date with the value.
    void Redraw();

    // In-place editing, called by the grid.
    virtual QWidget* CreateInPlaceEditor(QWidget* parent);
    // Puts the current value into the editor.
    virtual void UpdateInPlaceEditor(QWidget* editor) const;
    // Takes the editor's value; true (and one change notification) when the
    // value changed.
    virtual bool OnUpdateValue(QWidget* editor);
    // The button was clicked (the in-place editor is open when the grid calls it).
    virtual void OnClickButton();
    // Draws the value cell itself; false to let the grid draw the text.
    virtual bool OnDrawValue(QPainter* painter, const QStyleOptionViewItem& option) const;
    // The open in-place editor of this property, or null.
    QWidget* InPlaceEditor() const;

protected:
    // Converts typed text into the value; false when the text is not a value.
    virtual bool TextToVar(const QString& text);
    // Tells the grid that the user changed the value.
    void NotifyChanged();
    void SetHasButton(bool button) { m_bHasButton = button; }
    void SetOriginalValue(const QVariant& value) { m_varValueOrig = value; }
    QWidget* DialogParent() const;

private:
    QString m_strName;
    QString m_strDescr;
    NoteSource m_note;
    QVariant m_varValue;
    QVariant m_varValueOrig;
    QStringList m_lstOptions;
    bool m_bGroup = false;
    bool m_bIsModified = false;
    bool m_bSpin = false;
    bool m_bHasButton = false;
    bool m_bAllowEdit = true;
    int m_nMinValue = 0;
    int m_nMaxValue = 0;
    int m_nMaxTextLength = 0;
};

// A file path with a button that opens a file dialog. The value is the path
// as text and can also be typed.
class CPropertyGridFileProperty : public CPropertyGridProperty {
public:
    // `filter` in the form "描述|*.a;*.b|描述|*.c||".
    CPropertyGridFileProperty(const QString& name, bool openFileDialog, const QString& fileName,
                              const QString& defaultExtension, const QString& filter,
                              const QString& description);

    void OnClickButton() override;

    bool IsOpenDialog() const { return m_bOpenFileDialog; }
    const QString& GetDefaultExtension() const { return m_strDefExt; }
    // The filter as QFileDialog name filters, in order.
    const QStringList& GetNameFilters() const { return m_lstNameFilters; }

    // "描述|*.a;*.b|..." to {"描述(*.a *.b)", ...}; a description that
    // already ends with its pattern in brackets is kept as it is.
    static QStringList NameFiltersFromFilter(const QString& filter);

private:
    bool m_bOpenFileDialog;
    QString m_strDefExt;
    QStringList m_lstNameFilters;
};

// Text cut to at most `units` UTF-16 units, never between the two halves of
// a surrogate pair.
QString CutToUnits(const QString& text, int units);

} // namespace vermilion

#include <QSpinBox>

class QLineEdit;
class QToolButton;

namespace vermilion {

// The integer field of the grid: any int can be typed, while the arrows
// (buttons, Up/Down keys, wheel) stop at the spin range.
class CPropertySpinBox : public QSpinBox {
    Q_OBJECT
public:
    CPropertySpinBox(int spinMin, int spinMax, QWidget* parent = nullptr);

    int spinMinimum() const { return m_spinMin; }
    int spinMaximum() const { return m_spinMax; }
    void stepBy(int steps) override;
    StepEnabled stepEnabled() const override;

signals:
    // An arrow, the wheel or a step key changed the value.
    void stepped();

private:
    int m_spinMin;
    int m_spinMax;
};

// A value field with a button at its right: the in-place editor of the font,
// colour and file properties. F4 or Alt+Down presses the button.
class CButtonEdit : public QWidget {
    Q_OBJECT
public:
    CButtonEdit(const QString& buttonText, bool readOnly, QWidget* parent = nullptr);

    QLineEdit* lineEdit() const { return m_edit; }
    QToolButton* button() const { return m_button; }
    // Room kept free at the left (for a colour swatch).
    void SetLeftMargin(int margin);

signals:
    void buttonClicked();

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* m_edit;
    QToolButton* m_button;
};

} // namespace vermilion
