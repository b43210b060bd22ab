#pragma once

#include <QString>

namespace vermilion {

// A message about a file as the interface shows it. The template files and
// the file writing below the interface describe failures in Chinese
// ("保存失败 <path>：<cause>"); here the known beginnings and causes are put
// into the interface's language, the path kept as it is. Any other message
// is returned unchanged.
QString ShownFileMessage(const QString& message);

} // namespace vermilion
