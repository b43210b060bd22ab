#include "ClipboardCopy.h"

#include "PictureExport.h"
#include "SealRenderer.h"

#include <QClipboard>
#include <QGuiApplication>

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
    clipboard->setImage(picture);
    return true;
}

} // namespace vermilion
