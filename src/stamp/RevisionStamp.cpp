#include "RevisionStamp.h"

#include "AtomicFile.h"
#include "FileFailureText.h"
#include "PdfPageGeometry.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <qpdf/QPDFPageDocumentHelper.hh>

#include <cstdio>
#include <exception>
#include <sstream>

namespace vermilion {

namespace {

constexpr double PointsPerMm = 72.0 / 25.4;

} // namespace

std::string PlacedFormText(const std::string& name, const RevisionStampPlace& place, const std::string& state)
{
    return PlaceFormContent(name, state, place.matrix, place.clip ? &*place.clip : nullptr);
}

std::optional<std::vector<RevisionStampPlace>> StampRevision(PdfRevision& revision, const StampRequest& request,
                                                             QPDFObjectHandle& form, bool drawFirst, QString* error)
{
    auto fail = [&](const QString& message) -> std::optional<std::vector<RevisionStampPlace>> {
        if (error)
            *error = message;
        return std::nullopt;
    };
    if (request.pages.empty())
        return fail(QCoreApplication::translate("PdfStamper", "没有要盖章的页面"));
    if (!(request.sealSizeMm.width() > 0) || !(request.sealSizeMm.height() > 0))
        return fail(QCoreApplication::translate("PdfStamper", "图章的实际尺寸无效"));
    QPDF& pdf = revision.pdf();
    std::vector<QPDFPageObjectHelper> pages = QPDFPageDocumentHelper(pdf).getAllPages();
    for (int index : request.pages) {
        if (index < 0 || index >= int(pages.size()))
            return fail(QCoreApplication::translate("PdfStamper", "第 %1 页不存在（文档共 %2 页）").arg(index + 1).arg(pages.size()));
    }

    auto seal = std::make_shared<QPDF>();
    seal->setSuppressWarnings(true);
    // The seal's bytes must outlive the copy: qpdf reads copied streams lazily.
    auto sealBytes = std::make_shared<QByteArray>(request.sealPdf);
    seal->processMemoryFile("seal", sealBytes->constData(), std::size_t(sealBytes->size()));
    std::vector<QPDFPageObjectHelper> sealPages = QPDFPageDocumentHelper(*seal).getAllPages();
    if (sealPages.size() != 1)
        return fail(QCoreApplication::translate("PdfStamper", "图章 PDF 无效"));
    const QRectF formBox = PdfBox(sealPages.front().getMediaBox());
    // New numbers come after the source's own, free ones included.
    revision.add(QPDFObjectHandle::newNull());
    form = pdf.copyForeignObject(sealPages.front().getFormXObjectForPage(false));
    // Read the copied streams now, while the seal is open.
    for (int number = form.getObjectID(); number <= int(pdf.getObjectCount()); ++number) {
        QPDFObjectHandle object = pdf.getObjectByID(number, 0);
        if (object.isStream())
            object.replaceStreamData(object.getRawStreamData(), object.getDict().getKey("/Filter"),
                                     object.getDict().getKey("/DecodeParms"));
    }

    const QSizeF sealPt(request.sealSizeMm.width() * PointsPerMm, request.sealSizeMm.height() * PointsPerMm);
    const QPointF centrePt(request.centreMm.x() * PointsPerMm, request.centreMm.y() * PointsPerMm);
    const int total = int(request.pages.size());
    // The cross-page seal is cut from the ink's extent, as plain stamping does.
    double inkLeftPt = 0;
    double inkWidthPt = sealPt.width();
    if (request.inkSpanMm.second > request.inkSpanMm.first && request.inkSpanMm.first >= 0
        && request.inkSpanMm.second <= request.sealSizeMm.width()) {
        inkLeftPt = request.inkSpanMm.first * PointsPerMm;
        inkWidthPt = (request.inkSpanMm.second - request.inkSpanMm.first) * PointsPerMm;
    }
    std::vector<RevisionStampPlace> places;
    QPDFObjectHandle ink = QPDFObjectHandle::newNull();
    for (int done = 0; done < total; ++done) {
        const int index = request.pages[std::size_t(done)];
        QPDFPageObjectHelper& page = pages[std::size_t(index)];
        const std::optional<PageGeometry> known = ReadPageGeometry(page);
        if (!known)
            return fail(QCoreApplication::translate("PdfStamper", "第 %1 页的页面尺寸无效，无法盖章").arg(index + 1));
        const PageGeometry& geometry = *known;
        const QSizeF shown = ShownPageSize(geometry);
        QPointF centre = centrePt;
        QRectF shownRect(centrePt.x() - sealPt.width() / 2, centrePt.y() - sealPt.height() / 2, sealPt.width(),
                         sealPt.height());
        RevisionStampPlace place;
        if (request.straddle) {
            const double slice = inkWidthPt / total;
            const double left = shown.width() - inkLeftPt - double(done + 1) * slice;
            centre = QPointF(left + sealPt.width() / 2, centrePt.y());
            shownRect = QRectF(shown.width() - slice, centrePt.y() - sealPt.height() / 2, slice, sealPt.height());
            place.clip = ShownRectToUserSpace(geometry, shownRect);
            if (!IsOnShownPage(geometry, QPointF(shown.width(), centrePt.y())))
                return fail(QCoreApplication::translate("PdfStamper", "骑缝章的高度 %1 毫米不在第 %2 页上")
                                .arg(request.centreMm.y())
                                .arg(index + 1));
        } else if (!IsOnShownPage(geometry, centre)) {
            return fail(QCoreApplication::translate("PdfStamper", "图章中心 (%1, %2) 毫米不在第 %3 页上")
                            .arg(request.centreMm.x())
                            .arg(request.centreMm.y())
                            .arg(index + 1));
        }
        place.page = page.getObjectHandle();
        place.pageIndex = index;
        place.matrix = PlaceOnShownPage(geometry, formBox, centre, sealPt);
        if (!UsableMatrix(place.matrix))
            return fail(QCoreApplication::translate("PdfStamper", "第 %1 页的页面尺寸无效，无法盖章").arg(index + 1));
        place.rect = ShownRectToUserSpace(geometry, shownRect);
        places.push_back(place);
        if (done == 0 && !drawFirst)
            continue;

        // Only the page object changes: its resources and contents become
        // new direct objects that keep what they held.
        QPDFObjectHandle pageObject = page.getObjectHandle();
        QPDFObjectHandle resources = page.getAttribute("/Resources", false);
        resources = resources.isDictionary() ? resources.unsafeShallowCopy() : QPDFObjectHandle::newDictionary();
        QPDFObjectHandle xobjects = resources.getKey("/XObject");
        xobjects = xobjects.isDictionary() ? xobjects.unsafeShallowCopy() : QPDFObjectHandle::newDictionary();
        resources.replaceKey("/XObject", xobjects);
        int suffix = 1;
        const std::string name = resources.getUniqueResourceName("/VmSeal", suffix);
        xobjects.replaceKey(name, form);
        // Ink is laid on, not painted over, as plain stamping does.
        QPDFObjectHandle states = resources.getKey("/ExtGState");
        states = states.isDictionary() ? states.unsafeShallowCopy() : QPDFObjectHandle::newDictionary();
        resources.replaceKey("/ExtGState", states);
        suffix = 1;
        const std::string state = resources.getUniqueResourceName("/VmInk", suffix);
        if (ink.isNull())
            ink = revision.add(QPDFObjectHandle::parse("<< /Type /ExtGState /BM /Multiply >>"));
        states.replaceKey(state, ink);

        QPDFObjectHandle contents = QPDFObjectHandle::newArray();
        contents.appendItem(revision.add(QPDFObjectHandle::newStream(&pdf, "q\n")));
        QPDFObjectHandle old = pageObject.getKey("/Contents");
        if (old.isArray()) {
            for (int i = 0; i < old.getArrayNItems(); ++i)
                contents.appendItem(old.getArrayItem(i));
        } else if (old.isStream()) {
            contents.appendItem(old);
        }
        contents.appendItem(revision.add(QPDFObjectHandle::newStream(&pdf, "Q\n" + PlacedFormText(name, place, state))));
        pageObject.replaceKey("/Resources", resources);
        pageObject.replaceKey("/Contents", contents);
        revision.markChanged(pageObject);
        if (request.progress && !request.progress(done + 1, total))
            return fail(QString());
    }
    return places;
}

StampResult StampSignedPdf(const StampRequest& request)
{
    QString error;
    std::unique_ptr<PdfRevision> revision = PdfRevision::open(request.sourcePath, &error);
    if (!revision)
        return {false, false, error};
    try {
        const SignatureState state = ReadSignatureState(revision->pdf());
        if (state.docMdp == 1)
            return {false, false, QCoreApplication::translate("PdfStamper", "无法盖章：%1 已被认证签名锁定，不允许任何更改").arg(request.sourcePath)};
        if (state.docMdp == 2 || state.docMdp == 3)
            return {false, false,
                    QCoreApplication::translate("PdfStamper", "无法盖章：%1 的认证签名只允许签名，不允许其他更改；请改用数字签名盖章").arg(request.sourcePath)};
        if (revision->repaired())
            return {false, false, QCoreApplication::translate("PdfStamper", "无法盖章：%1 已损坏，只能修复后读取；在修复后的文件上盖章会使原有签名失效")
                                      .arg(request.sourcePath)};
        QPDFObjectHandle form;
        if (!StampRevision(*revision, request, form, true, &error))
            return {false, error.isEmpty(), error};
    } catch (const std::exception& e) {
        return {false, false, QCoreApplication::translate("PdfStamper", "无法盖章：%1").arg(QString::fromLocal8Bit(e.what()))};
    }
    const std::optional<AppendedUpdate> update = revision->write({}, &error);
    if (!update)
        return {false, false, error};
    AtomicFile file(QFile::encodeName(request.outputPath).toStdString());
    if (!file.open() || !file.write(update->bytes.constData(), std::size_t(update->bytes.size())) || !file.commit())
        return {false, false, FileFailureText(FileAction::Save, request.outputPath, file.error())};
    return {true, false, QCoreApplication::translate("PdfStamper", "注意：%1 带有数字签名；新盖的章是签名之后未经签名的更改，原有签名仍然有效").arg(request.sourcePath)};
}

} // namespace vermilion
