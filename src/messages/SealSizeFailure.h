#pragma once

#include <QString>

#include <cstdint>

namespace vermilion {

// Why a design gives no seal picture.
enum class SealSizeFailureCode {
    None,
    TooSmall,    // a width or a height below 1
    TooLarge,    // more than limit pixels
    OutOfMemory, // the size is drawable, but the picture could not be made
};

struct SealSizeFailure {
    SealSizeFailureCode code = SealSizeFailureCode::None;
    int width = 0;          // the design's size in pixels
    int height = 0;
    std::int64_t limit = 0; // TooLarge: the most pixels drawn

    bool failed() const { return code != SealSizeFailureCode::None; }
    bool operator==(const SealSizeFailure&) const = default;
};

// What is wrong with the size, in the interface's language: "图章的宽度和高度
// 至少为 1（现在是 0 × 120）", "图章太大（…），最多 … 个像素"; empty for None
// and OutOfMemory.
QString SealSizeFailureText(const SealSizeFailure& failure);

// What the user is told when there is no seal picture: "无法画出图章：" and the
// size problem, or that memory ran out; empty for None.
QString NoSealPictureText(const SealSizeFailure& failure);

} // namespace vermilion
