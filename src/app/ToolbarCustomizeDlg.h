#pragma once

#include <QDialog>

class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace vermilion {

class CMainFrame;

// "自定义": shows or hides the buttons of the main frame's toolbar. Modeless;
// every change applies at once.
class CToolbarCustomizeDlg : public QDialog {
    Q_OBJECT
public:
    explicit CToolbarCustomizeDlg(CMainFrame* frame);

    QListWidget* buttonList() const { return m_list; }
    QPushButton* resetButton() const { return m_reset; }

    // Re-reads which buttons are shown.
    void Reload();

private:
    void OnItemChanged(QListWidgetItem* item);

    CMainFrame* m_frame;
    QListWidget* m_list;
    QPushButton* m_reset;
    bool m_loading = false;
};

} // namespace vermilion
