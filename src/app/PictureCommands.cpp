#include "PictureCommands.h"

#include "ClipboardCopy.h"
#include "CommandDialogs.h"
#include "ExportRunner.h"
#include "OutputSeams.h"
#include "PictureExport.h"
#include "SealOnShow.h"
#include "SealRenderer.h"
#include "SealSizeCheck.h"

namespace vermilion {

void SaveSealPictureCommand(SealRenderer& renderer, bool rendering, const DesignDocument& document,
                            CommandDialogs& dialogs, ExportRunner& exports)
{
    if (rendering)
        renderer.RenderSeal();
    if (exports.isRunning())
        return;
    SaveSealPicture(renderer, dialogs.pictureDialog(), dialogs.errors(), RenderedPhysicalSize(renderer, document),
                    exports.runner());
}

void CopySealCommand(SealRenderer& renderer, bool rendering, CommandDialogs& dialogs)
{
    if (rendering)
        renderer.RenderSeal();
    if (CopySealToClipboard(renderer))
        return;
    dialogs.showError(NoSealPictureText(NoSealPictureReason(renderer.renderRecord())));
}

} // namespace vermilion
