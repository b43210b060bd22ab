#pragma once

#include "SealDesign.h"
#include "TemplateFile.h"

#include <QString>

namespace vermilion {

// Template files in either form: the record file (.cst) or its JSON form
// (DesignJson.h). A name ending in ".json" (any case) is the JSON form.
bool IsJsonTemplatePath(const QString& path);

// Reads a template of either form; which one is told by the bytes (JSON
// starts with "{", after blanks and a UTF-8 byte order mark). A JSON
// template leaves out what it does not set: those values are the default
// seal's. Messages: those of ReadTemplateFile(), or for JSON
// "打开失败 <path>：<what is wrong, at which key>".
TemplateFileResult ReadDesignFile(const QString& path);
// The same from bytes already read (the fuzz target's entry).
TemplateFileResult ReadDesignBytes(const QByteArray& bytes, const QString& path);

// Writes the design, stamped with the template header, in the form its name
// asks for, replacing the file only once whole. Message: "保存失败 <cause>".
TemplateFileResult WriteDesignFile(const QString& path, const SealDesign& design);

} // namespace vermilion
