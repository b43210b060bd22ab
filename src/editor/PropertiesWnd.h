#pragma once

#include "EditorSeams.h"
#include "MillimetreProperty.h"
#include "PropertyGridProperty.h"
#include "SealColorProperty.h"
#include "SealFontProperty.h"
#include "SealIntProperty.h"
#include "SealExtension.h"
#include "SealTemplate.h"

#include <QWidget>

#include <array>

namespace vermilion {

class CPropertyGridCtrl;
struct SealRows;

// The property pane "图章样式": one property grid that shows every field of
// the seal record in four groups (seal size and background, the four texts,
// the five borders with the clip region, the five shapes), and a fifth for
// the aged look (做旧). The grid holds
// the live design: SetSealTemplate shows a record, GetSealTemplate makes one.
// The rows, their transfer and their limits follow the field tables
// (PropertyFieldTable.h): a new field is one row there.
// Each value the user commits and changes emits templateEdited once;
// showing a record emits nothing.
class CPropertiesWnd : public QWidget {
    Q_OBJECT
public:
    struct BorderProperties {
        CPropertyGridProperty* type;
        CSealIntProperty* width;
        CSealIntProperty* height;
        CSealIntProperty* roundness;
        CSealIntProperty* lineWidth;
        CSealColorProperty* lineColor;
        CSealColorProperty* fillColor;
        CPropertyGridProperty* ellipse; // kept in the extension
    };
    struct TextProperties {
        CPropertyGridProperty* content;
        CSealIntProperty* areaWidth;
        CSealIntProperty* areaHeight;
        CSealFontProperty* font;
        CSealIntProperty* size;
        CPropertyGridProperty* layout;
        CSealColorProperty* color;
        CSealIntProperty* spacing;
        CSealIntProperty* offsetX;
        CSealIntProperty* offsetY;
        CPropertyGridProperty* ellipse; // kept in the extension
    };
    struct ShapeProperties {
        CPropertyGridProperty* type;
        CSealIntProperty* width;
        CSealIntProperty* height;
        CSealIntProperty* lineWidth;
        CSealIntProperty* roundness;
        CSealColorProperty* color;
        CSealIntProperty* offsetX;
        CSealIntProperty* offsetY;
        CPropertyGridFileProperty* imagePath;
    };
    // The aged look, kept in the extension.
    struct AgedProperties {
        CPropertyGridProperty* look;
        CSealIntProperty* strength;
        CSealIntProperty* seed;
    };

    // Width of the name column after every layout.
    static constexpr int NameColumnWidth = 100;
    // Upper end of the spin arrows of the line widths.
    static constexpr int MaxSpinLineWidth = 100;

    explicit CPropertiesWnd(QWidget* parent = nullptr);
    ~CPropertiesWnd() override;

    // Shows every value of the record (nothing for a null pointer). Option
    // values outside their range show as "无". Sends no change notification.
    void SetSealTemplate(const SealTemplate& record);
    void SetSealTemplate(const SealTemplate* record);
    // Fills the record from the grid, starting from all zeros: seal sizes
    // below 0 become 0, line widths below 1 become 1, roundness is held to
    // 0..100, texts to 259 units, option texts that match no option give 0.
    void GetSealTemplate(SealTemplate& record) const;
    void GetSealTemplate(SealTemplate* record) const;

    // The values kept beyond the record (the physical size, the ovals, the aged look). Showing them
    // sends no notification; a design shown with SetSealTemplate keeps them.
    void SetSealExtension(const SealExtension& extension);
    void GetSealExtension(SealExtension& extension) const;

    CPropertyGridCtrl* grid() const { return m_wndPropList; }
    // True while templateEdited is sent for a live change (a spin arrow, the
    // wheel, a palette pick): changes that may follow each other quickly.
    bool isLiveEdit() const;
    // Takes the value typed in an open editor (the editor closes); true
    // when that changed the design.
    bool CommitOpenEditor();
    // Replaces the modal steps (colour dialog, font dialog, file dialog).
    void SetDialogs(EditorDialogs dialogs);

    CSealIntProperty* sealWidth() const { return m_pSealWidth; }
    CSealIntProperty* sealHeight() const { return m_pSealHeight; }
    CSealColorProperty* sealBackground() const { return m_pSealBackground; }
    MillimetreProperty* physicalWidth() const { return m_pPhysicalWidth; }
    MillimetreProperty* physicalHeight() const { return m_pPhysicalHeight; }
    const std::array<CSealIntProperty*, 5>& clipProperties() const { return m_clip; }
    const BorderProperties& borderProperties(int index) const { return m_borders.at(std::size_t(index)); }
    const TextProperties& textProperties(int index) const { return m_texts.at(std::size_t(index)); }
    const ShapeProperties& shapeProperties(int index) const { return m_shapes.at(std::size_t(index)); }
    const AgedProperties& agedProperties() const { return m_aged; }

    // Puts the grid to the full pane and its name column back to 100 pixels.
    void AdjustLayout();
    // The grid font: the regular user-interface font with the height,
    // weight and italic of the system's menu font.
    void UpdateGridFont();

signals:
    // The user committed a changed value (once per value).
    void templateEdited();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void BuildPropertyGrid();
    // The seal block's and the clip region's cells, as the field tables see them.
    SealRows sealRows() const;
    void OnPropertyChanged();
    // The physical size as it applies now, for the cells left unset.
    PhysicalSize CurrentPhysicalSize() const;

    CSealIntProperty* m_pSealWidth = nullptr;
    CSealIntProperty* m_pSealHeight = nullptr;
    CSealColorProperty* m_pSealBackground = nullptr;
    MillimetreProperty* m_pPhysicalWidth = nullptr;
    MillimetreProperty* m_pPhysicalHeight = nullptr;
    std::array<CSealIntProperty*, 5> m_clip{};
    std::array<BorderProperties, BorderCount> m_borders{};
    std::array<TextProperties, TextCount> m_texts{};
    std::array<ShapeProperties, ShapeCount> m_shapes{};
    AgedProperties m_aged{};
    // The parts of the extension block that have no rows (a later version's).
    std::vector<std::uint8_t> m_unknownEntries;
    std::vector<std::uint8_t> m_foreignBlock;
    CPropertyGridCtrl* m_wndPropList = nullptr;
    bool m_bUpdatingFont = false;
};

} // namespace vermilion
