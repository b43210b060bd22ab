/*
 * Words for failed picture, vector or production output. OutputCauseText gives the cause alone,
 * using FileCauseText for error numbers and NoSealPictureText for a missing seal picture.
 * OutputFailureText adds the "保存失败 <path>：" prefix, except for a missing seal picture. Outline
 * messages use the "InkOutlines" context and the rest use "PictureExport".
 */
#include "OutputFailure.h"

#include "FileFailureText.h"

#include <QCoreApplication>

namespace vermilion {

namespace {

QString Tr(const char* text)
{
    return QCoreApplication::translate("PictureExport", text);
}

} // namespace

QString OutputCauseText(const OutputFailure& failure)
{
    switch (failure.code) {
    case OutputFailureCode::None: break;
    case OutputFailureCode::FileError: return FileCauseText(failure.errorNumber);
    case OutputFailureCode::NoSealPicture: return NoSealPictureText(failure.seal);
    case OutputFailureCode::EmptySeal: return Tr(QT_TRANSLATE_NOOP("PictureExport", "没有图章图片"));
    case OutputFailureCode::NoEncoder: return Tr(QT_TRANSLATE_NOOP("PictureExport", "没有 %1 格式的编码器")).arg(failure.detail);
    case OutputFailureCode::VectorDocument:
        // The extension is shown upper-case: "pdf" gives "无法生成 PDF 文档".
        return Tr(QT_TRANSLATE_NOOP("PictureExport", "无法生成 %1 文档")).arg(failure.detail.toUpper());
    case OutputFailureCode::SizeAtDensity:
        return Tr(QT_TRANSLATE_NOOP("PictureExport", "图片太大或太小：%1 dpi 下的尺寸不在 1 到 2^28 像素之间")).arg(failure.dpi);
    case OutputFailureCode::OutOfMemory: return Tr(QT_TRANSLATE_NOOP("PictureExport", "内存不足"));
    case OutputFailureCode::EncoderFailed: return Tr(QT_TRANSLATE_NOOP("PictureExport", "图片编码失败（%1）")).arg(failure.detail);
    case OutputFailureCode::PaletteFailed:
        // Reuses the encoder-failed wording, with a translated reason in place of a library text.
        return Tr(QT_TRANSLATE_NOOP("PictureExport", "图片编码失败（%1）")).arg(Tr(QT_TRANSLATE_NOOP("PictureExport", "无法建立调色板")));
    case OutputFailureCode::BmpTooLarge: return Tr(QT_TRANSLATE_NOOP("PictureExport", "图片太大：BMP 文件最大 4 GB"));
    case OutputFailureCode::GifTooLarge:
        return Tr(QT_TRANSLATE_NOOP("PictureExport", "图片太大：GIF 图片的宽和高最多 %1 像素")).arg(failure.limit);
    case OutputFailureCode::JpegTooLarge:
        return Tr(QT_TRANSLATE_NOOP("PictureExport", "图片太大：JPG 图片的宽和高最多 %1 像素")).arg(failure.limit);
    case OutputFailureCode::ProductionFormat:
        return Tr(QT_TRANSLATE_NOOP("PictureExport", "制作输出只能保存为 PNG、BMP、JPG、GIF、SVG、DXF 或 PLT"));
    case OutputFailureCode::NoSealSize: return QCoreApplication::translate("InkOutlines", "印章没有尺寸：宽和高至少为 1");
    case OutputFailureCode::OutlineTooComplex:
        // The limit is shown as an unsigned 64-bit number.
        return QCoreApplication::translate("InkOutlines", "轮廓太复杂：超过 %1 个点，无法输出").arg(qulonglong(failure.limit));
    case OutputFailureCode::OutlineTooMuchWork:
        return QCoreApplication::translate("InkOutlines", "轮廓太复杂：图形彼此重叠太多，无法在合理时间内输出");
    }
    // Reached for None and for codes outside the enum.
    return {};
}

QString LeftOutPictureText(const QString& itemName)
{
    return QCoreApplication::translate("InkOutlines", "%1 是图片，没有轮廓，已略去").arg(itemName);
}

QString OutputFailureText(const OutputFailure& failure)
{
    switch (failure.code) {
    case OutputFailureCode::None: return {};
    // A missing seal picture is not a save error, so its words are returned without path or
    // prefix.
    case OutputFailureCode::NoSealPicture: return NoSealPictureText(failure.seal);
    // File errors go through FileFailureText, which adds the same kind of prefix in the
    // "FileErrors" context.
    case OutputFailureCode::FileError: return FileFailureText(FileAction::Save, failure.path, failure.errorNumber);
    default: break;
    }
    // Every other code puts the cause after the path, e.g. "保存失败 a.gif：图片太大：GIF 图片的宽和高最多 65535 像素"
    // for a limit of 65535.
    return Tr(QT_TRANSLATE_NOOP("PictureExport", "保存失败 %1：%2")).arg(failure.path, OutputCauseText(failure));
}

} // namespace vermilion
