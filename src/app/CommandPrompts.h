#pragma once

class QAction;
class QWidget;

namespace vermilion {

// Gives the command's action and the widget that stands for it on the
// toolbar (either may be null) the command's status-bar prompt and tooltip;
// a command without a prompt keeps what it has.
void ApplyCommandPrompt(QWidget* target, QAction* action, int id);

// Whether the command reads the design: a value typed in the grid is taken
// before it runs.
bool CommandReadsDesign(int id);

} // namespace vermilion
