/*
 * Maps file extensions to MIME types through the PictureFormats table, and turns a chosen path
 * into the file and format to write.
 */
#include "PictureFormat.h"

namespace vermilion {

std::string_view PictureMimeType(QStringView extension)
{
    for (const PictureFormat& format : PictureFormats) {
        if (extension == QLatin1String(format.extension.data(), qsizetype(format.extension.size())))
            return format.mimeType;
    }
    return {};
}

bool IsVectorPictureExtension(QStringView extension)
{
    return extension == QLatin1String("svg") || extension == QLatin1String("pdf");
}

ResolvedPicturePath ResolvePictureFormat(const QString& chosenPath)
{
    QString extension;
    const qsizetype dot = chosenPath.lastIndexOf(QLatin1Char('.'));
    // For example, in "C:/a.b/seal" the last dot is at 4, so the extension is "b/seal". That type
    // is unknown, so the picture is written as PNG to "C:/a.b/seal.png".
    if (dot >= 4)
        extension = chosenPath.mid(dot + 1).toLower();
    // The other spellings of JPEG keep the name the user typed.
    if (extension == QLatin1String("jpeg") || extension == QLatin1String("jpe"))
        return {chosenPath, QStringLiteral("jpg")};
    if (PictureMimeType(extension).empty())
        return {chosenPath + QStringLiteral(".png"), QStringLiteral("png")};
    return {chosenPath, extension};
}

} // namespace vermilion
