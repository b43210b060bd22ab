#pragma once

namespace vermilion {

class SealRenderer;

// The copy-to-clipboard command: puts the seal bitmap, at its own size and
// laid on opaque white, on the system clipboard as an image; a seal without
// background is offered as image/png with its transparency as well (other
// picture types stay on white). Renders once
// when there is no seal bitmap; without one (or without a clipboard) it does
// nothing and returns false.
bool CopySealToClipboard(SealRenderer& renderer);

} // namespace vermilion
