/*
 * Provides the font chooser behind the seal font property: a searchable face list, bold, italic
 * and underline boxes, and a preview that draws the face name in four sizes. The face list is
 * built on first use into a cache shared by all dialogs, with the seal name first and then system
 * families, and is kept until ReleaseFaceNames. The dialog works on m_lf. The first show fills the
 * controls from it, and every list, checkbox or Enter-search change writes back into m_lf and
 * rebuilds the four preview fonts that CFontPreview draws.
 */
#include "SealFontSelectDlg.h"

#include "PropertyGridProperty.h"
#include "SealDefaults.h"
#include "SealFontLoader.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace vermilion {

namespace {

// Shared by every dialog. It is built on the first FaceNames call, dropped by ReleaseFaceNames,
// and rebuilt on the next call, and g_faceNameBuilds counts those builds.
std::unique_ptr<QStringList> g_pFaceNames;
int g_faceNameBuilds = 0;

QString SealFaceName()
{
    return QString::fromUtf16(SealFontFaceName);
}

// The face list in the order shown: the seal font first, the rest sorted
// with letter case ignored.
QStringList ShownFaceOrder(const QStringList& names)
{
    QStringList sorted;
    QStringList rest;
    const QString seal = SealFaceName();
    for (const QString& name : names) {
        // Only the first seal entry is kept, and only if the input has one. Later copies of it are
        // dropped, while duplicates of other names stay.
        if (name == seal) {
            if (sorted.isEmpty())
                sorted.append(name);
        } else {
            rest.append(name);
        }
    }
    // Case-folded order with a case-sensitive tie-break: "arial", "Batang", "Arial" sort to
    // "Arial", "arial", "Batang", since 'A' precedes 'a'.
    std::stable_sort(rest.begin(), rest.end(), [](const QString& a, const QString& b) {
        const int folded = QString::compare(a, b, Qt::CaseInsensitive);
        return folded != 0 ? folded < 0 : QString::compare(a, b, Qt::CaseSensitive) < 0;
    });
    return sorted + rest;
}

} // namespace

// ---------------------------------------------------------------------------

CFontPreview::CFontPreview(CSealFontSelectDlg* dialog)
    : QFrame(dialog)
    , m_dialog(dialog)
{
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Sunken);
    setAccessibleName(tr("预览"));
    setMinimumSize(200, 150);
}

QList<QRect> CFontPreview::BandRects() const
{
    QList<QRect> bands;
    if (!m_dialog->HasPreviewFonts())
        return bands;
    const QRect item = contentsRect();
    const QString sample = m_dialog->m_lf.faceName;
    int heights[4];
    int total = 0;
    for (int i = 0; i < 4; ++i) {
        const QFontMetrics metrics(m_dialog->PreviewFont(i));
        const float measured = float(metrics.height());
        // Each band is 1.2 times its font's line height, truncated, so a 20 px line gives a 24 px
        // band.
        heights[i] = int(measured * 1.2f);
        total += heights[i];
    }
    // The stack is centred vertically: four 24 px bands (96 px) in a 150 px content area start 27
    // px down. A taller stack starts above the top and is clipped when painted.
    int y = item.top() + (item.height() - total) / 2;
    for (int i = 0; i < 4; ++i) {
        bands.append(QRect(QPoint(item.left() + 2, y), QPoint(item.right() - 2, y + heights[i] - 1)));
        y += heights[i];
    }
    return bands;
}

void CFontPreview::paintEvent(QPaintEvent* event)
{
    {
        // The painter lives in its own block so it is finished before QFrame::paintEvent draws the
        // sunken frame over the white fill.
        QPainter painter(this);
        const QRect item = contentsRect();
        painter.fillRect(item, Qt::white);
        if (m_dialog->HasPreviewFonts()) {
            painter.setClipRect(item);
            painter.setPen(Qt::black);
            const QList<QRect> bands = BandRects();
            for (int i = 0; i < bands.size(); ++i) {
                painter.setFont(m_dialog->PreviewFont(i));
                painter.drawText(bands.at(i), Qt::AlignCenter | Qt::TextSingleLine, m_dialog->m_lf.faceName);
            }
        }
    }
    QFrame::paintEvent(event);
}

// ---------------------------------------------------------------------------

CSealFontSelectDlg::CSealFontSelectDlg(QWidget* parent)
    : QDialog(parent)
    , m_lf(DefaultGuiLogFont())
{
    setWindowTitle(tr("字体"));
    setObjectName(QStringLiteral("fontSelectDialog"));

    m_editSearch = new QLineEdit(this);
    m_editSearch->setObjectName(QStringLiteral("searchBox"));
    m_editSearch->setAccessibleName(tr("搜索字体"));
    m_editSearch->setPlaceholderText(tr("输入字体名称后按回车"));
    // Typed text is limited to the same MaxFaceNameUnits that chosen faces are cut to.
    m_editSearch->setMaxLength(MaxFaceNameUnits);
    // The filter catches Enter here so it runs a search instead of pressing the default OK button.
    m_editSearch->installEventFilter(this);

    m_listFonts = new QListWidget(this);
    m_listFonts->setObjectName(QStringLiteral("faceList"));
    m_listFonts->setAccessibleName(tr("字体"));
    m_listFonts->setSelectionMode(QAbstractItemView::SingleSelection);
    m_listFonts->setUniformItemSizes(true);

    m_checkBold = new QCheckBox(tr("加粗"), this);
    m_checkItalic = new QCheckBox(tr("倾斜"), this);
    m_checkUnderline = new QCheckBox(tr("下划线"), this);

    m_preview = new CFontPreview(this);

    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);

    m_buttonOk = new QPushButton(tr("确定"), this);
    m_buttonOk->setDefault(true);
    m_buttonCancel = new QPushButton(tr("取消"), this);

    auto* left = new QVBoxLayout;
    left->setSpacing(4);
    left->addWidget(m_editSearch);
    left->addWidget(m_listFonts, 1);

    auto* checks = new QHBoxLayout;
    checks->addWidget(m_checkBold);
    checks->addWidget(m_checkItalic);
    checks->addWidget(m_checkUnderline);
    checks->addStretch(1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_buttonOk);
    buttons->addWidget(m_buttonCancel);

    auto* right = new QVBoxLayout;
    right->setSpacing(6);
    right->addWidget(m_preview, 1);
    right->addLayout(checks);
    right->addWidget(line);
    right->addLayout(buttons);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(8);
    layout->addLayout(left, 2);
    layout->addLayout(right, 3);

    setTabOrder(m_buttonOk, m_buttonCancel);
    setTabOrder(m_buttonCancel, m_listFonts);
    setTabOrder(m_listFonts, m_checkBold);
    setTabOrder(m_checkBold, m_checkItalic);
    setTabOrder(m_checkItalic, m_checkUnderline);
    setTabOrder(m_checkUnderline, m_editSearch);

    resize(560, 360);

    connect(m_buttonOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_buttonCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_listFonts, &QListWidget::itemSelectionChanged, this, &CSealFontSelectDlg::OnSelchangeFontList);
    // clicked fires only on user action, so the setChecked calls in OnInitDialog do not rewrite
    // m_lf.
    connect(m_checkBold, &QCheckBox::clicked, this, &CSealFontSelectDlg::OnBold);
    connect(m_checkItalic, &QCheckBox::clicked, this, &CSealFontSelectDlg::OnItalic);
    connect(m_checkUnderline, &QCheckBox::clicked, this, &CSealFontSelectDlg::OnUnderline);
}

CSealFontSelectDlg::~CSealFontSelectDlg() = default;

const QStringList& CSealFontSelectDlg::FaceNames()
{
    if (!g_pFaceNames) {
        auto names = std::make_unique<QStringList>();
        const QString seal = SealFaceName();
        const QString sealFamily = LoadSealFontFamily();
        names->append(seal);
        const QStringList families = QFontDatabase::families();
        for (const QString& family : families) {
            // Skips empty and '@'-prefixed names, the seal name itself, the loaded seal family
            // (compared case-insensitively) and private families, so the seal font is listed once,
            // under the seal name.
            if (family.isEmpty() || family.startsWith(QLatin1Char('@')) || family == seal)
                continue;
            if (!sealFamily.isEmpty() && family.compare(sealFamily, Qt::CaseInsensitive) == 0)
                continue;
            if (QFontDatabase::isPrivateFamily(family))
                continue;
            names->append(family);
        }
        g_pFaceNames = std::move(names);
        ++g_faceNameBuilds;
    }
    return *g_pFaceNames;
}

int CSealFontSelectDlg::FaceNameListBuildCount()
{
    return g_faceNameBuilds;
}

void CSealFontSelectDlg::ReleaseFaceNames()
{
    g_pFaceNames.reset();
}

void CSealFontSelectDlg::showEvent(QShowEvent* event)
{
    // Controls are filled on the first show only. Whatever m_lf holds after construction is what
    // the dialog starts from, and showing it again keeps the user's state.
    if (!m_bInitialized) {
        m_bInitialized = true;
        OnInitDialog();
    }
    QDialog::showEvent(event);
}

void CSealFontSelectDlg::OnInitDialog()
{
    m_checkBold->setChecked(m_lf.weight == FontWeightBold);
    m_checkItalic->setChecked(m_lf.italic != 0);
    m_checkUnderline->setChecked(m_lf.underline != 0);

    m_listFonts->clear();
    m_listFonts->addItems(ShownFaceOrder(FaceNames()));

    // With start 0 the search begins at row 1 and wraps to row 0 last, matching a case-insensitive
    // prefix, so an empty face selects row 1 when there are two or more rows. Signals are blocked,
    // so m_lf keeps the stored face even when the match is only a prefix. If nothing matches, the
    // face falls back to the default GUI face, but the selection is not moved to it.
    if (SelectString(0, m_lf.faceName) < 0)
        m_lf.faceName = CutToUnits(DefaultGuiLogFont().faceName, MaxFaceNameUnits);
    m_editSearch->setText(m_lf.faceName);
    RebuildPreviewFonts();
    m_listFonts->setFocus();
}

int CSealFontSelectDlg::SelectString(int start, const QString& prefix)
{
    const int count = m_listFonts->count();
    if (count == 0)
        return -1;
    // A start outside the list begins at row 0; otherwise the search begins just after `start` and
    // wraps once round the list.
    const int first = (start < 0 || start >= count) ? 0 : start + 1;
    int found = -1;
    for (int n = 0; n < count && found < 0; ++n) {
        const int row = (first + n) % count;
        if (m_listFonts->item(row)->text().startsWith(prefix, Qt::CaseInsensitive))
            found = row;
    }
    if (found >= 0) {
        // Blocking signals keeps itemSelectionChanged from firing, so callers that want m_lf
        // updated must call OnSelchangeFontList themselves, as the Enter handler does.
        const QSignalBlocker blocker(m_listFonts);
        m_listFonts->setCurrentRow(found, QItemSelectionModel::ClearAndSelect);
        m_listFonts->scrollToItem(m_listFonts->item(found), QAbstractItemView::PositionAtCenter);
        m_listFonts->viewport()->update();
    }
    return found;
}

void CSealFontSelectDlg::OnSelchangeFontList()
{
    const QList<QListWidgetItem*> selected = m_listFonts->selectedItems();
    const QString text = selected.isEmpty() ? QString() : selected.first()->text();
    // An empty selection leaves the face as it was but still rebuilds the previews.
    if (!text.isEmpty()) {
        m_lf.faceName = CutToUnits(text, MaxFaceNameUnits);
        // During an Enter search the box keeps the text as typed rather than the full matched
        // name.
        if (!m_bFromSearchBox)
            m_editSearch->setText(text);
    }
    RebuildPreviewFonts();
}

void CSealFontSelectDlg::OnBold()
{
    m_lf.weight = m_checkBold->isChecked() ? FontWeightBold : FontWeightNormal;
    RebuildPreviewFonts();
}

void CSealFontSelectDlg::OnItalic()
{
    m_lf.italic = m_checkItalic->isChecked() ? 1 : 0;
    RebuildPreviewFonts();
}

void CSealFontSelectDlg::OnUnderline()
{
    m_lf.underline = m_checkUnderline->isChecked() ? 1 : 0;
    RebuildPreviewFonts();
}

void CSealFontSelectDlg::RebuildPreviewFonts()
{
    QString family = m_lf.faceName;
    // The seal name is a display name, so previews use the loaded family, or the name itself when
    // loading returned nothing.
    if (family == SealFaceName()) {
        const QString seal = LoadSealFontFamily();
        if (!seal.isEmpty())
            family = seal;
    }
    // Weights of zero or less mean normal, and the others are clamped to Qt's 1 to 1000 range.
    const int weight = m_lf.weight <= 0 ? FontWeightNormal : std::clamp(m_lf.weight, 1, 1000);
    for (int i = 0; i < 4; ++i) {
        const int cell = PreviewCellHeight(i);
        QFont font;
        font.setFamilies({family});
        font.setWeight(QFont::Weight(weight));
        font.setItalic(m_lf.italic != 0);
        font.setUnderline(m_lf.underline != 0);
        // The size is a cell height (ascent + descent): scale the em size to it.
        font.setPixelSize(cell);
        const int measured = std::max(1, QFontMetrics(font).height());
        // A rounded rescale brings the line height close to the cell: a 24 px cell measuring 28
        // gives (576 + 14) / 28 = 21 px.
        font.setPixelSize(std::max(1, (cell * cell + measured / 2) / measured));
        m_previewFonts.at(std::size_t(i)) = font;
    }
    m_bPreviewFonts = true;
    m_preview->update();
}

bool CSealFontSelectDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_editSearch && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            const QString typed = m_editSearch->text();
            if (!typed.isEmpty()) {
                m_bFromSearchBox = true;
                // Start -1 searches from row 0. With no match the selection stays and
                // OnSelchangeFontList re-reads it, so m_lf.faceName follows the current row.
                SelectString(-1, typed);
                OnSelchangeFontList();
                m_bFromSearchBox = false;
            }
            return true; // Enter in the search box never closes the dialog
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace vermilion
