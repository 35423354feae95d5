#include "ui/ShowSearchResult.h"

#include <QMessageBox>
#include <QPushButton>

namespace statcalc {

void showSearchResult(QWidget* parent, const QString& resultText)
{
    const QString title = QStringLiteral("결과");
    const QString okText = QStringLiteral("OK");
#if defined(Q_OS_WASM)
    // A page may not wait in a nested event loop. Waiting through emscripten's asyncify makes the
    // program a third larger, so here the box is opened window-modal and returns at once: the
    // window takes no input until "OK" closes the box, which then deletes itself. It is the box
    // that information() below builds: the icon, one button "OK" as the default, no escape button.
    auto* const box =
        new QMessageBox(QMessageBox::Information, title, resultText, QMessageBox::NoButton, parent);
    box->setDefaultButton(box->addButton(okText, QMessageBox::ActionRole));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
#else
    // The form with button texts: one button "OK", the default, and no escape button.
    QMessageBox::information(parent, title, resultText, okText, QString(), QString(), 0, -1);
#endif
}

} // namespace statcalc
