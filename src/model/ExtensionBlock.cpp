/*
 * Converts a SealExtension to a tagged, checksummed byte block and parses it back.
 * WriteExtensionBlock builds the payload one entry at a time through PutEntry, then appends the
 * unknown entries kept from an earlier read, then puts the header with the payload's length and
 * Crc32 in front. On the way it clamps values with the same HeldTo and AgedStrength helpers the
 * reader uses. ReadExtensionBlock checks magic, version, header size, length and checksum before
 * it walks the entries. A block of another version comes back as foreignBlock, and
 * WriteExtensionBlock returns it unchanged while foreignBlockWouldBeLost() is false.
 */
#include "ExtensionBlock.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace vermilion {

namespace {

// Low byte first, so 0x1234 is stored as 34 12; GetU16 reads it back in the same order.
void PutU16(std::vector<std::uint8_t>& out, std::uint16_t value)
{
    out.push_back(std::uint8_t(value & 0xFF));
    out.push_back(std::uint8_t(value >> 8));
}

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(std::uint8_t((value >> shift) & 0xFF));
}

std::uint16_t GetU16(const std::uint8_t* at)
{
    return std::uint16_t(at[0] | (at[1] << 8));
}

std::uint32_t GetU32(const std::uint8_t* at)
{
    return std::uint32_t(at[0]) | (std::uint32_t(at[1]) << 8) | (std::uint32_t(at[2]) << 16)
        | (std::uint32_t(at[3]) << 24);
}

// The stored bits are read as signed, so 0xFFFFFFFF becomes -1, which is below MinPhysicalUm and
// so reads as 0 (not set).
std::int32_t Physical(std::uint32_t raw)
{
    const auto value = std::int32_t(raw);
    return value >= MinPhysicalUm && value <= MaxPhysicalUm ? value : 0;
}

// Both the writer and the reader use this clamp, so a strength that was saved reads back
// unchanged.
std::int32_t AgedStrength(std::int32_t value)
{
    return value < 0 ? 0 : value > MaxAgedStrength ? MaxAgedStrength : value;
}

// An entry with 8 data bytes takes 16 bytes of payload: tag, a reserved word written as 0, the
// 32-bit length, then the data.
void PutEntry(std::vector<std::uint8_t>& payload, std::uint16_t tag, const std::vector<std::uint8_t>& data)
{
    PutU16(payload, tag);
    PutU16(payload, 0);
    PutU32(payload, std::uint32_t(data.size()));
    payload.insert(payload.end(), data.begin(), data.end());
}

template <std::size_t N>
bool AnySet(const std::array<std::uint8_t, N>& marks)
{
    for (std::uint8_t mark : marks)
        if (mark != 0)
            return true;
    return false;
}

// No entry is written when every mark is 0, and any mark other than 1 is written as 0.
template <std::size_t N>
void PutMarks(std::vector<std::uint8_t>& payload, std::uint16_t tag, const std::array<std::uint8_t, N>& marks)
{
    if (!AnySet(marks))
        return;
    std::vector<std::uint8_t> data;
    for (std::uint8_t mark : marks)
        data.push_back(mark == 1 ? 1 : 0);
    PutEntry(payload, tag, data);
}

// Reads as many marks as the entry holds; the rest stay 0.
template <std::size_t N>
void GetMarks(const std::uint8_t* entry, std::size_t length, std::array<std::uint8_t, N>& marks)
{
    // Bytes past N are ignored, so an entry that holds more marks than this array still reads.
    for (std::size_t i = 0; i < N && i < length; ++i)
        marks[i] = entry[i] == 1 ? 1 : 0;
}

} // namespace

// Builds the 256-entry table once, on the first call. The register starts as all ones and is
// inverted at the end, so empty input gives 0.
std::uint32_t Crc32(const std::uint8_t* data, std::size_t size)
{
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i)
        crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

std::vector<std::uint8_t> WriteExtensionBlock(const SealExtension& extension)
{
    // An empty extension gives no bytes at all, so the template file stays a plain record.
    if (extension.isEmpty())
        return {};
    // A block of another version is returned byte for byte while the design adds nothing of its
    // own; otherwise it is dropped and a block of this version is built.
    if (!extension.foreignBlock.empty() && !extension.foreignBlockWouldBeLost())
        return extension.foreignBlock;
    std::vector<std::uint8_t> payload;
    // The sides are written as they are; a side out of range turns into 0 only when it is read
    // back.
    if (extension.physicalWidthUm != 0 || extension.physicalHeightUm != 0) {
        std::vector<std::uint8_t> data;
        PutU32(data, std::uint32_t(extension.physicalWidthUm));
        PutU32(data, std::uint32_t(extension.physicalHeightUm));
        PutEntry(payload, TagPhysicalSize, data);
    }
    PutMarks(payload, TagEllipseBorders, extension.ellipseBorders);
    PutMarks(payload, TagEllipseTexts, extension.ellipseTexts);
    if (extension.isAged()) {
        std::vector<std::uint8_t> data;
        PutU32(data, std::uint32_t(AgedStrength(extension.agedStrength)));
        // Masking clears the top bit, so the seed written is the one the reader derives.
        PutU32(data, std::uint32_t(extension.agedSeed) & std::uint32_t(MaxAgedSeed));
        PutEntry(payload, TagAgedLook, data);
    }
    // The edge is written only while the look is on, so an edge set while the look is off is not
    // saved.
    if (extension.isAged() && extension.agedEdge > 0) {
        std::vector<std::uint8_t> data;
        PutU32(data, std::uint32_t(HeldTo(extension.agedEdge, 0, MaxAgedEdge)));
        PutEntry(payload, TagAgedEdge, data);
    }
    if (extension.hasPattern()) {
        std::vector<std::uint8_t> data;
        PutU32(data, std::uint32_t(HeldTo(extension.patternLineUm, MinPatternLineUm, MaxPatternLineUm)));
        PutU32(data, std::uint32_t(HeldTo(extension.patternCount, MinPatternCount, MaxPatternCount)));
        PutU32(data, std::uint32_t(HeldTo(extension.patternAmplitude, 0, MaxPatternAmplitude)));
        PutU32(data, std::uint32_t(extension.patternSeed) & std::uint32_t(MaxPatternSeed));
        PutEntry(payload, TagLinePattern, data);
    }
    if (extension.hasMicroText()) {
        std::vector<std::uint8_t> data;
        PutU32(data, std::uint32_t(HeldTo(extension.microTextHeightUm, MinMicroTextHeightUm, MaxMicroTextHeightUm)));
        PutU32(data, std::uint32_t(HeldTo(extension.microTextInsetUm, 0, MaxMicroTextInsetUm)));
        // Text longer than MaxMicroTextUnits is cut, so it reads back shorter.
        const std::size_t units = std::min(extension.microText.size(), MaxMicroTextUnits);
        for (std::size_t i = 0; i < units; ++i)
            PutU16(data, std::uint16_t(extension.microText[i]));
        PutEntry(payload, TagMicroText, data);
    }
    // Unknown entries still carry their 8-byte headers, so they follow the known entries as they
    // are.
    payload.insert(payload.end(), extension.unknownEntries.begin(), extension.unknownEntries.end());
    // The header is 16 bytes, so a 16-byte payload makes a 32-byte block; the CRC covers only the
    // payload.
    std::vector<std::uint8_t> block(ExtensionMagic, ExtensionMagic + 4);
    PutU16(block, ExtensionVersion);
    PutU16(block, std::uint16_t(ExtensionHeaderSize));
    PutU32(block, std::uint32_t(payload.size()));
    PutU32(block, Crc32(payload.data(), payload.size()));
    block.insert(block.end(), payload.begin(), payload.end());
    return block;
}

std::optional<SealExtension> ReadExtensionBlock(const std::uint8_t* data, std::size_t size)
{
    // Fewer than 16 bytes or a wrong magic means there is no block at all, which is not the same
    // as a foreign one.
    if (data == nullptr || size < ExtensionHeaderSize || std::memcmp(data, ExtensionMagic, 4) != 0)
        return std::nullopt;
    // A block of another version skips the length and CRC checks and is kept raw, up to 16 +
    // MaxExtensionPayload bytes.
    if (GetU16(data + 4) != ExtensionVersion || GetU16(data + 6) != ExtensionHeaderSize) {
        // A block of another version: nothing in it is understood, so it is
        // kept whole (up to the size a block of ours may have).
        SealExtension foreign;
        const std::size_t kept = std::min(size, ExtensionHeaderSize + MaxExtensionPayload);
        foreign.foreignBlock.assign(data, data + kept);
        return foreign;
    }
    const std::uint32_t length = GetU32(data + 8);
    // size is at least 16 here, so the subtraction cannot wrap. A length over the cap or past the
    // bytes given rejects the whole block.
    if (length > MaxExtensionPayload || length > size - ExtensionHeaderSize)
        return std::nullopt;
    const std::uint8_t* payload = data + ExtensionHeaderSize;
    if (Crc32(payload, length) != GetU32(data + 12))
        return std::nullopt;

    SealExtension extension;
    std::size_t at = 0;
    // The reserved word at at + 2 is never read. Because the next check keeps entryLength within
    // length - at, at never passes length.
    while (length - at >= 8) {
        const std::uint16_t tag = GetU16(payload + at);
        const std::uint32_t entryLength = GetU32(payload + at + 4);
        at += 8;
        if (entryLength > length - at)
            return std::nullopt;
        const std::uint8_t* entry = payload + at;
        // A known tag whose entry is too short fails its branch and also the last test, so it is
        // dropped rather than kept. A repeated tag overwrites the earlier one.
        if (tag == TagPhysicalSize && entryLength >= 8) {
            extension.physicalWidthUm = Physical(GetU32(entry));
            extension.physicalHeightUm = Physical(GetU32(entry + 4));
        } else if (tag == TagEllipseBorders) {
            GetMarks(entry, entryLength, extension.ellipseBorders);
        } else if (tag == TagEllipseTexts) {
            GetMarks(entry, entryLength, extension.ellipseTexts);
        } else if (tag == TagAgedLook && entryLength >= 8) {
            // Finding this entry turns the look on, since only a design with the look on writes
            // it.
            extension.agedLook = 1;
            extension.agedStrength = AgedStrength(std::int32_t(GetU32(entry)));
            extension.agedSeed = std::int32_t(GetU32(entry + 4) & std::uint32_t(MaxAgedSeed));
        } else if (tag == TagAgedEdge && entryLength >= 4) {
            extension.agedEdge = HeldTo(std::int32_t(GetU32(entry)), 0, MaxAgedEdge);
        } else if (tag == TagLinePattern && entryLength >= 16) {
            extension.patternOn = 1;
            extension.patternLineUm = HeldTo(std::int32_t(GetU32(entry)), MinPatternLineUm, MaxPatternLineUm);
            extension.patternCount = HeldTo(std::int32_t(GetU32(entry + 4)), MinPatternCount, MaxPatternCount);
            extension.patternAmplitude = HeldTo(std::int32_t(GetU32(entry + 8)), 0, MaxPatternAmplitude);
            extension.patternSeed = std::int32_t(GetU32(entry + 12) & std::uint32_t(MaxPatternSeed));
        } else if (tag == TagMicroText && entryLength >= 8) {
            extension.microTextHeightUm
                = HeldTo(std::int32_t(GetU32(entry)), MinMicroTextHeightUm, MaxMicroTextHeightUm);
            extension.microTextInsetUm = HeldTo(std::int32_t(GetU32(entry + 4)), 0, MaxMicroTextInsetUm);
            // For example, entryLength 13 gives (13 - 8) / 2 = 2 units and the odd byte is
            // ignored. The text is cleared first, so a repeated entry replaces it instead of
            // adding to it.
            const std::size_t units = std::min<std::size_t>((entryLength - 8) / 2, MaxMicroTextUnits);
            extension.microText.clear();
            for (std::size_t i = 0; i < units; ++i)
                extension.microText.push_back(char16_t(GetU16(entry + 8 + 2 * i)));
        } else if (tag != TagPhysicalSize && tag != TagAgedLook && tag != TagAgedEdge && tag != TagLinePattern && tag != TagMicroText) {
            // Copying starts at entry - 8 so that the tag, reserved word and length are kept,
            // ready for WriteExtensionBlock to append.
            extension.unknownEntries.insert(extension.unknownEntries.end(), entry - 8, entry + entryLength);
        }
        at += entryLength;
    }
    // 1 to 7 trailing bytes are too short for an entry header and reject the block.
    if (at != length)
        return std::nullopt;
    return extension;
}

} // namespace vermilion
