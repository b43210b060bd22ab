#include "PdfStamper.h"

#include "AtomicFile.h"
#include "FileErrors.h"
#include "RevisionStamp.h"
#include "StampPlacement.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFExc.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <cstdio>
#include <exception>
#include <memory>
#include <sstream>

namespace vermilion {

namespace {

constexpr double PointsPerMm = 72.0 / 25.4;

// Opens a PDF for reading; throws with the user's message.
struct PdfProblem {
    QString message;
};

void OpenPdf(QPDF& pdf, const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        throw PdfProblem{QCoreApplication::translate("PdfStamper", "打开失败 %1：文件不存在").arg(path)};
    if (!info.isFile())
        throw PdfProblem{QCoreApplication::translate("PdfStamper", "打开失败 %1：不是普通文件").arg(path)};
    pdf.setSuppressWarnings(true);
    try {
        pdf.processFile(QFile::encodeName(path).constData());
    } catch (const QPDFExc& e) {
        if (e.getErrorCode() == qpdf_e_password)
            throw PdfProblem{QCoreApplication::translate("PdfStamper", "无法盖章：%1 已加密").arg(path)};
        throw PdfProblem{QCoreApplication::translate("PdfStamper", "打开失败 %1：不是可读的 PDF 文件").arg(path)};
    } catch (const std::exception&) {
        throw PdfProblem{QCoreApplication::translate("PdfStamper", "打开失败 %1：不是可读的 PDF 文件").arg(path)};
    }
    if (pdf.isEncrypted())
        throw PdfProblem{QCoreApplication::translate("PdfStamper", "无法盖章：%1 已加密").arg(path)};
}

double Number(QPDFObjectHandle value, double fallback)
{
    double number = 0;
    return value.getValueAsNumber(number) ? number : fallback;
}

QRectF BoxOf(QPDFObjectHandle box)
{
    if (!box.isRectangle())
        return {};
    const QPDFObjectHandle::Rectangle r = box.getArrayAsRectangle();
    return QRectF(QPointF(std::min(r.llx, r.urx), std::min(r.lly, r.ury)),
                  QPointF(std::max(r.llx, r.urx), std::max(r.lly, r.ury)));
}

PageGeometry GeometryOf(QPDFPageObjectHelper& page)
{
    PageGeometry geometry;
    geometry.box = BoxOf(page.getCropBox());
    if (geometry.box.isEmpty())
        geometry.box = BoxOf(page.getMediaBox());
    if (geometry.box.isEmpty())
        geometry.box = QRectF(0, 0, 612, 792);
    QPDFObjectHandle rotate = page.getAttribute("/Rotate", false);
    geometry.rotate = rotate.isInteger() ? int(rotate.getIntValue() % 360) : 0;
    QPDFObjectHandle unit = page.getObjectHandle().getKey("/UserUnit");
    geometry.userUnit = unit.isNumber() ? Number(unit, 1.0) : 1.0;
    return geometry;
}

std::string Fixed(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.5f", value);
    return text;
}

// Draws the form with the matrix, clipped to `clip` (user space) when given.
std::string PlaceText(const std::string& name, const PdfMatrix& m, const QRectF* clip)
{
    std::ostringstream out;
    out << "q\n";
    if (clip)
        out << Fixed(clip->left()) << ' ' << Fixed(clip->top()) << ' ' << Fixed(clip->width()) << ' '
            << Fixed(clip->height()) << " re W n\n";
    out << Fixed(m.a) << ' ' << Fixed(m.b) << ' ' << Fixed(m.c) << ' ' << Fixed(m.d) << ' ' << Fixed(m.e) << ' '
        << Fixed(m.f) << " cm\n"
        << name << " Do\nQ\n";
    return out.str();
}

StampResult Failure(const QString& message)
{
    return {false, false, message};
}

} // namespace

int PdfPageCount(const QString& path, QString* error)
{
    try {
        QPDF pdf;
        OpenPdf(pdf, path);
        return int(QPDFPageDocumentHelper(pdf).getAllPages().size());
    } catch (const PdfProblem& problem) {
        if (error)
            *error = problem.message;
    } catch (const std::exception&) {
        if (error)
            *error = QCoreApplication::translate("PdfStamper", "打开失败 %1：不是可读的 PDF 文件").arg(path);
    }
    return -1;
}

StampResult StampPdf(const StampRequest& request)
{
    if (request.pages.empty())
        return Failure(QCoreApplication::translate("PdfStamper", "没有要盖章的页面"));
    if (!(request.sealSizeMm.width() > 0) || !(request.sealSizeMm.height() > 0))
        return Failure(QCoreApplication::translate("PdfStamper", "图章的实际尺寸无效"));
    const QFileInfo source(request.sourcePath);
    const QFileInfo target(request.outputPath);
    if (target.exists() && source.exists() && target.canonicalFilePath() == source.canonicalFilePath())
        return Failure(QCoreApplication::translate("PdfStamper", "保存失败 %1：不能覆盖原文件").arg(request.outputPath));

    QByteArray written;
    try {
        QPDF pdf;
        OpenPdf(pdf, request.sourcePath);
        // A signed document is only ever appended to.
        const SignatureState signatures = ReadSignatureState(pdf);
        if (signatures.signatures > 0 || signatures.docMdp > 0)
            return StampSignedPdf(request);
        std::vector<QPDFPageObjectHelper> pages = QPDFPageDocumentHelper(pdf).getAllPages();
        const int total = int(request.pages.size());
        for (int index : request.pages) {
            if (index < 0 || index >= int(pages.size()))
                return Failure(QCoreApplication::translate("PdfStamper", "第 %1 页不存在（文档共 %2 页）").arg(index + 1).arg(pages.size()));
        }

        QPDF seal;
        seal.setSuppressWarnings(true);
        seal.processMemoryFile("seal", request.sealPdf.constData(), std::size_t(request.sealPdf.size()));
        std::vector<QPDFPageObjectHelper> sealPages = QPDFPageDocumentHelper(seal).getAllPages();
        if (sealPages.size() != 1)
            return Failure(QCoreApplication::translate("PdfStamper", "图章 PDF 无效"));
        const QRectF formBox = BoxOf(sealPages.front().getMediaBox());
        QPDFObjectHandle form = pdf.copyForeignObject(sealPages.front().getFormXObjectForPage(false));

        const QSizeF sealPt(request.sealSizeMm.width() * PointsPerMm, request.sealSizeMm.height() * PointsPerMm);
        const QPointF centrePt(request.centreMm.x() * PointsPerMm, request.centreMm.y() * PointsPerMm);
        int done = 0;
        for (int index : request.pages) {
            QPDFPageObjectHelper& page = pages[std::size_t(index)];
            const PageGeometry geometry = GeometryOf(page);
            const QSizeF shown = ShownPageSize(geometry);
            QPointF centre = centrePt;
            QRectF clipShown;
            if (request.straddle) {
                // Slice `done` of `total`: its right side on the page's right edge.
                const double slice = sealPt.width() / total;
                const double left = shown.width() - double(done + 1) * slice;
                centre = QPointF(left + sealPt.width() / 2, centrePt.y());
                clipShown = QRectF(shown.width() - slice, centrePt.y() - sealPt.height() / 2, slice, sealPt.height());
            } else if (!IsOnShownPage(geometry, centre)) {
                return Failure(QCoreApplication::translate("PdfStamper", "图章中心 (%1, %2) 毫米不在第 %3 页上")
                                   .arg(request.centreMm.x())
                                   .arg(request.centreMm.y())
                                   .arg(index + 1));
            }

            QPDFObjectHandle resources = page.getAttribute("/Resources", true);
            if (!resources.isDictionary()) {
                resources = QPDFObjectHandle::newDictionary();
                page.getObjectHandle().replaceKey("/Resources", resources);
            }
            if (!resources.getKey("/XObject").isDictionary())
                resources.replaceKey("/XObject", QPDFObjectHandle::newDictionary());
            int suffix = 1;
            const std::string name = resources.getUniqueResourceName("/VmSeal", suffix);
            resources.getKey("/XObject").replaceKey(name, form);

            const PdfMatrix matrix = PlaceOnShownPage(geometry, formBox, centre, sealPt);
            const QRectF clip = ShownRectToUserSpace(geometry, clipShown);
            // The page's own drawing is closed in q ... Q so that whatever
            // state it leaves cannot move the seal.
            page.addPageContents(QPDFObjectHandle::newStream(&pdf, "q\n"), true);
            page.addPageContents(
                QPDFObjectHandle::newStream(&pdf, "Q\n" + PlaceText(name, matrix, request.straddle ? &clip : nullptr)),
                false);
            ++done;
            if (request.progress && !request.progress(done, total))
                return {false, true, QString()};
        }

        QPDFWriter writer(pdf);
        writer.setOutputMemory();
        writer.setPreserveEncryption(false);
        writer.write();
        std::unique_ptr<Buffer> buffer(writer.getBuffer());
        written = QByteArray(reinterpret_cast<const char*>(buffer->getBuffer()), qsizetype(buffer->getSize()));
    } catch (const PdfProblem& problem) {
        return Failure(problem.message);
    } catch (const std::exception& e) {
        return Failure(QCoreApplication::translate("PdfStamper", "无法盖章：%1").arg(QString::fromLocal8Bit(e.what())));
    }

    AtomicFile file(QFile::encodeName(request.outputPath).toStdString());
    if (!file.open() || !file.write(written.constData(), std::size_t(written.size())) || !file.commit())
        return Failure(QCoreApplication::translate("PdfStamper", "保存失败 ")
                       + QString::fromStdString(DescribeFileFailure(request.outputPath.toStdString(), file.error())));
    return {true, false, QString()};
}

} // namespace vermilion
