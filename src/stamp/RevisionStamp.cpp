#include "RevisionStamp.h"

#include "AtomicFile.h"
#include "PdfPageGeometry.h"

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

StampFailure OffPage(StampError error, const StampRequest& request, int pageIndex)
{
    StampFailure failure = PageStampFailure(error, pageIndex + 1);
    failure.centreXMm = request.centreMm.x();
    failure.centreYMm = request.centreMm.y();
    return failure;
}

QPDFObjectHandle PdfRectArray(const QRectF& r)
{
    return QPDFObjectHandle::newArray(std::vector<QPDFObjectHandle>{
        QPDFObjectHandle::newReal(r.left(), 4), QPDFObjectHandle::newReal(r.top(), 4),
        QPDFObjectHandle::newReal(r.right(), 4), QPDFObjectHandle::newReal(r.bottom(), 4)});
}

QPDFObjectHandle SealAppearance(PdfRevision& revision, QPDFObjectHandle form, QPDFObjectHandle ink,
                                const RevisionStampPlace& place)
{
    QPDFObjectHandle xobjects = QPDFObjectHandle::newDictionary();
    xobjects.replaceKey("/Seal", form);
    QPDFObjectHandle states = QPDFObjectHandle::newDictionary();
    states.replaceKey("/VmInk", ink);
    QPDFObjectHandle resources = QPDFObjectHandle::newDictionary();
    resources.replaceKey("/XObject", xobjects);
    resources.replaceKey("/ExtGState", states);
    QPDFObjectHandle appearance
        = revision.add(QPDFObjectHandle::newStream(&revision.pdf(), PlacedFormText("/Seal", place, "/VmInk")));
    QPDFObjectHandle dict = appearance.getDict();
    dict.replaceKey("/Type", QPDFObjectHandle::newName("/XObject"));
    dict.replaceKey("/Subtype", QPDFObjectHandle::newName("/Form"));
    dict.replaceKey("/BBox", PdfRectArray(place.rect));
    dict.replaceKey("/Resources", resources);
    return appearance;
}

void AddAnnotation(PdfRevision& revision, QPDFObjectHandle page, QPDFObjectHandle annotation)
{
    QPDFObjectHandle annots = QPDFObjectHandle::newArray();
    QPDFObjectHandle old = page.getKey("/Annots");
    for (int i = 0; old.isArray() && i < old.getArrayNItems(); ++i)
        annots.appendItem(old.getArrayItem(i));
    annots.appendItem(annotation);
    page.replaceKey("/Annots", annots);
    revision.markChanged(page);
}

std::string PlacedFormText(const std::string& name, const RevisionStampPlace& place, const std::string& state)
{
    return PlaceFormContent(name, state, place.matrix, place.clip ? &*place.clip : nullptr);
}

std::optional<std::vector<RevisionStampPlace>> StampRevision(PdfRevision& revision, const StampRequest& request,
                                                             QPDFObjectHandle& form, bool drawFirst,
                                                             StampFailure* failure, bool* cancelled)
{
    auto fail = [&](const StampFailure& why) -> std::optional<std::vector<RevisionStampPlace>> {
        if (failure)
            *failure = why;
        return std::nullopt;
    };
    if (request.pages.empty())
        return fail(StampError::NoPagesChosen);
    if (!(request.sealSizeMm.width() > 0) || !(request.sealSizeMm.height() > 0))
        return fail(StampError::InvalidSealSize);
    QPDF& pdf = revision.pdf();
    std::vector<QPDFPageObjectHelper> pages = QPDFPageDocumentHelper(pdf).getAllPages();
    for (int index : request.pages) {
        if (index < 0 || index >= int(pages.size()))
            return fail(PageStampFailure(StampError::PageMissing, index + 1, int(pages.size())));
    }

    auto seal = std::make_shared<QPDF>();
    seal->setSuppressWarnings(true);
    // The seal's bytes must outlive the copy: qpdf reads copied streams lazily.
    auto sealBytes = std::make_shared<QByteArray>(request.sealPdf);
    seal->processMemoryFile("seal", sealBytes->constData(), std::size_t(sealBytes->size()));
    std::vector<QPDFPageObjectHelper> sealPages = QPDFPageDocumentHelper(*seal).getAllPages();
    if (sealPages.size() != 1)
        return fail(StampError::InvalidSealPdf);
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
    const SignatureState signatures = ReadSignatureState(pdf);
    const bool annotate = signatures.signatures > 0 || signatures.docMdp > 0;
    for (int done = 0; done < total; ++done) {
        const int index = request.pages[std::size_t(done)];
        QPDFPageObjectHelper& page = pages[std::size_t(index)];
        const std::optional<PageGeometry> known = ReadPageGeometry(page);
        if (!known)
            return fail(PageStampFailure(StampError::InvalidPageSize, index + 1));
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
                return fail(OffPage(StampError::CrossPageSealOffPage, request, index));
        } else if (!IsOnShownPage(geometry, centre)) {
            return fail(OffPage(StampError::CentreOffPage, request, index));
        }
        place.page = page.getObjectHandle();
        place.pageIndex = index;
        place.matrix = PlaceOnShownPage(geometry, formBox, centre, sealPt);
        if (!UsableMatrix(place.matrix))
            return fail(PageStampFailure(StampError::InvalidPageSize, index + 1));
        place.rect = ShownRectToUserSpace(geometry, shownRect);
        places.push_back(place);
        if (done == 0 && !drawFirst)
            continue;

        QPDFObjectHandle pageObject = page.getObjectHandle();
        if (ink.isNull())
            ink = revision.add(QPDFObjectHandle::parse("<< /Type /ExtGState /BM /Multiply >>"));
        if (annotate) {
            // Over signatures the seal is an annotation of its own: the
            // page's content and resources stay as they were signed.
            QPDFObjectHandle annotation = QPDFObjectHandle::newDictionary();
            annotation.replaceKey("/Type", QPDFObjectHandle::newName("/Annot"));
            annotation.replaceKey("/Subtype", QPDFObjectHandle::newName("/Stamp"));
            annotation.replaceKey("/Rect", PdfRectArray(place.rect));
            annotation.replaceKey("/F", QPDFObjectHandle::newInteger(AnnotationPrintLocked));
            annotation.replaceKey("/P", pageObject);
            QPDFObjectHandle ap = QPDFObjectHandle::newDictionary();
            ap.replaceKey("/N", SealAppearance(revision, form, ink, place));
            annotation.replaceKey("/AP", ap);
            AddAnnotation(revision, pageObject, revision.add(annotation));
            if (request.progress && !request.progress(done + 1, total)) {
                if (cancelled)
                    *cancelled = true;
                return std::nullopt;
            }
            continue;
        }

        // Only the page object changes: its resources and contents become
        // new direct objects that keep what they held.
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
        if (request.progress && !request.progress(done + 1, total)) {
            if (cancelled)
                *cancelled = true;
            return std::nullopt;
        }
    }
    return places;
}

StampResult StampSignedPdf(const StampRequest& request)
{
    auto fail = [](const StampFailure& why) {
        StampResult result;
        result.failure = why;
        return result;
    };
    StampFailure failure;
    std::unique_ptr<PdfRevision> revision = PdfRevision::open(request.sourcePath, &failure);
    if (!revision)
        return fail(failure);
    try {
        const SignatureState state = ReadSignatureState(revision->pdf());
        if (state.docMdp == 1)
            return fail(FileStampFailure(StampError::CertifiedNoChanges, request.sourcePath));
        if (state.docMdp == 2)
            return fail(FileStampFailure(StampError::CertifiedSigningOnly, request.sourcePath));
        if (revision->repaired())
            return fail(FileStampFailure(StampError::RepairedSignedDocument, request.sourcePath));
        QPDFObjectHandle form;
        bool cancelled = false;
        if (!StampRevision(*revision, request, form, true, &failure, &cancelled)) {
            if (cancelled) {
                StampResult result;
                result.cancelled = true;
                return result;
            }
            return fail(failure);
        }
    } catch (const std::exception& e) {
        return fail(LibraryStampFailure(e.what()));
    }
    const std::optional<AppendedUpdate> update = revision->write({}, &failure);
    if (!update)
        return fail(failure);
    AtomicFile file(QFile::encodeName(request.outputPath).toStdString());
    if (!file.open() || !file.write(update->bytes.constData(), std::size_t(update->bytes.size())) || !file.commit())
        return fail(FileStampFailure(StampError::SaveFailed, request.outputPath, file.error()));
    StampResult result;
    result.ok = true;
    result.unsignedAfterSignatures = true;
    return result;
}

} // namespace vermilion
