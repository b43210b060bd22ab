/*
 * Builds the signature field that a signing adds to a new revision. The field is a widget
 * annotation merged with its field dictionary, and its /V is a fresh, empty signature dictionary
 * that the caller fills later. AddSignatureField draws the seal through an ink graphics state;
 * AddInvisibleSignatureField uses a zero-size rectangle and an empty form XObject. Both go through
 * AddField, which registers the widget on its page, rebuilds the form's field list, optionally
 * names the signature in /Perms, and raises the catalog /Version. Every object created or changed
 * goes through the revision, by add or markChanged, so it is written in the incremental update.
 */
#include "SignatureField.h"

#include "SealForm.h"

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>

namespace vermilion {

namespace {

// A version name ("1.4") as a comparable number (14).
int VersionNumber(const std::string& text)
{
    // For example, "1.4" gives 14 and "1.10" gives 11, since only the first digit after the dot is
    // read. Text with no dot, a leading dot or nothing after the dot gives 0.
    const std::size_t dot = text.find('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 >= text.size())
        return 0;
    // atoi reads non-digits as 0, so text like "x.y" also gives 0.
    return std::atoi(text.substr(0, dot).c_str()) * 10 + std::atoi(text.substr(dot + 1, 1).c_str());
}

// A field name not yet in the form.
std::string FreeFieldName(QPDF& pdf)
{
    // Tries "Signature1", "Signature2" and so on, and returns the first name the form does not
    // already use. The set is finite, so the loop always ends.
    const std::set<std::string> names = FormFieldNames(pdf);
    for (int n = 1;; ++n) {
        const std::string name = "Signature" + std::to_string(n);
        if (!names.count(name))
            return name;
    }
}

} // namespace

namespace {

QPDFObjectHandle AddField(PdfRevision& revision, QPDFObjectHandle page, const QRectF& rect,
                          QPDFObjectHandle appearance, bool certifies)
{
    QPDF& pdf = revision.pdf();
    // The signature dictionary starts empty but is already indirect, so the widget's /V and the
    // optional /Perms entry can refer to it.
    QPDFObjectHandle signature = revision.add(QPDFObjectHandle::newDictionary());

    QPDFObjectHandle ap = QPDFObjectHandle::newDictionary();
    ap.replaceKey("/N", appearance);
    // The field and its widget are one dictionary: it carries the field keys /FT, /T and /V next
    // to the annotation keys.
    QPDFObjectHandle widget = QPDFObjectHandle::newDictionary();
    widget.replaceKey("/Type", QPDFObjectHandle::newName("/Annot"));
    widget.replaceKey("/Subtype", QPDFObjectHandle::newName("/Widget"));
    widget.replaceKey("/FT", QPDFObjectHandle::newName("/Sig"));
    widget.replaceKey("/T", QPDFObjectHandle::newUnicodeString(FreeFieldName(pdf)));
    widget.replaceKey("/V", signature);
    widget.replaceKey("/P", page);
    widget.replaceKey("/Rect", PdfRectArray(rect));
    widget.replaceKey("/F", QPDFObjectHandle::newInteger(AnnotationPrintLocked));
    widget.replaceKey("/AP", ap);
    // The handle is replaced by the indirect object, so the page's annotations and the form's
    // /Fields both refer to that object.
    widget = revision.add(widget);
    AddAnnotation(revision, page, widget);

    QPDFObjectHandle root = pdf.getRoot();
    QPDFObjectHandle acroForm = root.getKey("/AcroForm");
    // A new array holds the old /Fields items, taken by handle, with the widget appended last. A
    // missing or non-array /Fields starts the list empty.
    QPDFObjectHandle fields = QPDFObjectHandle::newArray();
    if (acroForm.isDictionary()) {
        QPDFObjectHandle oldFields = acroForm.getKey("/Fields");
        for (int i = 0; oldFields.isArray() && i < oldFields.getArrayNItems(); ++i)
            fields.appendItem(oldFields.getArrayItem(i));
    }
    fields.appendItem(widget);
    // An indirect /AcroForm is marked changed so the revision rewrites it. A direct one lives
    // inside the catalog, so it is shallow-copied and put back in the root, which is marked
    // changed below. When /AcroForm is missing, a new dictionary is made.
    if (acroForm.isDictionary() && acroForm.isIndirect()) {
        revision.markChanged(acroForm);
    } else {
        acroForm = acroForm.isDictionary() ? acroForm.unsafeShallowCopy() : QPDFObjectHandle::newDictionary();
        root.replaceKey("/AcroForm", acroForm);
    }
    acroForm.replaceKey("/Fields", fields);
    // 3 sets both SignaturesExist and AppendOnly.
    acroForm.replaceKey("/SigFlags", QPDFObjectHandle::newInteger(3));

    if (certifies) {
        // The certification in force: the catalog's /Perms names it (a new
        // direct dictionary; the signing refused a source certified before).
        QPDFObjectHandle perms = QPDFObjectHandle::newDictionary();
        // Any earlier /Perms is replaced whole by a dictionary holding only /DocMDP.
        perms.replaceKey("/DocMDP", signature);
        root.replaceKey("/Perms", perms);
    }

    // ETSI.CAdES.detached signatures came with PDF 1.7's extensions.
    QPDFObjectHandle version = root.getKey("/Version");
    // Takes the higher of the header version and the catalog's /Version name, read without its
    // slash. For example, header 1.4 and /Version /1.6 give 16, which is below 17, so the catalog
    // gets /1.7.
    const int current = std::max(VersionNumber(pdf.getPDFVersion()),
                                 version.isName() ? VersionNumber(version.getName().substr(1)) : 0);
    if (current < 17)
        root.replaceKey("/Version", QPDFObjectHandle::newName("/1.7"));
    // The root is always marked changed, because /AcroForm, /Perms or /Version may have been
    // replaced in it.
    revision.markChanged(root);
    return signature;
}

} // namespace

QPDFObjectHandle AddSignatureField(PdfRevision& revision, QPDFObjectHandle form, const RevisionStampPlace& place,
                                   bool certifies)
{
    // Laid on like ink (multiply blending), so the page's text shows
    // through the seal as it does under plain stamps.
    QPDFObjectHandle ink = revision.add(InkState());
    // The seal is drawn from `form` at the first placement's page and rectangle.
    QPDFObjectHandle appearance = SealAppearance(revision, form, ink, place);
    return AddField(revision, place.page, place.rect, appearance, certifies);
}

QPDFObjectHandle AddInvisibleSignatureField(PdfRevision& revision, QPDFObjectHandle page, bool certifies)
{
    // An empty content stream; with the zero-size /BBox below it draws nothing.
    QPDFObjectHandle appearance = revision.add(QPDFObjectHandle::newStream(&revision.pdf(), std::string()));
    QPDFObjectHandle dict = appearance.getDict();
    dict.replaceKey("/Type", QPDFObjectHandle::newName("/XObject"));
    dict.replaceKey("/Subtype", QPDFObjectHandle::newName("/Form"));
    dict.replaceKey("/BBox", PdfRectArray(QRectF()));
    return AddField(revision, page, QRectF(), appearance, certifies);
}

} // namespace vermilion
