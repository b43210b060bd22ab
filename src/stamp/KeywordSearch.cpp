#include "KeywordSearch.h"

#include "PageOcr.h"
#include "PdfInput.h"
#include "PdfPageGeometry.h"
#include "StampPlacement.h"

#include <QChar>
#include <QList>

#include <poppler-document.h>
#include <poppler-global.h>
#include <poppler-page.h>
#include <poppler-rectangle.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <exception>
#include <memory>
#include <mutex>
#include <string>

namespace vermilion {

namespace {

constexpr double MmPerPoint = 25.4 / 72;

// The text of one page as matched: the characters a reader sees, white
// space left out, each in its normal form (NFKC), lines apart; and for each
// UTF-16 unit the source characters (a base character with its marks) it
// came from, whose boxes are in poppler's frame.
struct PageText {
    QString text;               // lines separated by '\n' (never in a keyword)
    std::vector<int> source;    // per unit of `text`: an index of `boxes`, -1 between lines
    std::vector<QRectF> boxes;  // points, poppler's page as shown, y down
};

void IgnorePopplerMessage(const std::string&, void*)
{
}

// Poppler prints what it finds wrong with a file on stderr unless told
// otherwise: a file's contents never reach the terminal.
void SilencePoppler()
{
    static std::once_flag once;
    std::call_once(once, [] { poppler::set_debug_error_function(IgnorePopplerMessage, nullptr); });
}

StampFailure DocumentFailure(StampError error, const QString& path)
{
    return FileStampFailure(error, path);
}

// A character that counts for matching: neither white space nor an
// invisible format character (a zero-width space, a soft hyphen, a joiner).
bool Counts(char32_t c)
{
    return !QChar::isSpace(c) && QChar::category(c) != QChar::Other_Format;
}

bool IsMark(char32_t c)
{
    const QChar::Category category = QChar::category(c);
    return category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining
        || category == QChar::Mark_Enclosing;
}

// The text as matched: NFKC, without what does not count.
QString MatchForm(const QString& text)
{
    const QString normal = text.normalized(QString::NormalizationForm_KC);
    QString out;
    out.reserve(normal.size());
    for (const char32_t c : normal.toUcs4()) {
        if (Counts(c)) {
            if (QChar::requiresSurrogates(c)) {
                out += QChar(QChar::highSurrogate(c));
                out += QChar(QChar::lowSurrogate(c));
            } else {
                out += QChar(char16_t(c));
            }
        }
    }
    return out;
}

// The brackets OCR reads one for another, after NFKC (which makes the
// full-width ones plain): one opening and one closing form.
char32_t FoldBracket(char32_t c)
{
    switch (c) {
    case U'\u3008': // 〈
    case U'\u27E8': // ⟨
        return U'(';
    case U'\u3009': // 〉
    case U'\u27E9': // ⟩
        return U')';
    default:
        return c;
    }
}

QRectF ToRect(const poppler::rectf& r)
{
    return QRectF(r.x(), r.y(), r.width(), r.height());
}

bool IsUsable(const QRectF& r)
{
    return std::isfinite(r.x()) && std::isfinite(r.y()) && std::isfinite(r.width()) && std::isfinite(r.height())
        && r.width() >= 0 && r.height() >= 0;
}

// Whether word `b` continues the line of word `a` (the one before it in
// reading order): the same direction, `b` not behind `a`, and their extents
// across the line overlapping by half the smaller one.
bool SameLine(const QRectF& a, int rotationA, const QRectF& b, int rotationB)
{
    if (rotationA != rotationB)
        return false;
    const bool across = rotationA % 2 == 0; // lines run along x
    const double a0 = across ? a.top() : a.left();
    const double a1 = across ? a.bottom() : a.right();
    const double b0 = across ? b.top() : b.left();
    const double b1 = across ? b.bottom() : b.right();
    const double overlap = std::min(a1, b1) - std::max(a0, b0);
    if (!(overlap >= 0.5 * std::min(a1 - a0, b1 - b0)))
        return false;
    const double slack = 0.5 * std::min(a1 - a0, b1 - b0);
    switch (rotationA) {
    case 1: // top to bottom
        return b.top() >= a.top() - slack;
    case 2: // right to left, upside down
        return b.right() <= a.right() + slack;
    case 3: // bottom to top
        return b.bottom() <= a.bottom() + slack;
    default:
        return b.left() >= a.left() - slack;
    }
}

// Appends one source character (a base character with its marks) to the
// page's text.
void AddCharacter(PageText& page, const QString& character, const QRectF& box, bool ocr = false)
{
    const QString form = ocr ? OcrMatchForm(character) : MatchForm(character);
    if (form.isEmpty())
        return;
    const int index = int(page.boxes.size());
    page.boxes.push_back(box);
    page.text += form;
    page.source.insert(page.source.end(), std::size_t(form.size()), index);
}

PageText ReadPageText(const poppler::page& page)
{
    PageText out;
    const std::vector<poppler::text_box> words = page.text_list();
    bool haveWord = false;
    QRectF lastBox;
    int lastRotation = 0;
    for (const poppler::text_box& word : words) {
        if (out.text.size() >= MaxKeywordPageCharacters)
            break;
        const QRectF wordBox = ToRect(word.bbox());
        if (!IsUsable(wordBox))
            continue;
        const int rotation = word.rotation();
        if (haveWord && !SameLine(lastBox, lastRotation, wordBox, rotation)) {
            out.text += QLatin1Char('\n');
            out.source.push_back(-1);
        }
        haveWord = true;
        lastBox = wordBox;
        lastRotation = rotation;

        const poppler::ustring text = word.text();
        const QString units = QString::fromUtf16(reinterpret_cast<const char16_t*>(text.data()), qsizetype(text.size()));
        // Poppler gives one box per character (code point) of the word; a
        // character without one (an unusual word) takes the word's box.
        QString character;
        QRectF characterBox;
        std::size_t glyph = 0;
        for (qsizetype i = 0; i < units.size(); ++glyph) {
            char32_t c = units.at(i).unicode();
            qsizetype length = 1;
            if (QChar::isHighSurrogate(c) && i + 1 < units.size() && units.at(i + 1).isLowSurrogate()) {
                c = QChar::surrogateToUcs4(units.at(i), units.at(i + 1));
                length = 2;
            }
            QRectF box = ToRect(word.char_bbox(glyph));
            if (box.isNull() || !IsUsable(box))
                box = wordBox;
            if (!IsMark(c) && !character.isEmpty()) {
                AddCharacter(out, character, characterBox);
                character.clear();
            }
            characterBox = character.isEmpty() ? box : characterBox.united(box);
            character += units.mid(i, length);
            i += length;
        }
        if (!character.isEmpty())
            AddCharacter(out, character, characterBox);
    }
    if (out.text.size() > MaxKeywordPageCharacters) {
        out.text.truncate(MaxKeywordPageCharacters);
        out.source.resize(std::size_t(MaxKeywordPageCharacters));
    }
    return out;
}

// The characters OCR read on a page, as matched, a line break where its
// lines begin.
PageText OcrPageText(const std::vector<OcrSymbol>& symbols)
{
    PageText out;
    for (const OcrSymbol& symbol : symbols) {
        if (out.text.size() >= MaxKeywordPageCharacters)
            break;
        if (!IsUsable(symbol.box))
            continue;
        if (symbol.lineStart && !out.text.isEmpty()) {
            out.text += QLatin1Char('\n');
            out.source.push_back(-1);
        }
        AddCharacter(out, symbol.text, symbol.box, true);
    }
    if (out.text.size() > MaxKeywordPageCharacters) {
        out.text.truncate(MaxKeywordPageCharacters);
        out.source.resize(std::size_t(MaxKeywordPageCharacters));
    }
    return out;
}

int Degrees(poppler::page::orientation_enum orientation)
{
    switch (orientation) {
    case poppler::page::landscape:
        return 90;
    case poppler::page::upside_down:
        return 180;
    case poppler::page::seascape:
        return 270;
    case poppler::page::portrait:
        break;
    }
    return 0;
}

// A box of poppler's page as shown (points from the top-left corner of its
// crop box turned by the page's rotation, y down) in the page's user space.
QRectF PopplerToUserSpace(const poppler::rectf& crop, int rotate, const QRectF& shown)
{
    const double x1 = crop.x();
    const double y1 = crop.y();
    const double x2 = crop.x() + crop.width();
    const double y2 = crop.y() + crop.height();
    auto user = [&](double u, double v) -> QPointF {
        switch (rotate) {
        case 90:
            return {x1 + v, y1 + u};
        case 180:
            return {x2 - u, y1 + v};
        case 270:
            return {x2 - v, y2 - u};
        default:
            return {x1 + u, y2 - v};
        }
    };
    const QPointF p = user(shown.left(), shown.top());
    const QPointF q = user(shown.right(), shown.bottom());
    return QRectF(QPointF(std::min(p.x(), q.x()), std::min(p.y(), q.y())),
                  QPointF(std::max(p.x(), q.x()), std::max(p.y(), q.y())));
}

KeywordSearchResult Refused(const StampFailure& failure)
{
    KeywordSearchResult result;
    result.failure = failure;
    return result;
}

} // namespace

QString OcrMatchForm(const QString& text)
{
    const QString form = MatchForm(text);
    QString out;
    out.reserve(form.size());
    for (const char32_t c : form.toUcs4()) {
        const char32_t folded = FoldBracket(c);
        if (QChar::requiresSurrogates(folded)) {
            out += QChar(QChar::highSurrogate(folded));
            out += QChar(QChar::lowSurrogate(folded));
        } else {
            out += QChar(char16_t(folded));
        }
    }
    return out;
}

KeywordSearchResult FindKeyword(const QByteArray& pdf, int pageCount, const PageGeometryOf& pageGeometry,
                                const QString& keyword, const std::vector<int>& pages, KeywordOccurrence occurrence,
                                const QString& path, bool ocr, OcrReadings* readings)
{
    const QString needle = MatchForm(keyword);
    const QString ocrNeedle = OcrMatchForm(keyword);
    if (needle.isEmpty()) {
        StampFailure failure(StampError::EmptyKeyword);
        failure.input = keyword;
        return Refused(failure);
    }
    std::vector<int> wanted = pages;
    std::sort(wanted.begin(), wanted.end());
    wanted.erase(std::unique(wanted.begin(), wanted.end()), wanted.end());
    if (wanted.empty())
        return Refused(StampFailure(StampError::NoPagesChosen));

    // The pages as stamping reads them (qpdf): the same checks of a hostile
    // file, the same page list, and the same frame of the page as shown.
    const int count = pageCount;
    for (const int index : wanted)
        if (index < 0 || index >= count)
            return Refused(PageStampFailure(StampError::PageMissing, index + 1, count));
    std::vector<std::optional<PageGeometry>> geometries(std::size_t(std::max(count, 0)));
    for (const int index : wanted)
        geometries[std::size_t(index)] = pageGeometry(index);

    // The text as a reader sees it (poppler).
    SilencePoppler();
    if (pdf.size() > INT_MAX)
        return Refused(DocumentFailure(StampError::NotReadablePdf, path));
    std::unique_ptr<poppler::document> document(
        poppler::document::load_from_raw_data(pdf.constData(), int(pdf.size())));
    if (!document)
        return Refused(DocumentFailure(StampError::NotReadablePdf, path));
    if (document->is_locked())
        return Refused(DocumentFailure(StampError::Encrypted, path));
    // A damaged file that the two readers mend differently: no page is
    // taken for another.
    if (document->pages() != int(geometries.size()))
        return Refused(DocumentFailure(StampError::NotReadablePdf, path));

    KeywordSearchResult result;
    for (const int index : wanted) {
        const std::optional<PageGeometry>& geometry = geometries[std::size_t(index)];
        if (!geometry)
            return Refused(PageStampFailure(StampError::InvalidPageSize, index + 1));
        std::unique_ptr<poppler::page> page(document->create_page(index));
        if (!page) {
            StampFailure failure = DocumentFailure(StampError::PageUnreadable, path);
            failure.page = index + 1;
            return Refused(failure);
        }
        const poppler::rectf crop = page->page_rect(poppler::crop_box);
        const int rotate = Degrees(page->orientation());
        PageText text = ReadPageText(*page);
        const bool scanned = ocr && text.boxes.empty();
        if (scanned) {
            OcrReadings own;
            OcrReadings& known = readings ? *readings : own;
            auto read = known.find(index);
            if (read == known.end()) {
                OcrPageResult reading = ReadPageByOcr(*page, index);
                if (reading.failure)
                    return Refused(*reading.failure);
                read = known.emplace(index, std::move(reading.symbols)).first;
            }
            text = OcrPageText(read->second);
            result.ocrPages.push_back(index);
        }
        const QString& wantedText = scanned ? ocrNeedle : needle;
        for (qsizetype at = text.text.indexOf(wantedText); at >= 0;
             at = text.text.indexOf(wantedText, at + wantedText.size())) {
            QRectF box;
            for (qsizetype i = at; i < at + wantedText.size(); ++i) {
                const int source = text.source[std::size_t(i)];
                if (source >= 0)
                    box = box.isNull() ? text.boxes[std::size_t(source)] : box.united(text.boxes[std::size_t(source)]);
            }
            const QRectF shown = UserRectToShownPage(*geometry, PopplerToUserSpace(crop, rotate, box));
            KeywordHit hit;
            hit.pageIndex = index;
            hit.boxMm = QRectF(shown.topLeft() * MmPerPoint, shown.size() * MmPerPoint);
            if (occurrence == KeywordOccurrence::First) {
                result.hits.push_back(hit);
                return result;
            }
            if (occurrence == KeywordOccurrence::Last)
                result.hits.clear();
            result.hits.push_back(hit);
        }
    }
    if (result.hits.empty()) {
        StampFailure failure(StampError::KeywordNotFound);
        failure.input = keyword;
        for (const int index : wanted)
            failure.pages.push_back(index + 1);
        result.failure = failure; // the pages read by OCR stay told
    }
    return result;
}

KeywordSearchResult FindKeyword(const QByteArray& pdf, const QString& keyword, const std::vector<int>& pages,
                                KeywordOccurrence occurrence, const QString& path, bool ocr)
{
    // The document read by qpdf first, as stamping reads it.
    try {
        PdfInput input(pdf, path);
        std::vector<QPDFPageObjectHelper>& documentPages = input.pages();
        return FindKeyword(
            pdf, int(documentPages.size()),
            [&documentPages](int index) { return ReadPageGeometry(documentPages[std::size_t(index)]); }, keyword,
            pages, occurrence, path, ocr);
    } catch (const PdfProblem& problem) {
        return Refused(problem.failure);
    } catch (const std::exception&) {
        return Refused(DocumentFailure(StampError::NotReadablePdf, path));
    }
}

} // namespace vermilion
