#include "StampPlacement.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vermilion {

namespace {

int NormalRotation(int rotate)
{
    int r = rotate % 360;
    if (r < 0)
        r += 360;
    return (r / 90) * 90;
}

double Unit(const PageGeometry& page)
{
    return page.userUnit > 0 && std::isfinite(page.userUnit) ? page.userUnit : 1.0;
}

// A point of the shown page (user units from the shown top-left, y down)
// in user space.
QPointF ShownToUser(const PageGeometry& page, double u, double v)
{
    const QRectF& b = page.box;
    const double x0 = b.left();
    const double x1 = b.right();
    const double y0 = b.top(); // lower edge: the box is kept y up
    const double y1 = b.bottom();
    switch (NormalRotation(page.rotate)) {
    case 90:
        return {x0 + v, y0 + u};
    case 180:
        return {x1 - u, y0 + v};
    case 270:
        return {x1 - v, y1 - u};
    default:
        return {x0 + u, y1 - v};
    }
}

// A point of user space on the shown page (user units from the shown
// top-left, y down): the inverse of ShownToUser.
QPointF UserToShown(const PageGeometry& page, double x, double y)
{
    const QRectF& b = page.box;
    const double x0 = b.left();
    const double x1 = b.right();
    const double y0 = b.top(); // lower edge: the box is kept y up
    const double y1 = b.bottom();
    switch (NormalRotation(page.rotate)) {
    case 90:
        return {y - y0, x - x0};
    case 180:
        return {x1 - x, y - y0};
    case 270:
        return {y1 - y, x1 - x};
    default:
        return {x - x0, y1 - y};
    }
}

} // namespace

QSizeF ShownPageSize(const PageGeometry& page)
{
    const double k = Unit(page);
    const QSizeF size(page.box.width() * k, page.box.height() * k);
    const int r = NormalRotation(page.rotate);
    return r == 90 || r == 270 ? size.transposed() : size;
}

PdfMatrix PlaceOnShownPage(const PageGeometry& page, const QRectF& formBox, const QPointF& centre,
                           const QSizeF& size, double turnDegrees)
{
    const double k = 1.0 / Unit(page);
    const double sx = formBox.width() > 0 ? size.width() / formBox.width() : 1.0;
    const double sy = formBox.height() > 0 ? size.height() / formBox.height() : 1.0;
    // Form point (fx, fy) on the shown page: u = cu + k sx fx, v = cv - k sy fy.
    const double cu = (centre.x() - size.width() / 2) * k - k * sx * formBox.left();
    const double cv = (centre.y() + size.height() / 2) * k + k * sy * formBox.top();
    // Turned about the centre on the shown page (y down: clockwise as shown).
    const double turn = std::isfinite(turnDegrees) ? turnDegrees * std::numbers::pi / 180.0 : 0.0;
    const double cosine = std::cos(turn);
    const double sine = std::sin(turn);
    const double pu = centre.x() * k;
    const double pv = centre.y() * k;
    auto shown = [&](double u, double v) {
        const double du = u - pu;
        const double dv = v - pv;
        return ShownToUser(page, pu + du * cosine - dv * sine, pv + du * sine + dv * cosine);
    };
    // Images of the origin and of the two unit vectors give the matrix.
    const QPointF o = shown(cu, cv);
    const QPointF ex = shown(cu + k * sx, cv);
    const QPointF ey = shown(cu, cv - k * sy);
    return {ex.x() - o.x(), ex.y() - o.y(), ey.x() - o.x(), ey.y() - o.y(), o.x(), o.y()};
}

QRectF ShownRectToUserSpace(const PageGeometry& page, const QRectF& shown)
{
    const double k = 1.0 / Unit(page);
    const QPointF p = ShownToUser(page, shown.left() * k, shown.top() * k);
    const QPointF q = ShownToUser(page, shown.right() * k, shown.bottom() * k);
    return QRectF(QPointF(std::min(p.x(), q.x()), std::min(p.y(), q.y())),
                  QPointF(std::max(p.x(), q.x()), std::max(p.y(), q.y())));
}

QRectF UserRectToShownPage(const PageGeometry& page, const QRectF& user)
{
    const double k = Unit(page);
    const QPointF p = UserToShown(page, user.left(), user.top()) * k;
    const QPointF q = UserToShown(page, user.right(), user.bottom()) * k;
    return QRectF(QPointF(std::min(p.x(), q.x()), std::min(p.y(), q.y())),
                  QPointF(std::max(p.x(), q.x()), std::max(p.y(), q.y())));
}

bool IsOnShownPage(const PageGeometry& page, const QPointF& point)
{
    const QSizeF size = ShownPageSize(page);
    return point.x() >= 0 && point.y() >= 0 && point.x() <= size.width() && point.y() <= size.height();
}

bool UsableMatrix(const PdfMatrix& m)
{
    for (double v : {m.a, m.b, m.c, m.d, m.e, m.f})
        if (!std::isfinite(v) || std::abs(v) > 1e9)
            return false;
    return std::abs(m.a * m.d - m.b * m.c) > 1e-12;
}

} // namespace vermilion
