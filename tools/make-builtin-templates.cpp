// Writes the five built-in templates (323.cst ... 330.cst) into a folder.
// Usage: make-builtin-templates OUTPUT_FOLDER

#include "FieldText.h"
#include "MakerInfo.h"
#include "SealDefaults.h"
#include "SealEnums.h"
#include "TemplateBytes.h"
#include "TemplateHeader.h"

#include <cstdio>
#include <cstring>
#include <string>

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

bool Write(const std::string& folder, int id, const SealTemplate& t)
{
    const std::string path = folder + "/" + std::to_string(id) + ".cst";
    const TemplateImage image = WriteTemplateBytes(t);
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return false;
    }
    const bool ok = std::fwrite(image.data(), 1, image.size(), f) == image.size();
    return std::fclose(f) == 0 && ok;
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
        && Write(folder, 330, Template330());
    return ok ? 0 : 1;
}
