/*
 * Builds the recovery dialog: a label, a flat list with one row per draft in the order given, and
 * three buttons. Restore and Discard both accept the dialog after setting m_choice, so the result
 * of exec() does not tell them apart and callers read choice(). Later, Escape and closing the
 * window all reject it and leave m_choice at its default, Later with index 0.
 */
#include "DraftRecoveryDialog.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace vermilion {

DraftRecoveryDialog::DraftRecoveryDialog(const QList<DraftInfo>& drafts, QWidget* parent)
    : QDialog(parent)
    , m_list(new QTreeWidget(this))
{
    setObjectName(QStringLiteral("DraftRecoveryDialog"));
    setWindowTitle(tr("恢复未保存的设计"));
    auto* layout = new QVBoxLayout(this);
    auto* text = new QLabel(tr("程序上次没有正常退出，留下了下列未保存的图章设计。\n"
                               "恢复：在窗口中打开选中的一份，其余的留到下次启动；"
                               "放弃：删除列出的全部草稿；稍后：留到下次启动再决定。"),
                            this);
    text->setWordWrap(true);
    layout->addWidget(text);

    m_list->setObjectName(QStringLiteral("DraftList"));
    m_list->setRootIsDecorated(false);
    m_list->setHeaderLabels({tr("名称"), tr("原文件"), tr("保存时间")});
    m_list->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    const QLocale locale;
    for (const DraftInfo& draft : drafts) {
        auto* item = new QTreeWidgetItem(m_list);
        item->setText(0, ShownName(draft));
        item->setText(1, draft.originalPath.isEmpty() ? tr("（无）") : QDir::toNativeSeparators(draft.originalPath));
        // Times are stored in UTC and shown in local time, in the default locale's short format.
        item->setText(2, locale.toString(draft.saved.toLocalTime(), QLocale::ShortFormat));
    }
    // Selecting the first row gives Restore a target without a click; the rows keep the order
    // given, so this is the first draft passed in.
    if (m_list->topLevelItemCount() > 0)
        m_list->setCurrentItem(m_list->topLevelItem(0));
    layout->addWidget(m_list);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* restore = buttons->addButton(tr("恢复(&R)"), QDialogButtonBox::AcceptRole);
    restore->setObjectName(QStringLiteral("RestoreDraft"));
    restore->setDefault(true);
    QPushButton* discard = buttons->addButton(tr("放弃(&D)"), QDialogButtonBox::DestructiveRole);
    discard->setObjectName(QStringLiteral("DiscardDrafts"));
    QPushButton* later = buttons->addButton(tr("稍后(&L)"), QDialogButtonBox::RejectRole);
    later->setObjectName(QStringLiteral("DraftsLater"));
    layout->addWidget(buttons);

    connect(restore, &QPushButton::clicked, this, [this] {
        const int index = m_list->indexOfTopLevelItem(m_list->currentItem());
        // indexOfTopLevelItem() gives -1 when there is no current item; that case falls back to
        // row 0.
        m_choice = {DraftChoice::Restore, index < 0 ? 0 : index};
        accept();
    });
    connect(discard, &QPushButton::clicked, this, [this] {
        m_choice = {DraftChoice::Discard, 0};
        accept();
    });
    connect(later, &QPushButton::clicked, this, &QDialog::reject);
    // A double-clicked row is already current, so this restores that row just as pressing Restore
    // would.
    connect(m_list, &QTreeWidget::itemDoubleClicked, restore, &QPushButton::click);
    resize(640, 300);
}

QString DraftRecoveryDialog::ShownName(const DraftInfo& draft)
{
    return draft.name.isEmpty() ? tr("未命名") : draft.name;
}

} // namespace vermilion
