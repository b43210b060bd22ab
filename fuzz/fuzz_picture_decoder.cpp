// The picture decoders as the renderer calls them: a picture file's bytes
// through the bounds checks and Qt's image readers.

#include "FuzzSupport.h"
#include "PictureDecoder.h"

#include <QByteArray>

using namespace vermilion;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::StartQt();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const DecodedPicture decoded = DecodePictureBytes(bytes);
    if (decoded.image.isNull() == !decoded.refusal.failed())
        __builtin_trap(); // exactly one of a picture and a reason
    return 0;
}
