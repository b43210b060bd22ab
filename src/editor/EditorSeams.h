#pragma once

#include <QColor>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QWidget;

namespace vermilion {

// The part of a font description that the font dialog edits: the face name
// (at most 31 UTF-16 units), the weight (700 bold, 400 normal) and the italic
// and underline bytes.
struct SealLogFont {
    QString faceName;
    int weight = 400;
    quint8 italic = 0;
    quint8 underline = 0;

    bool operator==(const SealLogFont&) const = default;
};

inline constexpr int FontWeightNormal = 400;
inline constexpr int FontWeightBold = 700;
// A face name holds at most this many UTF-16 units.
inline constexpr int MaxFaceNameUnits = 31;

// The description of the system's default user-interface font.
SealLogFont DefaultGuiLogFont();

// The modal steps of the property editor. Each member may be left empty: the
// standard dialog is used then. Tests put their own answers here so that
// nobody has to click.
struct EditorDialogs {
    // The free colour choice behind "其他..."; nothing when cancelled.
    std::function<std::optional<QColor>(const QColor& initial, QWidget* parent)> chooseColor;
    // The font dialog: edits face name, weight, italic and underline of
    // `font` (an empty face name: the dialog's default face); false when
    // cancelled (then `font` is left as it was).
    std::function<bool(SealLogFont& font, QWidget* parent)> chooseFont;
    // A file to open, starting at `current`, with the name filters in order
    // and the default suffix; nothing when cancelled.
    std::function<std::optional<QString>(const QString& current, const QStringList& nameFilters,
                                         const QString& defaultSuffix, QWidget* parent)>
        chooseOpenFile;
};

// The standard dialogs: QColorDialog, CSealFontSelectDlg, QFileDialog.
std::optional<QColor> StandardChooseColor(const QColor& initial, QWidget* parent);
bool StandardChooseFont(SealLogFont& font, QWidget* parent);
std::optional<QString> StandardChooseOpenFile(const QString& current, const QStringList& nameFilters,
                                              const QString& defaultSuffix, QWidget* parent);

} // namespace vermilion
