#pragma once

#include "DesignFailure.h"
#include "SealDesign.h"

#include <QString>

namespace vermilion {

// Sets one field of a design named by its path in the JSON form
// ("texts[0].content", "texts[1].font.bold", "physicalSize.widthMm",
// "aged.seed", "width") from a typed text, as an edit of the grid does:
// the field's limit rule applies and texts are cut to fit. An empty text
// changes nothing. Returns why the text was not taken (the path, the text
// and what was expected), or None.
DesignFailure EditDesignField(SealDesign& design, const QString& path, const QString& text);

// Whether a path names a field of the JSON form.
bool IsDesignFieldPath(const QString& path);

} // namespace vermilion
