#pragma once

#include "PropertyGridProperty.h"
#include "SealColor.h"

#include <QColor>
#include <QFrame>
#include <QList>

#include <optional>

class QToolButton;

namespace vermilion {

// The 20 colours of the system default palette in palette order, with
// entry 1 (dark red) replaced by the seal red RGB(200, 0, 0).
QList<SealColor> SealColorPalette();

QColor ToQColor(SealColor color);
SealColor FromQColor(const QColor& color);

// The drop-down of a colour property: "透明" on top where allowed, the
// palette in rows of `columns`, "其他..." at the bottom. It closes itself
// after a choice.
class CColorPalettePopup : public QFrame {
    Q_OBJECT
public:
    CColorPalettePopup(const QList<SealColor>& palette, int columns, SealColor current, const QString& noneLabel,
                       const QString& otherLabel, QWidget* parent);

    int swatchCount() const { return int(m_swatches.size()); }
    QToolButton* swatchButton(int index) const { return m_swatches.value(index); }
    // Null when "透明" is not offered.
    QToolButton* noneButton() const { return m_none; }
    QToolButton* otherButton() const { return m_other; }

    // Shows the popup under `anchor`, inside the screen.
    void PopupBelow(QWidget* anchor);

signals:
    void colorChosen(quint32 color);
    void otherChosen();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    // The buttons' own arrow keys only step through the focus chain: the
    // popup takes them to move by rows and columns.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool HandleKey(QKeyEvent* event);

    QList<QToolButton*> m_swatches;
    QToolButton* m_none = nullptr;
    QToolButton* m_other = nullptr;
    int m_columns;
};

// A colour field of the seal record. The cell shows a swatch and the colour
// as six hex digits (red, green, blue), or "透明" for no colour where that
// is allowed (seal background, border fill). The button opens the palette;
// six hex digits can be typed.
class CSealColorProperty : public CPropertyGridProperty {
public:
    // noneLabel names "no colour" where it is allowed; empty gives "透明".
    CSealColorProperty(const QString& name, SealColor color, const QString& description, bool allowNone = false,
                       const QString& noneLabel = QString());

    SealColor GetColor() const { return m_Color; }
    // Shows the colour; no change notification.
    void SetColor(SealColor color);
    SealColor GetOriginalColor() const { return m_ColorOrig; }
    bool IsAllowNone() const { return m_bAllowNone; }

    const QList<SealColor>& GetPalette() const { return m_Colors; }
    int GetColumnsNumber() const { return m_nColumnsNumber; }
    // The "透明" entry's label and colour (empty and black when not offered).
    const QString& GetAutomaticLabel() const { return m_strAutoColor; }
    SealColor GetAutomaticColor() const { return m_ColorAutomatic; }
    const QString& GetOtherLabel() const { return m_strOtherColor; }

    // Takes a colour the user chose: stores it and notifies once when it
    // differs from the current one.
    void UpdateColor(SealColor color);

    // Typed text as a colour: six hex digits for red, green and blue, or
    // three that stand for six as in CSS ("f00" is ff0000), either with an
    // optional "#" before them; an opaque colour name Qt knows ("red"); or
    // the no-colour label where that is allowed. Anything else is no colour.
    std::optional<SealColor> ParseColorText(const QString& text) const;

    // The open palette drop-down, or null.
    CColorPalettePopup* Popup() const;

    QString FormatProperty() const override;
    bool IsValueChanged() const override;
    QWidget* CreateInPlaceEditor(QWidget* parent) override;
    bool OnUpdateValue(QWidget* editor) override;
    void OnClickButton() override;
    bool IsDropDownButton() const override { return true; }
    bool OnDrawValue(QPainter* painter, const QStyleOptionViewItem& option) const override;

    // The swatch and text drawing of a value cell.
    static QRect SwatchRect(const QRect& cell);
    void DrawSwatch(QPainter* painter, const QRect& swatch) const;

private:
    void ChooseOther();

    SealColor m_Color;
    SealColor m_ColorOrig;
    SealColor m_ColorAutomatic = 0;
    QString m_strAutoColor;
    QString m_strOtherColor;
    QList<SealColor> m_Colors;
    int m_nColumnsNumber = 5;
    bool m_bAllowNone;
};

} // namespace vermilion
