/*
 * Gives each block of the property window a table that maps a design field name to a function
 * storing a newly made grid cell in the matching pointer of that block's rows struct. The header's
 * KeepCell walks one of these tables and calls the function of every slot whose name equals the
 * given field, so a cell can be kept by name while the grid is being filled. Keep writes one named
 * member, and KeepClip writes one element of the seal rows' clip array.
 */
#include "PropertyFieldTable.h"

#include "MillimetreProperty.h"
#include "SealColorProperty.h"
#include "SealFontProperty.h"
#include "SealIntProperty.h"

#include <type_traits>

namespace vermilion {

namespace {

// A member of the rows as the slot's cell, as the member's type.
template <auto Member>
void Keep(auto& rows, CPropertyGridProperty* made)
{
    using Pointer = std::remove_reference_t<decltype(rows.*Member)>;
    // The cast is static, so the cell made for the field must already be of the member's pointer
    // type, for example a CSealColorProperty for "backgroundColor".
    rows.*Member = static_cast<Pointer>(made);
}

// The index is the clip field's position in the array: left 0, top 1, width 2, height 3, corner 4,
// as listed in SealSlots.
template <int Index>
void KeepClip(SealRows& rows, CPropertyGridProperty* made)
{
    rows.clip[Index] = static_cast<CSealIntProperty*>(made);
}

using TP = CPropertiesWnd::TextProperties;
using BP = CPropertiesWnd::BorderProperties;
using SP = CPropertiesWnd::ShapeProperties;
using AP = CPropertiesWnd::AgedProperties;

// Slot names are design field names and must match them exactly, because KeepCell compares them as
// strings.
const CellSlot<SealRows> SealSlots[] = {
    {"width", Keep<&SealRows::width>},
    {"height", Keep<&SealRows::height>},
    {"backgroundColor", Keep<&SealRows::background>},
    {"physicalWidthUm", Keep<&SealRows::physicalWidth>},
    {"physicalHeightUm", Keep<&SealRows::physicalHeight>},
    {"clipLeft", KeepClip<0>},
    {"clipTop", KeepClip<1>},
    {"clipWidth", KeepClip<2>},
    {"clipHeight", KeepClip<3>},
    {"clipCorner", KeepClip<4>},
};

const CellSlot<TP> TextSlots[] = {
    {"content", Keep<&TP::content>}, {"areaWidth", Keep<&TP::areaWidth>}, {"areaHeight", Keep<&TP::areaHeight>},
    {"font", Keep<&TP::font>},       {"size", Keep<&TP::size>},           {"color", Keep<&TP::color>},
    {"spacing", Keep<&TP::spacing>}, {"offsetX", Keep<&TP::offsetX>},     {"offsetY", Keep<&TP::offsetY>},
    {"layout", Keep<&TP::layout>},   {"ellipse", Keep<&TP::ellipse>},
};

const CellSlot<BP> BorderSlots[] = {
    {"type", Keep<&BP::type>},           {"width", Keep<&BP::width>},         {"height", Keep<&BP::height>},
    {"roundness", Keep<&BP::roundness>}, {"lineWidth", Keep<&BP::lineWidth>}, {"lineColor", Keep<&BP::lineColor>},
    {"fillColor", Keep<&BP::fillColor>}, {"ellipse", Keep<&BP::ellipse>},
};

const CellSlot<SP> ShapeSlots[] = {
    {"type", Keep<&SP::type>},           {"width", Keep<&SP::width>},         {"height", Keep<&SP::height>},
    {"lineWidth", Keep<&SP::lineWidth>}, {"roundness", Keep<&SP::roundness>}, {"color", Keep<&SP::color>},
    {"offsetX", Keep<&SP::offsetX>},     {"offsetY", Keep<&SP::offsetY>},     {"imagePath", Keep<&SP::imagePath>},
};

// A field name need not match the member's name: the field "on" is kept in look.
const CellSlot<AP> AgedSlots[] = {
    {"on", Keep<&AP::look>},
    {"strength", Keep<&AP::strength>},
    {"seed", Keep<&AP::seed>},
    {"edge", Keep<&AP::edge>},
};

} // namespace

// Each span views a static array, so it stays valid for the whole run of the program.
std::span<const CellSlot<SealRows>> SealCellSlots() { return SealSlots; }
std::span<const CellSlot<TP>> TextCellSlots() { return TextSlots; }
std::span<const CellSlot<BP>> BorderCellSlots() { return BorderSlots; }
std::span<const CellSlot<SP>> ShapeCellSlots() { return ShapeSlots; }
std::span<const CellSlot<AP>> AgedCellSlots() { return AgedSlots; }

} // namespace vermilion
