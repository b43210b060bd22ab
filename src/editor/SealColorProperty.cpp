/*
 * Implements the colour property of the grid, its in-place editor and its drop-down palette.
 * CSealColorProperty keeps its colour and its original colour in its own SealColor fields and
 * leaves the base value empty. It shows the colour as hex text or as the none label, and parses
 * typed hex digits, the none label or Qt colour names back into a colour. The editor's arrow opens
 * a CColorPalettePopup parented to the editor. A swatch pick is applied as a live change and then
 * ends editing; the "other" button opens a colour dialog through a queued call. DrawSwatch paints
 * the same swatch in the cell and in the editor.
 */
#include "SealColorProperty.h"

#include "FieldTexts.h"
#include "PropertyGridCtrl.h"

#include <QApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QRegularExpression>
#include <QScreen>
#include <QStyleOptionViewItem>
#include <QToolButton>
#include <QVBoxLayout>

#include <stdexcept>

namespace vermilion {

namespace {

// The stock default palette of the system: 20 colours in palette order.
const QList<SealColor>& SystemDefaultPalette()
{
    // Built once, on first use; SealColorPalette works on a copy before it changes an entry.
    static const QList<SealColor> colors = {
        MakeSealColor(0, 0, 0),       MakeSealColor(128, 0, 0),     MakeSealColor(0, 128, 0),
        MakeSealColor(128, 128, 0),   MakeSealColor(0, 0, 128),     MakeSealColor(128, 0, 128),
        MakeSealColor(0, 128, 128),   MakeSealColor(192, 192, 192), MakeSealColor(192, 220, 192),
        MakeSealColor(166, 202, 240), MakeSealColor(255, 251, 240), MakeSealColor(160, 160, 164),
        MakeSealColor(128, 128, 128), MakeSealColor(255, 0, 0),     MakeSealColor(0, 255, 0),
        MakeSealColor(255, 255, 0),   MakeSealColor(0, 0, 255),     MakeSealColor(255, 0, 255),
        MakeSealColor(0, 255, 255),   MakeSealColor(255, 255, 255),
    };
    return colors;
}

QIcon SwatchIcon(SealColor color, int side)
{
    QPixmap pixmap(side, side);
    pixmap.fill(ToQColor(color));
    QPainter painter(&pixmap);
    painter.setPen(QColor(128, 128, 128));
    // A grey border drawn at side - 1, so it lies on the pixmap's last row and column.
    painter.drawRect(0, 0, side - 1, side - 1);
    return QIcon(pixmap);
}

// A button of the palette that shows plainly when it has the focus: a
// two-pixel frame in the highlight colour.
class PaletteButton : public QToolButton {
public:
    using QToolButton::QToolButton;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QToolButton::paintEvent(event);
        // The frame is drawn after the normal painting, so it sits on top. The 1-pixel inset keeps
        // the 2-pixel pen inside the button.
        if (!hasFocus())
            return;
        QPainter painter(this);
        painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
    }
};

// The in-place editor of a colour: the swatch at the left, the hex digits,
// the drop-down button.
class CColorEdit : public CButtonEdit {
public:
    CColorEdit(const CSealColorProperty* prop, QWidget* parent)
        : CButtonEdit(QString(), false, parent)
        , m_prop(prop)
    {
        // Shows a down arrow instead of the ellipsis. The editor stays editable so hex digits can
        // be typed.
        button()->setToolButtonStyle(Qt::ToolButtonIconOnly);
        button()->setArrowType(Qt::DownArrow);
        button()->setToolTip(prop->GetName());
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        // Keeps a square as tall as the editor, plus 3 pixels, free at the left for the swatch.
        // The margin is set before the base sizes the button.
        SetLeftMargin(height() + 3);
        CButtonEdit::resizeEvent(event);
    }

    void paintEvent(QPaintEvent* event) override
    {
        CButtonEdit::paintEvent(event);
        QPainter painter(this);
        // Uses the same swatch geometry as the cell, so the swatch does not move when the editor
        // opens.
        m_prop->DrawSwatch(&painter, CSealColorProperty::SwatchRect(QRect(0, 0, height(), height())));
    }

private:
    // Points at the property that created the editor; the editor does not own it.
    const CSealColorProperty* m_prop;
};

} // namespace

QList<SealColor> SealColorPalette()
{
    QList<SealColor> colors = SystemDefaultPalette();
    // Fewer than two entries would leave no entry 1 to replace, so the function throws instead.
    if (colors.size() < 2)
        throw std::invalid_argument("colour palette with fewer than 2 entries");
    // Entry 1 is replaced by SealRed, so the palette offers the seal colour in that place.
    colors[1] = SealRed;
    return colors;
}

QColor ToQColor(SealColor color)
{
    return QColor(SealColorRed(color), SealColorGreen(color), SealColorBlue(color));
}

SealColor FromQColor(const QColor& color)
{
    // toRgb converts any colour spec first; the alpha channel is dropped.
    const QColor rgb = color.toRgb();
    return MakeSealColor(std::uint8_t(rgb.red()), std::uint8_t(rgb.green()), std::uint8_t(rgb.blue()));
}

// ---------------------------------------------------------------------------

CColorPalettePopup::CColorPalettePopup(const QList<SealColor>& palette, int columns, SealColor current,
                                       const QString& noneLabel, const QString& otherLabel, QWidget* parent)
    : QFrame(parent, Qt::Popup)
    , m_columns(std::max(1, columns))
{
    // close() only schedules the deletion, so every click on the arrow builds a new popup, and a
    // signal sent right after close() still comes from a live object.
    setAttribute(Qt::WA_DeleteOnClose);
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Raised);
    setObjectName(QStringLiteral("colorPalette"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);

    auto textButton = [this](const QString& text) {
        auto* button = new PaletteButton(this);
        button->setText(text);
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        button->setAutoRaise(true);
        button->setFocusPolicy(Qt::StrongFocus);
        return button;
    };

    // An empty label leaves out the none button, and m_none then stays null.
    if (!noneLabel.isEmpty()) {
        m_none = textButton(noneLabel);
        m_none->setCheckable(true);
        m_none->setChecked(current == ColorTransparent);
        connect(m_none, &QToolButton::clicked, this, [this] {
            close();
            emit colorChosen(ColorTransparent);
        });
        layout->addWidget(m_none);
    }

    auto* grid = new QGridLayout;
    grid->setSpacing(2);
    // Swatches follow the font height, but are never smaller than 14 pixels.
    const int side = std::max(14, fontMetrics().height());
    for (qsizetype i = 0; i < palette.size(); ++i) {
        const SealColor color = palette.at(i);
        auto* button = new PaletteButton(this);
        button->setIcon(SwatchIcon(color, side));
        button->setIconSize(QSize(side, side));
        button->setAutoRaise(true);
        button->setCheckable(true);
        button->setChecked(color == current);
        button->setFocusPolicy(Qt::StrongFocus);
        // The RGB text becomes the tooltip and the accessible name, so the colour can be read
        // aloud.
        const QString name = QStringLiteral("RGB(%1, %2, %3)")
                                 .arg(SealColorRed(color))
                                 .arg(SealColorGreen(color))
                                 .arg(SealColorBlue(color));
        button->setToolTip(name);
        button->setAccessibleName(name);
        connect(button, &QToolButton::clicked, this, [this, color] {
            close();
            emit colorChosen(color);
        });
        // Swatch i goes to row i / columns and column i % columns. With 8 columns, swatch 10 sits
        // in row 1, column 2.
        grid->addWidget(button, int(i) / m_columns, int(i) % m_columns);
        m_swatches.append(button);
    }
    layout->addLayout(grid);

    m_other = textButton(otherLabel);
    connect(m_other, &QToolButton::clicked, this, [this] {
        close();
        emit otherChosen();
    });
    layout->addWidget(m_other);

    // Every button, including none and other, passes its key presses through the popup first, so
    // arrows and Return reach HandleKey.
    for (QToolButton* button : findChildren<QToolButton*>())
        button->installEventFilter(this);
}

void CColorPalettePopup::PopupBelow(QWidget* anchor)
{
    adjustSize();
    // Right-aligned with the anchor, just below it.
    QPoint pos = anchor->mapToGlobal(QPoint(anchor->width() - width(), anchor->height()));
    if (QScreen* screen = anchor->screen()) {
        const QRect area = screen->availableGeometry();
        // Opens above the anchor when there is no room below.
        if (pos.y() + height() > area.bottom())
            pos.setY(anchor->mapToGlobal(QPoint(0, 0)).y() - height());
        // The max keeps the clamp valid when the popup is wider than the available screen area; it
        // then sticks to the left edge.
        pos.setX(std::clamp(pos.x(), area.left(), std::max(area.left(), area.right() - width())));
    }
    move(pos);
    show();
    // The focus goes to the checked swatch, else to the checked none button, else to the first
    // swatch.
    QToolButton* first = nullptr;
    for (QToolButton* b : std::as_const(m_swatches)) {
        if (b->isChecked())
            first = b;
    }
    if (!first && m_none && m_none->isChecked())
        first = m_none;
    if (!first && !m_swatches.isEmpty())
        first = m_swatches.first();
    if (first)
        first->setFocus();
}

void CColorPalettePopup::keyPressEvent(QKeyEvent* event)
{
    if (!HandleKey(event))
        QFrame::keyPressEvent(event);
}

bool CColorPalettePopup::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && qobject_cast<QToolButton*>(watched)
        && HandleKey(static_cast<QKeyEvent*>(event)))
        return true;
    return QFrame::eventFilter(watched, event);
}

bool CColorPalettePopup::HandleKey(QKeyEvent* event)
{
    // -1 when the focus is on the none or other button, or on nothing.
    const qsizetype at = m_swatches.indexOf(qobject_cast<QToolButton*>(focusWidget()));
    int step = 0;
    switch (event->key()) {
    case Qt::Key_Left: step = -1; break;
    case Qt::Key_Right: step = 1; break;
    case Qt::Key_Up: step = -m_columns; break;
    case Qt::Key_Down: step = m_columns; break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (auto* button = qobject_cast<QToolButton*>(focusWidget())) {
            button->click();
            return true;
        }
        break;
    default: break;
    }
    // Moving before the first swatch goes to none, and moving past the last goes to other. With 8
    // columns and 20 swatches, Down from swatch 15 reaches 23 and lands on other. Without a none
    // button an arrow off the start keeps the focus, but is still consumed.
    if (step != 0 && at >= 0) {
        const qsizetype next = at + step;
        if (next >= 0 && next < m_swatches.size())
            m_swatches.at(next)->setFocus();
        else if (next < 0 && m_none)
            m_none->setFocus();
        else if (next >= m_swatches.size())
            m_other->setFocus();
        return true;
    }
    // From the none button, any forward arrow goes to the first swatch.
    if (step != 0 && focusWidget() == m_none && step > 0 && !m_swatches.isEmpty()) {
        m_swatches.first()->setFocus();
        return true;
    }
    // From the other button, any backward arrow goes to the last swatch.
    if (step != 0 && focusWidget() == m_other && step < 0 && !m_swatches.isEmpty()) {
        m_swatches.last()->setFocus();
        return true;
    }
    // Other arrows on the text buttons stay where they are.
    return step != 0;
}

// ---------------------------------------------------------------------------

CSealColorProperty::CSealColorProperty(const QString& name, SealColor color, const QString& description,
                                       bool allowNone, const QString& noneLabel)
    : CPropertyGridProperty(name, QVariant(), description)
    , m_Color(color)
    , m_ColorOrig(color)
    , m_strOtherColor(QCoreApplication::translate("SealColorProperty", "其他..."))
    , m_Colors(SealColorPalette())
    , m_bAllowNone(allowNone)
{
    SetHasButton(true);
    if (allowNone) {
        // Allowing none brings a default label and marks transparent as the automatic colour,
        // which DrawSwatch draws crossed out.
        m_strAutoColor = noneLabel.isEmpty() ? QCoreApplication::translate("SealColorProperty", "透明") : noneLabel;
        m_ColorAutomatic = ColorTransparent;
    }
    // The base constructor formatted the cell with the base FormatProperty, since virtual calls in
    // a constructor do not reach the derived class. This formats it again as a colour.
    SetColor(color);
}

void CSealColorProperty::SetColor(SealColor color)
{
    m_Color = color;
    Redraw();
}

void CSealColorProperty::UpdateColor(SealColor color)
{
    // The same colour tells nobody but still redraws, which puts the shown text back into an open
    // editor.
    if (color == m_Color) {
        Redraw();
        return;
    }
    m_Color = color;
    Redraw();
    NotifyChanged();
}

bool CSealColorProperty::IsValueChanged() const
{
    return m_Color != m_ColorOrig;
}

QString CSealColorProperty::FormatProperty() const
{
    if (m_Color == ColorTransparent) {
        // Where "透明" is not offered, no colour is drawn as opaque white.
        return m_bAllowNone ? m_strAutoColor : HexText(MakeSealColor(255, 255, 255));
    }
    return HexText(m_Color);
}

std::optional<SealColor> CSealColorProperty::ParseColorText(const QString& text) const
{
    const QString typed = text.trimmed();
    // The none label has to match exactly, apart from blanks around it.
    if (m_bAllowNone && typed == m_strAutoColor)
        return ColorTransparent;
    const QString digits = typed.startsWith(QLatin1Char('#')) ? typed.mid(1) : typed;
    static const QRegularExpression hex(QStringLiteral("^(?:[0-9A-Fa-f]{3}|[0-9A-Fa-f]{6})$"));
    if (hex.match(digits).hasMatch()) {
        // The three-digit form repeats each digit, as in CSS: "f00" is ff0000.
        const QString full = digits.size() == 3
            ? QString(digits.at(0)) + digits.at(0) + digits.at(1) + digits.at(1) + digits.at(2) + digits.at(2)
            : digits;
        // "#1a2b3c" gives 0x1a2b3c, which the shifts below split into the bytes 0x1a, 0x2b and
        // 0x3c.
        const uint rgb = full.toUInt(nullptr, 16);
        return MakeSealColor(std::uint8_t(rgb >> 16), std::uint8_t(rgb >> 8), std::uint8_t(rgb));
    }
    // A colour name Qt knows ("red", "darkorange"); only opaque ones.
    static const QRegularExpression name(QStringLiteral("^[A-Za-z]+$"));
    // Letters only, so "#..." and "rgb(...)" forms do not get here. "transparent" is a valid name,
    // but its alpha of 0 rejects it.
    if (name.match(typed).hasMatch() && QColor::isValidColorName(typed)) {
        const QColor named = QColor::fromString(typed);
        if (named.isValid() && named.alpha() == 255)
            return FromQColor(named);
    }
    return std::nullopt;
}

QWidget* CSealColorProperty::CreateInPlaceEditor(QWidget* parent)
{
    auto* edit = new CColorEdit(this, parent);
    QObject::connect(edit, &CButtonEdit::buttonClicked, edit, [this] { OnClickButton(); });
    return edit;
}

bool CSealColorProperty::OnUpdateValue(QWidget* editor)
{
    // Any other kind of editor commits nothing.
    auto* edit = qobject_cast<CButtonEdit*>(editor);
    if (!edit)
        return false;
    const QString typed = edit->lineEdit()->text();
    if (typed == FormatProperty())
        return false;
    const std::optional<SealColor> color = ParseColorText(typed);
    if (!color) {
        Redraw(); // not a colour: the value stays, the editor shows it again
        return false;
    }
    // Compared first because UpdateColor returns nothing; it notifies only when the colour
    // differs.
    const bool changed = *color != m_Color;
    UpdateColor(*color);
    return changed;
}

CColorPalettePopup* CSealColorProperty::Popup() const
{
    QWidget* editor = InPlaceEditor();
    if (!editor)
        return nullptr;
    // Closed popups can still be children until their deletion runs, so only a visible one counts.
    for (CColorPalettePopup* popup : editor->findChildren<CColorPalettePopup*>()) {
        if (popup->isVisible())
            return popup;
    }
    return nullptr;
}

void CSealColorProperty::OnClickButton()
{
    QWidget* editor = InPlaceEditor();
    // The palette opens only while this property's editor is open.
    if (!editor)
        return;
    // Parented to the editor, so the popup goes away together with it.
    auto* popup = new CColorPalettePopup(m_Colors, m_nColumnsNumber, m_Color, m_strAutoColor, m_strOtherColor, editor);
    QObject::connect(popup, &CColorPalettePopup::colorChosen, editor, [this](quint32 color) {
        CPropertyGridCtrl* grid = GetGrid();
        if (!grid) {
            UpdateColor(color);
            return;
        }
        // The pick is applied as a live change, then editing ends with a commit. Without a grid
        // the colour is only set.
        grid->RunLiveChange([this, color] { UpdateColor(color); });
        grid->EndEditItem(true);
    });
    // Queued, so the dialog opens after the popup has closed and its click handler has returned.
    QObject::connect(popup, &CColorPalettePopup::otherChosen, editor, [this] { ChooseOther(); },
                     Qt::QueuedConnection);
    popup->PopupBelow(editor);
}

void CSealColorProperty::ChooseOther()
{
    CPropertyGridCtrl* grid = GetGrid();
    QWidget* editor = InPlaceEditor();
    if (!grid || !editor)
        return;
    // No colour starts the dialog at white.
    const QColor initial = m_Color == ColorTransparent ? QColor(Qt::white) : ToQColor(m_Color);
    const EditorDialogs& dialogs = grid->Dialogs();
    const std::optional<QColor> chosen
        = dialogs.chooseColor ? dialogs.chooseColor(initial, editor) : StandardChooseColor(initial, editor);
    if (!chosen || !chosen->isValid()) {
        // Cancelled: the colour stays and the focus goes back to the editor, if it is still open.
        if (QWidget* open = InPlaceEditor())
            open->setFocus();
        return;
    }
    UpdateColor(FromQColor(*chosen));
    grid->EndEditItem(true);
}

QRect CSealColorProperty::SwatchRect(const QRect& cell)
{
    const int h = cell.height();
    // Inset by 2 pixels with a side of height - 3. A 20-pixel cell at (0, 0) gives a 17 by 17
    // swatch at (2, 2); the minimum side is 1.
    return QRect(cell.left() + 2, cell.top() + 2, std::max(1, h - 3), std::max(1, h - 3));
}

void CSealColorProperty::DrawSwatch(QPainter* painter, const QRect& swatch) const
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    // No colour is drawn white with a diagonal when none is offered, and plain white otherwise.
    if (m_Color == ColorTransparent && m_ColorAutomatic == ColorTransparent) {
        painter->fillRect(swatch, Qt::white);
        painter->setPen(QPen(Qt::black, 1));
        painter->drawLine(swatch.topLeft(), swatch.bottomRight());
    } else if (m_Color == ColorTransparent) {
        painter->fillRect(swatch, Qt::white); // drawn as opaque white
    } else {
        painter->fillRect(swatch, ToQColor(m_Color));
    }
    painter->setPen(QPen(Qt::black, 1));
    painter->setBrush(Qt::NoBrush);
    // Shrunk by one pixel, so the 1-pixel frame lies inside the swatch.
    painter->drawRect(swatch.adjusted(0, 0, -1, -1));
    painter->restore();
}

bool CSealColorProperty::OnDrawValue(QPainter* painter, const QStyleOptionViewItem& option) const
{
    const QRect cell = option.rect;
    DrawSwatch(painter, SwatchRect(cell));
    // The text starts after the swatch, at the cell height plus 4 pixels, and is elided to fit.
    const QRect textRect = cell.adjusted(cell.height() + 4, 0, -2, 0);
    painter->save();
    painter->setFont(option.font);
    painter->setPen(option.palette.color((option.state & QStyle::State_Selected) ? QPalette::HighlightedText
                                                                                  : QPalette::Text));
    painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter,
                      QFontMetrics(option.font).elidedText(FormatProperty(), Qt::ElideRight, textRect.width()));
    painter->restore();
    // True tells the grid that the cell is fully drawn.
    return true;
}

} // namespace vermilion
