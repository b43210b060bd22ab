#include "PdfPageGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace vermilion {

namespace {

// Points a page may measure at most, and the largest coordinate a box may
// have: far beyond any real page (PDF readers stop at a few metres), and
// small enough that every number written stays exact.
constexpr double MaxPagePoints = 1e6;
constexpr double MaxBoxCoordinate = 1e7;

bool SaneBox(const QRectF& box)
{
    return !box.isEmpty() && std::isfinite(box.left()) && std::isfinite(box.right()) && std::isfinite(box.top())
        && std::isfinite(box.bottom()) && std::abs(box.left()) <= MaxBoxCoordinate
        && std::abs(box.right()) <= MaxBoxCoordinate && std::abs(box.top()) <= MaxBoxCoordinate
        && std::abs(box.bottom()) <= MaxBoxCoordinate;
}

} // namespace

QRectF PdfBox(QPDFObjectHandle box)
{
    if (!box.isRectangle())
        return {};
    const QPDFObjectHandle::Rectangle r = box.getArrayAsRectangle();
    return QRectF(QPointF(std::min(r.llx, r.urx), std::min(r.lly, r.ury)),
                  QPointF(std::max(r.llx, r.urx), std::max(r.lly, r.ury)));
}

// The page as a viewer shows it: the crop box clipped to the media box (a
// crop box reaching past the media box shows only the media box's part),
// /Rotate normalised as viewers do (a value that is not a multiple of 90
// counts as 0), /UserUnit when it is a usable number. Nothing for a page
// whose size cannot be drawn on.
std::optional<PageGeometry> ReadPageGeometry(QPDFPageObjectHelper& page)
{
    PageGeometry geometry;
    const QRectF media = PdfBox(page.getMediaBox());
    const QRectF crop = PdfBox(page.getCropBox());
    // A page without a media box is a US Letter page, as readers take it;
    // one whose box no reader can show is not stamped.
    if (!media.isEmpty() && !SaneBox(media))
        return std::nullopt;
    geometry.box = media.isEmpty() ? QRectF(0, 0, 612, 792) : media;
    if (SaneBox(crop)) {
        const QRectF visible = crop.intersected(geometry.box);
        if (!visible.isEmpty())
            geometry.box = visible;
    }
    QPDFObjectHandle rotate = page.getAttribute("/Rotate", false);
    if (rotate.isInteger()) {
        const long long r = rotate.getIntValue() % 360;
        geometry.rotate = r % 90 == 0 ? int(r) : 0;
    }
    QPDFObjectHandle unit = page.getObjectHandle().getKey("/UserUnit");
    double number = 1.0;
    geometry.userUnit = unit.isNumber() && unit.getValueAsNumber(number) ? number : 1.0;
    if (!std::isfinite(geometry.userUnit) || geometry.userUnit <= 0)
        geometry.userUnit = 1.0;
    const QSizeF shown = ShownPageSize(geometry);
    if (!(shown.width() >= 1 && shown.height() >= 1 && shown.width() <= MaxPagePoints
          && shown.height() <= MaxPagePoints))
        return std::nullopt;
    return geometry;
}

// A matrix that draws the seal at a usable size at a place that can be
// written exactly.
// A number as PDF writes it: no exponent, enough digits for small scales
// (a large /UserUnit) and no trailing zeros.
std::string PdfNumber(double value)
{
    char text[96];
    std::snprintf(text, sizeof text, "%.12f", value);
    std::string out(text);
    while (!out.empty() && out.back() == '0')
        out.pop_back();
    if (!out.empty() && out.back() == '.')
        out.pop_back();
    return out == "-0" ? "0" : out;
}

std::string PlaceFormContent(const std::string& name, const std::string& state, const PdfMatrix& m,
                             const QRectF* clip)
{
    std::string out = "q\n";
    if (!state.empty())
        out += state + " gs\n";
    if (clip)
        out += PdfNumber(clip->left()) + ' ' + PdfNumber(clip->top()) + ' ' + PdfNumber(clip->width()) + ' '
            + PdfNumber(clip->height()) + " re W n\n";
    out += PdfNumber(m.a) + ' ' + PdfNumber(m.b) + ' ' + PdfNumber(m.c) + ' ' + PdfNumber(m.d) + ' ' + PdfNumber(m.e)
        + ' ' + PdfNumber(m.f) + " cm\n" + name + " Do\nQ\n";
    return out;
}

} // namespace vermilion
