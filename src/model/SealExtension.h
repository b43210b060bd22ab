#pragma once

#include "SealTemplate.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace vermilion {

// The aged look's strength (0: no wear at all), seed and worn edge (毛边,
// 0: the outline as drawn). With both strength and edge 0 it is as off.
inline constexpr std::int32_t DefaultAgedStrength = 50;
inline constexpr std::int32_t MaxAgedStrength = 100;
inline constexpr std::int32_t MaxAgedSeed = 0x7FFFFFFF;
inline constexpr std::int32_t MaxAgedEdge = 100;

// The anti-counterfeit line pattern (防伪纹): line width in micrometres
// (0.05 to 0.3 mm), number of lines, amplitude (0..100, a share of the band
// the lines swing across) and seed (0..MaxPatternSeed).
inline constexpr std::int32_t MinPatternLineUm = 50;
inline constexpr std::int32_t MaxPatternLineUm = 300;
inline constexpr std::int32_t DefaultPatternLineUm = 80;
inline constexpr std::int32_t MinPatternCount = 1;
inline constexpr std::int32_t MaxPatternCount = 60;
inline constexpr std::int32_t DefaultPatternCount = 24;
inline constexpr std::int32_t MaxPatternAmplitude = 100;
inline constexpr std::int32_t DefaultPatternAmplitude = 70;
inline constexpr std::int32_t MaxPatternSeed = 0x7FFFFFFF;

// The micro-text ring: letter height in micrometres (0.5 to 1.0 mm) and
// how far its outer edge lies inside the outer ring's inner edge.
inline constexpr std::int32_t MinMicroTextHeightUm = 500;
inline constexpr std::int32_t MaxMicroTextHeightUm = 1000;
inline constexpr std::int32_t DefaultMicroTextHeightUm = 600;
inline constexpr std::int32_t MaxMicroTextInsetUm = 20000;
inline constexpr std::int32_t DefaultMicroTextInsetUm = 300;
// Longest micro-text kept, in UTF-16 units.
inline constexpr std::size_t MaxMicroTextUnits = TextUnits - 1;

// Where a design's relative picture paths are taken from: the folder of the
// template file it was read from (empty: the working folder), so that a
// template draws its pictures wherever it is opened from while its file keeps
// the paths as written. Not part of the design: never stored, and two
// designs that differ only in it are equal.
struct PictureFolder {
    std::u16string path;
    bool operator==(const PictureFolder&) const { return true; }
};

// What a design holds beyond the 5512-byte record. Every field has a value
// that means "not set"; a design that sets nothing keeps its template file
// exactly as a plain record.
struct SealExtension {
    // Physical size of the whole seal picture in micrometres; 0: not set.
    std::int32_t physicalWidthUm = 0;
    std::int32_t physicalHeightUm = 0;

    // Ovals. The record keeps such a border as a circle of its width and
    // height and such a text as a top or bottom arc; these marks turn them
    // into ellipses. A reader of the plain record draws the circle of the
    // smaller side (the circle inscribed in the ellipse) instead.
    // 1: the border, when a circle, is an ellipse of its width x height.
    std::array<std::uint8_t, BorderCount> ellipseBorders{};
    // 1: the text, when a top or bottom arc, runs along the ellipse of its
    // area width x height.
    std::array<std::uint8_t, TextCount> ellipseTexts{};

    // Aged look: the ink worn as a real seal prints it (small breaks,
    // uneven density, a rough edge), the same for one seed everywhere.
    // 1: on; anything else: off, and then nothing of it is stored.
    std::int32_t agedLook = 0;
    std::int32_t agedStrength = DefaultAgedStrength; // 0..MaxAgedStrength
    std::int32_t agedSeed = 0;                       // 0..MaxAgedSeed
    // How much the outline of rings and strokes frays (0..MaxAgedEdge).
    std::int32_t agedEdge = 0;

    bool isAged() const { return agedLook == 1; }

    // Anti-counterfeit line pattern: fine interlaced rosette lines inside
    // the outer ring, the same for one seed everywhere. 1: on; anything
    // else: off, and then nothing of it is stored.
    std::int32_t patternOn = 0;
    std::int32_t patternLineUm = DefaultPatternLineUm;       // MinPatternLineUm..MaxPatternLineUm
    std::int32_t patternCount = DefaultPatternCount;         // MinPatternCount..MaxPatternCount
    std::int32_t patternAmplitude = DefaultPatternAmplitude; // 0..MaxPatternAmplitude
    std::int32_t patternSeed = 0;                            // 0..MaxPatternSeed

    bool hasPattern() const { return patternOn == 1; }

    // Micro-text ring: the text repeated round the inside of the outer
    // ring; an empty text: none, and then nothing of it is stored.
    std::u16string microText{};
    std::int32_t microTextHeightUm = DefaultMicroTextHeightUm; // MinMicroTextHeightUm..MaxMicroTextHeightUm
    std::int32_t microTextInsetUm = DefaultMicroTextInsetUm;   // 0..MaxMicroTextInsetUm

    bool hasMicroText() const { return !microText.empty(); }

    // What a later version of the program stored and this one does not
    // know, kept so that saving the design again loses none of it:
    // - entries of the block whose tags are unknown, byte for byte (tag,
    //   reserved word, length, data), in their order; written after the
    //   known entries;
    // - a whole block of another format version, as it was read. It is
    //   written back unchanged as long as the design sets nothing of its
    //   own in the block; see foreignBlockWouldBeLost().
    std::vector<std::uint8_t> unknownEntries{};
    std::vector<std::uint8_t> foreignBlock{};

    // Not stored (see PictureFolder).
    PictureFolder pictureFolder{};

    // Whether a field this version knows is set.
    bool hasKnownFields() const
    {
        return physicalWidthUm != 0 || physicalHeightUm != 0 || hasEllipses() || isAged() || hasPattern()
            || hasMicroText();
    }
    // Saving would drop a block of another version: the design now sets
    // fields of its own, which only this version's block can hold.
    bool foreignBlockWouldBeLost() const { return !foreignBlock.empty() && (hasKnownFields() || !unknownEntries.empty()); }

    bool hasEllipses() const
    {
        for (std::uint8_t mark : ellipseBorders)
            if (mark != 0)
                return true;
        for (std::uint8_t mark : ellipseTexts)
            if (mark != 0)
                return true;
        return false;
    }
    bool isEmpty() const { return !hasKnownFields() && unknownEntries.empty() && foreignBlock.empty(); }
    bool operator==(const SealExtension&) const = default;
};

// A value held to lo..hi.
constexpr std::int32_t HeldTo(std::int32_t value, std::int32_t lo, std::int32_t hi)
{
    return value < lo ? lo : value > hi ? hi : value;
}

// Without a stored size a design pixel is this many micrometres (0.16 mm):
// the default 300-pixel seal is 48 mm, its outer ring about 41.4 mm.
inline constexpr std::int32_t DefaultMicrometresPerPixel = 160;
// A stored physical side is taken only within these bounds (0.1 mm to 10 m);
// other values read from a file count as not set.
inline constexpr std::int32_t MinPhysicalUm = 100;
inline constexpr std::int32_t MaxPhysicalUm = 10'000'000;

struct PhysicalSize {
    double widthMm = 0;
    double heightMm = 0;
};

// The physical size of a design: the stored width, or 0.16 mm per pixel;
// the stored height, or else the width times the aspect of the pixel size
// (0.16 mm per pixel when neither is stored). A side below 1 pixel with
// nothing stored is 0.
PhysicalSize DesignPhysicalSize(const SealTemplate& record, const SealExtension& extension);

// Whole micrometres from millimetres, or 0 when the value is not a size that
// can be stored (not finite, or outside MinPhysicalUm..MaxPhysicalUm).
std::int32_t MillimetresToUm(double millimetres);

} // namespace vermilion
