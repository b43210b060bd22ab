// The main window's saved state: bars, panes, the preview selectors, the
// hidden toolbar buttons and the window geometry.

#include "MainFrame.h"

#include "CommandIds.h"

#include <QAction>
#include <QComboBox>
#include <QSettings>

namespace vermilion {

namespace {

// Passed to both saveState and restoreState; Qt's restoreState rejects a saved state written with
// a different version number.
constexpr int StateVersion = 1;
const char KeyState[] = "MainFrame/state";
const char KeyStatusBar[] = "MainFrame/statusBar";
const char KeyBackground[] = "ToolBar/background";
const char KeyZoom[] = "ToolBar/zoom";
const char KeyHiddenButtons[] = "ToolBar/hiddenButtons";

} // namespace

void CMainFrame::SaveState(QSettings& settings) const
{
    settings.setValue(QLatin1String(SettingsKeyGeometry), saveGeometry());
    settings.setValue(QLatin1String(KeyState), saveState(StateVersion));
    // Dereferences the status bar action directly, so it must already be registered in m_actions
    // before the state is saved.
    settings.setValue(QLatin1String(KeyStatusBar), m_actions.value(ID_VIEW_STATUS_BAR)->isChecked());
    // The combo indices are stored, not their data values; LoadState range-checks them against the
    // combo's current entry count.
    settings.setValue(QLatin1String(KeyBackground), m_background->currentIndex());
    settings.setValue(QLatin1String(KeyZoom), m_zoom->currentIndex());
    // Only the ids of hidden toolbar items are stored, so an item whose id is not in the list is
    // shown on load.
    QVariantList hidden;
    for (const auto& item : m_toolbarItems) {
        if (!item.second->isVisible())
            hidden.append(item.first);
    }
    settings.setValue(QLatin1String(KeyHiddenButtons), hidden);
}

void CMainFrame::LoadState(QSettings& settings)
{
    const QByteArray state = settings.value(QLatin1String(KeyState)).toByteArray();
    // An empty value, as on first run, leaves the default bar and dock layout.
    if (!state.isEmpty())
        restoreState(state, StateVersion);
    // Runs after restoreState, which may show or hide docks, so the pane toggles match the
    // restored panes.
    SyncPaneToggles();

    // With no stored value the status bar is shown.
    m_actions.value(ID_VIEW_STATUS_BAR)->setChecked(settings.value(QLatin1String(KeyStatusBar), true).toBool());

    auto restoreIndex = [&settings](QComboBox* combo, const char* key) {
        bool ok = false;
        const int index = settings.value(QLatin1String(key)).toInt(&ok);
        // A missing or non-numeric value (ok false) keeps the current selection, as does an
        // out-of-range index, such as 7 when the combo has 5 entries.
        if (ok && index >= 0 && index < combo->count())
            combo->setCurrentIndex(index);
    };
    restoreIndex(m_background, KeyBackground);
    restoreIndex(m_zoom, KeyZoom);

    const QVariantList hidden = settings.value(QLatin1String(KeyHiddenButtons)).toList();
    for (const auto& item : m_toolbarItems) {
        // Every toolbar item is set here, so an item hidden before loading is shown again when its
        // id is not in the stored list.
        bool hide = false;
        for (const QVariant& id : hidden)
            hide = hide || id.toInt() == item.first;
        item.second->setVisible(!hide);
    }
}

} // namespace vermilion
