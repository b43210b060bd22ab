#pragma once

namespace vermilion {

class CommandDialogs;
class DesignDocument;
class ExportRunner;
class SealRenderer;

// Save picture (Ctrl+S): asks for the file and writes the seal of the
// design on show through `exports`, off the window's thread. A render
// still running (`rendering`) is done here first, so that the picture is
// of the design, not the last finished seal; nothing is asked while
// another export runs.
void SaveSealPictureCommand(SealRenderer& renderer, bool rendering, const DesignDocument& document,
                            CommandDialogs& dialogs, ExportRunner& exports);

// Copy to clipboard: the seal laid on white; without a seal it says why.
void CopySealCommand(SealRenderer& renderer, bool rendering, CommandDialogs& dialogs);

} // namespace vermilion
