// GIF through giflib, with the colours of GifPalette: a row at a time is
// laid on white, mapped to the palette and handed to giflib, so nothing of
// the size of the picture is made.

#include "PictureEncoders.h"

#include "AtomicFile.h"
#include "ExportProgress.h"
#include "GifPalette.h"
#include "OpaqueRows.h"


#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <new>
#include <unistd.h>
#include <vector>

#include <gif_lib.h>

namespace vermilion {

namespace {

constexpr int MaxGifSide = 65535;

// Where each stage ends, as a fraction of the whole: the scan for the
// picture's own colours (cut short in a picture of many colours) and the
// choice of 256 colours from a sample; then the writing.
constexpr double OwnColoursEnd = 0.15;
constexpr double ChoiceEnd = 0.25;

EncodeResult GifFailure(int gifError, int savedErrno)
{
    if (gifError == E_GIF_ERR_WRITE_FAILED || gifError == E_GIF_ERR_DISK_IS_FULL || gifError == E_GIF_ERR_CLOSE_FAILED)
        return EncodeResult::FileError(savedErrno != 0 ? savedErrno : EIO);
    if (gifError == E_GIF_ERR_NOT_ENOUGH_MEM)
        return EncodeResult::Failed(OutputFailureCode::OutOfMemory);
    const char* text = GifErrorString(gifError);
    return EncodeResult::EncoderFailed(QString::fromUtf8(text != nullptr ? text : "giflib"));
}

EncodeResult WriteGif(AtomicFile& file, OpaqueRows& rows, GifPalette& palette, ProgressMeter& progress)
{
    const int width = rows.width();
    const int height = rows.height();
    std::vector<std::uint8_t> indices;
    std::vector<GifColorType> colours;
    try {
        indices.resize(std::size_t(width));
        for (const QRgb colour : palette.colours())
            colours.push_back({GifByteType(qRed(colour)), GifByteType(qGreen(colour)), GifByteType(qBlue(colour))});
    } catch (const std::bad_alloc&) {
        return EncodeResult::Failed(OutputFailureCode::OutOfMemory);
    }
    const int bits = std::max(1, GifBitSize(int(colours.size())));
    colours.resize(std::size_t(1) << bits, GifColorType {0, 0, 0});

    // giflib takes a descriptor and closes it; it gets a duplicate so that
    // the AtomicFile can still sync and rename its own.
    const int handle = ::fcntl(file.descriptor(), F_DUPFD_CLOEXEC, 0);
    if (handle < 0)
        return EncodeResult::FileError(errno);
    int gifError = 0;
    GifFileType* gif = EGifOpenFileHandle(handle, &gifError);
    if (gif == nullptr) {
        ::close(handle);
        return GifFailure(gifError, 0);
    }
    ColorMapObject* map = GifMakeMapObject(int(colours.size()), colours.data());
    if (map == nullptr) {
        EGifCloseFile(gif, nullptr);
        return EncodeResult::Failed(OutputFailureCode::OutOfMemory);
    }
    errno = 0;
    bool ok = EGifPutScreenDesc(gif, width, height, 8, 0, map) == GIF_OK;
    GifFreeMapObject(map);
    ok = ok && EGifPutImageDesc(gif, 0, 0, width, height, false, nullptr) == GIF_OK;
    bool stopped = false;
    for (int y = 0; ok && y < height; ++y) {
        if (!progress.advance(y, height)) {
            stopped = true;
            break;
        }
        palette.mapRow(rows.row(y), width, indices.data());
        ok = EGifPutLine(gif, indices.data(), width) == GIF_OK;
    }
    if (stopped) {
        EGifCloseFile(gif, nullptr);
        return EncodeResult::Cancelled();
    }
    if (!ok) {
        const int savedErrno = errno;
        gifError = gif->Error;
        EGifCloseFile(gif, nullptr);
        return GifFailure(gifError, savedErrno);
    }
    errno = 0;
    if (EGifCloseFile(gif, &gifError) != GIF_OK)
        return GifFailure(gifError, errno);
    return {};
}

} // namespace

EncodeResult EncodeGif(const QImage& picture, AtomicFile& file, ProgressMeter& progress)
{
    if (picture.width() > MaxGifSide || picture.height() > MaxGifSide)
        return EncodeResult::Failed(OutputFailureCode::GifTooLarge, MaxGifSide);
    OpaqueRows rows(picture);
    if (!rows.isValid())
        return EncodeResult::Failed(OutputFailureCode::OutOfMemory);
    GifPalette palette;
    try {
        progress.beginStage(0, OwnColoursEnd);
        if (!palette.takeOwnColours(rows, progress)) {
            if (progress.stopped())
                return EncodeResult::Cancelled();
            progress.beginStage(OwnColoursEnd, ChoiceEnd);
            if (const EncodeResult chosen = palette.chooseColours(rows, progress); !chosen.ok())
                return chosen;
        }
    } catch (const std::bad_alloc&) {
        return EncodeResult::Failed(OutputFailureCode::OutOfMemory);
    }
    progress.beginStage(ChoiceEnd, 1);
    return WriteGif(file, rows, palette, progress);
}

} // namespace vermilion
