#pragma once

#include "SealSizeFailure.h"
#include "SealTemplate.h"

namespace vermilion {

// Why a record gives no seal picture: a width or height below 1, or more
// pixels than the renderer draws (MaxSealPixels). None when the size is
// drawable. SealSizeFailureText() words it.
SealSizeFailure SealSizeProblem(const SealTemplate& record);

// Why a renderer has no seal picture for the record it was given: the size
// problem, or else OutOfMemory (the picture could not be made).
// NoSealPictureText() words it.
SealSizeFailure NoSealPictureReason(const SealTemplate& record);

} // namespace vermilion
