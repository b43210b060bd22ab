/*
 * Reads and writes template files made of a 5512-byte record, optionally followed by one extension
 * block. Reading loads the file with a size cap and passes the bytes to ReadTemplateFileBytes,
 * which decodes the record, checks its header and then tries the extension block. Writing stamps a
 * copy of the record, appends the encoded extension and passes the whole buffer to
 * WriteFileAtomically in one call.
 */
#include "TemplateFile.h"

#include "AtomicFile.h"
#include "ExtensionBlock.h"
#include "ReadableFile.h"
#include "TemplateBytes.h"
#include "TemplateHeader.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace vermilion {

namespace {

// Failures carry the path and the operating system's error number but no record.
TemplateFileResult OpenFailure(const std::string& path, int errorNumber)
{
    return {TemplateFileStatus::OpenFailed, path, errorNumber, std::nullopt, {}};
}

TemplateFileResult SaveFailure(const std::string& path, int errorNumber)
{
    return {TemplateFileStatus::SaveFailed, path, errorNumber, std::nullopt, {}};
}

} // namespace

TemplateFileResult ReadTemplateFile(const std::string& path)
{
    // The record and at most one whole extension block after it.
    std::vector<std::uint8_t> image;
    int error = 0;
    // The cap is the record plus one extension header plus the largest payload, so a valid file
    // with a full extension fits.
    if (!ReadRegularFile(path, SealTemplateSize + ExtensionHeaderSize + MaxExtensionPayload, image, error))
        return OpenFailure(path, error);
    return ReadTemplateFileBytes(image.data(), image.size());
}

TemplateFileResult ReadTemplateFileBytes(const std::uint8_t* data, std::size_t size)
{
    std::optional<SealTemplate> record = ReadTemplateBytes(data, size);
    if (!record || !HasValidTemplateHeader(*record))
        return {TemplateFileStatus::InvalidTemplate, std::string(), 0, std::nullopt, {}};
    TemplateFileResult result{TemplateFileStatus::Ok, std::string(), 0, record, {}};
    // The extension is tried only when bytes follow the record; if ReadExtensionBlock gives
    // nothing, the record still succeeds and the extension stays empty.
    if (data != nullptr && size > SealTemplateSize) {
        if (std::optional<SealExtension> extension
            = ReadExtensionBlock(data + SealTemplateSize, size - SealTemplateSize))
            result.extension = *extension;
    }
    return result;
}

TemplateFileResult WriteTemplateFile(const std::string& path, const SealTemplate& record,
                                     const SealExtension& extension)
{
    // The stamp goes on a copy, so the caller's record keeps its own version and magic.
    SealTemplate stamped = record;
    StampTemplateHeader(stamped);
    const TemplateImage image = WriteTemplateBytes(stamped);

    std::vector<std::uint8_t> bytes(image.begin(), image.end());
    const std::vector<std::uint8_t> block = WriteExtensionBlock(extension);
    bytes.insert(bytes.end(), block.begin(), block.end());

    // A nonzero return is the error number, reported with the path.
    if (const int error = WriteFileAtomically(path, bytes.data(), bytes.size()))
        return SaveFailure(path, error);
    // A successful write carries no record.
    return {TemplateFileStatus::Ok, std::string(), 0, std::nullopt, {}};
}

} // namespace vermilion
