#include "ui/ShowSearchResult.h"

#include <QMessageBox>
#include <QPushButton>

namespace statcalc {

void showSearchResult(QWidget* parent, const QString& resultText)
{
    // The box that QMessageBox::information builds when given button texts (a form Qt 6
    // deprecates): the information icon, one button "OK" as the default, no escape button set.
    auto* const box = new QMessageBox(QMessageBox::Information, QStringLiteral("결과"), resultText,
                                      QMessageBox::NoButton, parent);
    box->setDefaultButton(box->addButton(QStringLiteral("OK"), QMessageBox::ActionRole));
    // exec() deletes such a box itself before it returns; open() leaves that to the closing.
    box->setAttribute(Qt::WA_DeleteOnClose);
#if defined(Q_OS_WASM)
    // A page may not wait in a nested event loop. Waiting through emscripten's asyncify makes the
    // program a third larger, so here the box is opened window-modal and returns at once: the
    // window takes no input until "OK" closes the box.
    box->open();
#else
    box->exec();
#endif
}

} // namespace statcalc
