/*
 * Implements the save-picture and copy commands as free functions on the renderer. Each first
 * finishes a render still in progress so the output matches the design. Saving then hands the
 * picture to the export runner and reports through the dialogs, while copying reports why no seal
 * picture exists when the clipboard copy fails.
 */
#include "PictureCommands.h"

#include "ClipboardCopy.h"
#include "DesignDocument.h"
#include "CommandDialogs.h"
#include "ExportRunner.h"
#include "OutputFailure.h"
#include "ProductionExport.h"
#include "PictureExport.h"
#include "SealOnShow.h"
#include "SealRenderer.h"
#include "SealSizeCheck.h"

#include <QFileInfo>

namespace vermilion {

void SaveSealPictureCommand(SealRenderer& renderer, bool rendering, const DesignDocument& document,
                            CommandDialogs& dialogs, ExportRunner& exports)
{
    if (rendering)
        renderer.RenderSeal();
    // The render above still runs when another export is in progress; only the file dialog and the
    // new export are skipped.
    if (exports.isRunning())
        return;
    // The open template's name (without its suffix) is the picture's.
    const QString name = QFileInfo(document.templateName()).completeBaseName();
    const PictureExportResult result = SaveSealPicture(
        renderer, [&dialogs, &name] { return dialogs.choosePicture(name); }, RenderedPhysicalSize(renderer, document),
        exports.runner());
    // A failure caused by cancelling shows nothing; the left-out warning, one note per line,
    // appears only after a successful save.
    if (result.failure.failed() && !result.cancelled)
        dialogs.showError(OutputFailureText(result.failure));
    else if (result.ok && !result.leftOutPictures.isEmpty())
        dialogs.showWarning(LeftOutPictureNotes(result.leftOutPictures).join(QLatin1Char('\n')));
}

void CopySealCommand(SealRenderer& renderer, bool rendering, CommandDialogs& dialogs)
{
    if (rendering)
        renderer.RenderSeal();
    if (CopySealToClipboard(renderer))
        return;
    // Reached only when the copy failed; the reason is taken from the render record.
    dialogs.showError(NoSealPictureText(NoSealPictureReason(renderer.renderRecord())));
}

} // namespace vermilion
