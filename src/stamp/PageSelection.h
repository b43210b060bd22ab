#pragma once

#include "StampFailure.h"

#include <QString>

#include <optional>
#include <vector>

namespace vermilion {

// The pages of a document named by a list such as "2", "1,3-5", "all",
// "odd", "even" or "last" (also 全部, 奇数页, 偶数页, 末页): page numbers
// from 1, ranges with a hyphen ("3-last" too), separated by commas, blanks
// allowed; odd or even pages join the pages the rest of the list names. The result is ascending and without repeats (0-based indices).
// Nothing, with `failure` set, when the text is not such a list, names a
// page the document does not have, or names none of its pages.
std::optional<std::vector<int>> ParsePageList(const QString& text, int pageCount, StampFailure* failure = nullptr);

} // namespace vermilion
