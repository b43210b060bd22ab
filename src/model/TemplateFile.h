#pragma once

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
    std::string message;                 // what the user is shown (UTF-8); empty on success
    std::optional<SealTemplate> record;  // the record read, on success
};

// Reads a template file: at least 5512 bytes (only the first 5512 are read)
// and a valid header. Only regular files are read, so a FIFO or a device
// never blocks. Messages: "打开失败 <cause>" or "打开失败，无效的模版文件".
TemplateFileResult ReadTemplateFile(const std::string& path);

// What ReadTemplateFile() makes of a file's bytes once they are read: every
// check of the contents happens here (and is fuzzed through it).
TemplateFileResult ReadTemplateFileBytes(const std::uint8_t* data, std::size_t size);

// Writes the record, stamped with the template header, as exactly 5512
// bytes. The bytes go to a temporary file in the same folder that replaces
// the target only once complete, so a failure leaves an existing file as
// it was. Message on failure: "保存失败 <cause>".
TemplateFileResult WriteTemplateFile(const std::string& path, const SealTemplate& record);

} // namespace vermilion
