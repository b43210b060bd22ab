/*
 * Builds a second PDF that repeats, page for page, the visible signature-widget appearances of an
 * input document. ReadSignatureAppearances passes each input page to DrawPageAppearances. That
 * function keeps widgets whose field type is /Sig, whose flags do not hide them and which have a
 * normal appearance stream. It scales each stream into its widget's /Rect and builds an overlay
 * page that carries the source page's boxes, turn and user unit. Overlay pages are appended in
 * source order, and one budget caps the appearances drawn across all pages.
 */
#include "SignatureAppearances.h"

#include "PdfInput.h"
#include "PdfPageGeometry.h"

#include <qpdf/Buffer.hh>
#include <qpdf/QPDFObjGen.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <QRectF>

#include <algorithm>
#include <cmath>
#include <exception>
#include <set>
#include <string>

namespace vermilion {

namespace {

// As many as the verifier checks; a field's parents followed this far.
constexpr int MaxAppearances = 1000;
// Bounds the /Parent walk in FieldType; with depth running from 0 to this value inclusive, at most
// 33 dictionaries are read.
constexpr int MaxParentDepth = 32;

// Annotation flags that keep an annotation off the screen.
constexpr long long FlagHidden = 1 << 1;
// Bits 2 and 6 of /F, the Hidden and NoView annotation flags; either one set drops the widget.
constexpr long long FlagNoView = 1 << 5;

// The field type of a widget: its own /FT, else its parents'.
std::string FieldType(QPDFObjectHandle widget)
{
    // Indirect ancestors already visited, so a /Parent chain that loops back stops early; direct
    // dictionaries have no object number and are not tracked.
    std::set<QPDFObjGen> seen;
    for (int depth = 0; widget.isDictionary() && depth <= MaxParentDepth; ++depth) {
        QPDFObjectHandle type = widget.getKey("/FT");
        if (type.isName())
            return type.getName();
        if (widget.isIndirect() && !seen.insert(widget.getObjGen()).second)
            break;
        widget = widget.getKey("/Parent");
    }
    // Empty when no /FT is found before a non-dictionary, a loop or the depth cap, so the widget
    // never counts as /Sig.
    return {};
}

// The normal appearance a viewer shows: /N itself, or the state /AS names.
QPDFObjectHandle NormalAppearance(QPDFObjectHandle annotation)
{
    QPDFObjectHandle ap = annotation.getKey("/AP");
    if (!ap.isDictionary())
        return QPDFObjectHandle::newNull();
    QPDFObjectHandle normal = ap.getKey("/N");
    // /N is a dictionary of appearance states rather than a stream, so the state named by /AS is
    // used; without an /AS name the result is null and the widget is not drawn.
    if (normal.isDictionary() && !normal.isStream()) {
        QPDFObjectHandle state = annotation.getKey("/AS");
        normal = state.isName() ? normal.getKey(state.getName()) : QPDFObjectHandle::newNull();
    }
    return normal.isStream() ? normal : QPDFObjectHandle::newNull();
}

PdfMatrix ReadMatrix(QPDFObjectHandle array)
{
    PdfMatrix m;
    // A missing /Matrix, a wrong item count, or a non-numeric or infinite entry all give the
    // identity.
    if (!array.isArray() || array.getArrayNItems() != 6)
        return m;
    double v[6] = {};
    for (int i = 0; i < 6; ++i)
        if (!array.getArrayItem(i).getValueAsNumber(v[i]) || !std::isfinite(v[i]))
            return PdfMatrix();
    return {v[0], v[1], v[2], v[3], v[4], v[5]};
}

// The box a form covers once its matrix is applied.
QRectF TransformedBox(const PdfMatrix& m, const QRectF& box)
{
    // Maps all four corners and keeps their extremes, so a turned form gets its axis-aligned
    // cover. Example: the quarter turn [0 1 -1 0 0 0] on the box from (0,0) to (10,20) maps (x,y)
    // to (-y,x), which gives x from -20 to 0 and y from 0 to 10.
    double left = HUGE_VAL, right = -HUGE_VAL, bottom = HUGE_VAL, top = -HUGE_VAL;
    for (const QPointF& p : {box.topLeft(), box.topRight(), box.bottomLeft(), box.bottomRight()}) {
        const double x = m.a * p.x() + m.c * p.y() + m.e;
        const double y = m.b * p.x() + m.d * p.y() + m.f;
        left = std::min(left, x);
        right = std::max(right, x);
        bottom = std::min(bottom, y);
        top = std::max(top, y);
    }
    return QRectF(QPointF(left, bottom), QPointF(right, top));
}

bool Finite(const QRectF& r)
{
    return std::isfinite(r.left()) && std::isfinite(r.top()) && std::isfinite(r.width()) && std::isfinite(r.height());
}

// A page attribute (inherited through the page tree) as a fresh direct
// object of `out`: numbers and rectangles only.
QPDFObjectHandle CopyBox(QPDFPageObjectHelper& page, const char* key)
{
    QPDFObjectHandle box = page.getAttribute(key, false);
    if (!box.isRectangle())
        return QPDFObjectHandle::newNull();
    return QPDFObjectHandle::newArray(box.getArrayAsRectangle());
}

// The appearances of one page's signature widgets as the content of a page
// of `out`; false when the page has none.
bool DrawPageAppearances(QPDF& out, QPDFPageObjectHelper& page, int& budget, QPDFObjectHandle& overlay)
{
    QPDFObjectHandle annotations = page.getObjectHandle().getKey("/Annots");
    if (!annotations.isArray())
        return false;
    std::string content;
    QPDFObjectHandle forms = QPDFObjectHandle::newDictionary();
    int drawn = 0;
    const int count = annotations.getArrayNItems();
    // The shared budget ends this loop, and the page loop too, once MaxAppearances appearances
    // have been drawn in total.
    for (int i = 0; i < count && budget > 0; ++i) {
        try {
            QPDFObjectHandle annotation = annotations.getArrayItem(i);
            if (!annotation.isDictionary() || !annotation.getKey("/Subtype").isNameAndEquals("/Widget"))
                continue;
            QPDFObjectHandle flags = annotation.getKey("/F");
            if (flags.isInteger() && (flags.getIntValue() & (FlagHidden | FlagNoView)) != 0)
                continue;
            if (FieldType(annotation) != "/Sig")
                continue;
            QPDFObjectHandle form = NormalAppearance(annotation);
            if (form.isNull())
                continue;
            const QRectF rect = PdfBox(annotation.getKey("/Rect"));
            const QRectF bbox = PdfBox(form.getDict().getKey("/BBox"));
            const QRectF box = TransformedBox(ReadMatrix(form.getDict().getKey("/Matrix")), bbox);
            // An empty or non-finite rectangle or box would make the scale below divide by zero or
            // overflow.
            if (rect.isEmpty() || box.isEmpty() || !Finite(rect) || !Finite(box))
                continue;
            // The form's box, turned by its matrix, fills the rectangle.
            const double sx = rect.width() / box.width();
            const double sy = rect.height() / box.height();
            // Example: a /Rect from (100,50) to (200,100) and a box from (0,0) to (50,25) give sx
            // = sy = 2 and an offset of (100,50), so the box's lower-left corner lands on the
            // rectangle's lower-left corner. The two scales may differ, so an appearance can
            // stretch.
            const PdfMatrix place {sx, 0, 0, sy, rect.left() - box.left() * sx, rect.top() - box.top() * sy};
            if (!UsableMatrix(place))
                continue;
            // Names restart at /Sig0 on each page; each overlay page has its own /XObject
            // dictionary, and drawn keeps the names unique within it.
            const std::string name = "/Sig" + std::to_string(drawn);
            // If the copy throws, the catch skips this widget before drawn or budget move.
            forms.replaceKey(name, out.copyForeignObject(form));
            content += PlaceFormContent(name, std::string(), place, nullptr);
            ++drawn;
            --budget;
        } catch (const std::exception&) {
            // An appearance that cannot be read is left out, as viewers do.
        }
    }
    if (drawn == 0)
        return false;
    QPDFObjectHandle resources = QPDFObjectHandle::newDictionary();
    resources.replaceKey("/XObject", forms);
    overlay = QPDFObjectHandle::newDictionary();
    overlay.replaceKey("/Type", QPDFObjectHandle::newName("/Page"));
    overlay.replaceKey("/MediaBox", CopyBox(page, "/MediaBox"));
    if (overlay.getKey("/MediaBox").isNull())
        overlay.replaceKey("/MediaBox", QPDFObjectHandle::newArray(QPDFObjectHandle::Rectangle(0, 0, 612, 792)));
    QPDFObjectHandle crop = CopyBox(page, "/CropBox");
    if (!crop.isNull())
        overlay.replaceKey("/CropBox", crop);
    QPDFObjectHandle rotate = page.getAttribute("/Rotate", false);
    if (rotate.isInteger())
        overlay.replaceKey("/Rotate", QPDFObjectHandle::newInteger(rotate.getIntValue()));
    // Read from the page itself, not inherited, and kept only when it is finite and positive.
    QPDFObjectHandle unit = page.getObjectHandle().getKey("/UserUnit");
    double userUnit = 1;
    if (unit.isNumber() && unit.getValueAsNumber(userUnit) && std::isfinite(userUnit) && userUnit > 0)
        overlay.replaceKey("/UserUnit", QPDFObjectHandle::newReal(userUnit, 6));
    overlay.replaceKey("/Resources", resources);
    overlay.replaceKey("/Contents", QPDFObjectHandle::newStream(&out, content));
    return true;
}

} // namespace

SignatureAppearances ReadSignatureAppearances(const QString& path)
{
    SignatureAppearances found;
    try {
        PdfInput input(path);
        QPDF out;
        out.emptyPDF();
        QPDFPageDocumentHelper outPages(out);
        int budget = MaxAppearances;
        std::vector<QPDFPageObjectHelper>& pages = input.pages();
        for (int i = 0; i < int(pages.size()) && budget > 0; ++i) {
            QPDFObjectHandle overlay;
            if (!DrawPageAppearances(out, pages[std::size_t(i)], budget, overlay))
                continue;
            // Pages are appended in source order, so overlay page j lies over source page
            // found.pages[j], which is how overlayPage looks it up.
            outPages.addPage(QPDFPageObjectHelper(out.makeIndirectObject(overlay)), false);
            found.pages << i;
        }
        if (found.pages.isEmpty())
            return found;
        QPDFWriter writer(out);
        writer.setOutputMemory();
        writer.write();
        const std::shared_ptr<Buffer> buffer = writer.getBufferSharedPointer();
        found.pdf = QByteArray(reinterpret_cast<const char*>(buffer->getBuffer()), qsizetype(buffer->getSize()));
    } catch (const PdfProblem&) {
        // Any failure to open, copy or write discards the partial pages and returns an empty
        // result.
        return {};
    } catch (const std::exception&) {
        return {};
    }
    return found;
}

} // namespace vermilion
