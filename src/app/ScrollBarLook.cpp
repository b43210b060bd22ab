/*
 * Replaces the application's Fusion style with a proxy that lets Fusion draw each scroll bar as
 * usual and then paints the slider again on top as a rounded grey box. UsePlainScrollBarHandles
 * installs it only when the current style is Fusion and the palette is light; the proxy wraps a
 * fresh Fusion instance, which QProxyStyle takes ownership of.
 */
#include "ScrollBarLook.h"

#include <QApplication>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOptionSlider>

namespace vermilion {

namespace {

// Fusion with scroll-bar handles drawn in a mid grey over the light groove.
class PlainHandleStyle final : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override
    {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
        // Other controls, bars without a slider and bars with an empty range (minimum equal to
        // maximum) keep what Fusion drew.
        if (control != CC_ScrollBar || !bar || !(bar->subControls & SC_ScrollBarSlider)
            || bar->maximum == bar->minimum)
            return;
        // The one-pixel inset on every side lets the groove show around the handle.
        const QRect slider = subControlRect(CC_ScrollBar, bar, SC_ScrollBarSlider, widget).adjusted(1, 1, -1, -1);
        if (slider.isEmpty())
            return;
        const bool pressed = (bar->activeSubControls & SC_ScrollBarSlider) && (bar->state & State_Sunken);
        const bool hovered = (bar->activeSubControls & SC_ScrollBarSlider) && (bar->state & State_MouseOver);
        QColor fill(0x9a, 0x9a, 0x9a);
        if (pressed)
            fill = QColor(0x70, 0x70, 0x70);
        else if (hovered)
            fill = QColor(0x86, 0x86, 0x86);
        // Tested after pressed and hovered, so a disabled bar always gets the lightest grey.
        if (!(bar->state & State_Enabled))
            fill = QColor(0xc4, 0xc4, 0xc4);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(QPen(fill.darker(125), 1));
        painter->setBrush(fill);
        // The half-pixel inset puts the one-pixel antialiased pen on pixel centres, so the border
        // stays sharp.
        painter->drawRoundedRect(QRectF(slider).adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
        painter->restore();
    }
};

} // namespace

void UsePlainScrollBarHandles()
{
    QStyle* style = QApplication::style();
    if (!style || style->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) != 0)
        return;
    if (QApplication::palette().color(QPalette::Window).lightness() < 128)
        return; // a dark palette already shows a light handle on a dark groove
    if (QStyle* base = QStyleFactory::create(QStringLiteral("fusion")))
        QApplication::setStyle(new PlainHandleStyle(base));
}

} // namespace vermilion
