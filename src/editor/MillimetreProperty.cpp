/*
 * Keeps a physical length as whole micrometres in the cell's value, with 0 meaning unset. When the
 * value is unset, the cell's text comes from the `automatic` callback. Typed text is read by
 * ParseMillimetresToUm, whose result of 0 marks text that cannot be taken.
 */
#include "MillimetreProperty.h"

#include "Millimetres.h"
#include "SealExtension.h"

#include <QCoreApplication>

namespace vermilion {

MillimetreProperty::MillimetreProperty(const QString& name, const QString& description,
                                       std::function<double()> automatic)
    : CPropertyGridProperty(name, QVariant(0), description)
    , m_automatic(std::move(automatic))
{
    // The stored value starts at 0, so the first drawing already shows the automatic length.
    Redraw();
}

std::int32_t MillimetreProperty::micrometres() const
{
    return GetValue().toInt();
}

void MillimetreProperty::setMicrometres(std::int32_t um)
{
    // Values outside MinPhysicalUm..MaxPhysicalUm are stored as 0, so they show as unset.
    SetValue(QVariant(um >= MinPhysicalUm && um <= MaxPhysicalUm ? um : 0));
}

QString MillimetreProperty::FormatProperty() const
{
    const int um = GetValue().toInt();
    // Example: 48000 µm shows 48; a stored 0 or negative value shows what `automatic` returns, or
    // 0 when there is no callback.
    const double mm = um > 0 ? um / 1000.0 : (m_automatic ? m_automatic() : 0.0);
    return QString::fromStdString(MillimetreText(mm)) + QCoreApplication::translate("MillimetreProperty", " 毫米");
}

bool MillimetreProperty::TextToVar(const QString& text)
{
    if (text.trimmed().isEmpty()) {
        SetValue(QVariant(0));
        return true;
    }
    const std::int32_t um = ParseMillimetresToUm(text.toStdString());
    // 0 from the parser means the text is not a valid length; false leaves the stored value
    // unchanged.
    if (um == 0)
        return false;
    SetValue(QVariant(um));
    return true;
}

} // namespace vermilion
