#pragma once

#include "SealDesign.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace vermilion {

// Every field of a design, described once: what it holds, where it is shown
// (its group and label), the rule applied when it is set, and its name in
// the JSON view. The property grid, the undo steps' texts and the JSON
// output all read these tables; a new field is one row.

// The items a field belongs to, each with its number of items.
enum class FieldGroup {
    Seal,   // the seal's own values (1 item)
    Clip,   // the clip region (1 item)
    Text,   // TextCount items
    Border, // BorderCount items
    Shape,  // ShapeCount items
    Aged,   // the aged look (1 item)
    Pattern,   // the anti-counterfeit line pattern (1 item)
    MicroText, // the micro-text ring (1 item)
};

inline constexpr FieldGroup FieldGroups[] = {FieldGroup::Seal, FieldGroup::Clip, FieldGroup::Text,
                                             FieldGroup::Border, FieldGroup::Shape, FieldGroup::Aged,
                                             FieldGroup::Pattern, FieldGroup::MicroText};

std::size_t FieldGroupItems(FieldGroup group);
// The group's name in the JSON view: an array of its items ("texts"), an
// object ("aged", "pattern", "microText"), or null for the seal's own values and the clip region,
// which stand at the top.
const char* FieldGroupName(FieldGroup group);

// Upper end of the spin arrows of the line widths.
inline constexpr int MaxSpinLineWidth = 100;

// What a field holds, which is also how it is edited.
enum class FieldType {
    Integer,    // a 32-bit integer
    Colour,     // a SealColor
    Font,       // a SealFont
    Text,       // a text of at most TextUnits - 1 units
    Path,       // a file path of at most TextUnits - 1 units
    Option,     // an integer whose value is the position of its option text
    Switch,     // an option of two (off, on) whose value 1 means on
    Millimetre, // a physical side in micrometres (0: not set)
};

// The rule applied to a value set through the table.
enum class FieldLimit {
    None,
    NotNegative, // below 0 becomes 0
    AtLeastOne,  // below 1 becomes 1
    Percent,     // held to 0..100
    PatternLine,    // held to MinPatternLineUm..MaxPatternLineUm
    PatternCount,   // held to MinPatternCount..MaxPatternCount
    MicroTextHeight, // held to MinMicroTextHeightUm..MaxMicroTextHeightUm
    MicroTextInset,  // held to 0..MaxMicroTextInsetUm
};

std::int32_t LimitedValue(std::int32_t value, FieldLimit limit);

// The two ends a limit holds a value to; none for a limit with one end or none.
struct LimitEnds {
    std::int32_t minimum;
    std::int32_t maximum;
};
std::optional<LimitEnds> LimitRange(FieldLimit limit);

// A field's value: integers, colours, options and sides as int32 (a colour's
// bits), texts and paths as UTF-16, fonts as the record's font.
using FieldValue = std::variant<std::int32_t, std::u16string, SealFont>;

struct DesignField {
    FieldGroup group;
    // The field's name, unique in its group; the JSON view's name for it
    // (within its group's object), except for the physical sides, which the
    // JSON view gives as the size that applies ("physicalSize").
    const char* name;
    // The grid's label and description (source texts marked with UI_TEXT);
    // a null label: the field is kept but not shown (reserved words, the
    // record's header).
    const char16_t* label;
    const char16_t* description;
    FieldType type;
    FieldLimit limit;
    std::int32_t initial;    // the editor's initial value
    int spinMin;             // the spin arrows' range (typed values are not held to it)
    int spinMax;
    std::span<const std::u16string_view> options; // Option and Switch
    bool allowNone;                 // colours: "no colour" allowed
    const char16_t* noneLabel;      // colours: the name of "no colour" (empty: "透明")
    const char16_t* initialText;    // Text and Path: the editor's initial text

    FieldValue (*get)(const SealDesign& design, std::size_t item);
    // Stores the value as it is (no limit applied; a text fills the whole
    // field, without a terminator when it has as many units as the field).
    void (*store)(SealDesign& design, std::size_t item, const FieldValue& value);

    bool isShown() const { return label != nullptr; }
    // The value as an integer (0 for texts and fonts).
    std::int32_t intValue(const SealDesign& design, std::size_t item) const;
    // The value as a text (empty for integers and fonts).
    std::u16string textValue(const SealDesign& design, std::size_t item) const;
    SealFont fontValue(const SealDesign& design, std::size_t item) const;
    // Sets the value under the field's limit (texts are cut to at most
    // TextUnits - 1 units, and to what the field holds).
    void set(SealDesign& design, std::size_t item, const FieldValue& value) const;
};

// The fields of a group, the grid's rows in the order shown (hidden fields among them).
std::span<const DesignField> DesignFields(FieldGroup group);

// One field of one item of a design.
struct FieldRef {
    FieldGroup group = FieldGroup::Seal;
    std::size_t item = 0;
    std::size_t index = 0; // in DesignFields(group)

    const DesignField& field() const { return DesignFields(group)[index]; }
    bool operator==(const FieldRef&) const = default;
};

// A value for one field: what one edit of the grid sends.
struct FieldEdit {
    FieldRef ref;
    FieldValue value;
};

// The unit the grid shows after a field's number (marked with UI_TEXT), or
// null for a number without one.
const char16_t* FieldUnit(const DesignField& field);

// The field of that name in a group, or null.
const DesignField* FindDesignField(FieldGroup group, std::string_view name);

// The two option texts of Switch fields.
extern const std::span<const std::u16string_view> YesNoNames;
extern const std::span<const std::u16string_view> OnOffNames;

} // namespace vermilion
