#include "StampPdfDialog.h"

#include "FileMessageText.h"
#include "PageSelection.h"
#include "SealInkSpan.h"
#include "SealRenderer.h"
#include "StampPageView.h"
#include "VectorExport.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace vermilion {

namespace {

constexpr double ScreenPixelsPerMm = 96.0 / 25.4;

} // namespace

StampPdfDialog::StampPdfDialog(const QString& pdfPath, const SealTemplate& record, const SealExtension& extension,
                               const PhysicalSize& size, QWidget* parent)
    : QDialog(parent)
    , m_source(pdfPath)
    , m_record(record)
    , m_extension(extension)
    , m_size(size)
    , m_renderer(std::make_unique<SealRenderer>())
{
    setWindowTitle(tr("盖章到PDF - %1").arg(QFileInfo(pdfPath).fileName()));
    QString error;
    if (PdfPageCount(pdfPath, &error) < 0) {
        m_loadError = error;
    } else if (m_document.load(pdfPath) != QPdfDocument::Error::None || m_document.pageCount() < 1) {
        m_loadError = tr("打开失败 %1：无法显示该 PDF").arg(pdfPath);
    } else {
        m_loaded = true;
    }
    m_chooseOutput = [this](const QString& suggested) {
        return QFileDialog::getSaveFileName(this, tr("保存盖章后的PDF"), suggested,
                                            tr("PDF文档(*.pdf)"));
    };
    m_reportError = [this](const QString& message) {
        QMessageBox box(QMessageBox::Critical, tr("错误"), ShownFileMessage(message), QMessageBox::Ok, this);
        box.exec();
    };

    m_page = new QSpinBox(this);
    m_page->setRange(1, std::max(1, m_document.pageCount()));
    m_page->setSuffix(QStringLiteral(" / %1").arg(m_document.pageCount()));
    m_zoom = new QComboBox(this);
    for (int percent : {50, 75, 100, 150, 200})
        m_zoom->addItem(QStringLiteral("%1%").arg(percent), percent);
    m_zoom->setCurrentIndex(2);
    m_x = new QDoubleSpinBox(this);
    m_y = new QDoubleSpinBox(this);
    for (QDoubleSpinBox* box : {m_x, m_y}) {
        box->setDecimals(1);
        box->setSingleStep(StampPageView::KeyStepMm);
        box->setSuffix(tr(" 毫米"));
        box->setRange(0, 10000);
    }
    m_mode = new QComboBox(this);
    m_mode->addItems({tr("本页"), tr("指定页面"), tr("全部页面"),
                      tr("骑缝章")});
    m_pages = new QLineEdit(this);
    m_pages->setPlaceholderText(tr("如 1,3-5"));
    m_pages->setEnabled(false);
    m_save = new QPushButton(tr("保存(&S)..."), this);
    m_status = new QLabel(this);

    auto* controls = new QFormLayout;
    controls->addRow(tr("页面(&G):"), m_page);
    controls->addRow(tr("缩放(&Z):"), m_zoom);
    controls->addRow(tr("图章中心 X(&X):"), m_x);
    controls->addRow(tr("图章中心 Y(&Y):"), m_y);
    controls->addRow(tr("盖章(&M):"), m_mode);
    controls->addRow(tr("页码(&P):"), m_pages);
    auto* side = new QVBoxLayout;
    side->addLayout(controls);
    side->addWidget(new QLabel(tr("拖动图章或用方向键（每次0.5毫米）定位；\n位置从页面左上角量起。"), this));
    side->addStretch();
    side->addWidget(m_status);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->addButton(m_save, QDialogButtonBox::ActionRole);
    side->addWidget(buttons);

    m_view = new StampPageView;
    m_scroll = new QScrollArea(this);
    m_scroll->setWidget(m_view);
    m_scroll->setAlignment(Qt::AlignCenter);
    m_scroll->setBackgroundRole(QPalette::Dark);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(m_scroll, 1);
    layout->addLayout(side);
    resize(1000, 720);

    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_save, &QPushButton::clicked, this, [this] { Save(); });
    connect(m_page, &QSpinBox::valueChanged, this, [this] { ShowPage(); });
    connect(m_zoom, &QComboBox::currentIndexChanged, this, [this] { ShowPage(); });
    connect(m_mode, &QComboBox::currentIndexChanged, this, [this](int mode) {
        m_pages->setEnabled(mode == ChosenPages || mode == CrossPage);
        m_x->setEnabled(mode != CrossPage);
        UpdateSlice();
    });
    connect(m_pages, &QLineEdit::textChanged, this, [this] { UpdateSlice(); });
    connect(m_view, &StampPageView::centreChanged, this, [this](const QPointF& centre) { SyncPosition(centre); });
    connect(m_x, &QDoubleSpinBox::valueChanged, this,
            [this](double x) { m_view->setCentreMm(QPointF(x, m_view->centreMm().y())); });
    connect(m_y, &QDoubleSpinBox::valueChanged, this,
            [this](double y) { m_view->setCentreMm(QPointF(m_view->centreMm().x(), y)); });

    if (m_loaded) {
        ShowPage();
        // Near the lower right, where a seal usually goes.
        const QSizeF page = m_document.pagePointSize(0) * (25.4 / 72);
        m_view->setCentreMm(QPointF(page.width() * 0.7, page.height() * 0.8));
    }
    m_save->setEnabled(m_loaded);
}

StampPdfDialog::~StampPdfDialog() = default;

QString StampPdfDialog::SuggestedOutput(const QString& source)
{
    const QFileInfo info(source);
    QString base = info.fileName();
    if (base.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        base.chop(4);
    return info.dir().filePath(base + tr("-盖章.pdf"));
}

double StampPdfDialog::PixelsPerMm() const
{
    return ScreenPixelsPerMm * m_zoom->currentData().toInt() / 100.0;
}

void StampPdfDialog::ShowPage()
{
    if (!m_loaded)
        return;
    const int page = m_page->value() - 1;
    const QSizeF pageMm = m_document.pagePointSize(page) * (25.4 / 72);
    const double ppm = PixelsPerMm();
    const QImage image = m_document.render(page, QSize(qRound(pageMm.width() * ppm), qRound(pageMm.height() * ppm)));
    const QPointF centre = m_view->centreMm();
    m_view->setPage(image, pageMm, ppm);
    const QImage seal = m_renderer->RenderSealImage(m_record, m_extension, qRound(m_size.widthMm * ppm), qRound(m_size.heightMm * ppm));
    m_view->setSeal(seal, QSizeF(m_size.widthMm, m_size.heightMm));
    const std::pair<double, double> ink = SealInkSpan(*m_renderer, m_record, m_extension, m_size);
    m_view->setInkSpan(ink.first, ink.second);
    m_x->setMaximum(pageMm.width());
    m_y->setMaximum(pageMm.height());
    m_view->setCentreMm(centre);
    UpdateSlice();
}

void StampPdfDialog::SyncPosition(const QPointF& centre)
{
    const QSignalBlocker bx(m_x);
    const QSignalBlocker by(m_y);
    m_x->setValue(centre.x());
    m_y->setValue(centre.y());
}

std::optional<std::vector<int>> StampPdfDialog::SelectedPages(QString* error) const
{
    const int count = m_document.pageCount();
    switch (m_mode->currentIndex()) {
    case ThisPage:
        return std::vector<int>{m_page->value() - 1};
    case AllPages:
        return ParsePageList(QStringLiteral("all"), count, error);
    case CrossPage:
        return ParsePageList(m_pages->text().trimmed().isEmpty() ? QStringLiteral("all") : m_pages->text(), count, error);
    default:
        return ParsePageList(m_pages->text(), count, error);
    }
}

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
    m_view->setSlice(std::max(index, 0), pages && index >= 0 ? int(pages->size()) : 0);
}

StampResult StampPdfDialog::Save()
{
    StampResult result;
    QString error;
    const std::optional<std::vector<int>> pages = SelectedPages(&error);
    if (!pages) {
        result.message = error;
        m_reportError(error);
        return result;
    }
    const QString output = m_chooseOutput(SuggestedOutput(m_source));
    if (output.isEmpty())
        return result;

    StampRequest request;
    request.sourcePath = m_source;
    request.outputPath = output;
    request.sealPdf = SealPdfDocument(*m_renderer, m_record, m_size, m_extension);
    request.sealSizeMm = QSizeF(m_size.widthMm, m_size.heightMm);
    request.centreMm = m_view->centreMm();
    request.pages = *pages;
    request.straddle = m_mode->currentIndex() == CrossPage;
    if (request.straddle)
        request.inkSpanMm = SealInkSpan(*m_renderer, m_record, m_extension, m_size);
    QProgressDialog progress(tr("正在盖章..."), tr("取消"), 0, int(pages->size()), this);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(500);
    request.progress = [&progress](int done, int total) {
        progress.setMaximum(total);
        progress.setValue(done);
        return !progress.wasCanceled();
    };
    result = StampPdf(request);
    progress.reset();
    if (result.ok)
        m_status->setText(tr("已保存：%1").arg(QFileInfo(output).fileName()));
    else if (result.cancelled)
        m_status->setText(tr("已取消，未保存"));
    else
        m_reportError(result.message);
    return result;
}

} // namespace vermilion
