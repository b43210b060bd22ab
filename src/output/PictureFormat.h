#pragma once

#include <QString>

#include <array>
#include <string_view>

namespace vermilion {

// A picture type the export writes: the file extension (lower case) and the
// MIME type of the encoder that writes it.
struct PictureFormat {
    std::string_view extension;
    std::string_view mimeType;
};

inline constexpr std::array<PictureFormat, 6> PictureFormats = {{
    {"jpg", "image/jpeg"},
    {"gif", "image/gif"},
    {"png", "image/png"},
    {"bmp", "image/bmp"},
    {"svg", "image/svg+xml"},
    {"pdf", "application/pdf"},
}};

// Whether the extension names a vector format (SVG, PDF): drawn at the
// design's physical size rather than as a bitmap.
bool IsVectorPictureExtension(QStringView extension);

// The MIME type for an accepted extension, or an empty view.
std::string_view PictureMimeType(QStringView extension);

struct ResolvedPicturePath {
    QString path;       // the file to write
    QString extension;  // "jpg", "gif", "png", "bmp", "svg" or "pdf"
};

// Decides the file and the format from the full path the user chose. The
// extension is what follows the last full stop, lower-cased, when at least
// four characters precede that full stop; only jpg, png, gif, bmp, svg and
// pdf are accepted, and "jpeg" and "jpe" as jpg (the name is kept as typed).
// Anything else (no extension, a full stop in a folder name) is written as
// PNG with ".png" appended. The name's case is kept.
ResolvedPicturePath ResolvePictureFormat(const QString& chosenPath);

} // namespace vermilion
