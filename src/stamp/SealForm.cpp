#include "SealForm.h"

#include "PdfPageGeometry.h"

#include <qpdf/QPDFPageDocumentHelper.hh>

#include <memory>

namespace vermilion {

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
    copied.form = pdf.copyForeignObject(pages.front().getFormXObjectForPage(false));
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
