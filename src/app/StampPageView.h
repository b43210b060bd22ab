#pragma once

#include "StampPlan.h"

#include <QImage>
#include <QPointF>
#include <QSizeF>
#include <QWidget>

#include <utility>
#include <vector>

namespace vermilion {

// One page of a PDF, with the seals of its signatures, and the seal laid
// over it at its true size, like ink:
// the seal's colour multiplies the page's, so the page's black stays black
// under it, as in the stamped file. The seal
// is dragged with the mouse and moved by the arrow keys (0.5 mm a press);
// its centre is kept in millimetres from the page's top-left corner. For
// the cross-page seal only one vertical slice of it shows, at the page's
// right edge (or left), at the chosen height. The window's other placements
// of the seal on the page are drawn too, lighter, and where a keyword was
// found is outlined.
class StampPageView : public QWidget {
    Q_OBJECT
public:
    explicit StampPageView(QWidget* parent = nullptr);

    // The page's size in millimetres and the scale it is shown at; the
    // picture already given is stretched to it (or dropped, with
    // `dropPicture`) until setPageImage() brings the new one.
    void setPage(const QSizeF& pageMm, double pixelsPerMm, bool dropPicture = false);
    void setPageImage(const QImage& page);
    // Both at once: the page drawn at `pixelsPerMm`.
    void setPage(const QImage& page, const QSizeF& pageMm, double pixelsPerMm);
    // What the page carries that is drawn apart from it (the seals of its
    // signatures), a transparent picture of the whole page laid over it;
    // stretched like the page until drawn again, dropped with it.
    void setOverlayImage(const QImage& overlay);
    const QImage& overlayImage() const { return m_overlay; }
    // The seal drawn at the same scale (or stretched to it until drawn
    // again), and its size in millimetres.
    void setSeal(const QImage& seal, const QSizeF& sealMm);
    const QImage& seal() const { return m_seal; }
    // Slice `index` of `count` at the chosen edge; a count of 0 shows the
    // whole seal.
    void setSlice(int index, int count, StraddleEdge edge = StraddleEdge::Right);
    // Whether the seal that moves shows (a seal placed by a keyword does
    // not move with the pointer: it shows among `otherSeals`).
    void setSealShown(bool shown);
    bool isSealShown() const { return m_sealShown; }
    // More of the seal on the page, in millimetres from its top-left corner:
    // those of the selected placement drawn as the moving one, the others
    // lighter.
    struct OtherSeal {
        ShownSeal shownMm;
        bool selected = false;
    };
    void setOtherSeals(std::vector<OtherSeal> seals);
    const std::vector<OtherSeal>& otherSeals() const { return m_others; }
    // Boxes outlined on the page (where a keyword was found), in millimetres.
    void setKeywordBoxes(std::vector<QRectF> boxesMm);
    const std::vector<QRectF>& keywordBoxes() const { return m_keywordBoxes; }
    // Where the ink lies across the seal (SealInkSpan), which the slices
    // of the cross-page seal divide; {0, 0}: the whole width.
    void setInkSpan(double leftMm, double rightMm);

    QPointF centreMm() const { return m_centre; }
    void setCentreMm(const QPointF& centre);
    // Where the seal shows, in widget pixels.
    QRectF sealRect() const;

    QSize sizeHint() const override;

    static constexpr double KeyStepMm = 0.5;

signals:
    void centreChanged(const QPointF& centreMm);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QImage m_page;
    QImage m_overlay;
    QSizeF m_pageMm;
    double m_pixelsPerMm = 1;
    QImage m_seal;
    QSizeF m_sealMm;
    QPointF m_centre;
    // The seal and the slice of it that shows, in widget pixels.
    ShownSeal shownSeal() const;
    int m_slice = 0;
    int m_slices = 0;
    StraddleEdge m_edge = StraddleEdge::Right;
    bool m_sealShown = true;
    std::vector<OtherSeal> m_others;
    std::vector<QRectF> m_keywordBoxes;
    std::pair<double, double> m_inkSpan{0, 0};
    bool m_dragging = false;
    QPointF m_grab; // the pointer's offset from the centre, in mm
};

} // namespace vermilion
