#pragma once

#include <QString>

namespace vermilion {

class CommandDialogs;
class DesignDocument;

// The template commands on the document. Each replaces the design as one
// undo step named after the template and marks the document clean under
// the template's name; the window redraws and unselects the template
// pane's thumbnail itself.

// Reads a template file (.cst or .json) into the document; false, after an
// error box, when the file cannot be read or is not a template.
bool OpenTemplateInto(DesignDocument& document, CommandDialogs& dialogs, const QString& path);

// Save template: asks where, suggesting the file the design was opened from
// or saved to (`designPath`), else the template's name, and writes the
// document's design, every field as it was read or set (.json: the JSON
// template, else the .cst record). Asks first when a later version's
// extension block would be lost. True when the template was written.
bool SaveTemplateFrom(DesignDocument& document, CommandDialogs& dialogs, QString* savedPath = nullptr,
                      const QString& designPath = {});

// Loads a built-in template (323, 324, 325, 326, 330); false, changing
// nothing, for an unknown or unreadable one.
bool LoadBuiltinTemplateInto(DesignDocument& document, int id);

} // namespace vermilion
