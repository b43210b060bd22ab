#pragma once

#include "TemplateFile.h"

#include <QString>

namespace vermilion {

// What was being done to a file when it failed.
enum class FileAction { Open, Save };

// Why a file operation failed, from the operating system's error number, in
// the process's interface language ("没有访问权限", "permission denied").
QString FileCauseText(int errorNumber);

// "打开失败 <path>：<cause>" or "保存失败 <path>：<cause>" in the interface's
// language. The path is shown as it is.
QString FileFailureText(FileAction action, const QString& path, int errorNumber);
QString FileFailureText(FileAction action, const std::string& path, int errorNumber);

// The words for a template file's failure (empty when it succeeded).
QString TemplateFileFailureText(const TemplateFileResult& result);

} // namespace vermilion
