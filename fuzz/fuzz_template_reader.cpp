// The template reader on a whole file's bytes, as the program reads a file;
// a record it accepts must write back to the same bytes it was read from.

#include "TemplateBytes.h"
#include "TemplateFile.h"

#include <cstdlib>
#include <cstring>

using namespace vermilion;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const TemplateFileResult result = ReadTemplateFileBytes(data, size);
    if (result.status != TemplateFileStatus::Ok)
        return 0;
    if (!result.record || size < SealTemplateSize)
        std::abort();
    const TemplateImage image = WriteTemplateBytes(*result.record);
    if (std::memcmp(image.data(), data, image.size()) != 0)
        std::abort();
    return 0;
}
