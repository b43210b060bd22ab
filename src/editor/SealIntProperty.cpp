/*
 * Integer grid property with an optional unit, plus converters that read any grid property's value
 * as a 32-bit int or as text by switching on the QVariant's type id. The unit appears in three
 * places that must agree: the shown text, the spin box suffix, and typed text, where it is
 * stripped before the base class parses it.
 */
#include "SealIntProperty.h"

#include <QObject>
#include <QSpinBox>

#include <cmath>
#include <limits>

namespace vermilion {

CSealIntProperty::CSealIntProperty(const QString& name, std::int32_t value, const QString& description)
    : CPropertyGridProperty(name, QVariant(int(value)), description)
{
}

void CSealIntProperty::SetIntValue(std::int32_t value)
{
    SetValue(QVariant(int(value)));
}

void CSealIntProperty::SetUnit(const QString& unit)
{
    m_unit = unit;
    // Redraw so the shown text picks up the new unit at once.
    Redraw();
}

QString CSealIntProperty::FormatProperty() const
{
    const QString number = CPropertyGridProperty::FormatProperty();
    // A single space joins number and unit: "120" with unit "微米" shows as "120 微米". With no unit,
    // the base text is shown alone.
    return m_unit.isEmpty() ? number : number + QLatin1Char(' ') + m_unit;
}

QWidget* CSealIntProperty::CreateInPlaceEditor(QWidget* parent)
{
    QWidget* editor = CPropertyGridProperty::CreateInPlaceEditor(parent);
    // Only a spin box gets the suffix, spaced as in FormatProperty; any other editor is returned
    // untouched.
    if (auto* spin = qobject_cast<QSpinBox*>(editor); spin && !m_unit.isEmpty())
        spin->setSuffix(QLatin1Char(' ') + m_unit);
    return editor;
}

bool CSealIntProperty::TextToVar(const QString& text)
{
    QString number = text.trimmed();
    // "120 微米" drops the unit and leaves "120 " for the base parser. The match is case-sensitive,
    // and text without the unit passes unchanged.
    if (!m_unit.isEmpty() && number.endsWith(m_unit))
        number.chop(m_unit.size());
    return CPropertyGridProperty::TextToVar(number);
}

std::int32_t VariantValueInt(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Short:
    case QMetaType::Int:
        return value.toInt();
    case QMetaType::Long:
    case QMetaType::LongLong: {
        // 64-bit values are clamped to the int range: 5000000000 gives 2147483647.
        const qlonglong v = value.toLongLong();
        if (v < std::numeric_limits<std::int32_t>::min())
            return std::numeric_limits<std::int32_t>::min();
        if (v > std::numeric_limits<std::int32_t>::max())
            return std::numeric_limits<std::int32_t>::max();
        return std::int32_t(v);
    }
    case QMetaType::Float:
    case QMetaType::Double: {
        // Truncate toward zero first, so 3.9 gives 3 and -3.9 gives -3. NaN gives 0, and
        // infinities or out-of-range values clamp to the int limits.
        const double v = std::trunc(value.toDouble());
        if (std::isnan(v))
            return 0;
        if (v <= double(std::numeric_limits<std::int32_t>::min()))
            return std::numeric_limits<std::int32_t>::min();
        if (v >= double(std::numeric_limits<std::int32_t>::max()))
            return std::numeric_limits<std::int32_t>::max();
        return std::int32_t(v);
    }
    case QMetaType::Bool:
        return value.toBool() ? 1 : 0;
    default:
        return 0;
    }
}

QString VariantValueText(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return {};
    switch (value.typeId()) {
    case QMetaType::Short:
    case QMetaType::Int:
    case QMetaType::Long:
    case QMetaType::LongLong:
        return QString::number(value.toLongLong());
    case QMetaType::Float:
    case QMetaType::Double:
        return QString::asprintf("%f", value.toDouble());
    case QMetaType::QString:
        return CutToUnits(value.toString(), MaxPropertyTextUnits);
    case QMetaType::QObjectStar:
        return QStringLiteral("Object");
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    default:
        return {};
    }
}

std::int32_t PropertyValueInt(const CPropertyGridProperty* prop)
{
    return prop ? VariantValueInt(prop->GetValue()) : 0;
}

QString PropertyValueText(const CPropertyGridProperty* prop)
{
    return prop ? VariantValueText(prop->GetValue()) : QString();
}

} // namespace vermilion
