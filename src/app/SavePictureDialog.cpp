/*
 * Builds the save-picture file dialog on the first call to fileDialog and keeps it for later uses,
 * adding a density row and a production group to the grid layout of Qt's own dialog.
 * choosePicturePath offers a suggested or previous name and runs the dialog modally. On acceptance
 * it reads the density and production widgets into m_dpi and m_production, and choose packs them
 * with the path into a PictureChoice. FilterSuffix ties the selected name filter to the default
 * suffix and to whether the density row is enabled. The message-box error reporter is also here.
 */
#include "SavePictureDialog.h"

#include "DialogPopups.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QCoreApplication>
#include <QDateTime>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QRegularExpression>

#include <algorithm>

namespace vermilion {

namespace {

// The suffix a name filter "XXX(*.ext)" stands for.
QString FilterSuffix(const QString& filter)
{
    // Takes the word characters between "*." and ")", so "PDF文档(*.pdf)" gives "pdf"; a filter
    // without that shape falls back to png.
    static const QRegularExpression pattern(QStringLiteral("\\*\\.(\\w+)\\)"));
    const QRegularExpressionMatch match = pattern.match(filter);
    return match.hasMatch() ? match.captured(1) : QStringLiteral("png");
}

} // namespace

SavePictureDialog::SavePictureDialog(QWidget* owner)
    : m_owner(owner)
{
}

SavePictureDialog::~SavePictureDialog()
{
    // The dialog is a child of the owner and may already be gone with it; the QPointer then holds
    // null and the delete does nothing.
    delete m_dialog.data();
}

const QStringList& SavePictureDialog::nameFilters()
{
    // Built on the first call only; fileDialog selects the first entry, so PNG is the type offered
    // at first.
    static const QStringList filters = {
        QCoreApplication::translate("SavePictureDialog", "PNG图片(*.png)"),
        QCoreApplication::translate("SavePictureDialog", "JPG图片(*.jpg)"),
        QCoreApplication::translate("SavePictureDialog", "GIF图片(*.gif)"),
        QCoreApplication::translate("SavePictureDialog", "BMP位图(*.bmp)"),
        QCoreApplication::translate("SavePictureDialog", "SVG矢量图(*.svg)"),
        QCoreApplication::translate("SavePictureDialog", "PDF文档(*.pdf)"),
        QCoreApplication::translate("SavePictureDialog", "DXF切割轮廓(*.dxf)"),
        QCoreApplication::translate("SavePictureDialog", "PLT切割轮廓(*.plt)"),
    };
    return filters;
}

QFileDialog* SavePictureDialog::fileDialog()
{
    // Later calls get the same dialog, with the widgets still holding the choices of the last use.
    if (m_dialog)
        return m_dialog;
    auto* dialog = new QFileDialog(m_owner);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setNameFilters(nameFilters());
    dialog->selectNameFilter(nameFilters().first());
    dialog->setDefaultSuffix(QStringLiteral("png"));
    dialog->setOption(QFileDialog::DontConfirmOverwrite, false);
    // The stamp goes no finer than minutes, so dialogs created within the same minute suggest the
    // same name.
    dialog->selectFile(QCoreApplication::translate("SavePictureDialog", "图章_") + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmm")));
    // Keeps the default suffix in step with the chosen type, so a name typed without an extension
    // gets that type's suffix.
    QObject::connect(dialog, &QFileDialog::filterSelected, dialog,
                     [dialog](const QString& filter) { dialog->setDefaultSuffix(FilterSuffix(filter)); });

    // The density, under the file name and type (Qt's own dialog, which
    // takes extra rows).
    dialog->setOption(QFileDialog::DontUseNativeDialog, true);
    m_density = new QComboBox(dialog);
    m_density->setObjectName(QStringLiteral("density"));
    m_density->setEditable(true);
    // Typed text stays in the edit only and is never added to the list, which keeps its four
    // entries.
    m_density->setInsertPolicy(QComboBox::NoInsert);
    m_density->addItems({QCoreApplication::translate("SavePictureDialog", "实际像素"), QStringLiteral("300 dpi"), QStringLiteral("600 dpi"),
                         QStringLiteral("1200 dpi")});
    // Accepts the untranslated or translated 实际像素, or up to five digits with an optional fraction
    // of up to three digits and an optional "dpi" with or without a space, in any case: "600",
    // "600dpi" and "72.5 DPI" all pass.
    m_density->lineEdit()->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("实际像素|%1|\\d{0,5}(\\.\\d{0,3})?( ?dpi)?")
                               .arg(QRegularExpression::escape(QCoreApplication::translate("SavePictureDialog", "实际像素"))),
                           QRegularExpression::CaseInsensitiveOption), m_density));
    m_density->setToolTip(QCoreApplication::translate("SavePictureDialog", "实际像素：图章本身的像素；按分辨率时以印章的实际尺寸出图"));
    auto* densityLabel = new QLabel(QCoreApplication::translate("SavePictureDialog", "分辨率(&D):"), dialog);
    densityLabel->setBuddy(m_density);
    // If the layout is not a grid, the label and the selector are created but never placed.
    if (auto* grid = qobject_cast<QGridLayout*>(dialog->layout())) {
        const int row = grid->rowCount();
        grid->addWidget(densityLabel, row, 0);
        grid->addWidget(m_density, row, 1);
    }
    // Cut outlines are geometry: they have no density.
    QObject::connect(dialog, &QFileDialog::filterSelected, m_density, [this, densityLabel](const QString& filter) {
        const QString suffix = FilterSuffix(filter);
        const bool pixels = suffix != QLatin1String("dxf") && suffix != QLatin1String("plt");
        m_density->setEnabled(pixels);
        densityLabel->setEnabled(pixels);
    });

    // Production output for the seal maker: black ink on white, 1200 dpi
    // unless a density is chosen.
    m_productionGroup = new QGroupBox(QCoreApplication::translate("SavePictureDialog", "制作"), dialog);
    m_productionGroup->setObjectName(QStringLiteral("production"));
    m_productionGroup->setToolTip(QCoreApplication::translate(
        "SavePictureDialog", "为刻章输出：黑色印迹、白色底，不用印章颜色和做旧；未选分辨率时为 1200 dpi"));
    auto* row = new QHBoxLayout(m_productionGroup);
    m_mirror = new QCheckBox(QCoreApplication::translate("SavePictureDialog", "镜像"), m_productionGroup);
    m_mirror->setObjectName(QStringLiteral("mirror"));
    m_negative = new QCheckBox(QCoreApplication::translate("SavePictureDialog", "反相"), m_productionGroup);
    m_negative->setObjectName(QStringLiteral("negative"));
    m_margin = new QDoubleSpinBox(m_productionGroup);
    m_margin->setObjectName(QStringLiteral("margin"));
    m_margin->setRange(0, MaxNegativeMarginMm);
    m_margin->setDecimals(1);
    m_margin->setSuffix(QStringLiteral(" mm"));
    m_margin->setToolTip(QCoreApplication::translate("SavePictureDialog", "反相时印章外轮廓外留的边框宽度"));
    // Off at first because 反相 starts unchecked; the toggled connection keeps the margin enabled
    // only while 反相 is checked.
    m_margin->setEnabled(false);
    QObject::connect(m_negative, &QCheckBox::toggled, m_margin, &QWidget::setEnabled);
    m_mono = new QCheckBox(QCoreApplication::translate("SavePictureDialog", "单色"), m_productionGroup);
    m_mono->setObjectName(QStringLiteral("mono"));
    m_mono->setToolTip(QCoreApplication::translate("SavePictureDialog", "1 位黑白图片（PNG、BMP）"));
    auto* offsetLabel = new QLabel(QCoreApplication::translate("SavePictureDialog", "外扩"), m_productionGroup);
    m_offset = new QDoubleSpinBox(m_productionGroup);
    m_offset->setObjectName(QStringLiteral("offset"));
    m_offset->setRange(0, MaxProductionOffsetMm);
    m_offset->setDecimals(2);
    m_offset->setSingleStep(0.05);
    m_offset->setSuffix(QStringLiteral(" mm"));
    m_offset->setToolTip(QCoreApplication::translate("SavePictureDialog", "印迹向外加粗，细线刻后不断"));
    offsetLabel->setBuddy(m_offset);
    row->addWidget(m_mirror);
    row->addWidget(m_negative);
    row->addWidget(m_margin);
    row->addWidget(m_mono);
    row->addWidget(offsetLabel);
    row->addWidget(m_offset);
    row->addStretch(1);
    // Spans every column of a new bottom row, below the density row added earlier.
    if (auto* grid = qobject_cast<QGridLayout*>(dialog->layout()))
        grid->addWidget(m_productionGroup, grid->rowCount(), 0, 1, grid->columnCount());
    CloseDialogPopupsWhenDone(dialog);
    // Stored only now, so the early return above only ever sees a dialog that is fully built.
    m_dialog = dialog;
    return dialog;
}

std::optional<PictureChoice> SavePictureDialog::choose()
{
    const QString path = choosePicturePath();
    if (path.isEmpty())
        return std::nullopt;
    return PictureChoice {path, m_dpi, m_production};
}

QString SavePictureDialog::choosePicturePath()
{
    QFileDialog* dialog = fileDialog();
    // A suggested name comes before the previous file: it goes in the previous file's folder with
    // the current type's suffix, so "seal" with PDF selected gives "seal.pdf".
    if (!m_suggestedName.isEmpty()) {
        if (!m_previous.isEmpty())
            dialog->setDirectory(QFileInfo(m_previous).absolutePath());
        dialog->selectFile(m_suggestedName + QLatin1Char('.') + FilterSuffix(dialog->selectedNameFilter()));
    } else if (!m_previous.isEmpty()) {
        dialog->selectFile(m_previous);
    }
    // On cancel m_dpi, m_production and m_previous keep the values of the last accepted choice.
    if (dialog->exec() != QDialog::Accepted)
        return {};
    // Matches the default suffix to the type selected at acceptance.
    dialog->setDefaultSuffix(FilterSuffix(dialog->selectedNameFilter()));
    const QStringList files = dialog->selectedFiles();
    if (files.isEmpty() || files.first().isEmpty())
        return {};
    // Text that is no density gives -1 and is clamped to 0, the same as 实际像素; "300 dpi" gives 300.
    m_dpi = m_density ? std::max(0.0, DensityFromText(m_density->currentText())) : 0.0;
    m_production = productionShown();
    // Kept with native separators; the next call preselects this file, or uses its folder for a
    // suggested name.
    m_previous = QDir::toNativeSeparators(files.first());
    return m_previous;
}

ProductionOptions SavePictureDialog::productionShown() const
{
    ProductionOptions options;
    // Before the dialog exists, default options are returned.
    if (m_productionGroup == nullptr)
        return options;
    options.mirror = m_mirror->isChecked();
    options.negative = m_negative->isChecked();
    // The margin counts only with 反相 checked; otherwise it is 0 whatever the spin box shows.
    options.negativeMarginMm = options.negative ? m_margin->value() : 0;
    options.mono = m_mono->isChecked();
    options.offsetMm = m_offset->value();
    return options;
}

double SavePictureDialog::DensityFromText(const QString& text)
{
    QString typed = text.trimmed();
    // Both the untranslated and the translated label mean the design's own pixels, whichever
    // language put the text there.
    if (typed.isEmpty() || typed == QStringLiteral("实际像素")
        || typed.compare(QCoreApplication::translate("SavePictureDialog", "实际像素"), Qt::CaseInsensitive) == 0)
        return 0;
    // Only a trailing "dpi" in any case is cut: "600 DPI" becomes "600 ", and the trim below
    // leaves 600.
    if (typed.endsWith(QLatin1String("dpi"), Qt::CaseInsensitive))
        typed.chop(3);
    bool ok = false;
    const double dpi = typed.trimmed().toDouble(&ok);
    // Zero, negative or unparsable numbers give -1, so a typed "0" is no density rather than the
    // design's own pixels.
    return ok && dpi > 0 ? dpi : -1;
}

void MessageBoxErrorReporter::showError(const QString& message)
{
    // A local modal box: exec blocks until OK and the box is destroyed on return.
    QMessageBox box(QMessageBox::Critical, QCoreApplication::translate("SavePictureDialog", "错误"), message, QMessageBox::Ok, m_owner);
    box.exec();
}

void MessageBoxErrorReporter::showWarning(const QString& message)
{
    QMessageBox box(QMessageBox::Warning, QCoreApplication::translate("SavePictureDialog", "提示"), message, QMessageBox::Ok,
                    m_owner);
    box.exec();
}

} // namespace vermilion
