#pragma once

#include "SealExtension.h"
#include "SealTemplate.h"

#include <QByteArray>

namespace vermilion {

// The record's fields as indented JSON: field names as in the record, texts
// as strings, colours as "0x00BBGGRR" hex strings.
// "physicalSize" gives the design's size in millimetres ("widthMm",
// "heightMm") and whether each side is stored ("widthStored", "heightStored").
QByteArray RecordToJson(const SealTemplate& record, const SealExtension& extension = {});

} // namespace vermilion
