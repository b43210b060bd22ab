// vermilion: the seal designer.
//
//   vermilion [TEMPLATE.cst]   opens the template when one is given (a file
//                              manager's double click on a template)

#include "MainFrame.h"
#include "VermilionApp.h"

#include <QApplication>
#include <QStringList>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    vermilion::CVermilionApp::ConfigureApplication();
    vermilion::CVermilionApp vermilionApp;
    if (!vermilionApp.InitInstance())
        return vermilionApp.ExitInstance(1);
    // The first argument that is not an option (Qt took its own).
    const QStringList args = QCoreApplication::arguments().mid(1);
    for (const QString& arg : args) {
        if (!arg.startsWith(QLatin1Char('-'))) {
            vermilionApp.mainFrame()->OpenTemplateFile(arg);
            break;
        }
    }
    // Drafts a crash or a kill left behind are offered once the window is there.
    vermilionApp.mainFrame()->OfferDraftRecovery();
    const int exitCode = QApplication::exec();
    return vermilionApp.ExitInstance(exitCode);
}
