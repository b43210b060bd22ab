#pragma once

#include "CommandLine.h"

#include <QByteArray>

namespace vermilion {

// A job written as a JSON object, read as the command line with the same
// words is: each member is an option by its long name without the dashes
// ("output" for -o, "source" for the template file), its value the option's
// value; true gives an option that takes none, false leaves it out. For
// example {"source": "a.cst", "output": "a.png", "dpi": 300}. Names are
// taken in alphabetical order; an unknown name, a value of the wrong type
// and everything the command line refuses is refused with its message.
CommandLine readJobJson(const QByteArray& json);

} // namespace vermilion
