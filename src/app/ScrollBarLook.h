#pragma once

namespace vermilion {

// Gives every scroll bar of the program a handle plainly darker than its
// groove. Under the Fusion style and a light palette (what the program gets
// on a desktop without a platform theme) the handle is drawn lighter than
// the groove, so it reads as the empty part of the track and the bars seem
// to work backwards. Other styles are left as they are.
void UsePlainScrollBarHandles();

} // namespace vermilion
