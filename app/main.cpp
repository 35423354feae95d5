#include "app/HighDpi.h"
#include "app/MainWindow.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    enableHighDpiScaling();
    QApplication application(argc, argv);
    // Lets Wayland compositors match the window to the installed desktop entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral(STATCALC_APP_ID));
    MainWindow window;
    window.show();
    return application.exec();
}
