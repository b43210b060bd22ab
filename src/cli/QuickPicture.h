#pragma once

#include "RenderJob.h"

namespace vermilion {

// Whether vermilion-render draws the job itself, with only the renderer and
// the picture encoders loaded: a raster picture of a .cst template (or of the
// default seal) and nothing else. Every other job is the whole tool's.
bool isQuickPictureJob(const RenderJob& job);

} // namespace vermilion
