#pragma once

#include "PropertyGridProperty.h"

#include <cstdint>

namespace vermilion {

// An integer field of the seal record: a whole number with spin arrows. Its
// value can always be replaced from a record, whatever form it has taken
// while being edited.
class CSealIntProperty : public CPropertyGridProperty {
public:
    CSealIntProperty(const QString& name, std::int32_t value, const QString& description);

    // Replaces the value with `value` and shows it; an open in-place editor
    // shows the new value too. No change notification.
    virtual void SetIntValue(std::int32_t value);

    // A unit shown after the number ("120 微米") and in the spin box; the
    // number may be typed with or without it.
    void SetUnit(const QString& unit);

    QString FormatProperty() const override;
    QWidget* CreateInPlaceEditor(QWidget* parent) override;

protected:
    bool TextToVar(const QString& text) override;

private:
    QString m_unit;
};

// The value of any grid property as a 32-bit int: integers as they are,
// real numbers truncated toward zero (and held within the int range),
// booleans as 1 or 0, anything else 0.
std::int32_t PropertyValueInt(const CPropertyGridProperty* prop);

// The value of any grid property as text: empty for no value, integers in
// decimal, real numbers with six decimals, texts as they are but at most 259
// UTF-16 units, booleans "true" or "false".
QString PropertyValueText(const CPropertyGridProperty* prop);

// The same rules for a bare value.
std::int32_t VariantValueInt(const QVariant& value);
QString VariantValueText(const QVariant& value);

// Texts taken from the grid hold at most this many UTF-16 units.
inline constexpr int MaxPropertyTextUnits = 259;

} // namespace vermilion
