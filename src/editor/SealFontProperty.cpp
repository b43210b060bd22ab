/*
 * Implements the seal-font row of the property grid. The face name and three style flags live in
 * public fields that mirror a record's SealFont and move in and out through GetSealFont and
 * SetSealFont without notification. The working and original SealLogFont pair only seeds the
 * initial value and the changed test. The button builds a SealLogFont from the fields, runs a
 * dialog, and writes the result back before redrawing and notifying.
 */
#include "SealFontProperty.h"

#include "FieldText.h"
#include "PropertyGridCtrl.h"

#include <QCoreApplication>
#include <QLineEdit>

#include <algorithm>
#include <iterator>

namespace vermilion {

namespace {

// Converts the fixed-size face-name field through FieldText, taking exactly the view's length of
// UTF-16 units.
QString FaceText(const char16_t (&field)[FaceNameUnits])
{
    const std::u16string_view text = FieldText(field);
    return QString::fromUtf16(text.data(), qsizetype(text.size()));
}

} // namespace

CSealFontProperty::CSealFontProperty(const QString& name, const SealLogFont& font)
    : CPropertyGridProperty(name, QVariant(font.faceName), QCoreApplication::translate("SealFontProperty", "指定文字使用的字体"))
    , m_lf(font)
    , m_lfOrig(font)
{
    SetHasButton(true);
    AllowEdit(false);
    Redraw();
}

SealFont CSealFontProperty::GetSealFont() const
{
    SealFont font{};
    // Copies every unit of the array, not only the text, so a record round-trips unchanged.
    std::copy(std::begin(m_szFaceName), std::end(m_szFaceName), std::begin(font.faceName));
    font.bold = m_bBold;
    font.italic = m_bItalic;
    font.underline = m_bUnderline;
    return font;
}

void CSealFontProperty::SetSealFont(const SealFont& font)
{
    std::copy(std::begin(font.faceName), std::end(font.faceName), std::begin(m_szFaceName));
    m_bBold = font.bold;
    m_bItalic = font.italic;
    m_bUnderline = font.underline;
    Redraw();
}

QString CSealFontProperty::FormatProperty() const
{
    return FaceText(m_szFaceName);
}

bool CSealFontProperty::IsValueChanged() const
{
    return !(m_lf == m_lfOrig);
}

void CSealFontProperty::ResetOriginalValue()
{
    SetValue(GetOriginalValue());
    m_lf = m_lfOrig;
    Redraw();
}

void CSealFontProperty::OnClickButton()
{
    CPropertyGridCtrl* grid = GetGrid();
    if (!grid)
        return;

    SealLogFont chosen;
    chosen.faceName = FormatProperty(); // empty: the dialog keeps its own default face
    chosen.weight = m_bBold ? FontWeightBold : FontWeightNormal;
    // Only the low byte of each flag is kept, so a flag of 256 starts the dialog unchecked.
    chosen.italic = quint8(m_bItalic & 0xFF);
    chosen.underline = quint8(m_bUnderline & 0xFF);

    const EditorDialogs& dialogs = grid->Dialogs();
    const bool accepted = dialogs.chooseFont ? dialogs.chooseFont(chosen, DialogParent())
                                             : StandardChooseFont(chosen, DialogParent());
    if (accepted) {
        // Results come back as 0/1 flags, and any weight other than FontWeightBold clears bold.
        const std::int32_t bold = chosen.weight == FontWeightBold ? 1 : 0;
        const std::int32_t italic = chosen.italic != 0 ? 1 : 0;
        const std::int32_t underline = chosen.underline != 0 ? 1 : 0;
        bool flagsChanged = false;
        if (bold != m_bBold || italic != m_bItalic || underline != m_bUnderline) {
            m_bBold = bold;
            m_bItalic = italic;
            m_bUnderline = underline;
            flagsChanged = true;
        }
        const QString face = CutToUnits(chosen.faceName, MaxFaceNameUnits);
        // The face is compared after the cut, so the field is rewritten only when the stored face
        // would really change.
        const bool faceChanged = face != FormatProperty();
        if (faceChanged)
            SetFieldText(m_szFaceName, std::u16string_view(reinterpret_cast<const char16_t*>(face.utf16()),
                                                           std::size_t(face.size())));
        Redraw();
        if (faceChanged || flagsChanged)
            NotifyChanged();
        if (!InPlaceEditor())
            SetValue(QVariant(face));
    }
    // Focus returns whether or not the dialog was accepted.
    if (QWidget* editor = InPlaceEditor())
        editor->setFocus();
    else
        grid->setFocus();
}

} // namespace vermilion
