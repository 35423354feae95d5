#include "app/AppId.h"
#include "app/HighDpi.h"
#include "app/MainWindow.h"
#include "app/WindowIcon.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    enableHighDpiScaling();
    QApplication application(argc, argv);
    // Lets Wayland compositors match the window to the installed desktop entry and its icon.
    QGuiApplication::setDesktopFileName(QString::fromLatin1(kAppId));
    useCalculatorIcon();
    MainWindow window;
    window.show();
    return application.exec();
}
