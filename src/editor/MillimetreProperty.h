#pragma once

#include "PropertyGridProperty.h"

#include <cstdint>
#include <functional>

namespace vermilion {

// A physical length in millimetres that may be left unset, shown as "48 毫米". Unset, the cell
// shows the length that applies instead (from `automatic`) in normal
// weight; set, it shows the stored length in bold. Typing a length from 0.1
// to 10000 mm sets it (up to three decimals, "mm" may follow), an empty
// text unsets it, anything else puts the cell back.
class MillimetreProperty : public CPropertyGridProperty {
public:
    MillimetreProperty(const QString& name, const QString& description, std::function<double()> automatic);

    // Micrometres; 0 when unset.
    std::int32_t micrometres() const;
    // Shows a stored value (0: unset); no change notification.
    void setMicrometres(std::int32_t um);

    QString FormatProperty() const override;

protected:
    bool TextToVar(const QString& text) override;

private:
    std::function<double()> m_automatic;
};

} // namespace vermilion
