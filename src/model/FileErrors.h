#pragma once

#include <string>

namespace vermilion {

// A short Chinese description of an operating-system error number, for the
// messages the user sees (UTF-8).
std::string DescribeFileError(int errorNumber);

// "<path>：<description>", the cause shown after "打开失败 " or "保存失败 ".
std::string DescribeFileFailure(const std::string& path, int errorNumber);

} // namespace vermilion
