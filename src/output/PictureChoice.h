#pragma once

#include "ProductionOptions.h"

#include <QString>

#include <functional>
#include <optional>

namespace vermilion {

// What the user chose for a picture export: the file, the density and the
// production options.
struct PictureChoice {
    QString path;
    // Dots per inch; 0 for the design's own pixels.
    double dpi = 0;
    // For this export only, never for the design.
    ProductionOptions production;
};

// Asks where to save the seal picture; nothing when the user cancelled.
using ChoosePicture = std::function<std::optional<PictureChoice>()>;

} // namespace vermilion
