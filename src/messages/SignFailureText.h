#pragma once

#include "SignFailure.h"

#include <QString>

namespace vermilion {

// The words for a signing failure, in the interface's language.
QString SignFailureText(const SignFailure& failure);

} // namespace vermilion
