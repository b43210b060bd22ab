#include "PrintCommands.h"

#include "CommandDialogs.h"
#include "MainFrame.h"
#include "PictureFailure.h"
#include "PictureShape.h"
#include "ProgressWork.h"
#include "SealPrinting.h"
#include "StampPdfDialog.h"

#include <QPrintPreviewDialog>
#include <QPrinter>

namespace vermilion {

PrintCommands::PrintCommands(QWidget* window, CommandDialogs& dialogs)
    : m_window(window)
    , m_dialogs(dialogs)
{
}

void PrintCommands::print(const SealDesign& design, const PhysicalSize& size)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(CMainFrame::tr("印章"));
    // The dialog offers the file printed to last time.
    if (!m_lastPrintFile.isEmpty())
        printer.setOutputFileName(m_lastPrintFile);
    if (!m_dialogs.choosePrinter(printer))
        return;
    if (!printer.outputFileName().isEmpty())
        m_lastPrintFile = printer.outputFileName();
    // Printed off the window's thread, waiting for the design's pictures.
    QString error;
    bool printed = false;
    ProgressWork::Options options;
    options.title = CMainFrame::tr("打印图章");
    options.label = CMainFrame::tr("正在打印…");
    ProgressWork::Run(m_window, options, [&printer, &error, &printed, design, size](const ProgressWork::Reporter&) {
        SealRenderer painter;
        printed = PrintSeal(printer, painter, design.record, design.extension, size, std::nullopt, &error);
        painter.ReleaseRenderResources();
    });
    if (!printed)
        m_dialogs.showError(error.isEmpty() ? CMainFrame::tr("打印失败") : CMainFrame::tr("打印失败：%1").arg(error));
}

void PrintCommands::preview(const SealDesign& design, const PhysicalSize& size)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(CMainFrame::tr("印章"));
    QPrintPreviewDialog preview(&printer, m_window);
    preview.setWindowTitle(CMainFrame::tr("打印预览"));
    // Qt asks for the preview's pages on the window's thread. The pictures
    // are read before, on the render service's threads, waiting for them as
    // a print does; the pages then take them without waiting.
    ProgressWork::Options reading;
    reading.title = CMainFrame::tr("打印预览");
    reading.label = PictureFailureText(PictureFailure::Of(PictureFailureCode::Loading));
    reading.onCancel = ProgressWork::OnCancel::Abandon;
    const SealTemplate record = design.record;
    if (!ProgressWork::Run(m_window, reading, [record](const ProgressWork::Reporter&) { ReadShapePictures(record); }))
        return;
    SealRenderer painter;
    painter.setPictureWait(std::chrono::milliseconds(0));
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, m_window,
                     [&](QPrinter* target) { PrintSeal(*target, painter, design.record, design.extension, size); });
    m_dialogs.runWindow(preview);
}

void PrintCommands::stampPdf(const SealDesign& design, const PhysicalSize& size)
{
    const QString path = m_dialogs.choosePdf();
    if (path.isEmpty())
        return;
    StampPdfDialog dialog(path, design.record, design.extension, size, m_window);
    if (!dialog.isLoaded()) {
        if (!dialog.loadError().isEmpty()) // else the opening was cancelled
            m_dialogs.showError(dialog.loadError());
        return;
    }
    m_dialogs.runWindow(dialog);
}

} // namespace vermilion
