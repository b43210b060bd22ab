// Kept apart from the rest of the output code: qpdf 11.3's headers do not
// compile under clang in C++20 mode, so under clang this file is C++17.

#include "PdfPageBox.h"

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <exception>
#include <memory>
#include <vector>

namespace vermilion {

// The page keeps its top edge and only its size changes. For example, a top of 142 and a height of
// 141.7 give the box 0, 0.3, width, 142, so content drawn down from the top stays in place.
QByteArray WithExactPageBox(const QByteArray& document, double widthPt, double heightPt)
{
    try {
        QPDF pdf;
        pdf.setSuppressWarnings(true);
        // qpdf reports unreadable input by throwing exceptions derived from std::exception, which
        // the catch below turns into an empty result.
        pdf.processMemoryFile("seal", document.constData(), std::size_t(document.size()));
        std::vector<QPDFPageObjectHelper> pages = QPDFPageDocumentHelper(pdf).getAllPages();
        if (pages.size() != 1)
            return {};
        QPDFObjectHandle page = pages.front().getObjectHandle();
        QPDFObjectHandle box = page.getKey("/MediaBox");
        double top = 0;
        // Any box that is not four items, or whose fourth item is not a number, is refused rather
        // than guessed at.
        if (!box.isArray() || box.getArrayNItems() != 4 || !box.getArrayItem(3).getValueAsNumber(top))
            return {};
        page.replaceKey("/MediaBox", QPDFObjectHandle::newArray(std::vector<QPDFObjectHandle>{
                                         QPDFObjectHandle::newReal(0.0, 4), QPDFObjectHandle::newReal(top - heightPt, 4),
                                         QPDFObjectHandle::newReal(widthPt, 4), QPDFObjectHandle::newReal(top, 4)}));
        QPDFWriter writer(pdf);
        writer.setOutputMemory();
        // A deterministic ID makes the same input give the same bytes on every run.
        writer.setDeterministicID(true);
        writer.setCompressStreams(true);
        writer.write();
        // The caller owns the buffer returned by getBuffer, so unique_ptr frees it after the bytes
        // are copied into the QByteArray.
        std::unique_ptr<Buffer> buffer(writer.getBuffer());
        return QByteArray(reinterpret_cast<const char*>(buffer->getBuffer()), qsizetype(buffer->getSize()));
    } catch (const std::exception&) {
        return {};
    }
}

} // namespace vermilion
