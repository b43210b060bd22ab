#include "VermilionApp.h"

#include "AboutDlg.h"
#include "CommandIds.h"
#include "DraftStore.h"
#include "InterfaceLanguage.h"
#include "MainFrame.h"
#include "ScrollBarLook.h"
#include "SealFontLoader.h"
#include "SealFontSelectDlg.h"
#include "WindowPlacement.h"

#include <QApplication>
#include <QFont>
#include <QFontInfo>
#include <QIcon>
#include <QLocale>
#include <QPointer>
#include <QScreen>
#include <QSettings>

namespace vermilion {

bool IsSettingsResetRequested(Qt::KeyboardModifiers modifiers)
{
    return modifiers.testFlag(Qt::ShiftModifier);
}

QString UseSealFontAsInterfaceFallback()
{
    const QString seal = LoadSealFontFamily();
    if (seal.isEmpty())
        return seal;
    auto withFallback = [&seal](QFont font) {
        QStringList families = font.families();
        if (families.isEmpty())
            families.append(font.family());
        // A generic name such as "Sans Serif" is no family of its own: put the
        // family it stands for first, or the seal font would draw the Latin
        // texts as well.
        const QString used = QFontInfo(font).family();
        if (!used.isEmpty() && used != seal) {
            families.removeAll(used);
            families.prepend(used);
        }
        if (!families.contains(seal))
            families.append(seal);
        font.setFamilies(families);
        return font;
    };
    const QFont base = QApplication::font();
    // Fonts the platform sets for some widget classes replace the default
    // font there; they need the fallback as well.
    static const char* const Classes[] = {
        "QMenu", "QMenuBar", "QMessageBox", "QTipLabel", "QStatusBar", "QDockWidget", "QDockWidgetTitle",
        "QMdiSubWindowTitleBar", "QPushButton", "QToolButton", "QCheckBox", "QRadioButton", "QAbstractItemView",
        "QHeaderView", "QListView", "QListBox", "QComboMenuItem", "QComboLineEdit", "QLabel", "QGroupBox",
        "QTabBar", "QLineEdit", "QAbstractSpinBox", "QPlainTextEdit", "QTextEdit", "QTreeView", "QTreeWidget",
    };
    for (const char* className : Classes) {
        const QFont classFont = QApplication::font(className);
        if (classFont != base)
            QApplication::setFont(withFallback(classFont), className);
    }
    QApplication::setFont(withFallback(base));
    return seal;
}

CVermilionApp::CVermilionApp(CAppSeams seams)
    : m_seams(std::move(seams))
{
    if (!m_seams.keyboardModifiers)
        m_seams.keyboardModifiers = [] { return QGuiApplication::queryKeyboardModifiers(); };
    if (!m_seams.openUrl)
        m_seams.openUrl = DefaultUrlOpener();
    if (!m_seams.runAboutBox)
        m_seams.runAboutBox = [](CAboutDlg& dlg) { dlg.exec(); };
}

CVermilionApp::~CVermilionApp()
{
    ExitInstance();
}

void CVermilionApp::ConfigureApplication()
{
    QCoreApplication::setOrganizationName(QString::fromLatin1(SettingsOrganization));
    QCoreApplication::setApplicationName(QString::fromLatin1(SettingsApplication));
    QCoreApplication::setApplicationVersion(QStringLiteral(VERMILION_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral("vermilion"));

    QIcon icon;
    for (int size : {16, 32, 48, 256})
        icon.addFile(QStringLiteral(":/vermilion/app/vermilion-%1.png").arg(size), QSize(size, size));
    QApplication::setWindowIcon(icon);

    UseSealFontAsInterfaceFallback();
    // Chinese where the system speaks Chinese, English elsewhere (VERMILION_LANG=zh|en decides instead).
    UseInterfaceLanguage(ChooseInterfaceLanguage());
    UsePlainScrollBarHandles();
}

bool CVermilionApp::LoadChineseQtTexts()
{
    // With the Chinese interface, Qt's own dialogs and buttons (file dialogs,
    // "OK", "Cancel") speak Chinese too.
    return UseInterfaceLanguage(InterfaceLanguage::Chinese);
}

bool CVermilionApp::InitInstance()
{
    if (IsSettingsResetRequested(m_seams.keyboardModifiers())) {
        QSettings settings(QString::fromLatin1(SettingsOrganization), QString::fromLatin1(SettingsApplication));
        settings.clear();
        settings.sync();
    }

    m_frame = std::make_unique<CMainFrame>();
    MainFrameDialogs dialogs;
    dialogs.openUrl = m_seams.openUrl;
    m_frame->setDialogs(std::move(dialogs));
    m_frame->setCommandHandler(ID_APP_ABOUT, [this] { OnAppAbout(); });

    {
        QSettings settings(QString::fromLatin1(SettingsOrganization), QString::fromLatin1(SettingsApplication));
        m_frame->LoadState(settings);
        LoadWindowPlacement(*m_frame, settings);
    }
    // Renders run away from the window's thread; the preview does not wait
    // for pictures and is drawn again when one arrives (RenderService).
    m_frame->setBackgroundRendering(true);
    // Unsaved changes are kept as drafts in the user's state folder.
    m_frame->KeepDrafts(DraftFolder());
    m_frame->show();
    m_frame->InitDefaultRecord();
    // The first render runs once the event loop starts, after the window is on screen.
    m_frame->PostCommand(ID_REFRESH);
    return true;
}

int CVermilionApp::ExitInstance(int exitCode)
{
    CSealFontSelectDlg::ReleaseFaceNames();
    if (m_frame) {
        m_frame->renderer().ReleaseRenderResources();
        m_frame->ReleaseSavePictureDialog();
        m_frame.reset();
    }
    return exitCode;
}

void CVermilionApp::LoadWindowPlacement(CMainFrame& frame, QSettings& settings) const
{
    const QByteArray saved = settings.value(QLatin1String(SettingsKeyGeometry)).toByteArray();
    if (!saved.isEmpty() && frame.restoreGeometry(saved)) {
        // Before the window is shown, so that no window of a hostile size is
        // ever made.
        QList<QRect> workAreas;
        if (QScreen* primary = QGuiApplication::primaryScreen())
            workAreas.append(primary->availableGeometry());
        for (QScreen* screen : QGuiApplication::screens())
            workAreas.append(screen->availableGeometry());
        if (!frame.isMaximized() && !frame.isFullScreen()) {
            const QRect fitted = FitWindowRect(frame.geometry(), workAreas);
            if (fitted != frame.geometry())
                frame.setGeometry(fitted);
        }
        return;
    }
    QScreen* screen = frame.screen() ? frame.screen() : QGuiApplication::primaryScreen();
    if (screen)
        PlaceWindowByDefault(frame, screen->availableGeometry());
}

void CVermilionApp::OnAppAbout()
{
    CAboutDlg dlg(AboutBoxDialogs {m_seams.openUrl, {}}, m_frame.get());
    m_seams.runAboutBox(dlg);
}

} // namespace vermilion
