#pragma once

#include "DraftInfo.h"
#include "PictureChoice.h"
#include "ShellSeams.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

class QDialog;
class QPrinter;

namespace vermilion {

// What to do with unsaved changes on quitting.
enum class SaveChoice { Save, Discard, Cancel };

// The modal steps of the main window's commands and the desktop service
// they use. Each member may be left empty: the standard dialog is used then
// (see CommandDialogs). Tests put their own answers here so that nobody has
// to click.
struct MainFrameDialogs {
    // Where to save the seal picture; nothing when cancelled.
    ChoosePicture choosePicture;
    // The template file to open; empty when cancelled.
    std::function<QString()> chooseTemplateToOpen;
    // Where to save the template, suggesting the file it came from, else
    // its name (empty: none); empty when cancelled.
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
    // Offered at start for the drafts of unsaved designs left by a program
    // that ended (newest first): which to restore, or none.
    std::function<DraftChoice(const QList<DraftInfo>& drafts)> askToRestoreDrafts;
    // Tells that something failed (a box captioned "错误").
    std::function<void(const QString& message)> showError;
    // Tells what an export that succeeded left out (a box captioned "提示").
    std::function<void(const QString& message)> showWarning;
    // Opens a web address in the desktop's browser.
    UrlOpener openUrl;
};

} // namespace vermilion
