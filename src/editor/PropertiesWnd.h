#pragma once

#include "DesignFields.h"
#include "EditorSeams.h"
#include "MillimetreProperty.h"
#include "PictureCache.h"
#include "PropertyGridProperty.h"
#include "SealColorProperty.h"
#include "SealFontProperty.h"
#include "SealIntProperty.h"
#include "SealExtension.h"
#include "SealTemplate.h"

#include <QWidget>

#include <array>
#include <chrono>
#include <functional>
#include <span>
#include <vector>

namespace vermilion {

class CPropertyGridCtrl;
struct SealRows;

// The property pane "图章样式": one property grid that shows every field of
// the seal record in four groups (seal size and background, the four texts,
// the five borders with the clip region, the five shapes), and a fifth for
// the aged look (做旧). The grid is a view of a design: ShowDesign shows one,
// and each value the user commits and changes is sent as one typed edit
// (fieldEdited, then templateEdited); showing a design emits nothing. Fields
// the grid has no row for (the reserved words of the texts) and values the
// user did not touch stay as they were shown. The rows follow the design's
// field table (DesignFields.h): a new field is one row there.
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
        CSealIntProperty* edge;
    };

    // Width of the name column after every layout.
    static constexpr int NameColumnWidth = 100;
    // Upper end of the spin arrows of the line widths.
    static constexpr int MaxSpinLineWidth = vermilion::MaxSpinLineWidth;

    // What making a cell needs beyond its field.
    struct CellMaker {
        SealLogFont guiFont;
        QString pictureFilter;
        std::function<double(bool width)> physicalSize; // the side that applies now
    };

    explicit CPropertiesWnd(QWidget* parent = nullptr);
    ~CPropertiesWnd() override;

    // Shows every value of the design. Option values outside their range
    // show as "无". Sends no change notification.
    void ShowDesign(const SealDesign& design);
    // Shows the design after a change of one field (only that cell changes).
    void ShowField(const FieldRef& ref, const SealDesign& design);
    // The design on show: as last shown, with the edits since applied, each
    // under its field's rule (seal sizes below 0 become 0, line widths below
    // 1 become 1, roundness is held to 0..100, texts to 259 units, option
    // texts that match no option give 0).
    const SealDesign& shownDesign() const { return m_shown; }

    // The record and the extension of the design on show, shown or taken
    // apart (nothing for a null pointer).
    void SetSealTemplate(const SealTemplate& record);
    void SetSealTemplate(const SealTemplate* record);
    void GetSealTemplate(SealTemplate& record) const;
    void GetSealTemplate(SealTemplate* record) const;
    void SetSealExtension(const SealExtension& extension);
    void GetSealExtension(SealExtension& extension) const;

    // The cell of a field, or null when the grid has no row for it.
    CPropertyGridProperty* cell(const FieldRef& ref) const;
    // The field a cell shows, or null.
    const FieldRef* fieldOf(const CPropertyGridProperty* cell) const;
    // A cell's value as the field takes it.
    static FieldValue CellValue(const DesignField& field, const CPropertyGridProperty* cell);

    CPropertyGridCtrl* grid() const { return m_wndPropList; }
    // True while templateEdited is sent for a live change (a spin arrow, the
    // wheel, a palette pick): changes that may follow each other quickly.
    bool isLiveEdit() const;
    // Takes the value typed in an open editor (the editor closes); true
    // when that changed the design.
    bool CommitOpenEditor();
    // Replaces the modal steps (colour dialog, font dialog, file dialog).
    void SetDialogs(EditorDialogs dialogs);

    // The aspect lock of the physical size (锁定宽高比, on at first): with
    // both sides set, setting one sets the other so that the aspect stays,
    // in the same edit. An editor setting, not a field of the design.
    bool isAspectLocked() const { return m_aspectLocked; }
    void setAspectLocked(bool locked);
    CPropertyGridProperty* aspectLockProperty() const { return m_aspectLock; }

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

    // How long the note under a picture path waits for a picture still
    // being read (PictureTimeLimit unless set); the desktop program waits
    // only briefly on its window's thread.
    void setPictureWait(std::chrono::milliseconds wait) { m_pictureWait = wait; }

signals:
    // The user committed a changed value (once per value): the field and
    // the value as typed (its rule not yet applied), and any field that
    // follows it (see setAspectLocked).
    void fieldsEdited(const std::vector<vermilion::FieldEdit>& edits);
    // The same change, after fieldsEdited.
    void templateEdited();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void BuildPropertyGrid();
    // Makes the cells of one item's shown fields under `group`; `keep` names each.
    void AddRows(CPropertyGridProperty* group, FieldGroup fields, std::size_t item,
                 const std::function<void(const char* field, CPropertyGridProperty* cell)>& keep,
                 const CellMaker& maker);
    void OnPropertyChanged(CPropertyGridProperty* prop);
    // Adds the other physical side to an edit of one, when the aspect is locked.
    void FollowAspect(std::vector<FieldEdit>& edits);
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
    struct FieldCell {
        FieldRef ref;
        CPropertyGridProperty* cell;
    };
    std::vector<FieldCell> m_cells;
    SealDesign m_shown;
    CPropertyGridProperty* m_aspectLock = nullptr;
    bool m_aspectLocked = true;
    CPropertyGridCtrl* m_wndPropList = nullptr;
    bool m_bUpdatingFont = false;
    std::chrono::milliseconds m_pictureWait = PictureTimeLimit;
};

} // namespace vermilion
