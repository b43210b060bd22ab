#pragma once

#include "PictureChoice.h"

#include <QPointer>
#include <QString>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFileDialog;
class QGroupBox;
class QWidget;

namespace vermilion {

// The save-picture file dialog of the desktop program. The QFileDialog is
// created at first use, with "图章_" and the local time (yyyyMMddHHmm) as the
// suggested name, and kept for the rest of the run: every later use offers
// the file chosen the time before. A suggested name (the open document's)
// is offered in its place, in the folder chosen last. Types: PNG (first and selected), JPG,
// GIF, BMP; default suffix png (the chosen type's suffix once the user picks
// another type); the dialog asks before overwriting a file. Under the file
// name it offers the density: "实际像素" (the design's own pixels, the
// default), 300, 600 or 1200 dpi, or a typed number. Types: PNG (first and
// selected), JPG, GIF, BMP, SVG, PDF, DXF and PLT; SVG and PDF are always of
// the design's physical size, DXF and PLT are cut outlines. Under the density
// the 制作 group offers the production options for the seal maker: 镜像
// (mirror), 反相 (negative, with a frame in mm), 单色 (1-bit) and 外扩 (an
// outward offset in mm). They are taken for the one export and are never
// stored in the design.
class SavePictureDialog final {
public:
    explicit SavePictureDialog(QWidget* owner = nullptr);
    ~SavePictureDialog();
    SavePictureDialog(const SavePictureDialog&) = delete;
    SavePictureDialog& operator=(const SavePictureDialog&) = delete;

    // Shows the dialog; the file, density and options chosen, or nothing
    // when cancelled.
    std::optional<PictureChoice> choose();
    // The same in steps: the full path chosen (empty when cancelled), then
    // the density and the options chosen with it.
    QString choosePicturePath();
    // The name to offer at the next use, without a suffix; empty: the
    // previous file, or the time-stamped name.
    void setSuggestedName(const QString& name) { m_suggestedName = name; }
    double chosenDpi() const { return m_dpi; }
    ProductionOptions chosenProduction() const { return m_production; }

    // The density choice under the file name.
    QComboBox* densitySelector() const { return m_density; }
    // The 制作 group and its options (created with the dialog).
    QGroupBox* productionGroup() const { return m_productionGroup; }
    // The options the group shows now.
    ProductionOptions productionShown() const;
    // Dots per inch of a density text: "实际像素" and empty give 0, "600" and
    // "600 dpi" give 600; -1 for text that is no density.
    static double DensityFromText(const QString& text);
    // The dialog, created now if it does not exist yet.
    QFileDialog* fileDialog();
    // The dialog if it exists, without creating it.
    QFileDialog* existingFileDialog() const { return m_dialog; }
    // The file chosen last, empty before the first choice.
    const QString& previousPath() const { return m_previous; }

    // The name filters, in the order the dialog offers them.
    static const QStringList& nameFilters();

private:
    QWidget* m_owner;
    QPointer<QFileDialog> m_dialog;
    QComboBox* m_density = nullptr;
    QGroupBox* m_productionGroup = nullptr;
    QCheckBox* m_mirror = nullptr;
    QCheckBox* m_negative = nullptr;
    QDoubleSpinBox* m_margin = nullptr;
    QCheckBox* m_mono = nullptr;
    QDoubleSpinBox* m_offset = nullptr;
    QString m_previous;
    QString m_suggestedName;
    double m_dpi = 0;
    ProductionOptions m_production;
};

// Shows failures in a modal message box captioned "错误" with the error icon
// and one OK button.
class MessageBoxErrorReporter final {
public:
    explicit MessageBoxErrorReporter(QWidget* owner = nullptr)
        : m_owner(owner)
    {
    }
    void showError(const QString& message);
    // Tells what an export that succeeded left out (captioned "提示").
    void showWarning(const QString& message);

private:
    QWidget* m_owner;
};

} // namespace vermilion
