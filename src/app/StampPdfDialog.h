#pragma once

#include "PdfStamper.h"
#include "SealExtension.h"
#include "SealTemplate.h"

#include <QDialog>
#include <QPdfDocument>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QSpinBox;

namespace vermilion {

class SealRenderer;
class StampPageView;

// The window "盖章到PDF": a page of the PDF with the seal laid over it at its
// true size, a page selector, zoom, the seal's position in millimetres,
// which pages to stamp (this page, chosen pages, every page, or the
// cross-page seal) and 保存, which writes a new PDF beside the source.
class StampPdfDialog : public QDialog {
    Q_OBJECT
public:
    enum Mode { ThisPage, ChosenPages, AllPages, CrossPage };

    StampPdfDialog(const QString& pdfPath, const SealTemplate& record, const SealExtension& extension,
                   const PhysicalSize& size, QWidget* parent = nullptr);
    ~StampPdfDialog() override;

    // False when the PDF could not be opened (see loadError()).
    bool isLoaded() const { return m_loaded; }
    QString loadError() const { return m_loadError; }

    // Seams: where the stamped file goes (the suggestion in, a path or
    // nothing out) and how an error is shown.
    void setOutputChooser(std::function<QString(const QString&)> chooser) { m_chooseOutput = std::move(chooser); }
    void setErrorReporter(std::function<void(const QString&)> reporter) { m_reportError = std::move(reporter); }

    // The suggested name: the source's with "-盖章" added before ".pdf".
    static QString SuggestedOutput(const QString& source);

    // Writes the stamped PDF; the result of the last save.
    StampResult Save();

    StampPageView* pageView() const { return m_view; }
    QSpinBox* pageSelector() const { return m_page; }
    QComboBox* zoomSelector() const { return m_zoom; }
    QComboBox* modeSelector() const { return m_mode; }
    QLineEdit* pagesEdit() const { return m_pages; }
    QDoubleSpinBox* xEdit() const { return m_x; }
    QDoubleSpinBox* yEdit() const { return m_y; }
    QPushButton* saveButton() const { return m_save; }

private:
    void ShowPage();
    void SyncPosition(const QPointF& centre);
    void UpdateSlice();
    std::optional<std::vector<int>> SelectedPages(QString* error) const;
    double PixelsPerMm() const;

    QString m_source;
    SealTemplate m_record;
    SealExtension m_extension;
    PhysicalSize m_size;
    QPdfDocument m_document;
    bool m_loaded = false;
    QString m_loadError;
    std::unique_ptr<SealRenderer> m_renderer;
    std::function<QString(const QString&)> m_chooseOutput;
    std::function<void(const QString&)> m_reportError;

    StampPageView* m_view = nullptr;
    QScrollArea* m_scroll = nullptr;
    QSpinBox* m_page = nullptr;
    QComboBox* m_zoom = nullptr;
    QComboBox* m_mode = nullptr;
    QLineEdit* m_pages = nullptr;
    QDoubleSpinBox* m_x = nullptr;
    QDoubleSpinBox* m_y = nullptr;
    QPushButton* m_save = nullptr;
    QLabel* m_status = nullptr;
};

} // namespace vermilion
