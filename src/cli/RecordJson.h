#pragma once

#include "SealTemplate.h"

#include <QByteArray>

namespace vermilion {

// The record's fields as indented JSON: field names as in the record, texts
// as strings, colours as "0x00BBGGRR" hex strings.
QByteArray RecordToJson(const SealTemplate& record);

} // namespace vermilion
