#pragma once

namespace vermilion {

// Density of production pictures when none is chosen.
inline constexpr double DefaultProductionDpi = 1200;
// Largest outward offset and largest frame of a negative, in millimetres.
inline constexpr double MaxProductionOffsetMm = 1;
inline constexpr double MaxNegativeMarginMm = 100;

// How a design is turned into what a seal maker engraves. Chosen for one
// export; never stored in the design. The seal colour and the aged look play
// no part: production output is black ink on white.
struct ProductionOptions {
    bool mirror = false;        // left and right exchanged: the stamp's face
    bool negative = false;      // the ink left empty, the rest of the face black
    double negativeMarginMm = 0; // a frame this wide around the seal's outline (negative only)
    bool mono = false;          // a 1-bit picture
    double offsetMm = 0;        // the ink grown outward by this much

    // Whether any production form is asked for.
    bool any() const { return mirror || negative || mono || offsetMm > 0; }
};

} // namespace vermilion
