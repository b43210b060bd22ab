/*
 * Stamps a document as an appended revision, so the source's bytes and existing objects stay as
 * they are. StampSignedPdf refuses DocMDP 1 or 2 and repaired sources, then calls StampRevision.
 * StampRevision plans the seals and handles each placement in one of two ways. A signed or
 * certified source gets a locked /Stamp annotation. Any other source gets new direct /Resources
 * and /Contents on the page. Either way, only page objects are marked changed and every new object
 * goes through revision.add, so the appended update holds exactly those. The update is then
 * written atomically.
 */
#include "RevisionStamp.h"

#include "AtomicFile.h"
#include "PdfPageGeometry.h"
#include "PlannedSeals.h"
#include "SealForm.h"
#include "StampPlan.h"

#include <QFile>
#include <QFileInfo>

#include <qpdf/QPDFPageDocumentHelper.hh>

#include <cstdio>
#include <exception>
#include <sstream>

namespace vermilion {

// QRectF's top() is its smaller y, so in PDF user space, where y grows upward, this gives [left
// bottom right top], each rounded to 4 decimals.
QPDFObjectHandle PdfRectArray(const QRectF& r)
{
    return QPDFObjectHandle::newArray(std::vector<QPDFObjectHandle>{
        QPDFObjectHandle::newReal(r.left(), 4), QPDFObjectHandle::newReal(r.top(), 4),
        QPDFObjectHandle::newReal(r.right(), 4), QPDFObjectHandle::newReal(r.bottom(), 4)});
}

// The appearance carries its own direct resources, so the fixed names /Seal and /VmInk cannot
// collide with the page's names. Its /BBox is the placement rect, which limits where the
// appearance can draw.
QPDFObjectHandle SealAppearance(PdfRevision& revision, QPDFObjectHandle form, QPDFObjectHandle ink,
                                const PagePlacement& place)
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
    // A new direct array is built instead of appending to the old one. The page is the only object
    // marked changed, so an edit to an indirect /Annots array would not be written. A /Annots that
    // is not an array is dropped.
    QPDFObjectHandle annots = QPDFObjectHandle::newArray();
    QPDFObjectHandle old = page.getKey("/Annots");
    for (int i = 0; old.isArray() && i < old.getArrayNItems(); ++i)
        annots.appendItem(old.getArrayItem(i));
    annots.appendItem(annotation);
    page.replaceKey("/Annots", annots);
    revision.markChanged(page);
}

std::string PlacedFormText(const std::string& name, const PagePlacement& place, const std::string& state)
{
    // The clip pointer is null when the placement has no clip.
    return PlaceFormContent(name, state, place.matrix, place.clip ? &*place.clip : nullptr);
}

namespace {

// The annotating writer (a source with signatures): the seal is a /Stamp
// annotation of its own (printed, locked) whose appearance is the seal; the
// page's content and resources stay as they were signed.
void AnnotatePage(PdfRevision& revision, QPDFObjectHandle page, QPDFObjectHandle form, QPDFObjectHandle ink,
                  const RevisionStampPlace& place)
{
    QPDFObjectHandle annotation = QPDFObjectHandle::newDictionary();
    annotation.replaceKey("/Type", QPDFObjectHandle::newName("/Annot"));
    annotation.replaceKey("/Subtype", QPDFObjectHandle::newName("/Stamp"));
    annotation.replaceKey("/Rect", PdfRectArray(place.rect));
    annotation.replaceKey("/F", QPDFObjectHandle::newInteger(AnnotationPrintLocked));
    // /P points the annotation back at its page, and the annotation itself is added as a new
    // indirect object.
    annotation.replaceKey("/P", page);
    QPDFObjectHandle ap = QPDFObjectHandle::newDictionary();
    ap.replaceKey("/N", SealAppearance(revision, form, ink, place));
    annotation.replaceKey("/AP", ap);
    AddAnnotation(revision, page, revision.add(annotation));
}

// The appending writer (a source without signatures that gains one): only
// the page object changes; its resources and contents become new direct
// objects that keep what they held, the page's own drawing closed in q ... Q.
void DrawInAppendedPage(PdfRevision& revision, QPDFPageObjectHelper& page, QPDFObjectHandle form,
                        QPDFObjectHandle ink, const RevisionStampPlace& place)
{
    QPDF& pdf = revision.pdf();
    QPDFObjectHandle pageObject = page.getObjectHandle();
    // With false, an inherited /Resources is read without being copied into the page tree. The
    // shallow copies below make new direct dictionaries holding the same values, so no source
    // resource object is edited and none needs rewriting.
    QPDFObjectHandle resources = page.getAttribute("/Resources", false);
    resources = resources.isDictionary() ? resources.unsafeShallowCopy() : QPDFObjectHandle::newDictionary();
    QPDFObjectHandle xobjects = resources.getKey("/XObject");
    xobjects = xobjects.isDictionary() ? xobjects.unsafeShallowCopy() : QPDFObjectHandle::newDictionary();
    resources.replaceKey("/XObject", xobjects);
    int suffix = 1;
    const std::string name = resources.getUniqueResourceName("/VmSeal", suffix);
    xobjects.replaceKey(name, form);
    QPDFObjectHandle states = resources.getKey("/ExtGState");
    states = states.isDictionary() ? states.unsafeShallowCopy() : QPDFObjectHandle::newDictionary();
    resources.replaceKey("/ExtGState", states);
    suffix = 1;
    const std::string state = resources.getUniqueResourceName("/VmInk", suffix);
    states.replaceKey(state, ink);

    // Old content streams are kept by reference between the new q stream and the new Q-plus-seal
    // stream. A /Contents that is neither an array nor a stream leaves only the two new streams.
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
}

} // namespace

std::optional<std::vector<RevisionStampPlace>> StampRevision(PdfRevision& revision, const StampRequest& request,
                                                             QPDFObjectHandle& form, bool drawFirst,
                                                             StampFailure* failure, bool* cancelled,
                                                             std::optional<double>* narrowSlice,
                                                             std::vector<int>* ocrPages)
{
    auto fail = [&](const StampFailure& why) -> std::optional<std::vector<RevisionStampPlace>> {
        if (failure)
            *failure = why;
        return std::nullopt;
    };
    QPDF& pdf = revision.pdf();
    std::vector<QPDFPageObjectHelper> pages = QPDFPageDocumentHelper(pdf).getAllPages();
    // New numbers come after the source's own, free ones included.
    revision.add(QPDFObjectHandle::newNull());
    StampFailure planFailure;
    const std::optional<PlannedSeals> planned = PlanSeals(pdf, pages, revision.source(), request, &planFailure);
    if (!planned)
        return fail(planFailure);
    const StampPlan& plan = planned->plan;
    if (narrowSlice)
        *narrowSlice = plan.narrowSliceMm;
    if (ocrPages) {
        ocrPages->clear();
        for (const int index : plan.ocrPages)
            ocrPages->push_back(index + 1);
    }
    // This relies on the plan holding at least one placement.
    form = planned->forms[std::size_t(plan.placements.front().seal)].form;

    std::vector<RevisionStampPlace> places;
    // The ink is created on the first placement that is drawn, so if nothing is drawn, no ink
    // object is added.
    QPDFObjectHandle ink = QPDFObjectHandle::newNull();
    const SignatureState signatures = ReadSignatureState(pdf);
    const bool annotate = signatures.signatures > 0 || signatures.docMdp > 0;
    const int total = int(plan.placements.size());
    for (int done = 0; done < total; ++done) {
        const PagePlacement& placement = plan.placements[std::size_t(done)];
        QPDFPageObjectHelper& page = pages[std::size_t(placement.pageIndex)];
        RevisionStampPlace place;
        // Copies only the PagePlacement part into the place.
        static_cast<PagePlacement&>(place) = placement;
        place.page = page.getObjectHandle();
        places.push_back(place);
        // With drawFirst false, the first place is still returned, but progress is first told at 2
        // of the total.
        if (done == 0 && !drawFirst)
            continue;
        if (ink.isNull())
            ink = revision.add(InkState());
        const QPDFObjectHandle sealForm = planned->forms[std::size_t(placement.seal)].form;
        if (annotate)
            AnnotatePage(revision, place.page, sealForm, ink, place);
        else
            DrawInAppendedPage(revision, page, sealForm, ink, place);
        // A cancel drops the places; the revision is changed in memory, but nothing is written
        // from here.
        if (request.progress && !request.progress(done + 1, total)) {
            if (cancelled)
                *cancelled = true;
            return std::nullopt;
        }
    }
    return places;
}

StampResult StampSignedPdf(const StampRequest& request, std::unique_ptr<PdfInput> input)
{
    auto fail = [](const StampFailure& why) {
        StampResult result;
        result.failure = why;
        return result;
    };
    StampFailure failure;
    std::optional<double> narrowSlice;
    std::vector<PlacedSeal> placed;
    std::vector<int> ocrPages;
    std::unique_ptr<PdfRevision> revision = PdfRevision::over(std::move(input), request.sourcePath, &failure);
    if (!revision)
        return fail(failure);
    try {
        // DocMDP 0 or 3 passes; 1 and 2 are refused before anything is planned.
        const SignatureState state = ReadSignatureState(revision->pdf());
        if (state.docMdp == 1)
            return fail(FileStampFailure(StampError::CertifiedNoChanges, request.sourcePath));
        if (state.docMdp == 2)
            return fail(FileStampFailure(StampError::CertifiedSigningOnly, request.sourcePath));
        // A repaired source is refused, since a revision appended to it would not extend the
        // document as the user sees it.
        if (revision->repaired())
            return fail(FileStampFailure(StampError::RepairedSignedDocument, request.sourcePath));
        QPDFObjectHandle form;
        bool cancelled = false;
        const std::optional<std::vector<RevisionStampPlace>> places
            = StampRevision(*revision, request, form, true, &failure, &cancelled, &narrowSlice, &ocrPages);
        if (places)
            placed = PlacedSeals({places->begin(), places->end()});
        if (!places) {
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
    // No custom bodies are given, because this revision holds no signature dictionary.
    const std::optional<AppendedUpdate> update = revision->write({}, &failure);
    if (!update)
        return fail(failure);
    if (const int error = WriteFileAtomically(QFile::encodeName(request.outputPath).toStdString(),
                                              update->bytes.constData(), std::size_t(update->bytes.size())))
        return fail(FileStampFailure(StampError::SaveFailed, request.outputPath, error));
    StampResult result;
    result.ok = true;
    result.unsignedAfterSignatures = true;
    result.narrowSliceMm = narrowSlice;
    result.placed = std::move(placed);
    result.ocrPages = std::move(ocrPages);
    return result;
}

} // namespace vermilion
