/*
 * Builds the default design by zeroing the whole record, then giving every border, text and shape
 * the same starting values and overriding the first entries. Any field not set here stays 0.
 */
#include "SealDefaults.h"

#include "FieldText.h"
#include "SealEnums.h"

#include <cstring>

namespace vermilion {

void FillDefaultTemplate(SealTemplate& record)
{
    std::memset(&record, 0, sizeof record);
    record.width = 300;
    record.height = 300;
    record.backgroundColor = ColorTransparent;

    // Every border starts as a red 1-pixel circle with no fill, but only the first two are given a
    // size.
    for (SealBorder& border : record.borders) {
        border.type = BorderCircle;
        border.lineWidth = 1;
        border.lineColor = SealRed;
        border.fillColor = ColorTransparent;
    }
    record.borders[0].width = record.borders[0].height = 256;
    record.borders[0].lineWidth = 3;
    record.borders[1].width = record.borders[1].height = 248;
    record.borders[1].lineWidth = 2;

    for (SealText& text : record.texts) {
        SetFieldText(text.font.faceName, SealFontFaceName);
        text.font.bold = 1;
        text.color = SealRed;
        text.spacing = 5;
        text.areaWidth = text.areaHeight = 100;
        text.size = 20;
        text.layout = LayoutHorizontal;
    }
    // SetFieldText cuts the content to the field size minus one and zero-fills the rest of the
    // field.
    SetFieldText(record.texts[0].content, u"岚舟科技发展有限公司");
    record.texts[0].areaWidth = record.texts[0].areaHeight = 180;
    record.texts[0].size = 35;
    record.texts[0].layout = LayoutTopArc;
    SetFieldText(record.texts[1].content, u"林子墨专用章");
    record.texts[1].areaWidth = record.texts[1].areaHeight = 180;
    record.texts[1].size = 30;
    record.texts[1].layout = LayoutBottomArc;

    for (SealShape& shape : record.shapes) {
        shape.type = ShapeNone;
        shape.width = shape.height = 100;
        shape.lineWidth = 1;
        shape.color = SealRed;
    }
    // Only the first shape draws anything; the others keep ShapeNone.
    record.shapes[0].type = ShapeSolidStar;
}

} // namespace vermilion
