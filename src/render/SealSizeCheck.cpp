/*
 * Sorts a record's size into the reasons a render gives no bitmap, using the same bounds
 * RenderSeal checks: a side below 1, or a pixel count above MaxSealPixels.
 */
#include "SealSizeCheck.h"

#include "SealRenderer.h"

namespace vermilion {

SealSizeFailure SealSizeProblem(const SealTemplate& record)
{
    if (record.width < 1 || record.height < 1)
        return {SealSizeFailureCode::TooSmall, record.width, record.height, 0};
    if (std::int64_t(record.width) * record.height > MaxSealPixels)
        return {SealSizeFailureCode::TooLarge, record.width, record.height, std::int64_t(MaxSealPixels)};
    return {};
}

SealSizeFailure NoSealPictureReason(const SealTemplate& record)
{
    SealSizeFailure failure = SealSizeProblem(record);
    // A drawable size leaves only allocation failure to report.
    if (!failure.failed())
        failure = {SealSizeFailureCode::OutOfMemory, record.width, record.height, 0};
    return failure;
}

} // namespace vermilion
