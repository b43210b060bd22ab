#pragma once

#include "ProductionOptions.h"
#include "ShellSeams.h"

#include <QString>

#include <functional>
#include <optional>

class QDialog;
class QPrinter;

namespace vermilion {

// What to do with unsaved changes on quitting.
enum class SaveChoice { Save, Discard, Cancel };

// The file, density and production options chosen in the save-picture dialog.
struct PictureChoice {
    QString path;
    // Dots per inch; 0 for the design's own pixels.
    double dpi = 0;
    // For this export only, never for the design.
    ProductionOptions production;
};

// The modal steps of the main window's commands and the desktop service
// they use. Each member may be left empty: the standard dialog is used then
// (see CommandDialogs). Tests put their own answers here so that nobody has
// to click.
struct MainFrameDialogs {
    // Where to save the seal picture; nothing when cancelled.
    std::function<std::optional<PictureChoice>()> choosePicture;
    // The template file to open; empty when cancelled.
    std::function<QString()> chooseTemplateToOpen;
    // Where to save the template, suggesting the name it came from (empty:
    // none); empty when cancelled.
    std::function<QString(const QString& suggestedName)> chooseTemplateToSave;
    // The print dialog on `printer`; true: print.
    std::function<bool(QPrinter& printer)> choosePrinter;
    // The PDF to stamp; empty when cancelled.
    std::function<QString()> choosePdf;
    // Runs the print preview or the stamping window, modal.
    std::function<void(QDialog& window)> runWindow;
    // Asked on quitting with unsaved changes to the template named (empty: none).
    std::function<SaveChoice(const QString& templateName)> askToSaveChanges;
    // Asked before saving a template whose extension block of a later
    // version cannot be kept; true: save anyway.
    std::function<bool()> askToDropForeignBlock;
    // Tells that something failed (a box captioned "错误").
    std::function<void(const QString& message)> showError;
    // Tells what an export that succeeded left out (a box captioned "提示").
    std::function<void(const QString& message)> showWarning;
    // Opens a web address in the desktop's browser.
    UrlOpener openUrl;
};

} // namespace vermilion
