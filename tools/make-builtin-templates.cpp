// Writes the built-in templates (323.cst ... 330.cst, and the standard seal
// kinds 401.cst ... 405.cst) into a folder.
// Usage: make-builtin-templates OUTPUT_FOLDER

#include "ExtensionBlock.h"
#include "FieldText.h"
#include "MakerInfo.h"
#include "SealDefaults.h"
#include "SealEnums.h"
#include "TemplateBytes.h"
#include "TemplateHeader.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

using namespace vermilion;

namespace {

// The common ground of every built-in: red rings, seal-font texts, unused
// items emptied.
SealTemplate BaseTemplate(int width, int height)
{
    SealTemplate t;
    FillDefaultTemplate(t);
    t.width = width;
    t.height = height;
    for (SealBorder& b : t.borders) {
        b = SealBorder{BorderCircle, 0, 0, 0, 1, SealRed, ColorTransparent};
    }
    for (SealText& x : t.texts) {
        SetFieldText(x.content, u"");
        x.areaWidth = x.areaHeight = 0;
        x.size = 0;
        x.layout = LayoutNone;
    }
    for (SealShape& s : t.shapes) {
        s.type = ShapeNone;
        s.width = s.height = 0;
        s.lineWidth = 1;
        s.roundness = 0;
    }
    StampTemplateHeader(t);
    return t;
}

void SetBorder(SealBorder& b, BorderType type, int size, int lineWidth, int roundness = 0)
{
    b.type = type;
    b.width = b.height = size;
    b.lineWidth = lineWidth;
    b.roundness = roundness;
}

void SetText(SealText& x, std::u16string_view content, int areaWidth, int areaHeight, int size,
             TextLayout layout, int spacing, int offsetX = 0, int offsetY = 0)
{
    SetFieldText(x.content, content);
    x.areaWidth = areaWidth;
    x.areaHeight = areaHeight;
    x.size = size;
    x.layout = layout;
    x.spacing = spacing;
    x.offsetX = offsetX;
    x.offsetY = offsetY;
}

void SetShape(SealShape& s, ShapeType type, int width, int height, int lineWidth, int roundness = 0)
{
    s.type = type;
    s.width = width;
    s.height = height;
    s.lineWidth = lineWidth;
    s.roundness = roundness;
}

SealTemplate Template323()
{
    SealTemplate t = BaseTemplate(300, 300);
    SetBorder(t.borders[0], BorderCircle, 256, 3);
    SetBorder(t.borders[1], BorderCircle, 248, 2);
    SetText(t.texts[0], u"岚舟科技发展有限公司", 180, 180, 35, LayoutTopArc, 5);
    SetText(t.texts[1], u"林子墨专用章", 180, 180, 30, LayoutBottomArc, 5);
    SetShape(t.shapes[0], ShapeSolidStar, 100, 100, 1);
    return t;
}

// 324 and 325 share everything but the colour of text 1 and the inner bar.
SealTemplate BandTemplate(bool whiteOnRed)
{
    SealTemplate t = BaseTemplate(300, 300);
    t.clipLeft = 0;
    t.clipTop = 120;
    t.clipWidth = 300;
    t.clipHeight = 60;
    t.clipCorner = 0;
    SetBorder(t.borders[0], BorderCircle, 256, 3);
    SetBorder(t.borders[1], BorderCircle, 248, 2);
    SetBorder(t.borders[2], BorderCircle, 144, 2);
    SetBorder(t.borders[3], BorderCircle, 130, 3);
    SetText(t.texts[0], u"岚舟网络出品", 180, 60, 40, LayoutHorizontal, 5, 0, 125);
    if (whiteOnRed)
        t.texts[0].color = 0x00FFFFFFu;
    SetText(t.texts[1], MakerWebAddressCaps, 200, 200, 28, LayoutBottomArc, 3);
    SetText(t.texts[2], u"精品软件系列", 180, 180, 38, LayoutTopArc, 5);
    SetShape(t.shapes[0], ShapeHollowRect, 290, 60, 3, 3);
    if (whiteOnRed)
        SetShape(t.shapes[1], ShapeSolidRect, 280, 50, 3, 3);
    else
        SetShape(t.shapes[1], ShapeHollowRect, 280, 50, 1, 0);
    return t;
}

SealTemplate Template326()
{
    SealTemplate t = BaseTemplate(200, 200);
    SetBorder(t.borders[0], BorderCircle, 190, 3);
    SetBorder(t.borders[1], BorderCircle, 180, 2);
    SetText(t.texts[0], u"砚溪码社群", 120, 120, 35, LayoutTopArc, 5);
    SetText(t.texts[1], u"签到专章用", 180, 40, 26, LayoutHorizontal, 3, 0, 135);
    SetShape(t.shapes[0], ShapeHollowStar, 70, 70, 2);
    SetShape(t.shapes[1], ShapeSolidStar, 50, 50, 1);
    return t;
}

SealTemplate Template330()
{
    SealTemplate t = BaseTemplate(200, 200);
    SetBorder(t.borders[0], BorderRectangle, 190, 5, 3);
    SetBorder(t.borders[1], BorderRectangle, 176, 3, 1);
    SetText(t.texts[0], u"墨林", 180, 90, 80, LayoutHorizontal, 10, 0, 20);
    SetText(t.texts[1], u"印子", 180, 90, 80, LayoutHorizontal, 10, 0, 110);
    SetShape(t.shapes[0], ShapeNone, 100, 100, 1);
    return t;
}

// The standard seal kinds. Names and numbers are made up. Each design
// stores its physical size; the pixel sizes give 7 to 10 pixels per
// millimetre, the rings and lettering in the usual proportions.

// The largest even size of a curved ring of `lineWidth` on a canvas side
// that leaves a pixel of margin outside the ring's stroke: the stroke is
// centred on the ring, so it reaches half the line width beyond it; an even
// size on an even canvas centres the ring on whole pixels.
int RingSize(int canvas, int lineWidth)
{
    const int size = canvas - 2 - lineWidth;
    return size - size % 2;
}

// Physical size in whole millimetres.
SealExtension Physical(int widthMm, int heightMm)
{
    SealExtension e;
    e.physicalWidthUm = widthMm * 1000;
    e.physicalHeightUm = heightMm * 1000;
    return e;
}

struct Design {
    SealTemplate record;
    SealExtension extension;
};

// Round company seal, 42 mm: a 1.2 mm ring, the name along the top, a
// 14 mm star, a small registration number along the bottom.
Design OfficialSeal()
{
    SealTemplate t = BaseTemplate(300, 300);
    SetBorder(t.borders[0], BorderCircle, RingSize(300, 9), 9);
    SetText(t.texts[0], u"岚舟文化传播有限公司", 220, 220, 40, LayoutTopArc, 4);
    SetText(t.texts[1], u"3201050012345", 238, 238, 18, LayoutBottomArc, 2);
    t.texts[1].font.bold = 0;
    SetShape(t.shapes[0], ShapeSolidStar, 100, 100, 1);
    return {t, Physical(42, 42)};
}

// Round contract seal, 42 mm: the name along the top, a star, the kind
// across the lower half.
Design ContractSeal()
{
    SealTemplate t = BaseTemplate(300, 300);
    SetBorder(t.borders[0], BorderCircle, RingSize(300, 9), 9);
    SetText(t.texts[0], u"岚舟文化传播有限公司", 220, 220, 40, LayoutTopArc, 4);
    SetText(t.texts[1], u"合同专用章", 200, 44, 36, LayoutHorizontal, 2, 0, 196);
    SetShape(t.shapes[0], ShapeSolidStar, 86, 86, 1, 0);
    t.shapes[0].offsetY = -8;
    return {t, Physical(42, 42)};
}

// Round finance seal, 38 mm: the name along the top, a star, the kind
// across the lower half.
Design FinanceSeal()
{
    SealTemplate t = BaseTemplate(300, 300);
    SetBorder(t.borders[0], BorderCircle, RingSize(300, 9), 9);
    SetText(t.texts[0], u"岚舟文化传播有限公司", 220, 220, 40, LayoutTopArc, 4);
    SetText(t.texts[1], u"财务专用章", 200, 44, 36, LayoutHorizontal, 2, 0, 196);
    SetShape(t.shapes[0], ShapeSolidStar, 86, 86, 1, 0);
    t.shapes[0].offsetY = -8;
    return {t, Physical(38, 38)};
}

// Oval invoice seal, 40 x 30 mm at 10 pixels per millimetre: the outer ring
// (1 mm) fills the canvas but for a pixel of margin, the name runs along the
// top of an inner ellipse,
// the taxpayer number goes across the middle and the kind below it.
Design InvoiceSeal()
{
    SealTemplate t = BaseTemplate(400, 300);
    SetBorder(t.borders[0], BorderCircle, 0, 10);
    t.borders[0].width = RingSize(400, 10);
    t.borders[0].height = RingSize(300, 10);
    SetText(t.texts[0], u"岚舟文化传播有限公司", 312, 212, 38, LayoutTopArc, 7);
    SetText(t.texts[1], u"91320105MA1W8K3P2Q", 300, 44, 30, LayoutHorizontal, 0, 0, 128);
    SetText(t.texts[2], u"发票专用章", 240, 50, 42, LayoutHorizontal, 4, 0, 198);
    SealExtension e = Physical(40, 30);
    e.ellipseBorders[0] = 1;
    e.ellipseTexts[0] = 1;
    return {t, e};
}

// Square personal seal, 20 mm, four characters in two columns read from the
// right: 周明 on the right, 远印 on the left.
Design PersonalSeal()
{
    SealTemplate t = BaseTemplate(200, 200);
    SetBorder(t.borders[0], BorderRectangle, 192, 8, 0);
    SetText(t.texts[0], u"远周", 180, 90, 78, LayoutHorizontal, 12, 0, 14);
    SetText(t.texts[1], u"印明", 180, 90, 78, LayoutHorizontal, 12, 0, 96);
    return {t, Physical(20, 20)};
}

bool WriteBytes(const std::string& folder, int id, const std::vector<std::uint8_t>& bytes)
{
    const std::string path = folder + "/" + std::to_string(id) + ".cst";
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return false;
    }
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

bool Write(const std::string& folder, int id, const SealTemplate& t)
{
    const TemplateImage image = WriteTemplateBytes(t);
    return WriteBytes(folder, id, std::vector<std::uint8_t>(image.begin(), image.end()));
}

// The record followed by its extension block.
bool Write(const std::string& folder, int id, const Design& d)
{
    const TemplateImage image = WriteTemplateBytes(d.record);
    std::vector<std::uint8_t> bytes(image.begin(), image.end());
    const std::vector<std::uint8_t> block = WriteExtensionBlock(d.extension);
    bytes.insert(bytes.end(), block.begin(), block.end());
    return WriteBytes(folder, id, bytes);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    const bool ok = Write(folder, 323, Template323()) && Write(folder, 324, BandTemplate(true))
        && Write(folder, 325, BandTemplate(false)) && Write(folder, 326, Template326())
        && Write(folder, 330, Template330()) && Write(folder, 401, OfficialSeal())
        && Write(folder, 402, ContractSeal()) && Write(folder, 403, FinanceSeal()) && Write(folder, 404, InvoiceSeal())
        && Write(folder, 405, PersonalSeal());
    return ok ? 0 : 1;
}
