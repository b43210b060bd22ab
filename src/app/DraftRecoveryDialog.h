#pragma once

#include "DraftInfo.h"

#include <QDialog>
#include <QList>

class QTreeWidget;

namespace vermilion {

// Offered at start when drafts of unsaved designs were left by a program
// that ended: lists them (name, file, time written), newest first, and asks
// whether to restore the one picked (恢复), drop them all (放弃) or decide
// at the next start (稍后; also closing the dialog).
class DraftRecoveryDialog : public QDialog {
    Q_OBJECT
public:
    DraftRecoveryDialog(const QList<DraftInfo>& drafts, QWidget* parent = nullptr);

    // The answer once the dialog is done.
    DraftChoice choice() const { return m_choice; }
    QTreeWidget* list() const { return m_list; }

    // The name a draft is listed by: its template's, else "未命名".
    static QString ShownName(const DraftInfo& draft);

private:
    QTreeWidget* m_list;
    DraftChoice m_choice;
};

} // namespace vermilion
