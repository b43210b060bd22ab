#pragma once

#include <QByteArray>

namespace vermilion {

// The JSON Schema of the JSON form of a design (DesignJson.h), made from the
// field table like the form itself; shipped as res/schema/seal.schema.json.
QByteArray DesignJsonSchema();

} // namespace vermilion
