/*
 * Fixed integer ids, one per desktop command, pane and standard command, that ApplyCommandPrompt
 * and CommandReadsDesign match by value.
 */
#pragma once

// Command identifiers of the desktop program. Every command is one QAction,
// reachable by its id through CMainFrame::action().

namespace vermilion {

// The program's own commands.
inline constexpr int ID_REFRESH = 32774;
inline constexpr int ID_PRINT_PREVIEW = 32775;
inline constexpr int ID_VISIT_WEBSITE = 32776;
inline constexpr int ID_COPY_TO_CLIPBOARD = 32780;
inline constexpr int ID_PREVIEW_BACKGROUND = 32783;
inline constexpr int ID_PREVIEW_SCALE = 32784;
inline constexpr int ID_RESTORE_COLORS = 32785;
inline constexpr int ID_RESTORE_SETTINGS = 32786;
inline constexpr int ID_SAVE_PICTURE = 32787;
// Neither template command has an entry in the prompt table, so both keep the tips they already
// have. ID_SAVE_TEMPLATE still counts as reading the design.
inline constexpr int ID_OPEN_TEMPLATE = 32790;
inline constexpr int ID_SAVE_TEMPLATE = 32791;
// Values are matched by equality alone. Two commands sharing a value would get each other's
// prompts, and two of CommandReadsDesign's cases sharing one would not compile.
inline constexpr int ID_VIEW_CUSTOMIZE = 126;
inline constexpr int ID_STAMP_PDF = 32800;
inline constexpr int ID_USER_GUIDE = 32801;

// Panes.
inline constexpr int ID_VIEW_PROPERTIESWND = 150;
inline constexpr int ID_VIEW_TEMPLATEWND = 311;

// Standard commands.
inline constexpr int ID_FILE_NEW = 57600;
inline constexpr int ID_FILE_OPEN = 57601;
inline constexpr int ID_FILE_SAVE = 57603;
inline constexpr int ID_FILE_PRINT = 57607;
inline constexpr int ID_EDIT_COPY = 57634;
inline constexpr int ID_EDIT_CUT = 57635;
inline constexpr int ID_EDIT_PASTE = 57637;
inline constexpr int ID_EDIT_UNDO = 57643;
inline constexpr int ID_EDIT_REDO = 57644;
inline constexpr int ID_APP_ABOUT = 57664;
inline constexpr int ID_APP_EXIT = 57665;
inline constexpr int ID_NEXT_PANE = 57680;
inline constexpr int ID_PREV_PANE = 57681;
inline constexpr int ID_VIEW_TOOLBAR = 59392;
inline constexpr int ID_VIEW_STATUS_BAR = 59393;

} // namespace vermilion
