#pragma once

#include "DesignFields.h"
#include "PropertiesWnd.h"

#include <array>
#include <span>

namespace vermilion {

class CPropertyGridProperty;
class CSealIntProperty;
class CSealColorProperty;
class MillimetreProperty;

// The fields themselves (labels, limits, where each value lives) are the
// design's field table (DesignFields.h). Here the grid names the cells it
// makes for them, so that they can be reached by name: one slot per shown
// field, by the field's name.

// The seal block's named cells (with the clip region, kept in the border block).
struct SealRows {
    CSealIntProperty* width = nullptr;
    CSealIntProperty* height = nullptr;
    CSealColorProperty* background = nullptr;
    MillimetreProperty* physicalWidth = nullptr;
    MillimetreProperty* physicalHeight = nullptr;
    std::array<CSealIntProperty*, 5> clip{};
};

template <class Rows>
struct CellSlot {
    const char* field; // DesignField::name
    // Stores `made` in the rows.
    void (*keep)(Rows&, CPropertyGridProperty* made);
};

std::span<const CellSlot<SealRows>> SealCellSlots(); // the seal's and the clip region's fields
std::span<const CellSlot<CPropertiesWnd::TextProperties>> TextCellSlots();
std::span<const CellSlot<CPropertiesWnd::BorderProperties>> BorderCellSlots();
std::span<const CellSlot<CPropertiesWnd::ShapeProperties>> ShapeCellSlots();
std::span<const CellSlot<CPropertiesWnd::AgedProperties>> AgedCellSlots();

// Stores `cell` in the slot of that field name, if there is one.
template <class Rows>
void KeepCell(std::span<const CellSlot<Rows>> cellSlots, Rows& rows, const char* field, CPropertyGridProperty* cell)
{
    for (const CellSlot<Rows>& slot : cellSlots)
        if (std::string_view(slot.field) == field)
            slot.keep(rows, cell);
}

} // namespace vermilion
