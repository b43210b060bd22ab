/*
 * Builds every seal of a request into the document in order. For each seal it reuses or copies the
 * seal's form, searches its keyword when it has one, plans its placements, and adds them to one
 * combined plan. A lazily filled per-page geometry cache and one set of OCR readings are shared
 * across seals, so a page is measured or read by OCR at most once. The first refusal from any step
 * ends planning with nothing returned.
 */
#include "PlannedSeals.h"

#include "KeywordSearch.h"
#include "PdfPageGeometry.h"
#include "PdfStamper.h"

#include <algorithm>
#include <iterator>

namespace vermilion {

std::optional<PlannedSeals> PlanSeals(QPDF& pdf, std::vector<QPDFPageObjectHelper>& pages, const QByteArray& source,
                                      const StampRequest& request, StampFailure* failure)
{
    // Sets the caller's failure, if given, and yields the empty result.
    auto fail = [failure](const StampFailure& why) -> std::optional<PlannedSeals> {
        if (failure)
            *failure = why;
        return std::nullopt;
    };
    const std::vector<const SealStamp*> seals = request.seals();
    // Each page's geometry is read once, whatever the number of seals.
    std::vector<std::optional<std::optional<PageGeometry>>> geometries(pages.size());
    const PageGeometryOf geometryOf = [&pages, &geometries](int index) {
        std::optional<std::optional<PageGeometry>>& known = geometries[std::size_t(index)];
        if (!known)
            known = ReadPageGeometry(pages[std::size_t(index)]);
        return *known;
    };
    // A page read by OCR for one seal's keyword is not read again for another's.
    OcrReadings readings;
    PlannedSeals planned;
    planned.forms.reserve(seals.size());
    for (std::size_t s = 0; s < seals.size(); ++s) {
        const SealStamp& seal = *seals[s];
        std::optional<SealForm> form;
        // A seal with the same sealPdf as an earlier one reuses that seal's copied form instead of
        // copying the PDF again.
        for (std::size_t earlier = 0; earlier < s && !form; ++earlier) {
            if (seals[earlier]->sealPdf == seal.sealPdf)
                form = planned.forms[earlier];
        }
        if (!form) {
            StampFailure sealFailure;
            form = CopySealForm(pdf, seal.sealPdf, &sealFailure);
            if (!form)
                return fail(sealFailure);
        }
        planned.forms.push_back(*form);
        std::vector<KeywordPlace> found;
        // Without a keyword, `found` stays empty and PlanStamp places the seal from its pages
        // alone.
        if (!seal.keyword.isEmpty()) {
            StampFailure listFailure;
            // The keyword is searched only on the seal's own pages.
            const std::optional<std::vector<int>> searched = SealPages(seal, int(pages.size()), &listFailure);
            if (!searched)
                return fail(listFailure);
            const KeywordSearchResult search = FindKeyword(source, int(pages.size()), geometryOf, seal.keyword,
                                                           *searched, seal.occurrence, request.sourcePath, seal.ocr, &readings);
            if (search.failure)
                return fail(*search.failure);
            // set_union needs both lists sorted, and it keeps the merged list sorted without
            // duplicates: {2,5} with {3,5} gives {2,3,5}.
            std::vector<int> ocrPages;
            std::set_union(planned.plan.ocrPages.begin(), planned.plan.ocrPages.end(), search.ocrPages.begin(),
                           search.ocrPages.end(), std::back_inserter(ocrPages));
            planned.plan.ocrPages = std::move(ocrPages);
            for (const KeywordHit& hit : search.hits)
                found.push_back(KeywordPlace{hit.pageIndex, hit.boxMm.center()});
        }
        // The seal's index tags its placements, and it later selects forms[seal].
        const StampPlan plan = PlanStamp(seal, form->box, int(pages.size()), geometryOf, found, int(s));
        if (plan.failure)
            return fail(*plan.failure);
        planned.plan.placements.insert(planned.plan.placements.end(), plan.placements.begin(),
                                       plan.placements.end());
        // The narrowest slice over all seals is kept: 0.8 mm followed by 0.4 mm keeps 0.4.
        if (plan.narrowSliceMm && (!planned.plan.narrowSliceMm || *plan.narrowSliceMm < *planned.plan.narrowSliceMm))
            planned.plan.narrowSliceMm = plan.narrowSliceMm;
    }
    return planned;
}

} // namespace vermilion
