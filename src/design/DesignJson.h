#pragma once

#include "DesignFailure.h"
#include "SealDesign.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace vermilion {

// The JSON form of a whole design (record and extension), made from the
// field table (DesignFields.h): a template file as much as a view of the
// values. Groups of several items are arrays ("texts"), the aged look an
// object ("aged"), the seal's own values and the clip region stand at the
// top. Integers and options are numbers, colours "0x00BBGGRR" strings,
// switches true or false (the stored number when it is neither), texts
// strings, fonts objects. The physical size is "physicalSize": "widthMm"
// and "heightMm" with "widthStored" and "heightStored"; a side that is not
// stored shows the size that applies. What a later version stored in the
// extension block and this one does not know is kept under
// "unknownExtension" as Base64. res/schema/seal.schema.json describes it.

// A JSON text larger than this is not read.
inline constexpr qsizetype MaxDesignJsonBytes = 1024 * 1024;

QJsonObject DesignToJsonObject(const SealDesign& design);
QByteArray DesignToJson(const SealDesign& design);
// A JSON template file's text: the design with "$schema" naming the
// schema's URI (DesignSchemaUri()).
QByteArray DesignToJsonTemplate(const SealDesign& design);
// The URI of the installed res/schema/seal.schema.json.
QString DesignSchemaUri();

struct DesignJsonResult {
    std::optional<SealDesign> design;
    DesignFailure error; // on failure: the key's path and what is wrong with it
};

// A design from its JSON form. Every value is taken as it is (no limit
// rule applies: reading is no edit); a key left out keeps the value of
// `base`. An unknown key, a value of the wrong type or one the field cannot
// hold is an error naming the key's path ("texts[2].size").
DesignJsonResult DesignFromJsonObject(const QJsonObject& object, const SealDesign& base);
DesignJsonResult DesignFromJson(const QByteArray& json, const SealDesign& base);

// The design a JSON template starts from for the keys it leaves out: the
// default seal with the template header.
SealDesign DefaultJsonBase();

} // namespace vermilion
