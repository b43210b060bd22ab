// vermilion: the seal designer.

#include "VermilionApp.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    vermilion::CVermilionApp::ConfigureApplication();
    vermilion::CVermilionApp vermilionApp;
    if (!vermilionApp.InitInstance())
        return vermilionApp.ExitInstance(1);
    const int exitCode = QApplication::exec();
    return vermilionApp.ExitInstance(exitCode);
}
