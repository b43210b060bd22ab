#include "SealForm.h"

#include "PdfPageGeometry.h"

#include <qpdf/QPDFPageDocumentHelper.hh>

#include <memory>

namespace vermilion {

namespace {

// The page as a form XObject. A page drawn by one content stream keeps
// that stream's bytes as they are, still compressed, so that nothing is
// decoded and compressed again for every document the seal goes on; other
// pages are drawn by qpdf's own form of the page.
QPDFObjectHandle PageAsForm(QPDF& document, QPDFPageObjectHelper& page)
{
    QPDFObjectHandle pageObject = page.getObjectHandle();
    QPDFObjectHandle contents = pageObject.getKey("/Contents");
    if (contents.isArray() && contents.getArrayNItems() == 1)
        contents = contents.getArrayItem(0);
    QPDFObjectHandle resources = pageObject.getKey("/Resources");
    if (!contents.isStream() || !resources.isDictionary())
        return page.getFormXObjectForPage(false);
    QPDFObjectHandle source = contents.getDict();
    QPDFObjectHandle form = QPDFObjectHandle::newStream(&document);
    form.replaceStreamData(contents.getRawStreamData(), source.getKey("/Filter"), source.getKey("/DecodeParms"));
    QPDFObjectHandle dictionary = form.getDict();
    dictionary.replaceKey("/Type", QPDFObjectHandle::newName("/XObject"));
    dictionary.replaceKey("/Subtype", QPDFObjectHandle::newName("/Form"));
    dictionary.replaceKey("/BBox", page.getTrimBox(false).shallowCopy());
    dictionary.replaceKey("/Resources", resources.shallowCopy());
    if (pageObject.getKey("/Group").isDictionary())
        dictionary.replaceKey("/Group", pageObject.getKey("/Group").shallowCopy());
    return document.makeIndirectObject(form);
}

} // namespace

std::optional<SealForm> CopySealForm(QPDF& pdf, const QByteArray& sealPdf, StampFailure* failure)
{
    QPDF seal;
    seal.setSuppressWarnings(true);
    seal.processMemoryFile("seal", sealPdf.constData(), std::size_t(sealPdf.size()));
    std::vector<QPDFPageObjectHelper> pages = QPDFPageDocumentHelper(seal).getAllPages();
    if (pages.size() != 1) {
        if (failure)
            *failure = StampFailure(StampError::InvalidSealPdf);
        return std::nullopt;
    }
    SealForm copied;
    copied.box = PdfBox(pages.front().getMediaBox());
    const int before = int(pdf.getObjectCount());
    copied.form = pdf.copyForeignObject(PageAsForm(seal, pages.front()));
    // qpdf reads copied streams lazily, from the seal's document: read them
    // now, while it is open.
    for (int number = before + 1; number <= int(pdf.getObjectCount()); ++number) {
        QPDFObjectHandle object = pdf.getObjectByID(number, 0);
        if (object.isStream())
            object.replaceStreamData(object.getRawStreamData(), object.getDict().getKey("/Filter"),
                                     object.getDict().getKey("/DecodeParms"));
    }
    return copied;
}

QPDFObjectHandle InkState()
{
    return QPDFObjectHandle::parse("<< /Type /ExtGState /BM /Multiply >>");
}

} // namespace vermilion
