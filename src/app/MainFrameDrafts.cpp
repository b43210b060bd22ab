// The main window's drafts: the unsaved design kept while it is edited, and
// the drafts of a program that ended offered at start.

#include "MainFrame.h"

#include "CommandDialogs.h"
#include "DesignDocument.h"
#include "DraftKeeper.h"
#include "DraftRecoveryDialog.h"

#include <QDir>
#include <QFileInfo>
#include <QStatusBar>
#include <QUndoStack>

namespace vermilion {

void CMainFrame::KeepDrafts(const QString& folder)
{
    m_drafts = std::make_unique<DraftKeeper>(*m_document, folder);
    m_drafts->setOriginalPathSource([this] { return designPath(); });
    // Said where it is seen, without a box in the way of the editing.
    connect(m_drafts.get(), &DraftKeeper::draftWritten, this, [this](bool ok) {
        if (!ok)
            statusBar()->showMessage(tr("无法在 %1 保存草稿：未保存的修改在程序意外退出时会丢失")
                                         .arg(QDir::toNativeSeparators(m_drafts->store().folder())),
                                     15000);
    });
}

void CMainFrame::SetDesignPath(const QString& path)
{
    m_designPath = path;
}

QString CMainFrame::designPath() const
{
    // The file goes with the template's name it gave the design: a step
    // undone past the opening leaves it.
    if (m_designPath.isEmpty() || QFileInfo(m_designPath).fileName() != m_document->templateName())
        return {};
    return m_designPath;
}

void CMainFrame::OfferDraftRecovery()
{
    if (!m_drafts)
        return;
    const DraftStore& store = m_drafts->store();
    DraftScan scan = store.scan();
    if (!scan.setAside.isEmpty()) {
        m_dialogs->showWarning(tr("下列未保存设计的草稿无法读取，已移到 %1：\n\n%2")
                                   .arg(QDir::toNativeSeparators(store.setAsideFolder()),
                                        scan.setAside.join(QLatin1Char('\n'))));
    }
    if (scan.drafts.empty())
        return;
    QList<DraftInfo> offered;
    for (const DraftLeftover& draft : scan.drafts)
        offered.append(draft.info);
    const DraftChoice choice = m_dialogs->askToRestoreDrafts(offered);
    switch (choice.action) {
    case DraftChoice::Restore: {
        if (choice.index < 0 || choice.index >= int(scan.drafts.size()))
            break;
        CommitOpenEditor();
        const DraftLeftover& draft = scan.drafts[std::size_t(choice.index)];
        // Its changes go on being kept in the same draft.
        m_drafts->adopt(draft.lock);
        SetDesignPath(draft.info.originalPath);
        m_document->replace(draft.design, tr("恢复未保存的设计"), draft.info.name);
        // Unsaved: no state of the history is the one in its file.
        m_document->undoStack()->resetClean();
        ForgetPickedTemplate();
        RefreshPreview(true);
        break;
    }
    case DraftChoice::Discard:
        for (const DraftLeftover& draft : scan.drafts)
            store.erase(draft.info.id);
        break;
    case DraftChoice::Later:
        break;
    }
    // The drafts not restored are free again for the next start.
}

} // namespace vermilion
