#pragma once

#include "DesignFailure.h"
#include "SealDesign.h"
#include "TemplateFile.h"

#include <QString>

namespace vermilion {

// Template files in either form: the record file (.cst) or its JSON form
// (DesignJson.h). A name ending in ".json" (any case) is the JSON form.
bool IsJsonTemplatePath(const QString& path);

// A template file's result; a JSON template that is not right says why.
struct DesignFileResult : TemplateFileResult {
    DesignFailure jsonError; // the key's path and what is wrong with it (InvalidTemplate)
};

// The words for a failure of either form (empty on success); see
// DesignFailure.h.
inline QString DesignFileFailureText(const DesignFileResult& result)
{
    return DesignFileFailureText(result, result.jsonError);
}

// Reads a template of either form; which one is told by the bytes (JSON
// starts with "{", after blanks and a UTF-8 byte order mark). A JSON
// template leaves out what it does not set: those values are the default
// seal's. Relative picture paths are taken from the file's folder
// (SealExtension::pictureFolder).
DesignFileResult ReadDesignFile(const QString& path);
// The same from bytes already read (the fuzz target's entry).
DesignFileResult ReadDesignBytes(const QByteArray& bytes, const QString& path);

// Writes the design, stamped with the template header, in the form its name
// asks for, replacing the file only once whole.
DesignFileResult WriteDesignFile(const QString& path, const SealDesign& design);

} // namespace vermilion
