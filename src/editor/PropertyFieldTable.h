#pragma once

#include "PropertiesWnd.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace vermilion {

class CPropertyGridProperty;
class CSealIntProperty;
class CSealColorProperty;
class MillimetreProperty;

// The fields the property pane shows, one row each, in the order shown.
// Each row says what the grid cell is (kind, label, description, initial
// value, spin range, options), where the value lives (an offset in the
// record's item, or the extension) and the rule applied when a record is
// made from the grid. Building the grid, showing a record and making one
// all follow these tables.

enum class FieldKind {
    Integer,     // a 32-bit integer of the record
    Colour,      // a SealColor of the record
    Font,        // a SealFont of the record
    Text,        // a text field of TextUnits units
    PictureFile, // a text field of TextUnits units, edited with a file dialog
    Option,      // a 32-bit integer whose value is the position of its option text
    Mark,        // an oval mark of the extension (one per item), shown as an option
    Millimetre,  // a physical side of the extension, in micrometres
    ExtensionOption,  // a 32-bit integer of the extension whose value is the position of its option text
    ExtensionInteger, // a 32-bit integer of the extension, with spin arrows
};

enum class FieldLimit {
    None,
    NotNegative, // below 0 becomes 0
    AtLeastOne,  // below 1 becomes 1
    Percent,     // held to 0..100
};

// The seal block's rows (with the clip region, kept in the border block).
struct SealRows {
    CSealIntProperty* width = nullptr;
    CSealIntProperty* height = nullptr;
    CSealColorProperty* background = nullptr;
    MillimetreProperty* physicalWidth = nullptr;
    MillimetreProperty* physicalHeight = nullptr;
    std::array<CSealIntProperty*, 5> clip{};
};

template <class Rows>
struct FieldRow {
    const char16_t* label;
    const char16_t* description;
    FieldKind kind;
    std::int64_t initial;            // integers, colours and options
    int spinMin;
    int spinMax;
    FieldLimit limit;
    std::size_t offset;              // in the item (in SealExtension for Millimetre and Extension kinds)
    std::span<const std::u16string_view> options; // Option and Mark
    bool allowNone;                  // colours: "透明" allowed
    // The row's cell among the rows: stores `made` when given, and returns
    // the cell kept.
    CPropertyGridProperty* (*cell)(Rows&, CPropertyGridProperty* made);
    const char16_t* initialText = u""; // Text and PictureFile
    const char16_t* noneLabel = u"";   // colours: the name of "no colour" (empty: "透明")
};

using SealFieldRow = FieldRow<SealRows>;
using TextFieldRow = FieldRow<CPropertiesWnd::TextProperties>;
using BorderFieldRow = FieldRow<CPropertiesWnd::BorderProperties>;
using ShapeFieldRow = FieldRow<CPropertiesWnd::ShapeProperties>;
using AgedFieldRow = FieldRow<CPropertiesWnd::AgedProperties>;

// Items of SealTemplate itself (offsets in the record).
std::span<const SealFieldRow> SealFields();
// The clip region (offsets in the record).
std::span<const SealFieldRow> ClipFields();
// One text, border or shape (offsets in SealText, SealBorder, SealShape).
std::span<const TextFieldRow> TextFields();
std::span<const BorderFieldRow> BorderFields();
std::span<const ShapeFieldRow> ShapeFields();
// The aged look (offsets in SealExtension).
std::span<const AgedFieldRow> AgedFields();

} // namespace vermilion
