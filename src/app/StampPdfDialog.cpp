/*
 * The 盖章到PDF window: it opens a PDF off the window's thread, shows its pages through
 * StampPageView, and keeps a list of placements (this page, chosen pages, all pages, cross-page,
 * at a keyword). At save time it stamps, and optionally signs, every placement at once. The form
 * controls always edit the selected Placement: control signals call StoreControls(), which writes
 * the controls into m_placements[m_current]. LoadPlacement() does the reverse while
 * m_loadingPlacement blocks that write-back. Pages, seal pictures and keyword searches are
 * produced off the window's thread, and only the newest request's result is applied. Save() turns
 * the placements into one StampRequest, checks it, asks for a password on each try, and then runs
 * the stamping or signing with progress.
 */
#include "StampPdfDialog.h"

#include "KeywordSearch.h"
#include "PageSelection.h"
#include "PasswordPrompt.h"
#include "ProgressWork.h"
#include "SealDesign.h"
#include "SealInkSpan.h"
#include "RenderService.h"
#include "SealRenderer.h"
#include "SignatureAppearances.h"
#include "SignaturesPanel.h"
#include "SigningChoice.h"
#include "SignFailureText.h"
#include "SigningPanel.h"
#include "StampFailureText.h"
#include "StampPageView.h"
#include "VectorExport.h"

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFile>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPdfPageRenderer>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QThread>
#include <QVBoxLayout>
#include <QWheelEvent>


#include <algorithm>
#include <mutex>

namespace vermilion {

namespace {

// 96 screen pixels per inch divided by 25.4 mm per inch; 100% zoom shows the page at this scale.
constexpr double ScreenPixelsPerMm = 96.0 / 25.4;
// Room left around a fitted page, in pixels.
constexpr int FitMargin = 16;

// The hook is copied under the lock and called after the lock is released, so a hook that itself
// sets a new hook does not deadlock, and the working threads never see a half-assigned function.
std::mutex g_hookMutex;
std::function<void()> g_workerHook;

void CallWorkerHook()
{
    std::function<void()> hook;
    {
        const std::lock_guard lock(g_hookMutex);
        hook = g_workerHook;
    }
    if (hook)
        hook();
}

// A document deleted on the window's thread, where it is moved when loaded.
using LoadedDocument = std::unique_ptr<QPdfDocument, void (*)(QPdfDocument*)>;

// The deleter uses deleteLater rather than delete, so the document is destroyed by the thread that
// owns it, which is the window's thread once moved.
LoadedDocument NoDocument()
{
    return LoadedDocument(nullptr, [](QPdfDocument* d) {
        if (d)
            d->deleteLater();
    });
}

// What opening yields; shared with the opening thread, which may outlive
// the window when the opening is cancelled.
struct OpenedPdf {
    QString error;
    // What the check of the PDF's signatures found.
    QStringList signatures;
    LoadedDocument document = NoDocument();
    // The seals of the signatures, one page for each page in `overlayPages`.
    LoadedDocument overlay = NoDocument();
    QList<int> overlayPages;
};

// The seals of the signatures of the PDF at `path` as a document of their
// own (SignatureAppearances), read on the opening thread.
void ReadSeals(const QString& path, OpenedPdf& opened)
{
    const SignatureAppearances seals = ReadSignatureAppearances(path);
    // A PDF with no signature appearances gets no overlay document, and m_overlay stays null.
    if (seals.pages.isEmpty())
        return;
    auto* overlay = new QPdfDocument;
    opened.overlay.reset(overlay);
    // The buffer goes with the document (its child).
    auto* buffer = new QBuffer(overlay);
    buffer->setData(seals.pdf);
    buffer->open(QIODevice::ReadOnly);
    overlay->load(buffer);
    // The overlay is used only if it loads and has exactly one page per entry in seals.pages;
    // otherwise it is dropped and no page gets an overlay.
    if (overlay->status() == QPdfDocument::Status::Ready && overlay->pageCount() == seals.pages.size())
        opened.overlayPages = seals.pages;
    else
        delete opened.overlay.release(); // still on this thread
}

} // namespace

// Called from the working threads through CallWorkerHook, so it takes the same mutex.
void StampPdfDialog::setWorkerHook(std::function<void()> hook)
{
    const std::lock_guard lock(g_hookMutex);
    g_workerHook = std::move(hook);
}

// Each dialog that is not given falls back to the standard one. setDialogs({}) restores all the
// standard dialogs.
void StampPdfDialog::setDialogs(StampPdfDialogs dialogs)
{
    m_given = std::move(dialogs);
    m_chooseOutput = m_given.chooseOutput ? m_given.chooseOutput : m_standard.chooseOutput;
    m_confirmReplace = m_given.confirmReplace ? m_given.confirmReplace : m_standard.confirmReplace;
    m_reportError = m_given.showError ? m_given.showError : m_standard.showError;
    m_askPassword = m_given.askPassword ? m_given.askPassword : m_standard.askPassword;
    m_chooseFolder = m_given.chooseFolder ? m_given.chooseFolder : m_standard.chooseFolder;
}

// Load() runs first, while the window is empty, so the controls built below can use the page count
// and the signature findings.
StampPdfDialog::StampPdfDialog(const QString& pdfPath, const SealTemplate& record, const SealExtension& extension,
                               const PhysicalSize& size, QWidget* parent)
    : QDialog(parent)
    , m_source(pdfPath)
    , m_record(record)
    , m_extension(extension)
    , m_size(size)
{
    setWindowTitle(tr("盖章到PDF - %1").arg(QFileInfo(pdfPath).fileName()));
    connect(&m_sealWatcher, &QFutureWatcher<DrawnSeal>::finished, this, &StampPdfDialog::SealDrawn);
    Load();
    // The question whether to replace a file is asked by Save(), after the
    // source itself has been refused.
    m_standard.chooseOutput = [this](const QString& suggested) {
        return QFileDialog::getSaveFileName(this, tr("保存盖章后的PDF"), suggested, tr("PDF文档(*.pdf)"),
                                            nullptr, QFileDialog::DontConfirmOverwrite);
    };
    m_standard.chooseFolder = [this](const QString& question, const QString& start) {
        return QFileDialog::getExistingDirectory(this, question, start);
    };
    m_standard.confirmReplace = [this](const QString& path) {
        return QMessageBox::question(this, tr("保存盖章后的PDF"),
                                     tr("%1 已存在。\n要替换它吗？").arg(QFileInfo(path).fileName()))
            == QMessageBox::Yes;
    };
    m_standard.showError = [this](const QString& message) {
        QMessageBox box(QMessageBox::Critical, tr("错误"), message, QMessageBox::Ok, this);
        box.exec();
    };
    m_standard.askPassword = [this](const QString& certificate) {
        const QString name = QFileInfo(certificate).fileName();
        return AskPassword(this, tr("数字签名"),
                           m_passwordWasWrong ? tr("密码错误。请重新输入证书 %1 的密码(&P):").arg(name)
                                              : tr("证书 %1 的密码(&P):").arg(name));
    };
    // Must come after m_standard is filled in; before that, the m_ dialogs would be copies of
    // empty functions.
    setDialogs({});

    m_page = new QSpinBox(this);
    // At least 1 page, so a document that failed to open still gives the spin box a valid range.
    m_page->setRange(1, std::max(1, PageCount()));
    m_page->setSuffix(QStringLiteral(" / %1").arg(PageCount()));
    m_zoom = new QComboBox(this);
    // Item data is the zoom percent; 0 marks 适合页面, which PixelsPerMm() treats as fitting the
    // viewport.
    m_zoom->addItem(tr("适合页面"), 0);
    for (int percent : {50, 75, 100, 150, 200, 300, 400})
        m_zoom->addItem(QStringLiteral("%1%").arg(percent), percent);
    m_zoom->setCurrentIndex(FitPage);
    m_x = new QDoubleSpinBox(this);
    m_y = new QDoubleSpinBox(this);
    for (QDoubleSpinBox* box : {m_x, m_y}) {
        box->setDecimals(1);
        box->setSingleStep(StampPageView::KeyStepMm);
        box->setSuffix(tr(" 毫米"));
        // Limits the field only until ShowPage() sets the maximum to the shown page's size.
        box->setRange(0, 10000);
        // The value is taken when typed in full (Return or leaving the
        // field), so that what is being typed is never rewritten.
        box->setKeyboardTracking(false);
    }
    m_mode = new QComboBox(this);
    m_mode->addItems({tr("本页"), tr("指定页面"), tr("全部页面"),
                      tr("骑缝章"), tr("按关键字")});
    // A placement at a keyword is made from the keyword search.
    if (auto* model = qobject_cast<QStandardItemModel*>(m_mode->model()))
        model->item(AtKeyword)->setEnabled(false);
    // Disabled until a mode that uses a page list is selected (see UpdateControlsEnabled).
    m_pages = new QLineEdit(this);
    m_pages->setPlaceholderText(tr("如 1,3-5"));
    m_pages->setEnabled(false);
    m_edge = new QComboBox(this);
    m_edge->addItems({tr("右边"), tr("左边")});
    m_edge->setEnabled(false);
    m_placementList = new QListWidget(this);
    m_placementList->setToolTip(tr("保存时一次盖上列表中的全部位置。\n"
                                   "选择数字签名时，第一个位置的图章作为签名的外观。"));
    m_placementList->setMaximumHeight(110);
    m_addPlacement = new QPushButton(tr("添加(&A)"), this);
    m_addPlacement->setToolTip(tr("添加一个位置，从选中的位置复制"));
    m_removePlacement = new QPushButton(tr("删除(&N)"), this);
    m_keyword = new QLineEdit(this);
    m_keyword->setPlaceholderText(tr("如 甲方（盖章）"));
    m_find = new QPushButton(tr("查找(&H)"), this);
    m_ocr = new QCheckBox(tr("识别扫描页(&O)"), this);
    m_ocr->setToolTip(tr("没有文字层的页面（扫描件）用文字识别（OCR）查找关键字；每页约一秒"));
    m_keywordStatus = new QLabel(this);
    m_keywordStatus->setWordWrap(true);
    m_occurrence = new QComboBox(this);
    m_occurrence->addItems({tr("全部"), tr("第一处"), tr("最后一处")});
    m_offsetX = new QDoubleSpinBox(this);
    m_offsetY = new QDoubleSpinBox(this);
    for (QDoubleSpinBox* box : {m_offsetX, m_offsetY}) {
        box->setDecimals(1);
        box->setSingleStep(StampPageView::KeyStepMm);
        box->setSuffix(tr(" 毫米"));
        box->setRange(-1000, 1000);
        box->setKeyboardTracking(false);
    }
    m_addKeyword = new QPushButton(tr("在关键字处盖章(&K)"), this);
    m_addKeyword->setToolTip(tr("添加一个位置：图章盖在找到的关键字上（中心对准关键字，再按偏移移动）"));
    m_addKeyword->setEnabled(false);
    m_save = new QPushButton(tr("保存(&S)..."), this);
    m_status = new QLabel(this);
    m_status->setWordWrap(true);
    m_signing = new SigningPanel(this);
    m_signing->loadSettings();
    m_signatures = new SignaturesPanel(this);
    m_signatures->loadSettings();
    m_signatures->showFindings(m_source, m_signatureLines);

    // One placement to begin with, which the settings show.
    m_placements.push_back(Placement{});
    m_placementList->addItem(QString());
    m_placementList->setCurrentRow(0);
    m_removePlacement->setEnabled(false);

    auto* controls = new QFormLayout;
    controls->addRow(tr("页面(&G):"), m_page);
    controls->addRow(tr("缩放(&Z):"), m_zoom);
    controls->addRow(tr("图章中心 X(&X):"), m_x);
    controls->addRow(tr("图章中心 Y(&Y):"), m_y);
    controls->addRow(tr("盖章(&M):"), m_mode);
    controls->addRow(tr("页码(&P):"), m_pages);
    controls->addRow(tr("骑缝位置(&E):"), m_edge);
    auto* placementButtons = new QHBoxLayout;
    placementButtons->addWidget(m_addPlacement);
    placementButtons->addWidget(m_removePlacement);
    placementButtons->addStretch(1);
    auto* placements = new QVBoxLayout;
    auto* placementsLabel = new QLabel(tr("盖章位置(&Q):"), this);
    placementsLabel->setBuddy(m_placementList);
    placements->addWidget(placementsLabel);
    placements->addWidget(m_placementList);
    placements->addLayout(placementButtons);
    auto* keywordBox = new QGroupBox(tr("按关键字盖章"), this);
    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(m_keyword, 1);
    searchRow->addWidget(m_find);
    auto* keywordForm = new QFormLayout;
    auto* keywordLabel = new QLabel(tr("关键字(&W):"), this);
    keywordLabel->setBuddy(m_keyword);
    keywordForm->addRow(keywordLabel, searchRow);
    keywordForm->addRow(QString(), m_ocr);
    keywordForm->addRow(m_keywordStatus);
    keywordForm->addRow(tr("盖在(&J):"), m_occurrence);
    auto* offsets = new QHBoxLayout;
    offsets->addWidget(m_offsetX);
    offsets->addWidget(m_offsetY);
    keywordForm->addRow(tr("偏移 X/Y:"), offsets);
    keywordForm->addRow(m_addKeyword);
    keywordBox->setLayout(keywordForm);
    // The settings scroll when the screen is too low for them all; what
    // the window says and its buttons stay in view.
    auto* settings = new QWidget(this);
    auto* side = new QVBoxLayout(settings);
    side->setContentsMargins(0, 0, 0, 0);
    side->addLayout(placements);
    side->addLayout(controls);
    side->addWidget(new QLabel(tr("拖动图章或用方向键（每次0.5毫米）定位；\n位置从页面左上角量起。"), this));
    side->addWidget(keywordBox);
    side->addWidget(m_signing);
    side->addWidget(m_signatures, 1);
    auto* settingsScroll = new QScrollArea(this);
    settingsScroll->setWidget(settings);
    settingsScroll->setWidgetResizable(true);
    settingsScroll->setFrameShape(QFrame::NoFrame);
    settingsScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The minimum width leaves room for the vertical scroll bar, so it does not cover the
    // settings.
    settingsScroll->setMinimumWidth(settings->sizeHint().width()
                                    + settingsScroll->verticalScrollBar()->sizeHint().width());
    auto* sideColumn = new QVBoxLayout;
    sideColumn->addWidget(settingsScroll, 1);
    sideColumn->addWidget(m_status);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->addButton(m_save, QDialogButtonBox::ActionRole);
    m_stampFolder = new QPushButton(tr("批量盖章(&U)..."), this);
    m_stampFolder->setToolTip(tr("把同样的位置盖到一个文件夹里的每个 PDF 上，写到另一个文件夹（文件名加“-盖章”）；"
                                 "已有的文件不替换；不签名"));
    buttons->addButton(m_stampFolder, QDialogButtonBox::ActionRole);
    sideColumn->addWidget(buttons);
    // Return in a field applies the value; no button is pressed by it.
    for (QPushButton* button : findChildren<QPushButton*>()) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }

    // Created without a parent; setWidget() gives the scroll area ownership.
    m_view = new StampPageView;
    m_scroll = new QScrollArea(this);
    m_scroll->setWidget(m_view);
    m_scroll->setAlignment(Qt::AlignCenter);
    m_scroll->setBackgroundRole(QPalette::Dark);
    // The filter refits the page when the viewport is resized at 适合页面, and turns Shift+wheel into
    // sideways scrolling.
    m_scroll->viewport()->installEventFilter(this);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(m_scroll, 1);
    layout->addLayout(sideColumn);
    resize(1000, 720);

    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Signing settings are saved however the dialog closes, not only when it saves.
    connect(this, &QDialog::finished, m_signing, &SigningPanel::saveSettings);
    connect(m_save, &QPushButton::clicked, this, [this] { Save(); });
    connect(m_stampFolder, &QPushButton::clicked, this, [this] { StampFolder(); });
    connect(m_page, &QSpinBox::valueChanged, this, [this] { ShowPage(); });
    connect(m_zoom, &QComboBox::currentIndexChanged, this, [this] {
        ShowPage();
        KeepSealInView();
    });
    connect(m_mode, &QComboBox::currentIndexChanged, this, [this] {
        StoreControls();
        UpdateControlsEnabled();
        UpdateSlice();
    });
    connect(m_pages, &QLineEdit::textChanged, this, [this] {
        StoreControls();
        UpdateSlice();
    });
    connect(m_edge, &QComboBox::currentIndexChanged, this, [this] {
        StoreControls();
        UpdateSlice();
    });
    connect(m_view, &StampPageView::centreChanged, this, [this](const QPointF& centre) {
        SyncPosition(centre);
        StoreControls();
    });
    connect(m_occurrence, &QComboBox::currentIndexChanged, this, [this] { StoreControls(); });
    connect(m_offsetX, &QDoubleSpinBox::valueChanged, this, [this] { StoreControls(); });
    connect(m_offsetY, &QDoubleSpinBox::valueChanged, this, [this] { StoreControls(); });
    // LoadPlacement() sets the row itself with list signals blocked, so only a click by the user
    // reaches this handler.
    connect(m_placementList, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0 && row != m_current)
            LoadPlacement(row);
    });
    // A new placement starts as a copy of the selected one.
    connect(m_addPlacement, &QPushButton::clicked, this, [this] { AddPlacement(m_placements.at(size_t(m_current))); });
    connect(m_removePlacement, &QPushButton::clicked, this, [this] { RemovePlacement(); });
    connect(m_find, &QPushButton::clicked, this, [this] { FindKeywordClicked(); });
    connect(m_keyword, &QLineEdit::returnPressed, this, [this] { FindKeywordClicked(); });
    // Adding at a keyword is possible only for the exact trimmed text that was last found; editing
    // the keyword disables the button until it is searched again.
    connect(m_keyword, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_addKeyword->setEnabled(m_keywordHits.count(text.trimmed()) > 0);
    });
    connect(m_addKeyword, &QPushButton::clicked, this, [this] {
        Placement placement;
        placement.mode = AtKeyword;
        placement.keyword = m_keyword->text().trimmed();
        placement.occurrence = KeywordOccurrence(std::clamp(m_occurrence->currentIndex(), 0, 2));
        placement.offsetMm = QPointF(m_offsetX->value(), m_offsetY->value());
        placement.ocr = m_ocr->isChecked();
        // Not used by the keyword; kept so that the position shown stays.
        placement.centreMm = m_view->centreMm();
        AddPlacement(placement);
    });
    connect(&m_searchWatcher, &QFutureWatcher<KeywordSearch>::finished, this, &StampPdfDialog::KeywordFound);
    connect(m_x, &QDoubleSpinBox::valueChanged, this,
            [this](double x) { m_view->setCentreMm(QPointF(x, m_view->centreMm().y())); });
    connect(m_y, &QDoubleSpinBox::valueChanged, this,
            [this](double y) { m_view->setCentreMm(QPointF(m_view->centreMm().x(), y)); });

    if (m_loaded) {
        m_pageRenderer = std::make_unique<QPdfPageRenderer>();
        m_pageRenderer->setRenderMode(QPdfPageRenderer::RenderMode::MultiThreaded);
        m_pageRenderer->setDocument(m_document.get());
        connect(m_pageRenderer.get(), &QPdfPageRenderer::pageRendered, this,
                [this](int, QSize, const QImage& image, QPdfDocumentRenderOptions, quint64 request) {
                    // Each render request has its own id, and only the newest is kept. A slower
                    // reply from an earlier page or zoom is dropped, so it never replaces a newer
                    // picture.
                    if (request != m_pendingRender)
                        return;
                    m_pendingRender = 0;
                    m_view->setPageImage(image);
                });
        if (m_overlay) {
            m_overlayRenderer = std::make_unique<QPdfPageRenderer>();
            m_overlayRenderer->setRenderMode(QPdfPageRenderer::RenderMode::MultiThreaded);
            m_overlayRenderer->setDocument(m_overlay.get());
            connect(m_overlayRenderer.get(), &QPdfPageRenderer::pageRendered, this,
                    [this](int, QSize, const QImage& image, QPdfDocumentRenderOptions, quint64 request) {
                        if (request != m_pendingOverlay)
                            return;
                        m_pendingOverlay = 0;
                        m_view->setOverlayImage(image);
                    });
        }
        // The first ShowPage() sizes the view to page 1, so the start position below is clamped
        // against real bounds.
        ShowPage();
        // Near the lower right, where a seal usually goes.
        const QSizeF page = m_document->pagePointSize(0) * (25.4 / 72);
        // Example: an A4 page, 210 × 297 mm, gives a start centre at (147, 237.6) mm.
        m_view->setCentreMm(QPointF(page.width() * 0.7, page.height() * 0.8));
    }
    // Without a loaded document the window still opens, but Save and Find do nothing.
    m_save->setEnabled(m_loaded);
    m_find->setEnabled(m_loaded);
    StoreControls();
}

StampPdfDialog::~StampPdfDialog()
{
    // The page renderers' threads end before the documents go.
    m_pageRenderer.reset();
    m_overlayRenderer.reset();
}

void StampPdfDialog::Load()
{
    // The shared result outlives this method: when the opening is abandoned the thread keeps
    // writing into it, and the last owner frees it.
    auto opened = std::make_shared<OpenedPdf>();
    QThread* const windowThread = QThread::currentThread();
    const QString path = m_source;
    const QString trustedRoots = SignaturesPanel::rememberedTrustedRoots();
    ProgressWork::Options options;
    options.title = tr("盖章到PDF");
    options.label = tr("正在打开 %1…").arg(QFileInfo(path).fileName());
    options.onCancel = ProgressWork::OnCancel::Abandon;
    // The settings are read here, before the work starts, so the working thread touches no widget
    // and no settings store.
    const bool finished = ProgressWork::Run(parentWidget(), options, [opened, path, trustedRoots, windowThread](const auto&) {
        CallWorkerHook();
        StampFailure failure;
        // The page count is checked first, to get a failure with its own words; QPdfDocument alone
        // would only say the file cannot be shown.
        if (PdfPageCount(path, &failure) < 0) {
            opened->error = StampFailureText(failure);
            return;
        }
        auto* document = new QPdfDocument;
        opened->document.reset(document);
        if (document->load(path) != QPdfDocument::Error::None || document->pageCount() < 1)
            opened->error = QCoreApplication::translate("vermilion::StampPdfDialog", "打开失败 %1：无法显示该 PDF")
                                .arg(path);
        else {
            opened->signatures = SignatureFindingsOf(path, trustedRoots);
            ReadSeals(path, *opened);
        }
        // The documents were created on this working thread, and are moved to the window's thread
        // so the renderers and deleteLater run them there.
        document->moveToThread(windowThread);
        if (opened->overlay)
            opened->overlay->moveToThread(windowThread);
    });
    // A cancelled opening leaves m_loaded false and m_loadError empty.
    if (!finished)
        return; // cancelled: nothing to say
    if (!opened->error.isEmpty()) {
        m_loadError = opened->error;
        return;
    }
    // Ownership moves from the shared result into the window; the result now holds only null
    // pointers.
    m_document.reset(opened->document.release());
    m_overlay.reset(opened->overlay.release());
    m_overlayPages = opened->overlayPages;
    m_signatureLines = opened->signatures;
    m_loaded = true;
}

int StampPdfDialog::PageCount() const
{
    return m_document ? m_document->pageCount() : 0;
}

// Example: /a/Contract.PDF becomes /a/Contract-盖章.pdf. The extension is removed whatever its case,
// and the output goes in the source's folder.
QString StampPdfDialog::SuggestedOutput(const QString& source)
{
    const QFileInfo info(source);
    QString base = info.fileName();
    if (base.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        base.chop(4);
    return info.dir().filePath(base + tr("-盖章.pdf"));
}

// A percentage is scaled from the 96 dpi screen scale; 150% gives about 5.67 px/mm.
double StampPdfDialog::PixelsPerMm() const
{
    const int percent = m_zoom->currentData().toInt();
    if (percent > 0 || !m_loaded)
        return ScreenPixelsPerMm * std::max(percent, 1) / 100.0;
    // The whole page in the window.
    const QSizeF pageMm = m_document->pagePointSize(m_page->value() - 1) * (25.4 / 72);
    const QSize room = m_scroll->viewport()->size() - QSize(FitMargin, FitMargin);
    // A page without a size, or a viewport smaller than the margin, falls back to 100%.
    if (!(pageMm.width() > 0) || !(pageMm.height() > 0) || room.width() < 1 || room.height() < 1)
        return ScreenPixelsPerMm;
    // The smaller of the two ratios fits both sides. Example: 210 × 297 mm in 600 × 800 px gives
    // min(2.86, 2.69) = 2.69 px/mm.
    return std::min(room.width() / pageMm.width(), room.height() / pageMm.height());
}

void StampPdfDialog::ShowPage()
{
    if (!m_loaded || !m_pageRenderer)
        return;
    // The spin box counts from 1; documents and placements count from 0.
    const int page = m_page->value() - 1;
    const QSizeF pageMm = m_document->pagePointSize(page) * (25.4 / 72);
    const double ppm = PixelsPerMm();
    const QSize pixels(std::max(1, qRound(pageMm.width() * ppm)), std::max(1, qRound(pageMm.height() * ppm)));
    const QPointF centre = m_view->centreMm();
    // The page shows stretched from its last picture until the new one is drawn.
    m_view->setPage(pageMm, ppm, page != m_shownPage);
    m_shownPage = page;
    // Each call replaces the pending id, so only this page's picture will be accepted.
    m_pendingRender = m_pageRenderer->requestPage(page, pixels);
    // The seals of the page's signatures, drawn at the same size.
    const int overlayPage = int(m_overlayPages.indexOf(page));
    if (m_overlayRenderer && overlayPage >= 0) {
        m_pendingOverlay = m_overlayRenderer->requestPage(overlayPage, pixels);
    } else {
        m_pendingOverlay = 0;
        m_view->setOverlayImage(QImage());
    }
    // The seal's size is known at once; its picture comes from the render service.
    m_view->setSeal(m_view->seal(), QSizeF(m_size.widthMm, m_size.heightMm));
    DrawSeal(ppm);
    // The spin boxes' maxima follow the shown page; the view clamps the centre to the same bounds.
    m_x->setMaximum(pageMm.width());
    m_y->setMaximum(pageMm.height());
    // Resetting the old centre re-clamps it to the new page's size, which may be smaller.
    m_view->setCentreMm(centre);
    UpdateSlice();
    // "This page" of the selected placement is the page shown.
    StoreControls();
    UpdatePlacementsShown();
}

// The seal is drawn at the shown scale. Example: a 42 mm seal at 3.78 px/mm is 159 px wide.
void StampPdfDialog::DrawSeal(double pixelsPerMm)
{
    const QSize pixels(qRound(m_size.widthMm * pixelsPerMm), qRound(m_size.heightMm * pixelsPerMm));
    // A drawing of the same size that is already running is left to finish; a drawing of another
    // size is cancelled and replaced.
    if (m_sealWatcher.isRunning()) {
        if (pixels == m_sealPixels)
            return;
        // The latest request wins.
        m_sealWatcher.cancel();
    }
    m_sealPixels = pixels;
    const SealDesign design {m_record, m_extension};
    const PhysicalSize size = m_size;
    // The ink span does not depend on the scale, so it is measured only until one drawing has
    // found it.
    const bool inkSpan = !m_inkSpanKnown;
    m_sealWatcher.setFuture(RenderService::run<DrawnSeal>([design, size, pixels, inkSpan](QPromise<DrawnSeal>& promise) {
        // Waits for the design's pictures as the stamp does: the window goes
        // on meanwhile, and shows what will be stamped.
        SealRenderer renderer;
        DrawnSeal drawn;
        drawn.image = renderer.RenderSealImage(design.record, design.extension, pixels.width(), pixels.height());
        if (inkSpan && !promise.isCanceled())
            drawn.inkSpan = SealInkSpan(renderer, design.record, design.extension, size);
        renderer.ReleaseRenderResources();
        promise.addResult(std::move(drawn));
    }));
}

// A cancelled drawing, or one without a result, is ignored; the seal shown stays as it was.
void StampPdfDialog::SealDrawn()
{
    const QFuture<DrawnSeal> future = m_sealWatcher.future();
    if (future.isCanceled() || future.resultCount() < 1)
        return;
    const DrawnSeal drawn = future.result();
    m_view->setSeal(drawn.image, QSizeF(m_size.widthMm, m_size.heightMm));
    // Other cross-page placements are sliced by m_inkSpanMm, so they are redrawn once the span is
    // known.
    if (drawn.inkSpan) {
        m_inkSpanKnown = true;
        m_inkSpanMm = *drawn.inkSpan;
        m_view->setInkSpan(drawn.inkSpan->first, drawn.inkSpan->second);
        UpdatePlacementsShown();
    }
}

// The margins of half the viewport scroll the seal's centre toward the middle of the view.
void StampPdfDialog::KeepSealInView()
{
    const QPointF centre = m_view->sealRect().center();
    m_scroll->ensureVisible(qRound(centre.x()), qRound(centre.y()), m_scroll->viewport()->width() / 2,
                            m_scroll->viewport()->height() / 2);
}

bool StampPdfDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (m_scroll && watched == m_scroll->viewport()) {
        // Only 适合页面 depends on the viewport's size, so a fixed zoom ignores resizes.
        if (event->type() == QEvent::Resize && m_zoom->currentIndex() == FitPage) {
            ShowPage();
        } else if (event->type() == QEvent::Wheel) {
            // Shift turns the wheel sideways.
            auto* wheel = static_cast<QWheelEvent*>(event);
            if (wheel->modifiers() & Qt::ShiftModifier) {
                const QPoint angle = wheel->angleDelta();
                const int delta = angle.y() != 0 ? angle.y() : angle.x();
                QScrollBar* bar = m_scroll->horizontalScrollBar();
                // Scrolls as far as a vertical wheel turn would. Example: one notch (delta 120), 3
                // lines, step 20 gives 60 px; a positive delta scrolls left.
                const int step = QApplication::wheelScrollLines() * bar->singleStep();
                bar->setValue(bar->value() - delta * step / QWheelEvent::DefaultDeltasPerStep);
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

// With signals blocked, writing the view's centre into the spin boxes does not call back into
// setCentreMm.
void StampPdfDialog::SyncPosition(const QPointF& centre)
{
    const QSignalBlocker bx(m_x);
    const QSignalBlocker by(m_y);
    m_x->setValue(centre.x());
    m_y->setValue(centre.y());
}

// Reads the controls for the placement being edited; PagesOf() does the same for a stored
// Placement. Cross-page and keyword treat an empty list as all pages, while 指定页面 passes the text
// as it is.
std::optional<std::vector<int>> StampPdfDialog::SelectedPages(StampFailure* failure) const
{
    const int count = PageCount();
    switch (m_mode->currentIndex()) {
    case ThisPage:
        return std::vector<int>{m_page->value() - 1};
    case AllPages:
        return ParsePageList(QStringLiteral("all"), count, failure);
    case CrossPage:
    case AtKeyword:
        return ParsePageList(m_pages->text().trimmed().isEmpty() ? QStringLiteral("all") : m_pages->text(), count, failure);
    default:
        return ParsePageList(m_pages->text(), count, failure);
    }
}

std::optional<std::vector<int>> StampPdfDialog::PagesOf(const Placement& placement, StampFailure* failure) const
{
    const int count = PageCount();
    switch (placement.mode) {
    case ThisPage:
        return std::vector<int>{placement.page};
    case AllPages:
        return ParsePageList(QStringLiteral("all"), count, failure);
    case CrossPage:
    case AtKeyword:
        return ParsePageList(placement.pagesText.trimmed().isEmpty() ? QStringLiteral("all") : placement.pagesText,
                             count, failure);
    default:
        return ParsePageList(placement.pagesText, count, failure);
    }
}

// Example: pages 1,3,5 with page 3 shown gives index 1 and count 3, so the middle slice. A page
// outside the list gives count 0, and the view shows the whole seal.
void StampPdfDialog::UpdateSlice()
{
    if (m_mode->currentIndex() != CrossPage) {
        m_view->setSlice(0, 0);
        return;
    }
    const std::optional<std::vector<int>> pages = SelectedPages(nullptr);
    int index = -1;
    if (pages) {
        const auto at = std::find(pages->begin(), pages->end(), m_page->value() - 1);
        if (at != pages->end())
            index = int(at - pages->begin());
    }
    // A page outside the chosen ones shows no slice.
    m_view->setSlice(std::max(index, 0), pages && index >= 0 ? int(pages->size()) : 0,
                     m_edge->currentIndex() == 1 ? StraddleEdge::Left : StraddleEdge::Right);
}

// Does nothing while a placement is being loaded, so the half-set controls are not written back
// into it; it also does nothing before the list exists.
void StampPdfDialog::StoreControls()
{
    if (m_loadingPlacement || m_current < 0 || m_current >= int(m_placements.size()) || !m_placementList)
        return;
    Placement& placement = m_placements[size_t(m_current)];
    const auto mode = Mode(std::clamp(m_mode->currentIndex(), 0, int(AtKeyword)));
    // A keyword placement keeps the keyword it was made with; the field fills it only when it is
    // empty.
    if (mode == AtKeyword && placement.keyword.isEmpty())
        placement.keyword = m_keyword->text().trimmed();
    placement.mode = mode;
    placement.page = m_page->value() - 1;
    placement.pagesText = m_pages->text();
    placement.centreMm = m_view->centreMm();
    placement.edge = m_edge->currentIndex() == 1 ? StraddleEdge::Left : StraddleEdge::Right;
    // Occurrence and offset are kept only for keyword placements, so other modes leave those
    // fields as they were.
    if (mode == AtKeyword) {
        placement.occurrence = KeywordOccurrence(std::clamp(m_occurrence->currentIndex(), 0, 2));
        placement.offsetMm = QPointF(m_offsetX->value(), m_offsetY->value());
    }
    // The list label is rebuilt on every change so it shows the current position and pages.
    m_placementList->item(m_current)->setText(PlacementLabel(m_current));
    UpdatePlacementsShown();
}

void StampPdfDialog::LoadPlacement(int index)
{
    if (index < 0 || index >= int(m_placements.size()))
        return;
    m_current = index;
    // A copy, not a reference: setting the controls below triggers handlers, and these must not
    // change the values being read.
    const Placement placement = m_placements[size_t(index)];
    {
        m_loadingPlacement = true;
        const QSignalBlocker blockList(m_placementList);
        m_placementList->setCurrentRow(index);
        m_mode->setCurrentIndex(placement.mode);
        m_pages->setText(placement.pagesText);
        m_edge->setCurrentIndex(placement.edge == StraddleEdge::Left ? 1 : 0);
        if (placement.mode == AtKeyword) {
            m_occurrence->setCurrentIndex(int(placement.occurrence));
            m_offsetX->setValue(placement.offsetMm.x());
            m_offsetY->setValue(placement.offsetMm.y());
            m_keyword->setText(placement.keyword);
            if (m_keywordHits.count(placement.keyword) > 0)
                m_shownKeyword = placement.keyword;
        }
        // Only 本页 ties a placement to a page; other modes leave the page shown as it is.
        if (placement.mode == ThisPage && m_page->value() != placement.page + 1)
            m_page->setValue(placement.page + 1);
        m_view->setCentreMm(placement.centreMm);
        SyncPosition(m_view->centreMm());
        m_loadingPlacement = false;
    }
    // The page may hold the position only within its bounds.
    StoreControls();
    UpdateControlsEnabled();
    UpdateSlice();
    UpdatePlacementsShown();
}

// The label is set before LoadPlacement() selects the row, so the new row is never shown blank.
void StampPdfDialog::AddPlacement(const Placement& placement)
{
    m_placements.push_back(placement);
    m_placementList->addItem(QString());
    const int row = int(m_placements.size()) - 1;
    m_placementList->item(row)->setText(PlacementLabel(row));
    LoadPlacement(row);
}

void StampPdfDialog::RemovePlacement()
{
    // At least one placement always stays, and Save() takes the first as the request's own seal.
    if (m_placements.size() < 2)
        return;
    const int removed = m_current;
    m_placements.erase(m_placements.begin() + removed);
    {
        const QSignalBlocker block(m_placementList);
        delete m_placementList->takeItem(removed);
    }
    // No placement is current until LoadPlacement() picks one, so a StoreControls() in between
    // writes nowhere.
    m_current = -1;
    // The row that took the removed one's place is selected, or the new last row when the last was
    // removed.
    LoadPlacement(std::min(removed, int(m_placements.size()) - 1));
    // Every label after the removed row is renumbered.
    for (int row = 0; row < int(m_placements.size()); ++row)
        m_placementList->item(row)->setText(PlacementLabel(row));
}

QString StampPdfDialog::PlacementLabel(int index) const
{
    const Placement& p = m_placements.at(size_t(index));
    const QString at = tr("%1, %2 毫米").arg(p.centreMm.x(), 0, 'f', 1).arg(p.centreMm.y(), 0, 'f', 1);
    // Example: an empty text gives 全部页面 and "3-5" gives 第 3-5 页; used by the cross-page and
    // keyword labels.
    const QString pages = p.pagesText.trimmed().isEmpty() ? tr("全部页面") : tr("第 %1 页").arg(p.pagesText.trimmed());
    QString text;
    switch (p.mode) {
    case ThisPage: text = tr("第 %1 页，%2").arg(p.page + 1).arg(at); break;
    case ChosenPages: text = tr("指定页面 %1，%2").arg(p.pagesText.trimmed(), at); break;
    case AllPages: text = tr("全部页面，%1").arg(at); break;
    case CrossPage:
        text = (p.edge == StraddleEdge::Left ? tr("骑缝章（左边），%1，Y %2 毫米") : tr("骑缝章（右边），%1，Y %2 毫米"))
                   .arg(pages)
                   .arg(p.centreMm.y(), 0, 'f', 1);
        break;
    case AtKeyword: {
        const QString which = p.occurrence == KeywordOccurrence::First ? tr("第一处")
            : p.occurrence == KeywordOccurrence::Last                  ? tr("最后一处")
                                                                       : tr("全部");
        text = tr("关键字“%1”（%2），%3").arg(p.keyword, which, pages);
        break;
    }
    }
    return QStringLiteral("%1. %2").arg(index + 1).arg(text);
}

void StampPdfDialog::UpdateControlsEnabled()
{
    // Keyword placements take their position from the hits, so the position fields and the mode
    // are locked for them; a cross-page seal sits at the edge, so only its height can be edited.
    const Mode mode = m_placements.at(size_t(m_current)).mode;
    m_mode->setEnabled(mode != AtKeyword);
    m_pages->setEnabled(mode == ChosenPages || mode == CrossPage || mode == AtKeyword);
    m_x->setEnabled(mode != CrossPage && mode != AtKeyword);
    m_y->setEnabled(mode != AtKeyword);
    m_edge->setEnabled(mode == CrossPage);
    m_removePlacement->setEnabled(m_placements.size() > 1);
}

// Centres on `page` for a keyword placement, using the hits from the last search for its keyword
// and offset by the placement's offset.
std::vector<QPointF> StampPdfDialog::KeywordCentres(const Placement& placement, int page) const
{
    std::vector<QPointF> centres;
    const auto found = m_keywordHits.find(placement.keyword);
    const std::optional<std::vector<int>> pages = PagesOf(placement, nullptr);
    if (found == m_keywordHits.end() || !pages)
        return centres;
    std::vector<const KeywordHit*> chosen;
    // binary_search requires the page list to be in ascending order.
    for (const KeywordHit& hit : found->second)
        if (std::binary_search(pages->begin(), pages->end(), hit.pageIndex))
            chosen.push_back(&hit);
    // First and last are chosen after the page filter. Example: hits on pages 1, 3 and 5 with
    // pages 3-5 and 最后一处 give only page 5.
    if (!chosen.empty() && placement.occurrence == KeywordOccurrence::First)
        chosen.resize(1);
    else if (!chosen.empty() && placement.occurrence == KeywordOccurrence::Last)
        chosen.erase(chosen.begin(), chosen.end() - 1);
    for (const KeywordHit* hit : chosen)
        if (hit->pageIndex == page)
            centres.push_back(hit->boxMm.center() + placement.offsetMm);
    return centres;
}

void StampPdfDialog::UpdatePlacementsShown()
{
    if (!m_view || !m_loaded || m_placements.empty())
        return;
    const int page = m_page->value() - 1;
    const QSizeF pageMm = m_document->pagePointSize(page) * (25.4 / 72);
    const QSizeF sealMm(m_size.widthMm, m_size.heightMm);
    std::vector<StampPageView::OtherSeal> others;
    for (int i = 0; i < int(m_placements.size()); ++i) {
        const Placement& p = m_placements[size_t(i)];
        const bool selected = i == m_current;
        // Keyword seals are listed even when selected: they do not follow the pointer and are
        // drawn at full strength.
        if (p.mode == AtKeyword) {
            for (const QPointF& centre : KeywordCentres(p, page))
                others.push_back({ShownSealAt(centre, sealMm), selected});
            continue;
        }
        // The selected one is the seal that moves.
        if (selected)
            continue;
        const std::optional<std::vector<int>> pages = PagesOf(p, nullptr);
        if (!pages)
            continue;
        const auto at = std::find(pages->begin(), pages->end(), page);
        if (at == pages->end())
            continue;
        // A cross-page slice is placed by its position among the pages and by the ink span known
        // so far, {0, 0} until measured.
        if (p.mode == CrossPage)
            others.push_back({CrossPageSlice(pageMm.width(), p.centreMm.y(), sealMm, m_inkSpanMm,
                                             int(at - pages->begin()), int(pages->size()), p.edge),
                              false});
        else
            others.push_back({ShownSealAt(p.centreMm, sealMm), false});
    }
    m_view->setOtherSeals(std::move(others));
    // The moving seal is hidden while a keyword placement is selected, so a drag cannot move a
    // seal that is placed by its hits.
    m_view->setSealShown(m_placements.at(size_t(m_current)).mode != AtKeyword);
    std::vector<QRectF> boxes;
    // Outlines are drawn only for the keyword last found or loaded with a placement, and only on
    // the shown page.
    const auto found = m_keywordHits.find(m_shownKeyword);
    if (found != m_keywordHits.end())
        for (const KeywordHit& hit : found->second)
            if (hit.pageIndex == page)
                boxes.push_back(hit.boxMm);
    m_view->setKeywordBoxes(std::move(boxes));
}

void StampPdfDialog::FindKeywordClicked()
{
    const QString keyword = m_keyword->text().trimmed();
    if (!m_loaded)
        return;
    if (keyword.isEmpty()) {
        m_keywordStatus->setText(tr("请输入要查找的文字"));
        return;
    }
    m_keywordStatus->setText(tr("正在查找“%1”…").arg(keyword));
    m_searching = true;
    const QString path = m_source;
    const bool ocr = m_ocr->isChecked();
    // The search covers every page, with all occurrences; the page list and occurrence of each
    // placement are applied later, in KeywordCentres().
    std::vector<int> pages(static_cast<size_t>(PageCount()));
    for (int i = 0; i < int(pages.size()); ++i)
        pages[size_t(i)] = i;
    // Read and searched off the window's thread; the latest search wins.
    m_searchWatcher.setFuture(RenderService::run<KeywordSearch>([path, keyword, pages, ocr](QPromise<KeywordSearch>& promise) {
        QFile file(path);
        // A file that cannot be read is refused by the search in its own words.
        const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        if (promise.isCanceled())
            return;
        promise.addResult(KeywordSearch{keyword, FindKeyword(bytes, keyword, pages, KeywordOccurrence::All, path, ocr)});
    }));
}

void StampPdfDialog::KeywordFound()
{
    const QFuture<KeywordSearch> future = m_searchWatcher.future();
    if (future.isCanceled() || future.resultCount() < 1)
        return;
    const KeywordSearch search = future.result();
    m_searching = false;
    // A search that fails or finds nothing removes earlier hits for the same keyword, so
    // placements made from them show no seal.
    if (search.result.failure || search.result.hits.empty()) {
        m_keywordHits.erase(search.keyword);
        if (m_shownKeyword == search.keyword)
            m_shownKeyword.clear();
        m_keywordStatus->setText(search.result.failure ? StampFailureText(*search.result.failure)
                                                       : tr("未找到“%1”").arg(search.keyword));
    } else {
        m_keywordHits[search.keyword] = search.result.hits;
        m_shownKeyword = search.keyword;
        // Collapses runs of hits on the same page. Example: hits on pages 2, 2 and 5 give "2、5".
        QStringList pages;
        for (const KeywordHit& hit : search.result.hits) {
            const QString page = QString::number(hit.pageIndex + 1);
            if (pages.isEmpty() || pages.last() != page)
                pages << page;
        }
        m_keywordStatus->setText(
            tr("找到 %1 处：第 %2 页").arg(search.result.hits.size()).arg(pages.join(tr("、"))));
        // Shown where it is, when the page on show does not have it.
        const int shown = m_page->value() - 1;
        const bool onShownPage = std::any_of(search.result.hits.begin(), search.result.hits.end(),
                                             [shown](const KeywordHit& hit) { return hit.pageIndex == shown; });
        // The view jumps to the first hit, unless the selected placement is 本页, whose page would
        // then move with it.
        if (!onShownPage && m_placements.at(size_t(m_current)).mode != ThisPage)
            m_page->setValue(search.result.hits.front().pageIndex + 1);
    }
    m_addKeyword->setEnabled(m_keywordHits.count(m_keyword->text().trimmed()) > 0);
    UpdatePlacementsShown();
}

QString StampPdfDialog::keywordStatusText() const
{
    return m_keywordStatus->text();
}

SealStamp StampPdfDialog::PlacedStamp(const Placement& p) const
{
    SealStamp stamp;
    stamp.sealSizeMm = QSizeF(m_size.widthMm, m_size.heightMm);
    stamp.centreMm = p.centreMm;
    stamp.straddle = p.mode == CrossPage;
    stamp.straddleEdge = p.edge;
    // Keyword fields go into the stamp only for keyword placements.
    if (p.mode == AtKeyword) {
        stamp.keyword = p.keyword;
        stamp.occurrence = p.occurrence;
        stamp.keywordOffsetMm = p.offsetMm;
        stamp.ocr = p.ocr;
    }
    return stamp;
}

std::optional<SealStamp> StampPdfDialog::StampOf(int index, QString* error) const
{
    const Placement& p = m_placements.at(size_t(index));
    StampFailure failure;
    const std::optional<std::vector<int>> pages = PagesOf(p, &failure);
    if (!pages) {
        *error = StampFailureText(failure);
        // When there are several placements the message names the failing one, counting from 1.
        if (m_placements.size() > 1)
            *error = tr("第 %1 个位置：%2").arg(index + 1).arg(*error);
        return std::nullopt;
    }
    SealStamp stamp = PlacedStamp(p);
    stamp.pages = *pages;
    // A keyword on every page when none are named.
    if (p.mode == AtKeyword && p.pagesText.trimmed().isEmpty())
        stamp.pages.clear();
    return stamp;
}

// The ink span is measured only when requested, because only a cross-page seal divides it.
StampPdfDialog::DrawnStampSeal StampPdfDialog::DrawStampSeal(const SealDesign& design, const PhysicalSize& size,
                                                             bool withInkSpan)
{
    SealRenderer renderer;
    DrawnStampSeal seal;
    seal.pdf = SealPdfDocument(renderer, design.record, size, design.extension);
    if (withInkSpan)
        seal.inkSpan = SealInkSpan(renderer, design.record, design.extension, size);
    renderer.ReleaseRenderResources();
    return seal;
}

// Every seal in the request shares one seal PDF and one ink span.
void StampPdfDialog::DrawnStampSeal::giveTo(StampRequest& request) const
{
    request.sealPdf = pdf;
    request.inkSpanMm = inkSpan;
    for (SealStamp& seal : request.moreSeals) {
        seal.sealPdf = pdf;
        seal.inkSpanMm = inkSpan;
    }
}

QPlainTextEdit* StampPdfDialog::signatureList() const
{
    return m_signatures->list();
}

QString StampPdfDialog::statusText() const
{
    return m_status->text();
}

StampSaveResult StampPdfDialog::Save()
{
    StampSaveResult result;
    // Every placement, the first as the request's own seal.
    StoreControls();
    std::vector<SealStamp> stamps;
    for (int i = 0; i < int(m_placements.size()); ++i) {
        std::optional<SealStamp> stamp = StampOf(i, &result.message);
        if (!stamp) {
            // Stops at the first placement whose pages cannot be parsed; nothing is written.
            m_reportError(result.message);
            return result;
        }
        stamps.push_back(std::move(*stamp));
    }
    // Signing settings are saved before the certificate check, so they are kept even when the save
    // is refused.
    m_signing->saveSettings();
    const bool signing = m_signing->isSigning();
    const SigningChoice choice = m_signing->choice();
    if (signing && choice.p12Path.isEmpty()) {
        result.message = tr("请选择签名用的证书文件（.p12 或 .pfx）");
        m_reportError(result.message);
        return result;
    }
    const QString output = m_chooseOutput(SuggestedOutput(m_source));
    if (output.isEmpty())
        return result;
    StampRequest request;
    request.sourcePath = m_source;
    request.outputPath = output;
    // There is always at least one placement. The first fills the SealStamp part of the request
    // and the rest go into moreSeals.
    static_cast<SealStamp&>(request) = stamps.front();
    request.moreSeals.assign(stamps.begin() + 1, stamps.end());
    // Refused as stamping and signing refuse it (the source under any name
    // among them), before the question whether to replace a file.
    if (const std::optional<StampFailure> refused = CheckStampRequest(request)) {
        result.message = StampFailureText(*refused);
        m_reportError(result.message);
        return result;
    }
    // Refusing to replace leaves an empty, failed result with no message and no error shown.
    if (QFileInfo::exists(output) && m_confirmReplace && !m_confirmReplace(output))
        return result;
    ProgressWork::Options options;
    options.title = tr("盖章到PDF");
    options.label = signing ? tr("正在盖章并签名...") : tr("正在盖章...");
    const SealDesign design {m_record, m_extension};
    const PhysicalSize size = m_size;
    const QString trustedRoots = m_signatures->trustedRoots();
    // The findings on the file written, checked on the working thread.
    QStringList written;
    bool wrongPassword = false;
    // Repeats only when signing failed because of a wrong password; the request, and the seal
    // already drawn in it, are reused.
    do {
        // The password is asked for last (again when it was wrong), and is
        // gone when the signing is done.
        std::optional<QByteArray> password;
        if (signing) {
            // The prompt's wording depends on this flag, which is true only while it is asked
            // again.
            m_passwordWasWrong = wrongPassword;
            password = m_askPassword(choice.p12Path);
            m_passwordWasWrong = false;
            if (!password) {
                m_status->setText(tr("已取消，未保存"));
                result = {};
                result.cancelled = true;
                return result;
            }
        }
        wrongPassword = false;
        ProgressWork::Run(this, options, [&](const ProgressWork::Reporter& report) {
            // The seal is drawn here, once, off the window's thread, waiting
            // for its pictures (a stamp never leaves out one still being read).
            if (request.sealPdf.isEmpty()) {
                // The ink span is needed when any seal, whether the first or one in moreSeals,
                // straddles.
                const bool straddles = request.straddle
                    || std::any_of(request.moreSeals.begin(), request.moreSeals.end(),
                                   [](const SealStamp& seal) { return seal.straddle; });
                DrawStampSeal(design, size, straddles).giveTo(request);
            }
            // The progress callback also calls the worker hook, once for each step reported.
            request.progress = [&report](int done, int total) {
                CallWorkerHook();
                return report(done, total);
            };
            if (password) {
                const SignResult done = SignWithChoice(request, choice, std::move(*password));
                result = {done.ok, done.cancelled, done.failure ? SignFailureText(*done.failure) : QString()};
                // Only this error repeats the loop; every other failure ends it and is reported
                // below.
                wrongPassword = done.failure && done.failure->error == SignError::WrongPassword;
            } else {
                const StampResult done = StampPdf(request);
                result = {done.ok, done.cancelled,
                          done.failure                   ? StampFailureText(*done.failure)
                              : done.unsignedAfterSignatures ? UnsignedChangeNoticeText(request.sourcePath)
                                                             : QString()};
            }
            // The written file is checked on the working thread against the roots read before the
            // work, so the window shows the new file's signatures.
            if (result.ok)
                written = SignatureFindingsOf(output, trustedRoots);
        });
    } while (wrongPassword);
    if (result.ok)
        m_signatures->showFindings(output, written);
    if (result.ok) {
        QString status = signing ? tr("已签名并保存：%1").arg(QFileInfo(output).fileName())
                                 : tr("已保存：%1").arg(QFileInfo(output).fileName());
        // Stamped into a signed PDF without signing: said as the command line says it.
        if (!result.message.isEmpty())
            status += QLatin1Char('\n') + result.message;
        // A success message with something in it is the notice that unsigned changes were made to
        // a signed file; it goes under the saved line.
        m_status->setText(status);
    } else if (result.cancelled) {
        m_status->setText(tr("已取消，未保存"));
    } else {
        // No earlier "saved" stays on show over a save that failed.
        m_status->clear();
        m_reportError(result.message);
    }
    return result;
}

} // namespace vermilion
