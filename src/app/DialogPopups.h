#pragma once

class QDialog;

namespace vermilion {

// Hides the popups a dialog opened (the name completer's list) when the
// dialog closes, however it closes: Enter typed in the name field accepts a
// file dialog while the completer's list is still up, and that list would
// stay on screen over the main window and keep the keyboard.
void CloseDialogPopupsWhenDone(QDialog* dialog);

} // namespace vermilion
