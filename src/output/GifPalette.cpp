/*
 * Builds a GIF palette and maps rows to its indices in one of two modes. takeOwnColours records up
 * to 256 distinct colours in an open-addressing table, and when it succeeds mapRow looks each
 * pixel up there. Otherwise chooseColours has libimagequant pick colours from a sample and resets
 * the cell cache and the error rows, and mapRow then dithers each row against those colours.
 * mapRow must follow one of the two calls that succeeded, and rows must come in order, because
 * dithering carries error from one row to the next.
 */
#include "GifPalette.h"


#include "ExportProgress.h"
#include "OpaqueRows.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>
#include <new>

#include <libimagequant.h>

namespace vermilion {

namespace {

constexpr std::size_t MaxColours = 256;
// Four slots for each of at most 256 colours, so the table never fills and every probe ends at a
// match or an empty slot.
constexpr std::uint32_t SlotCount = 1024;
// Libimagequant chooses from at most this many pixels: at its fastest speed
// that takes a few tenths of a second however large the picture.
constexpr std::int64_t SamplePixels = std::int64_t(1) << 22;
// Six bits per channel give 64 cells per channel, each covering 4 neighbouring values.
constexpr int CellBits = 6;
constexpr int CellShift = 8 - CellBits;

// Squared distance as the eye weighs the channels.
int Distance(int red, int green, int blue, QRgb colour)
{
    const int r = red - qRed(colour);
    const int g = green - qGreen(colour);
    const int b = blue - qBlue(colour);
    // Weights 3, 4 and 2; the largest possible sum, 9 × 255², still fits in an int.
    return 3 * r * r + 4 * g * g + 2 * b * b;
}

// Lets unique_ptr release each libimagequant object through its matching destroy function.
struct LiqDeleter {
    void operator()(liq_attr* p) const { liq_attr_destroy(p); }
    void operator()(liq_image* p) const { liq_image_destroy(p); }
    void operator()(liq_result* p) const { liq_result_destroy(p); }
};

// Hands libimagequant the rows of the sample: every step-th pixel of every
// step-th row, laid on white. It may ask from several threads.
struct SampleFeed {
    OpaqueRows* rows;
    int step;
    std::mutex mutex;
};

void FeedSampleRow(liq_color rowOut[], int y, int width, void* user)
{
    auto* feed = static_cast<SampleFeed*>(user);
    const std::lock_guard lock(feed->mutex);
    // Sample row y is picture row y·step, clamped to the last row; x·step stays inside the row
    // because the sample width is width/step rounded up.
    const QRgb* row = feed->rows->row(std::min(y * feed->step, feed->rows->height() - 1));
    for (int x = 0; x < width; ++x) {
        const QRgb pixel = row[std::size_t(x) * std::size_t(feed->step)];
        rowOut[x] = {static_cast<unsigned char>(qRed(pixel)), static_cast<unsigned char>(qGreen(pixel)),
                     static_cast<unsigned char>(qBlue(pixel)), 255};
    }
}

int ReportChoosing(float percent, void* user)
{
    // Libimagequant reports percent done; returning 0 makes it abort the quantization.
    return static_cast<ProgressMeter*>(user)->advance(percent, 100) ? 1 : 0;
}

// Adds the error, in sixteenths, to a value and keeps it a colour value.
int WithError(int value, int error)
{
    // Rounds error/16 to the nearest whole, with halves going upward: 24 adds 2, -24 adds -1 and
    // -25 adds -2; the sum is then kept within 0 to 255.
    return std::clamp(value + (error >= 0 ? error + 8 : error - 7) / 16, 0, 255);
}

} // namespace

GifPalette::GifPalette() = default;
GifPalette::~GifPalette() = default;

int GifPalette::slotOf(std::uint32_t key) const
{
    // The multiply wraps at 32 bits and its top 10 bits pick a slot from 0 to 1023; on a collision
    // the probe steps forward and wraps at the end.
    std::uint32_t slot = (key * 2654435761u) >> 22;
    while (m_keys[slot] != 0 && m_keys[slot] != key)
        slot = (slot + 1) & (SlotCount - 1);
    return int(slot);
}

bool GifPalette::takeOwnColours(OpaqueRows& rows, ProgressMeter& progress)
{
    m_keys.assign(SlotCount, 0);
    m_slotIndex.assign(SlotCount, 0);
    m_colours.clear();
    const int width = rows.width();
    std::uint32_t lastKey = 0;
    for (int y = 0; y < rows.height(); ++y) {
        if (!progress.advance(y, rows.height()))
            return false;
        const QRgb* row = rows.row(y);
        for (int x = 0; x < width; ++x) {
            // Every stored key carries the top bit, so none is 0.
            const std::uint32_t key = (row[x] & 0x00FFFFFFu) | 0x80000000u;
            // A run of one colour skips the lookup; lastKey starts at 0, which no real key equals,
            // so the first pixel is always looked up.
            if (key == lastKey)
                continue;
            lastKey = key;
            const int slot = slotOf(key);
            if (m_keys[std::size_t(slot)] != 0)
                continue;
            // A 257th distinct colour ends the scan with false.
            if (m_colours.size() == MaxColours)
                return false;
            m_keys[std::size_t(slot)] = key;
            m_slotIndex[std::size_t(slot)] = std::uint8_t(m_colours.size());
            // Stored with full alpha so that the colour is opaque.
            m_colours.push_back(key | 0xFF000000u);
        }
    }
    m_exact = true;
    return true;
}

EncodeResult GifPalette::chooseColours(OpaqueRows& rows, ProgressMeter& progress)
{
    m_exact = false;
    m_keys.clear();
    m_slotIndex.clear();
    const std::int64_t pixels = std::int64_t(rows.width()) * rows.height();
    // The step is the side of the square of pixels that each sample pixel stands for: 4000×3000 is
    // 12,000,000 pixels, divided by 2^22 that is about 2.86, its square root is about 1.69, so
    // step 2 and a 2000×1500 sample.
    const int step = std::max(1, int(std::ceil(std::sqrt(double(pixels) / double(SamplePixels)))));
    SampleFeed feed {&rows, step, {}};
    const int sampleWidth = (rows.width() + step - 1) / step;
    const int sampleHeight = (rows.height() + step - 1) / step;

    std::unique_ptr<liq_attr, LiqDeleter> attr(liq_attr_create());
    if (!attr)
        return EncodeResult::Failed(OutputFailureCode::OutOfMemory);
    liq_set_max_colors(attr.get(), int(MaxColours));
    liq_set_speed(attr.get(), 10);
    liq_attr_set_progress_callback(attr.get(), &ReportChoosing, &progress);
    // The image pulls its rows from FeedSampleRow through feed; feed is declared before image, so
    // it outlives it.
    std::unique_ptr<liq_image, LiqDeleter> image(
        liq_image_create_custom(attr.get(), &FeedSampleRow, &feed, sampleWidth, sampleHeight, 0));
    if (!image)
        return EncodeResult::Failed(OutputFailureCode::PaletteFailed);
    // A seal is laid on white: white stays exactly white.
    liq_image_add_fixed_color(image.get(), liq_color {255, 255, 255, 255});
    liq_result* rawResult = nullptr;
    const liq_error quantized = liq_image_quantize(image.get(), attr.get(), &rawResult);
    std::unique_ptr<liq_result, LiqDeleter> result(rawResult);
    // stopped() is checked as well, so a stop asked for at any point during quantization ends as
    // cancelled.
    if (quantized == LIQ_ABORTED || progress.stopped())
        return EncodeResult::Cancelled();
    if (quantized != LIQ_OK || !result)
        return EncodeResult::Failed(quantized == LIQ_OUT_OF_MEMORY ? OutputFailureCode::OutOfMemory : OutputFailureCode::PaletteFailed);
    const liq_palette* palette = liq_get_palette(result.get());
    m_colours.clear();
    for (unsigned i = 0; i < palette->count; ++i)
        m_colours.push_back(qRgb(palette->entries[i].r, palette->entries[i].g, palette->entries[i].b));
    // An empty palette gets white, so nearest always has a colour at index 0.
    if (m_colours.empty())
        m_colours.push_back(qRgb(255, 255, 255));

    try {
        // 2^18 cells, all unknown at first; nearest fills them as colours arrive.
        m_cells.assign(std::size_t(1) << (3 * CellBits), -1);
        // One pixel of margin at each end, three channels each, so the neighbours of the first and
        // last pixels land in the margin.
        m_thisError.assign(std::size_t(rows.width() + 2) * 3, 0);
        m_nextError.assign(std::size_t(rows.width() + 2) * 3, 0);
    } catch (const std::bad_alloc&) {
        return EncodeResult::Failed(OutputFailureCode::OutOfMemory);
    }
    m_leftToRight = true;
    return {};
}

std::uint8_t GifPalette::nearest(int red, int green, int blue)
{
    const std::size_t cell = (std::size_t(red >> CellShift) << (2 * CellBits))
        | (std::size_t(green >> CellShift) << CellBits) | std::size_t(blue >> CellShift);
    // Each cell is worked out once from its centre colour, so every colour in a cell maps to the
    // same index.
    std::int16_t& known = m_cells[cell];
    if (known < 0) {
        // The colour in the middle of the cell.
        constexpr int Half = (1 << CellShift) / 2;
        // For red 201, the base is 200 and the centre is 202.
        const int r = (red & ~((1 << CellShift) - 1)) + Half;
        const int g = (green & ~((1 << CellShift) - 1)) + Half;
        const int b = (blue & ~((1 << CellShift) - 1)) + Half;
        int best = 0;
        int bestDistance = Distance(r, g, b, m_colours[0]);
        for (std::size_t i = 1; i < m_colours.size(); ++i) {
            const int distance = Distance(r, g, b, m_colours[i]);
            // The comparison is strict, so on a tie the earlier colour wins.
            if (distance < bestDistance) {
                bestDistance = distance;
                best = int(i);
            }
        }
        known = std::int16_t(best);
    }
    return std::uint8_t(known);
}

void GifPalette::mapRow(const QRgb* row, int width, std::uint8_t* indices)
{
    if (m_exact)
        mapExact(row, width, indices);
    else
        mapDithered(row, width, indices);
}

void GifPalette::mapExact(const QRgb* row, int width, std::uint8_t* indices)
{
    std::uint32_t lastKey = 0;
    std::uint8_t lastIndex = 0;
    for (int x = 0; x < width; ++x) {
        const std::uint32_t key = (row[x] & 0x00FFFFFFu) | 0x80000000u;
        if (key != lastKey) {
            lastKey = key;
            // Relies on takeOwnColours having stored every colour these rows contain.
            lastIndex = m_slotIndex[std::size_t(slotOf(key))];
        }
        indices[x] = lastIndex;
    }
}

void GifPalette::mapDithered(const QRgb* row, int width, std::uint8_t* indices)
{
    // The next row's errors are cleared before any are spread; this row's own errors were spread
    // by the previous row.
    std::fill(m_nextError.begin(), m_nextError.end(), 0);
    const int direction = m_leftToRight ? 1 : -1;
    int x = m_leftToRight ? 0 : width - 1;
    for (int count = 0; count < width; ++count, x += direction) {
        // Pixel x has its errors at x + 1; its neighbours ahead and behind
        // at x + 1 + direction and x + 1 - direction.
        int* here = &m_thisError[std::size_t(x + 1) * 3];
        const QRgb pixel = row[x];
        const int red = WithError(qRed(pixel), here[0]);
        const int green = WithError(qGreen(pixel), here[1]);
        const int blue = WithError(qBlue(pixel), here[2]);
        const std::uint8_t index = nearest(red, green, blue);
        indices[x] = index;
        const QRgb chosen = m_colours[index];
        const int error[3] = {red - qRed(chosen), green - qGreen(chosen), blue - qBlue(chosen)};
        // With no error there is nothing to spread.
        if (error[0] == 0 && error[1] == 0 && error[2] == 0)
            continue;
        int* ahead = &m_thisError[std::size_t(x + 1 + direction) * 3];
        int* belowBehind = &m_nextError[std::size_t(x + 1 - direction) * 3];
        int* below = &m_nextError[std::size_t(x + 1) * 3];
        int* belowAhead = &m_nextError[std::size_t(x + 1 + direction) * 3];
        // Floyd-Steinberg weights of 7, 3, 5 and 1 sixteenths, mirrored with the direction;
        // WithError divides them back down by 16.
        for (int c = 0; c < 3; ++c) {
            ahead[c] += error[c] * 7;
            belowBehind[c] += error[c] * 3;
            below[c] += error[c] * 5;
            belowAhead[c] += error[c];
        }
    }
    // After the swap, the errors spread below become the next row's own, and the next row runs the
    // other way.
    m_thisError.swap(m_nextError);
    m_leftToRight = !m_leftToRight;
}

} // namespace vermilion
