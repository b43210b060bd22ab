#pragma once

#include "KeywordSearch.h"
#include "PdfStamper.h"
#include "SealExtension.h"
#include "SealTemplate.h"
#include "StampPdfDialogs.h"

#include <QDialog>
#include <QFutureWatcher>
#include <QImage>
#include <QPdfDocument>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QCheckBox;
class QComboBox;
class QPlainTextEdit;
class QPdfPageRenderer;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QScrollArea;
class QSpinBox;

namespace vermilion {

struct SealDesign;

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
// The window keeps a list of placements of the seal (添加 / 删除): each at a
// position on chosen pages, a cross-page seal (right or left edge), or at a
// keyword; the selected one is the one the settings, the pointer and the
// arrow keys change, the others show lighter on the page, and 保存 lays them
// all on in one pass (the first one is the signature's appearance when
// signing). 查找 looks for a keyword in the PDF (off the window's thread),
// outlines where it is on the page, says on which pages it is, and lets a
// placement follow it.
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
    enum Mode { ThisPage, ChosenPages, AllPages, CrossPage, AtKeyword };

    // One placement of the seal, as the settings give it.
    struct Placement {
        Mode mode = ThisPage;
        int page = 0;      // ThisPage: 0-based
        QString pagesText; // ChosenPages, CrossPage and AtKeyword (empty: all)
        QPointF centreMm;
        StraddleEdge edge = StraddleEdge::Right;
        QString keyword;
        KeywordOccurrence occurrence = KeywordOccurrence::All;
        QPointF offsetMm;
        bool ocr = false; // pages without text read by OCR
    };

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

    // 批量盖章: the placements on every PDF of a chosen folder, each written
    // to a second folder as NAME-盖章.pdf (a file there already is kept and
    // reported), with the progress and 取消; page lists are read against
    // each file. Not signed. What came of it, in words.
    struct FolderRunResult {
        int stamped = 0;
        QStringList failures; // "NAME: why"
        bool cancelled = false;
    };
    FolderRunResult StampFolder();
    QPushButton* stampFolderButton() const { return m_stampFolder; }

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
    // The placements, one a row; the selected one is the one the settings show.
    QListWidget* placementList() const { return m_placementList; }
    QPushButton* addPlacementButton() const { return m_addPlacement; }
    QPushButton* removePlacementButton() const { return m_removePlacement; }
    const std::vector<Placement>& placements() const { return m_placements; }
    QComboBox* edgeSelector() const { return m_edge; }
    // The keyword search: the text, 查找, what it found, and the settings
    // of a placement at the keyword.
    QLineEdit* keywordEdit() const { return m_keyword; }
    // 识别扫描页: the search (and the keyword placements added) read pages without text by OCR.
    QCheckBox* ocrBox() const { return m_ocr; }
    QPushButton* findButton() const { return m_find; }
    QString keywordStatusText() const;
    QComboBox* occurrenceSelector() const { return m_occurrence; }
    QDoubleSpinBox* offsetXEdit() const { return m_offsetX; }
    QDoubleSpinBox* offsetYEdit() const { return m_offsetY; }
    QPushButton* addKeywordButton() const { return m_addKeyword; }
    // Where the keyword last found is, every occurrence (empty when it was not found).
    std::vector<KeywordHit> keywordHits() const
    {
        const auto found = m_keywordHits.find(m_shownKeyword);
        return found != m_keywordHits.end() ? found->second : std::vector<KeywordHit>{};
    }
    // True while a keyword is being looked for.
    // A search runs, or its result is not shown yet.
    bool isSearching() const { return m_searching; }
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
    std::optional<std::vector<int>> PagesOf(const Placement& placement, StampFailure* failure) const;
    int PageCount() const;
    // The selected placement from the settings, and back.
    void StoreControls();
    void LoadPlacement(int index);
    void AddPlacement(const Placement& placement);
    void RemovePlacement();
    QString PlacementLabel(int index) const;
    void UpdateControlsEnabled();
    // Draws the placements (and the keyword's boxes) that fall on the page shown.
    void UpdatePlacementsShown();
    // Where a keyword placement's seals go on `page`, as far as the
    // keyword's search has told.
    std::vector<QPointF> KeywordCentres(const Placement& placement, int page) const;
    void FindKeywordClicked();
    void KeywordFound();
    // The seal request for placement `index` (the seal's picture left out).
    std::optional<SealStamp> StampOf(int index, QString* error) const;
    // A placement as a seal, all but its pages.
    SealStamp PlacedStamp(const Placement& placement) const;
    // The seal as stamping lays it on: its one-page PDF and, when asked,
    // where its ink lies across it (for cross-page seals). Drawn off the
    // window's thread, waiting for its pictures.
    struct DrawnStampSeal {
        QByteArray pdf;
        std::pair<double, double> inkSpan{0, 0};
        // Every seal of the request gets it.
        void giveTo(StampRequest& request) const;
    };
    static DrawnStampSeal DrawStampSeal(const SealDesign& design, const PhysicalSize& size, bool withInkSpan);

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
    std::pair<double, double> m_inkSpanMm{0, 0};
    // The steps given (setDialogs) and the standard ones; the four below
    // are the given one or else the standard one.
    StampPdfDialogs m_given;
    StampPdfDialogs m_standard;
    std::function<QString(const QString&)> m_chooseOutput;
    std::function<void(const QString&)> m_reportError;
    std::function<bool(const QString&)> m_confirmReplace;
    std::function<std::optional<QByteArray>(const QString&)> m_askPassword;
    std::function<QString(const QString&, const QString&)> m_chooseFolder;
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
    QPushButton* m_stampFolder = nullptr;
    QLabel* m_status = nullptr;
    QComboBox* m_edge = nullptr;
    QListWidget* m_placementList = nullptr;
    QPushButton* m_addPlacement = nullptr;
    QPushButton* m_removePlacement = nullptr;
    QLineEdit* m_keyword = nullptr;
    QCheckBox* m_ocr = nullptr;
    QPushButton* m_find = nullptr;
    QLabel* m_keywordStatus = nullptr;
    QComboBox* m_occurrence = nullptr;
    QDoubleSpinBox* m_offsetX = nullptr;
    QDoubleSpinBox* m_offsetY = nullptr;
    QPushButton* m_addKeyword = nullptr;
    std::vector<Placement> m_placements;
    int m_current = 0;
    // Set while a placement is loaded into the settings.
    bool m_loadingPlacement = false;
    // Where each keyword looked for was found (every occurrence, all pages).
    std::map<QString, std::vector<KeywordHit>> m_keywordHits;
    // The keyword last looked for, whose boxes are outlined.
    QString m_shownKeyword;
    struct KeywordSearch {
        QString keyword;
        KeywordSearchResult result;
    };
    QFutureWatcher<KeywordSearch> m_searchWatcher;
    bool m_searching = false;
    SigningPanel* m_signing = nullptr;
    SignaturesPanel* m_signatures = nullptr;
};

} // namespace vermilion
