#pragma once

#include "StampFailure.h"

#include <QString>

#include <optional>
#include <vector>

namespace vermilion {

// The pages of a document named by a list such as "2", "1,3-5" or "all":
// page numbers from 1, ranges with a hyphen, separated by commas, blanks
// allowed. The result is ascending and without repeats (0-based indices).
// Nothing, with `failure` set, when the text is not such a list or names a
// page the document does not have.
std::optional<std::vector<int>> ParsePageList(const QString& text, int pageCount, StampFailure* failure = nullptr);

} // namespace vermilion
