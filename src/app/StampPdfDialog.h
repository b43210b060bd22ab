#pragma once

#include "PdfStamper.h"
#include "SealExtension.h"
#include "SealTemplate.h"
#include "StampPdfDialogs.h"

#include <QDialog>
#include <QFutureWatcher>
#include <QImage>
#include <QPdfDocument>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QComboBox;
class QPlainTextEdit;
class QPdfPageRenderer;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QSpinBox;

namespace vermilion {

class SignaturesPanel;
class SigningPanel;
class StampPageView;

// The window "盖章到PDF": a page of the PDF with the seal laid over it at its
// true size, a page selector, zoom, the seal's position in millimetres,
// which pages to stamp (this page, chosen pages, every page, or the
// cross-page seal) and 保存, which writes a new PDF beside the source.
// With 数字签名 chosen, 保存 also signs: the seal becomes the visible
// appearance of a digital signature, the certificate's password asked for
// at each signing and never kept (asked again when wrong). The page shows
// the seals of the signatures it already carries, so that a second party
// does not stamp over the first party's seal; the signatures are listed,
// in the words of vermilion-render --verify, checked against the trusted
// roots chosen in the window, and after a save those of the file written.
// Opening the PDF, drawing its pages and stamping run on threads of their
// own: the windows keep answering, and opening and stamping show their
// progress with 取消. It opens with the whole page in view (适合页面); a
// change of zoom keeps the seal in view.
// What a save came to: the words of its failure (or, after a stamp laid on a
// signed PDF without signing, of its note) as the window shows them.
struct StampSaveResult {
    bool ok = false;
    bool cancelled = false;
    QString message;
};

class StampPdfDialog : public QDialog {
    Q_OBJECT
public:
    enum Mode { ThisPage, ChosenPages, AllPages, CrossPage };

    StampPdfDialog(const QString& pdfPath, const SealTemplate& record, const SealExtension& extension,
                   const PhysicalSize& size, QWidget* parent = nullptr);
    ~StampPdfDialog() override;

    // The zoom selector's entries: fitting the page, then percentages.
    static constexpr int FitPage = 0;

    // False when the PDF could not be opened (see loadError(); empty when
    // the opening was cancelled).
    bool isLoaded() const { return m_loaded; }
    QString loadError() const { return m_loadError; }

    // Replaces the window's modal steps (tests); an empty member brings back
    // the standard dialog.
    void setDialogs(StampPdfDialogs dialogs);
    const StampPdfDialogs& dialogs() const { return m_given; }
    // For tests: called on the working thread when the opening starts and
    // after each stamped page, so that a test can hold the work there.
    static void setWorkerHook(std::function<void()> hook);

    // The suggested name: the source's with "-盖章" added before ".pdf".
    static QString SuggestedOutput(const QString& source);

    // Writes the stamped PDF; the result of the last save. The source itself
    // is refused at once, before anything else is asked.
    StampSaveResult Save();

    StampPageView* pageView() const { return m_view; }
    QSpinBox* pageSelector() const { return m_page; }
    QComboBox* zoomSelector() const { return m_zoom; }
    QComboBox* modeSelector() const { return m_mode; }
    QLineEdit* pagesEdit() const { return m_pages; }
    QDoubleSpinBox* xEdit() const { return m_x; }
    QDoubleSpinBox* yEdit() const { return m_y; }
    QPushButton* saveButton() const { return m_save; }
    SigningPanel* signingPanel() const { return m_signing; }
    // The signatures of the opened PDF (after a save: of the file written),
    // one finding a line.
    QPlainTextEdit* signatureList() const;
    SignaturesPanel* signaturesPanel() const { return m_signatures; }
    // What the window says below its settings (saved, cancelled, warnings).
    QString statusText() const;
    QScrollArea* scrollArea() const { return m_scroll; }
    // The scale the page is shown at.
    double PixelsPerMm() const;
    // True while the page on show, or the seal on it, is still being drawn.
    bool isDrawingPage() const
    {
        return m_pendingRender != 0 || m_pendingOverlay != 0 || m_sealWatcher.isRunning();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Load();
    void ShowPage();
    // Asks the render service for the seal at `pixelsPerMm`; the seal shown
    // before stays, stretched, until it arrives.
    void DrawSeal(double pixelsPerMm);
    void SealDrawn();
    void KeepSealInView();
    void SyncPosition(const QPointF& centre);
    void UpdateSlice();
    std::optional<std::vector<int>> SelectedPages(StampFailure* failure) const;
    int PageCount() const;

    QString m_source;
    SealTemplate m_record;
    SealExtension m_extension;
    PhysicalSize m_size;
    std::unique_ptr<QPdfDocument> m_document;
    // Draws pages on a thread of its own; destroyed before the document.
    std::unique_ptr<QPdfPageRenderer> m_pageRenderer;
    quint64 m_pendingRender = 0;
    // The seals of the signatures, drawn apart (SignatureAppearances) on a
    // page of their own for each page that has them, laid over the page.
    std::unique_ptr<QPdfDocument> m_overlay;
    QList<int> m_overlayPages;
    std::unique_ptr<QPdfPageRenderer> m_overlayRenderer;
    quint64 m_pendingOverlay = 0;
    int m_shownPage = -1;
    bool m_loaded = false;
    QString m_loadError;
    // The seal on the page, drawn by the render service waiting for its
    // pictures as the stamp does, and where its ink lies across it (drawn
    // once, with the first seal).
    struct DrawnSeal {
        QImage image;
        std::optional<std::pair<double, double>> inkSpan;
    };
    QFutureWatcher<DrawnSeal> m_sealWatcher;
    QSize m_sealPixels;
    bool m_inkSpanKnown = false;
    // The steps given (setDialogs) and the standard ones; the four below
    // are the given one or else the standard one.
    StampPdfDialogs m_given;
    StampPdfDialogs m_standard;
    std::function<QString(const QString&)> m_chooseOutput;
    std::function<void(const QString&)> m_reportError;
    std::function<bool(const QString&)> m_confirmReplace;
    std::function<std::optional<QByteArray>(const QString&)> m_askPassword;
    // The findings on the opened PDF's signatures.
    QStringList m_signatureLines;
    // The last password given was wrong: the prompt says so.
    bool m_passwordWasWrong = false;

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
    SigningPanel* m_signing = nullptr;
    SignaturesPanel* m_signatures = nullptr;
};

} // namespace vermilion
