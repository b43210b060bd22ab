#pragma once

#include "StampFailure.h"

#include <QString>

namespace vermilion {

// The words for a stamping failure, in the interface's language.
QString StampFailureText(const StampFailure& failure);

// The note after a stamp laid on a document that carries signatures: the
// seal is an unsigned change made after them.
QString UnsignedChangeNoticeText(const QString& path);

} // namespace vermilion
