/*
 * Turns a comma-separated page list into ascending, repeat-free 0-based page indices. Each trimmed
 * part is tried first as a named word (all, last, odd, even or their Chinese forms), then as a
 * number or hyphen range. Named pages and ranges are collected as index pairs, odd or even is kept
 * as a parity and expanded once at the end, and the pairs are then sorted and merged. Any failure
 * is written through the optional `failure` pointer and gives nothing.
 */
#include "PageSelection.h"

#include <QStringList>

#include <algorithm>
#include <utility>

namespace vermilion {

namespace {

// None means the part is not a named word and is read as a number or range instead.
enum class PageWord { None, All, Odd, Even, Last };

PageWord NamedPages(const QString& word)
{
    static const struct {
        const char* english;
        const char16_t* chinese;
        PageWord pages;
    } words[] = {
        {"all", u"全部", PageWord::All},
        {"odd", u"奇数页", PageWord::Odd},
        {"even", u"偶数页", PageWord::Even},
        {"last", u"末页", PageWord::Last},
    };
    // English names match ignoring case; the Chinese names must match exactly. The caller passes
    // the word already trimmed.
    for (const auto& named : words) {
        if (word.compare(QLatin1String(named.english), Qt::CaseInsensitive) == 0
            || word == QString::fromUtf16(named.chinese))
            return named.pages;
    }
    return PageWord::None;
}

// A page number from 1; "last" (in a range) is the document's last page.
std::optional<int> PageNumber(const QString& text, int pageCount)
{
    // A lone "last" is caught by NamedPages first, so this branch serves range ends such as
    // "3-last". With no pages it falls through to toInt, which fails, so the part is refused.
    if (text.trimmed().compare(QLatin1String("last"), Qt::CaseInsensitive) == 0 && pageCount > 0)
        return pageCount;
    bool ok = false;
    // toInt fails on "", "1.5" or "x"; "0" parses but is refused by the check below.
    const int page = text.trimmed().toInt(&ok);
    if (!ok || page < 1)
        return std::nullopt;
    return page;
}

StampFailure InvalidPart(const QString& part)
{
    StampFailure failure(StampError::InvalidPageList);
    // The trimmed part is kept so the failure can quote exactly what was not understood.
    failure.input = part.trimmed();
    return failure;
}

} // namespace

std::optional<std::vector<int>> ParsePageList(const QString& text, int pageCount, StampFailure* failure)
{
    auto fail = [failure](const StampFailure& why) -> std::optional<std::vector<int>> {
        if (failure)
            *failure = why;
        return std::nullopt;
    };
    const QString list = text.trimmed();
    if (list.isEmpty())
        return fail(StampError::NoPageList);
    // Ranges first, merged, so that a list repeating a long range many
    // times costs no more than the document's pages; odd and even pages
    // are a filter over the whole document.
    std::vector<std::pair<int, int>> ranges;
    int parity = -1; // -1: none asked; 0: even pages; 1: odd pages; 2: both
    for (const QString& part : list.split(QLatin1Char(','))) {
        const QString word = part.trimmed();
        const PageWord named = NamedPages(word);
        if (named != PageWord::None) {
            // A named word on a document without pages is refused, e.g. "all" with pageCount 0
            // gives NoPageInDocument.
            if (pageCount < 1)
                return fail(StampError::NoPageInDocument);
            if (named == PageWord::All)
                ranges.emplace_back(0, pageCount - 1);
            else if (named == PageWord::Last)
                ranges.emplace_back(pageCount - 1, pageCount - 1);
            else {
                const int wanted = named == PageWord::Odd ? 1 : 0;
                // Asking for both parities means every page: "odd,even" goes -1 → 1 → 2, while
                // "odd,odd" stays 1.
                parity = parity < 0 || parity == wanted ? wanted : 2;
            }
            continue;
        }
        // "3-5" gives two ends, "3" one end used as both, "1-2-3" three and is refused; "-3" gives
        // an empty first end, so negative numbers fail here.
        const QStringList ends = part.split(QLatin1Char('-'));
        if (ends.size() > 2)
            return fail(InvalidPart(part));
        const std::optional<int> first = PageNumber(ends.front(), pageCount);
        const std::optional<int> last = ends.size() == 2 ? PageNumber(ends.back(), pageCount) : first;
        // A reversed range such as "5-3" is refused, not swapped.
        if (!first || !last || *last < *first)
            return fail(InvalidPart(part));
        // Only the upper end is checked because first ≤ last: "4-9" on a 6-page document fails
        // with page 9 and count 6.
        if (*last > pageCount)
            return fail(PageStampFailure(StampError::PageMissing, *last, pageCount));
        ranges.emplace_back(*first - 1, *last - 1);
    }
    // Both parities add the whole document as one range; one parity adds one single-page range per
    // page, e.g. odd on 5 pages adds indices 0, 2 and 4.
    if (parity >= 0) {
        if (parity == 2)
            ranges.emplace_back(0, pageCount - 1);
        else {
            // Page numbers count from 1: odd pages are the even indices.
            for (int index = parity == 1 ? 0 : 1; index < pageCount; index += 2)
                ranges.emplace_back(index, index);
        }
    }
    // Sorted by start, each range emits only pages at or after `next`: (0,4),(2,6),(3,3) emit 0–4,
    // then 5–6, then nothing, so each page is pushed once.
    std::sort(ranges.begin(), ranges.end());
    std::vector<int> pages;
    int next = 0; // the first page not yet taken
    for (const auto& [first, last] : ranges) {
        for (int page = std::max(first, next); page <= last; ++page)
            pages.push_back(page);
        next = std::max(next, last + 1);
    }
    // Reached when the list names no existing page, e.g. "even" on a one-page document.
    if (pages.empty()) {
        StampFailure none(StampError::NoPageInList);
        none.input = list;
        none.pageCount = pageCount;
        return fail(none);
    }
    return pages;
}

} // namespace vermilion
