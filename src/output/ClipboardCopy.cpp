#include "ClipboardCopy.h"

#include "PictureExport.h"
#include "SealRenderer.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace vermilion {

bool CopySealToClipboard(SealRenderer& renderer)
{
    if (!renderer.hasSealBitmap())
        renderer.RenderSeal();
    if (!renderer.hasSealBitmap())
        return false;
    const QImage picture = FlattenOnWhite(renderer.sealBitmap());
    if (picture.isNull())
        return false;
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard == nullptr)
        return false;
    auto* data = new QMimeData;
    // Targets that take no alpha get the picture on white, converted from this.
    data->setImageData(picture);
    if (renderer.renderRecord().backgroundColor == ColorTransparent) {
        // Without a background the seal keeps its transparency as PNG.
        QByteArray png;
        QBuffer buffer(&png);
        if (buffer.open(QIODevice::WriteOnly) && renderer.sealBitmap().save(&buffer, "PNG"))
            data->setData(QStringLiteral("image/png"), png);
    }
    clipboard->setMimeData(data);
    return true;
}

} // namespace vermilion
