// JPEG through libjpeg-turbo directly: QImageWriter always subsamples the
// chroma (4:2:0), which blurs the edges of red strokes. Here every component
// keeps full resolution (4:4:4) at quality 100.

#include "PictureEncoders.h"

#include "AtomicFile.h"
#include "ExportProgress.h"
#include "OpaqueRows.h"


#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <memory>

#include <jpeglib.h>
#include <jerror.h>

namespace vermilion {

namespace {

// libjpeg's limit on a side; a larger picture is refused before any byte is written.
constexpr int MaxJpegSide = JPEG_MAX_DIMENSION;
// Compressed bytes gather in the sink's buffer and reach the file 64 KiB at a time.
constexpr std::size_t SinkBufferSize = 64 * 1024;
// Optimal Huffman tables need every coefficient of the picture kept (six
// bytes a pixel at 4:4:4): only for pictures up to this many pixels.
constexpr std::int64_t OptimizedCodingPixels = std::int64_t(1) << 20;

// The callbacks cast info->dest back to JpegSink, which works because manager is the first member.
// errorNumber keeps the file's error, so a failed write is reported as a file error rather than an
// encoder one.
struct JpegSink {
    jpeg_destination_mgr manager; // first member: libjpeg sees only this
    AtomicFile* file;
    int errorNumber;
    JOCTET buffer[SinkBufferSize];
};

// Uses the same first-member layout for the error manager. jump is where ErrorExit returns to, and
// message holds the formatted text of the error.
struct JpegErrors {
    jpeg_error_mgr manager; // first member
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

void InitDestination(j_compress_ptr info)
{
    auto* sink = reinterpret_cast<JpegSink*>(info->dest);
    sink->manager.next_output_byte = sink->buffer;
    sink->manager.free_in_buffer = SinkBufferSize;
}

// libjpeg calls this when the buffer is full, and the whole buffer is written. A failed write
// records the file's error and leaves through ERREXIT, ending in the setjmp branch of Compress.
boolean EmptyOutputBuffer(j_compress_ptr info)
{
    auto* sink = reinterpret_cast<JpegSink*>(info->dest);
    if (!sink->file->write(sink->buffer, SinkBufferSize)) {
        sink->errorNumber = sink->file->error();
        ERREXIT(info, JERR_FILE_WRITE);
    }
    sink->manager.next_output_byte = sink->buffer;
    sink->manager.free_in_buffer = SinkBufferSize;
    return TRUE;
}

// Runs inside jpeg_finish_compress and writes what is left after the last full buffer.
void TermDestination(j_compress_ptr info)
{
    auto* sink = reinterpret_cast<JpegSink*>(info->dest);
    const std::size_t pending = SinkBufferSize - sink->manager.free_in_buffer;
    if (pending > 0 && !sink->file->write(sink->buffer, pending)) {
        sink->errorNumber = sink->file->error();
        ERREXIT(info, JERR_FILE_WRITE);
    }
}

[[noreturn]] void ErrorExit(j_common_ptr info)
{
    auto* errors = reinterpret_cast<JpegErrors*>(info->err);
    (*info->err->format_message)(info, errors->message);
    std::longjmp(errors->jump, 1);
}

void OutputMessage(j_common_ptr)
{
    // Warnings are not printed.
}

enum class Compressed { Done, Failed, Stopped };

// Only trivially destructible objects live in this frame, so the jump
// back from ErrorExit skips no destructor.
Compressed Compress(jpeg_compress_struct* info, JpegErrors* errors, JpegSink* sink, OpaqueRows* picture,
                    ProgressMeter* progress)
{
    // Non-zero when ErrorExit jumps back here from any libjpeg call below; the compressor is then
    // destroyed and the failure reported.
    if (setjmp(errors->jump) != 0) {
        jpeg_destroy_compress(info);
        return Compressed::Failed;
    }
    jpeg_create_compress(info);
    info->dest = &sink->manager;
    info->image_width = JDIMENSION(picture->width());
    info->image_height = JDIMENSION(picture->height());
    info->input_components = 4;
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
    // Four bytes a pixel as OpaqueRows gives them, with the X byte ignored; the colour space
    // matches QRgb's byte order in memory.
    info->in_color_space = JCS_EXT_BGRX; // QRgb 0xAARRGGBB in memory
#else
    info->in_color_space = JCS_EXT_XRGB;
#endif
    // jpeg_set_defaults needs in_color_space set and overwrites quality, density and sampling, so
    // those follow it.
    jpeg_set_defaults(info);
    jpeg_set_quality(info, 100, TRUE);
    // The picture's density in dots per inch, as PNG and BMP files carry it.
    const long dpi = std::lround(picture->dotsPerMeterX() * 0.0254);
    if (dpi > 0 && dpi <= 65535) {
        info->density_unit = 1;
        info->X_density = UINT16(dpi);
        info->Y_density = UINT16(std::clamp<long>(std::lround(picture->dotsPerMeterY() * 0.0254), 1, 65535));
    }
    // A sampling factor of 1 on every component is what gives 4:4:4.
    for (int c = 0; c < info->num_components; ++c) {
        info->comp_info[c].h_samp_factor = 1;
        info->comp_info[c].v_samp_factor = 1;
    }
    // For example, 1024 × 1024 = 2^20 pixels still gets optimal tables; one more row does not.
    info->optimize_coding = std::int64_t(picture->width()) * picture->height() <= OptimizedCodingPixels;
    jpeg_start_compress(info, TRUE);
    while (info->next_scanline < info->image_height) {
        // Progress is asked before each row, and a refusal abandons compression.
        if (!progress->advance(info->next_scanline, info->image_height)) {
            jpeg_destroy_compress(info);
            return Compressed::Stopped;
        }
        // libjpeg's row type is not const but it only reads the row, and the pointer stays valid
        // until the next row() call.
        JSAMPROW row = reinterpret_cast<JSAMPLE*>(const_cast<QRgb*>(picture->row(int(info->next_scanline))));
        jpeg_write_scanlines(info, &row, 1);
    }
    jpeg_finish_compress(info);
    jpeg_destroy_compress(info);
    return Compressed::Done;
}

} // namespace

// A default EncodeResult means success. The failures are a side that is too large, no memory for
// the strip, cancellation, a write error, or a libjpeg error with its message.
EncodeResult EncodeJpeg(const QImage& picture, AtomicFile& file, ProgressMeter& progress)
{
    if (picture.width() > MaxJpegSide || picture.height() > MaxJpegSide)
        return EncodeResult::Failed(OutputFailureCode::JpegTooLarge, MaxJpegSide);
    OpaqueRows pixels(picture);
    if (!pixels.isValid())
        return EncodeResult::Failed(OutputFailureCode::OutOfMemory);

    jpeg_compress_struct info {};
    JpegErrors errors {};
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = &ErrorExit;
    errors.manager.output_message = &OutputMessage;
    // The sink lives on the heap because of its 64 KiB buffer.
    auto sink = std::make_unique<JpegSink>();
    sink->manager.init_destination = &InitDestination;
    sink->manager.empty_output_buffer = &EmptyOutputBuffer;
    sink->manager.term_destination = &TermDestination;
    sink->file = &file;
    sink->errorNumber = 0;

    const Compressed compressed = Compress(&info, &errors, sink.get(), &pixels, &progress);
    if (compressed == Compressed::Stopped)
        return EncodeResult::Cancelled();
    if (compressed == Compressed::Failed) {
        // A non-zero errorNumber means the failure began in a write, not inside libjpeg.
        if (sink->errorNumber != 0)
            return EncodeResult::FileError(sink->errorNumber);
        return EncodeResult::EncoderFailed(QString::fromLocal8Bit(errors.message));
    }
    return {};
}

} // namespace vermilion
