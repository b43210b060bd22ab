// The renderer fed by the template reader. Pictures are left out (their
// decoders have a target of their own and files are not read here), and the
// seal is kept to at most 512 x 512 pixels so that runs stay fast; every other
// field, and the extension (ovals, the aged look), is drawn as read.

#include "FuzzSupport.h"
#include "SealRenderer.h"
#include "TemplateFile.h"

#include <algorithm>

using namespace vermilion;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::StartQt();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    TemplateFileResult result = ReadTemplateFileBytes(data, size);
    if (result.status != TemplateFileStatus::Ok)
        return 0;
    SealTemplate record = *result.record;
    record.width = std::clamp(record.width, -1, 512);
    record.height = std::clamp(record.height, -1, 512);
    for (SealShape& shape : record.shapes)
        std::fill(std::begin(shape.imagePath), std::end(shape.imagePath), u'\0');
    const SealExtension extension = result.extension;
    SealRenderer renderer([&record](SealTemplate& target) { target = record; });
    renderer.setExtensionSource([&extension](SealExtension& target) { target = extension; });
    renderer.RenderSeal();
    return 0;
}
