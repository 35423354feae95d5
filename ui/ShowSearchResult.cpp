#include "ui/ShowSearchResult.h"

#include <QMessageBox>

namespace statcalc {

void showSearchResult(QWidget* parent, const QString& resultText)
{
    const QString title = QStringLiteral("결과");
    const QString okText = QStringLiteral("OK");
    // The form with button texts: one button "OK", the default, and no escape button.
    QMessageBox::information(parent, title, resultText, okText, QString(), QString(), 0, -1);
}

} // namespace statcalc
