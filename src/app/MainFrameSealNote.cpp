// The main window's note in the status bar of why no seal is shown.

#include "MainFrame.h"

#include <QLabel>
#include <QStatusBar>

namespace vermilion {

void CMainFrame::ShowSealProblem(const QString& reason)
{
    if (!m_sealNote) {
        if (reason.isEmpty())
            return;
        m_sealNote = new QLabel(this);
        m_sealNote->setObjectName(QStringLiteral("SealProblemNote"));
        m_sealNote->setStyleSheet(QStringLiteral("color: #b00000;"));
        statusBar()->addPermanentWidget(m_sealNote, 1);
    }
    m_sealNote->setText(reason);
    m_sealNote->setVisible(!reason.isEmpty());
}

} // namespace vermilion
