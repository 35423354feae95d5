// Not on Windows, where the program's icon resource is the window's icon. Elsewhere a window
// shows the icon the program gives it: in the browser the title bars of the window and the result
// box (Qt's logo otherwise), on Linux the title bar where the window manager draws one.
#include "app/WindowIcon.h"

#include <QGuiApplication>
#include <QIcon>

void useCalculatorIcon()
{
    QIcon icon;
    for (const int size : {16, 24, 32, 48})
        icon.addFile(QStringLiteral(":/icons/statcalc-%1.png").arg(size), QSize(size, size));
    QGuiApplication::setWindowIcon(icon);
}
