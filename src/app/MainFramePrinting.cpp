// The main window's printing and PDF stamping commands.

#include "MainFrame.h"

#include "OutputSeams.h"
#include "PictureShape.h"
#include "ProgressWork.h"
#include "SealDesign.h"
#include "SealPrinting.h"
#include "StampPdfDialog.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

namespace vermilion {

void CMainFrame::setPrintSeams(std::function<bool(QPrinter&)> printDialog, std::function<QString()> choosePdf,
                               std::function<void(QDialog&)> runStampDialog)
{
    m_printDialog = std::move(printDialog);
    m_choosePdf = std::move(choosePdf);
    m_runStampDialog = std::move(runStampDialog);
}

bool CMainFrame::EnsureCurrentSeal()
{
    // Drawn here on the window's thread with the window's brief picture
    // wait; what is written, printed or stamped is drawn again by its task,
    // which waits for the pictures.
    if (isRendering() || !m_renderer.hasSealBitmap())
        m_renderer.RenderSeal();
    return m_renderer.hasSealBitmap();
}

void CMainFrame::OnPrint()
{
    if (!EnsureCurrentSeal())
        return;
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(tr("印章"));
    // The dialog offers the file printed to last time.
    if (!m_lastPrintFile.isEmpty())
        printer.setOutputFileName(m_lastPrintFile);
    const bool accepted = m_printDialog ? m_printDialog(printer) : [&] {
        QPrintDialog dialog(&printer, this);
        return dialog.exec() == QDialog::Accepted;
    }();
    if (!accepted)
        return;
    if (!printer.outputFileName().isEmpty())
        m_lastPrintFile = printer.outputFileName();
    // Printed off the window's thread, waiting for the design's pictures.
    const SealDesign design {m_renderer.renderRecord(), m_renderer.renderExtension()};
    const PhysicalSize size = renderedPhysicalSize();
    QString error;
    bool printed = false;
    ProgressWork::Options options;
    options.title = tr("打印图章");
    options.label = tr("正在打印…");
    ProgressWork::Run(this, options, [&printer, &error, &printed, design, size](const ProgressWork::Reporter&) {
        SealRenderer painter;
        printed = PrintSeal(printer, painter, design.record, design.extension, size, std::nullopt, &error);
        painter.ReleaseRenderResources();
    });
    if (!printed)
        QMessageBox(QMessageBox::Critical, tr("错误"), error.isEmpty() ? tr("打印失败") : tr("打印失败：%1").arg(error),
                    QMessageBox::Ok, this)
            .exec();
}

void CMainFrame::OnPrintPreview()
{
    if (!EnsureCurrentSeal())
        return;
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(tr("印章"));
    QPrintPreviewDialog preview(&printer, this);
    preview.setWindowTitle(tr("打印预览"));
    const SealTemplate record = m_renderer.renderRecord();
    const SealExtension extension = m_renderer.renderExtension();
    const PhysicalSize size = renderedPhysicalSize();
    // Qt asks for the preview's pages on the window's thread. The pictures
    // are read before, on the render service's threads, waiting for them as
    // a print does; the pages then take them without waiting.
    ProgressWork::Options reading;
    reading.title = tr("打印预览");
    reading.label = QCoreApplication::translate("PictureCache", "正在读取图片");
    reading.onCancel = ProgressWork::OnCancel::Abandon;
    if (!ProgressWork::Run(this, reading, [record](const ProgressWork::Reporter&) { ReadShapePictures(record); }))
        return;
    SealRenderer painter;
    painter.setPictureWait(std::chrono::milliseconds(0));
    connect(&preview, &QPrintPreviewDialog::paintRequested, this,
            [&](QPrinter* target) { PrintSeal(*target, painter, record, extension, size); });
    if (m_runStampDialog)
        m_runStampDialog(preview);
    else
        preview.exec();
}

void CMainFrame::OnStampPdf()
{
    if (!EnsureCurrentSeal())
        return;
    const QString path = m_choosePdf ? m_choosePdf()
                                     : QFileDialog::getOpenFileName(this, tr("选择要盖章的PDF文件"), QString(),
                                                                    tr("PDF文档(*.pdf);;所有文件(*)"));
    if (path.isEmpty())
        return;
    StampPdfDialog dialog(path, m_renderer.renderRecord(), m_renderer.renderExtension(), renderedPhysicalSize(), this);
    if (!dialog.isLoaded()) {
        if (!dialog.loadError().isEmpty()) // else the opening was cancelled
            templateErrors().showError(dialog.loadError());
        return;
    }
    if (m_runStampDialog)
        m_runStampDialog(dialog);
    else
        dialog.exec();
}

} // namespace vermilion
