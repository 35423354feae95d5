#include "ui/ShowSearchResult.h"

#include <QMessageBox>
#include <QPushButton>

namespace statcalc {

void showSearchResult(QWidget* parent, const QString& resultText)
{
    // The box that QMessageBox::information builds when given button texts (a form Qt 6
    // deprecates): the information icon, one button "OK" as the default, no escape button set.
    QMessageBox box(QMessageBox::Information, QStringLiteral("결과"), resultText,
                    QMessageBox::NoButton, parent);
    box.setDefaultButton(box.addButton(QStringLiteral("OK"), QMessageBox::ActionRole));
    box.exec();
}

} // namespace statcalc
