#pragma once

#include "SealTemplate.h"

#include <QString>

namespace vermilion {

// Why a record gives no seal picture, in words for the user: a width or
// height below 1, or more pixels than the renderer draws. Empty when the
// size is drawable.
QString SealSizeProblem(const SealTemplate& record);

// What the user is told when a renderer has no seal picture for the record
// it was given: the size problem, or else that the picture could not be made.
QString NoSealPictureReason(const SealTemplate& record);

} // namespace vermilion
