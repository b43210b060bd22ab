// The main window's template pane and its template commands, connected to
// TemplateCommands.

#include "MainFrame.h"

#include "CommandDialogs.h"
#include "CommandIds.h"
#include "TemplateCommands.h"
#include "TemplateFolder.h"
#include "TemplatePane.h"

#include "RecentFiles.h"

#include <QDir>
#include <QDockWidget>
#include <QFileInfo>
#include <QMenu>
#include <QSettings>

namespace vermilion {

// Registers the open and save handlers and builds the template pane; the pane applies a built-in
// template by id or opens a file by path.
void CMainFrame::InstallTemplateCommands()
{
    setCommandHandler(ID_OPEN_TEMPLATE, [this] { OnOpenTemplate(); });
    setCommandHandler(ID_SAVE_TEMPLATE, [this] { OnSaveTemplate(); });
    m_templatePaneContent = new CTemplatePane(
        [this](int id) { ApplyBuiltinTemplate(id); },
        [this](const QString& path) {
            if (OpenTemplateFile(path))
                return;
            ForgetPickedTemplate(); // unreadable: a second click tries again
        },
        TemplateFolder::DefaultRoot(), m_templatePane);
    // The pane content becomes the dock's widget, which then owns it.
    m_templatePane->setWidget(m_templatePaneContent);
}

void CMainFrame::OnOpenTemplate()
{
    // An empty path means the dialog was cancelled.
    const QString path = m_dialogs->chooseTemplateToOpen();
    if (!path.isEmpty())
        OpenTemplateFile(path);
}

// On a failed load it returns false, leaving the design path, the recent list and the pane's
// selection as they were.
bool CMainFrame::OpenTemplateFile(const QString& path)
{
    if (!OpenTemplateInto(*m_document, *m_dialogs, path))
        return false;
    SetDesignPath(QFileInfo(path).absoluteFilePath());
    RememberRecentTemplate(path);
    // The pane's selection is cleared after every successful open, whether it came from the pane,
    // the open dialog or the recent menu.
    ForgetPickedTemplate();
    RefreshPreview(true);
    return true;
}

void CMainFrame::RememberRecentTemplate(const QString& path)
{
    // A fresh QSettings under the application's organisation and name is opened for each call;
    // RecentFiles writes through it.
    QSettings settings(QString::fromLatin1(SettingsOrganization), QString::fromLatin1(SettingsApplication));
    RecentFiles(settings).add(path);
}

void CMainFrame::FillRecentMenu()
{
    // The menu is rebuilt from settings on each call, so it reflects additions and removals made
    // since the last time it was filled.
    m_recentMenu->clear();
    QSettings settings(QString::fromLatin1(SettingsOrganization), QString::fromLatin1(SettingsApplication));
    const QStringList paths = RecentFiles(settings).list();
    if (paths.isEmpty()) {
        m_recentMenu->addAction(tr("（无）"))->setEnabled(false);
        return;
    }
    for (int i = 0; i < paths.size(); ++i) {
        const QString& path = paths[i];
        // For example, i = 0 gives "&1" and i = 8 gives "&9"; i = 9 and every later entry get
        // "1&0", whose keyboard key is 0.
        const QFileInfo info(path);
        // "&1 name  (folder)": the number picks it from the keyboard.
        const QString number = i < 9 ? QStringLiteral("&%1").arg(i + 1) : QStringLiteral("1&0");
        QString name = info.fileName();
        // A name such as "A&B" is doubled to "A&&B" so that it shows literally instead of making B
        // a shortcut.
        name.replace(QLatin1Char('&'), QStringLiteral("&&"));
        QAction* item = m_recentMenu->addAction(
            QStringLiteral("%1 %2").arg(number, name) + QStringLiteral("  —  ")
            + QDir::toNativeSeparators(info.absolutePath()).replace(QLatin1Char('&'), QStringLiteral("&&")));
        item->setToolTip(QDir::toNativeSeparators(path));
        item->setStatusTip(QDir::toNativeSeparators(path));
        // The path is captured by value because the action outlives this loop's locals.
        connect(item, &QAction::triggered, this, [this, path] {
            // Commits the open editor before the document is replaced.
            CommitOpenEditor();
            if (!OpenTemplateFile(path)) {
                // Gone or unreadable (the error was shown): not offered again.
                QSettings kept(QString::fromLatin1(SettingsOrganization), QString::fromLatin1(SettingsApplication));
                RecentFiles(kept).remove(path);
            }
        });
    }
    m_recentMenu->addSeparator();
    // Only the stored list is cleared; the menu shows the change when it is next filled.
    connect(m_recentMenu->addAction(tr("清除列表(&C)")), &QAction::triggered, this, [] {
        QSettings kept(QString::fromLatin1(SettingsOrganization), QString::fromLatin1(SettingsApplication));
        RecentFiles(kept).clear();
    });
}

void CMainFrame::ForgetPickedTemplate()
{
    // The pane content is null until InstallTemplateCommands has run.
    if (m_templatePaneContent)
        m_templatePaneContent->ClearSelection();
}

bool CMainFrame::OnSaveTemplate()
{
    QString path;
    // The current design path is passed as the suggestion; on failure or cancellation the design
    // path and the recent list stay unchanged.
    if (!SaveTemplateFrom(*m_document, *m_dialogs, &path, designPath()))
        return false;
    SetDesignPath(QFileInfo(path).absoluteFilePath());
    RememberRecentTemplate(path);
    return true;
}

void CMainFrame::ApplyBuiltinTemplate(int id)
{
    if (!LoadBuiltinTemplateInto(*m_document, id))
        return;
    // A built-in template comes from no file, so the design path is cleared.
    SetDesignPath({});
    RefreshPreview(true);
}

} // namespace vermilion
