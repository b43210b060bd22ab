#pragma once

namespace vermilion {

// Zoom factor that fits the seal into the window instead of scaling it.
inline constexpr float ZoomFit = -1.0f;

// Where the preview draws the seal, in content coordinates (the content is
// the scrollable area of totalWidth x totalHeight, never smaller than the
// client area).
struct PreviewLayout {
    int displayWidth = 0;
    int displayHeight = 0;
    int totalWidth = 0;
    int totalHeight = 0;
    int sealX = 0;
    int sealY = 0;
};

// The preview's layout rule. A positive zoom scales the bitmap (each side
// computed in float and truncated). ZoomFit scales the bitmap, keeping its
// proportions, to the largest size that fits the client area, shrinking a
// large seal and enlarging a small one. The
// seal is centred in the content; where it is larger than the client area the
// content grows to its size and the seal starts at 0.
PreviewLayout ComputePreviewLayout(int clientWidth, int clientHeight, int bitmapWidth, int bitmapHeight,
                                   float zoom);

} // namespace vermilion
