#pragma once

#include "SealDesign.h"
#include "SealExtension.h"

#include <QString>

class QWidget;

namespace vermilion {

class CommandDialogs;

// The print commands on a rendered design (its record and extension as
// last rendered) and its physical size. The window makes sure the seal on
// show is current first (EnsureCurrentSeal).
class PrintCommands {
public:
    PrintCommands(QWidget* window, CommandDialogs& dialogs);

    // Print (Ctrl+P): the print dialog, then the seal at its physical size
    // in the middle of the page, printed off the window's thread behind a
    // progress dialog; a failure says so. The dialog offers the file printed
    // to last time.
    void print(const SealDesign& design, const PhysicalSize& size);
    // Print preview: the page as it will print, from where it can be printed.
    void preview(const SealDesign& design, const PhysicalSize& size);
    // 盖章到PDF: choose a PDF, then the stamping window.
    void stampPdf(const SealDesign& design, const PhysicalSize& size);

private:
    QWidget* m_window;
    CommandDialogs& m_dialogs;
    QString m_lastPrintFile; // offered by the next print dialog
};

} // namespace vermilion
