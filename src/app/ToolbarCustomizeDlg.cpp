/*
 * A modeless checklist of the main frame's toolbar buttons. Reload builds one checkable row per
 * button id from the frame, and each check or uncheck is written straight back through
 * setToolbarButtonShown. The reset button restores the frame's defaults, then rebuilds the list.
 */
#include "ToolbarCustomizeDlg.h"

#include "MainFrame.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace vermilion {

CToolbarCustomizeDlg::CToolbarCustomizeDlg(CMainFrame* frame)
    : QDialog(frame)
    , m_frame(frame)
    , m_list(new QListWidget(this))
    , m_reset(new QPushButton(tr("全部重置(&R)"), this))
{
    setWindowTitle(tr("自定义"));
    setModal(false);

    auto* close = new QPushButton(tr("关闭"), this);
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    // The list is rebuilt so the check marks match the frame's state after the reset.
    connect(m_reset, &QPushButton::clicked, this, [this] {
        m_frame->ResetToolbarButtons();
        Reload();
    });
    connect(m_list, &QListWidget::itemChanged, this, &CToolbarCustomizeDlg::OnItemChanged);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_reset);
    buttons->addStretch();
    buttons->addWidget(close);

    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(tr("工具条按钮(&B)："), this);
    label->setBuddy(m_list);
    layout->addWidget(label);
    layout->addWidget(m_list);
    layout->addLayout(buttons);
    Reload();
}

void CToolbarCustomizeDlg::Reload()
{
    // Set while rows are built, because setting a check state emits itemChanged. Without it,
    // loading would write every row back to the frame.
    m_loading = true;
    m_list->clear();
    for (int id : m_frame->toolbarButtonIds()) {
        QAction* command = m_frame->action(id);
        // An id with no action still gets a row that toggles, but with no text or icon.
        QString name = command ? command->toolTip() : QString();
        auto* item = new QListWidgetItem(command ? command->icon() : QIcon(), name, m_list);
        item->setData(Qt::UserRole, id);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(m_frame->isToolbarButtonShown(id) ? Qt::Checked : Qt::Unchecked);
    }
    m_loading = false;
}

void CToolbarCustomizeDlg::OnItemChanged(QListWidgetItem* item)
{
    if (m_loading)
        return;
    m_frame->setToolbarButtonShown(item->data(Qt::UserRole).toInt(), item->checkState() == Qt::Checked);
}

} // namespace vermilion
