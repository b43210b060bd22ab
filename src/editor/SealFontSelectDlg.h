#pragma once

#include "EditorSeams.h"

#include <QDialog>
#include <QFont>
#include <QFrame>

#include <array>

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace vermilion {

class CSealFontSelectDlg;

// The preview area of the font dialog: the face name four times, one under
// the other at growing sizes, the block centred.
class CFontPreview : public QFrame {
    Q_OBJECT
public:
    explicit CFontPreview(CSealFontSelectDlg* dialog);

    // The four bands of the last layout, top to bottom.
    QList<QRect> BandRects() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CSealFontSelectDlg* m_dialog;
};

// The font dialog "字体": a face from the list (the seal font "图章专用字体"
// first, then the system's faces in sorted order), bold, italic and
// underline, and a live preview of the face name. A search box above the
// list selects, on Enter, the first face that begins with the typed text
// (letter case ignored); Enter there never closes the dialog.
//
// Set m_lf before running the dialog; after OK it holds the chosen face
// name, weight (700 bold, 400 normal), italic and underline.
class CSealFontSelectDlg : public QDialog {
    Q_OBJECT
public:
    explicit CSealFontSelectDlg(QWidget* parent = nullptr);
    ~CSealFontSelectDlg() override;

    SealLogFont m_lf;

    // The face names offered, shared by all dialogs of the run and built at
    // the first dialog's start: "图章专用字体", then every installed family
    // except the seal font's own family and names beginning with "@".
    static const QStringList& FaceNames();
    // How often the shared list was built (for tests).
    static int FaceNameListBuildCount();
    // Releases the shared list (at exit).
    static void ReleaseFaceNames();

    QListWidget* faceList() const { return m_listFonts; }
    QLineEdit* searchBox() const { return m_editSearch; }
    QCheckBox* boldBox() const { return m_checkBold; }
    QCheckBox* italicBox() const { return m_checkItalic; }
    QCheckBox* underlineBox() const { return m_checkUnderline; }
    QPushButton* okButton() const { return m_buttonOk; }
    QPushButton* cancelButton() const { return m_buttonCancel; }
    CFontPreview* preview() const { return m_preview; }

    // The preview fonts (none before the dialog starts) and the cell height
    // each was made for (15, 25, 35, 45).
    bool HasPreviewFonts() const { return m_bPreviewFonts; }
    const QFont& PreviewFont(int i) const { return m_previewFonts.at(std::size_t(i)); }
    static int PreviewCellHeight(int i) { return 15 + 10 * i; }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnInitDialog();
    void OnSelchangeFontList();
    void OnBold();
    void OnItalic();
    void OnUnderline();
    void RebuildPreviewFonts();
    // Selects the first entry that begins with `prefix` (letter case
    // ignored), searching after `start` to the end and then from the top
    // (start -1: the whole list from the top); no signal. -1 when none.
    int SelectString(int start, const QString& prefix);

    QListWidget* m_listFonts;
    QLineEdit* m_editSearch;
    QCheckBox* m_checkBold;
    QCheckBox* m_checkItalic;
    QCheckBox* m_checkUnderline;
    CFontPreview* m_preview;
    QPushButton* m_buttonOk;
    QPushButton* m_buttonCancel;
    std::array<QFont, 4> m_previewFonts;
    bool m_bPreviewFonts = false;
    bool m_bFromSearchBox = false;
    bool m_bInitialized = false;
};

} // namespace vermilion
