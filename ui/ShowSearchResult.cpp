#include "ui/ShowSearchResult.h"

#include <QMessageBox>

namespace statcalc {

void showSearchResult(QWidget* parent, const QString& resultText)
{
    // The form with button texts: one button "OK", the default, and no escape button.
    QMessageBox::information(parent, QStringLiteral("결과"), resultText, QStringLiteral("OK"),
                             QString(), QString(), 0, -1);
}

} // namespace statcalc
