#pragma once

#include "EditorSeams.h"
#include "PropertyGridProperty.h"
#include "SealTemplate.h"

#include <cstdint>

namespace vermilion {

// The font of a seal text: the cell shows the face name only and cannot be
// typed into; the button opens the font dialog. The four fields hold exactly
// a text's SealFont and are copied to and from the record as they are.
// The row is never marked as changed.
class CSealFontProperty : public CPropertyGridProperty {
public:
    // `font` gives the initial value (its face name) and the working font
    // description; the four fields start zero.
    CSealFontProperty(const QString& name, const SealLogFont& font);

    // The record's SealFont, unchanged (all 32 units of the face name).
    SealFont GetSealFont() const;
    // Stores a record's SealFont and shows it; no change notification.
    void SetSealFont(const SealFont& font);

    QString FormatProperty() const override;
    bool IsValueChanged() const override;
    void ResetOriginalValue();
    // Runs the font dialog; tells the grid once when the face or a style
    // flag changed.
    void OnClickButton() override;

    const SealLogFont& GetLogFont() const { return m_lf; }

    char16_t m_szFaceName[FaceNameUnits] = {};
    std::int32_t m_bBold = 0;
    std::int32_t m_bItalic = 0;
    std::int32_t m_bUnderline = 0;

private:
    SealLogFont m_lf;
    SealLogFont m_lfOrig;
};

} // namespace vermilion
