#pragma once

#include "SealExtension.h"
#include "SealTemplate.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace vermilion {

enum class TemplateFileStatus {
    Ok,
    OpenFailed,      // the file could not be opened or read
    InvalidTemplate, // too short, or not version 1 with the magic text
    SaveFailed,      // the file could not be written
};

struct TemplateFileResult {
    TemplateFileStatus status = TemplateFileStatus::Ok;
    std::string path;                    // the file, when it could not be opened or written
    int errorNumber = 0;                 // the operating system's error number then
    std::optional<SealTemplate> record;  // the record read, on success
    SealExtension extension;             // what followed the record; empty when nothing (readable) did
};

// Reads a template file: at least 5512 bytes and a valid header. An
// extension block after the record is read when it is whole and of a known
// version; anything else after the record is ignored. Only regular files are read, so a FIFO or a device
// never blocks. A failure is a value: the status, and for a file that could
// not be read its path and error number (the interface words it).
TemplateFileResult ReadTemplateFile(const std::string& path);

// What ReadTemplateFile() makes of a file's bytes once they are read: every
// check of the contents happens here (and is fuzzed through it), the
// extension block after the record included.
TemplateFileResult ReadTemplateFileBytes(const std::uint8_t* data, std::size_t size);

// Writes the record, stamped with the template header: exactly 5512 bytes
// when the extension is empty, else followed by the extension block. The bytes go to a temporary file in the same folder that replaces
// the target only once complete, so a failure leaves an existing file as
// it was. On failure: SaveFailed with the path and the error number.
TemplateFileResult WriteTemplateFile(const std::string& path, const SealTemplate& record,
                                     const SealExtension& extension = {});

} // namespace vermilion
