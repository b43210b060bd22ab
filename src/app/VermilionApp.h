#pragma once

#include "ShellSeams.h"

#include <QtGlobal>

#include <functional>
#include <memory>

class QSettings;

namespace vermilion {

class CAboutDlg;
class CMainFrame;

// The steps of start-up that ask the user or the desktop; tests replace them.
struct CAppSeams {
    // The keys held at start (QGuiApplication::queryKeyboardModifiers).
    std::function<Qt::KeyboardModifiers()> keyboardModifiers;
    // Opens the maker's web site.
    UrlOpener openUrl;
    // Shows the about box modally (QDialog::exec).
    std::function<void(CAboutDlg&)> runAboutBox;
};

// Holding either Shift key at start forgets every saved setting.
bool IsSettingsResetRequested(Qt::KeyboardModifiers modifiers);

// Makes the embedded seal font the fallback of the interface fonts, so that
// Chinese texts show as characters on a machine without a CJK font. Returns
// the seal font's family, empty when it could not be loaded.
QString UseSealFontAsInterfaceFallback();

// Starts and ends the desktop program around the event loop of the
// QApplication that must already exist.
class CVermilionApp {
public:
    explicit CVermilionApp(CAppSeams seams = {});
    ~CVermilionApp();
    CVermilionApp(const CVermilionApp&) = delete;
    CVermilionApp& operator=(const CVermilionApp&) = delete;

    // Names the application (the settings location derives from them), sets
    // its icon and the interface font.
    static void ConfigureApplication();
    // Qt's own texts in Chinese (when the system has Qt's translations);
    // true when they are in use.
    static bool LoadChineseQtTexts();

    // Settings reset, main window with its saved state and placement, shown;
    // the default record, and the first refresh queued. True when the program runs.
    bool InitInstance();
    // Releases the renderer's resources and the main window; returns exitCode.
    int ExitInstance(int exitCode = 0);

    CMainFrame* mainFrame() const { return m_frame.get(); }

    // The saved geometry, or the default rectangle on the screen's work area.
    void LoadWindowPlacement(CMainFrame& frame, QSettings& settings) const;

    // The about box, modal.
    void OnAppAbout();

private:
    CAppSeams m_seams;
    std::unique_ptr<CMainFrame> m_frame;
};

} // namespace vermilion
