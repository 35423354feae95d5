#include "app/AppId.h"
#include "app/HighDpi.h"
#include "app/MainWindow.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    enableHighDpiScaling();
    QApplication application(argc, argv);
    // Lets Wayland compositors match the window to the installed desktop entry and its icon.
    QGuiApplication::setDesktopFileName(QString::fromLatin1(kAppId));
    MainWindow window;
#if defined(Q_OS_WASM)
    // In a browser Qt's show() fills the page; as on a desktop, the window keeps its own size and
    // Qt centres it, with a frame that bears its title.
    window.showNormal();
#else
    window.show();
#endif
    return application.exec();
}
