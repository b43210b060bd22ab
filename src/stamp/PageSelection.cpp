#include "PageSelection.h"

#include <QStringList>

#include <algorithm>
#include <utility>

namespace vermilion {

namespace {

std::optional<int> PageNumber(const QString& text)
{
    bool ok = false;
    const int page = text.trimmed().toInt(&ok);
    if (!ok || page < 1)
        return std::nullopt;
    return page;
}

StampFailure InvalidPart(const QString& part)
{
    StampFailure failure(StampError::InvalidPageList);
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
    if (list.compare(QLatin1String("all"), Qt::CaseInsensitive) == 0 || list == QStringLiteral("全部")) {
        if (pageCount < 1)
            return fail(StampError::NoPageInDocument);
        std::vector<int> all(std::size_t(pageCount), 0);
        for (int i = 0; i < pageCount; ++i)
            all[std::size_t(i)] = i;
        return all;
    }
    if (list.isEmpty())
        return fail(StampError::NoPageList);
    // Ranges first, merged, so that a list repeating a long range many
    // times costs no more than the document's pages.
    std::vector<std::pair<int, int>> ranges;
    for (const QString& part : list.split(QLatin1Char(','))) {
        const QStringList ends = part.split(QLatin1Char('-'));
        if (ends.size() > 2)
            return fail(InvalidPart(part));
        const std::optional<int> first = PageNumber(ends.front());
        const std::optional<int> last = ends.size() == 2 ? PageNumber(ends.back()) : first;
        if (!first || !last || *last < *first)
            return fail(InvalidPart(part));
        if (*last > pageCount)
            return fail(PageStampFailure(StampError::PageMissing, *last, pageCount));
        ranges.emplace_back(*first - 1, *last - 1);
    }
    std::sort(ranges.begin(), ranges.end());
    std::vector<int> pages;
    int next = 0; // the first page not yet taken
    for (const auto& [first, last] : ranges) {
        for (int page = std::max(first, next); page <= last; ++page)
            pages.push_back(page);
        next = std::max(next, last + 1);
    }
    return pages;
}

} // namespace vermilion
