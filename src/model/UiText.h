#pragma once

// Marks a UTF-16 text of a table that the desktop program shows in the
// interface's language: the text (Chinese) is the source text, and the
// translation is looked up under `context` when it is shown. The mark itself
// changes nothing: UI_TEXT("Field", "宽度") is u"宽度". lupdate collects these
// texts (scripts/update-translations).
#define UI_TEXT(context, text) u"" text
