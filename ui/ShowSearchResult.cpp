#include "ui/ShowSearchResult.h"

#include "search/ResultText.h"

#include <QMessageBox>

namespace statcalc {

void showSearchResult(QWidget* parent, const SearchResult& result)
{
    // The form with button texts: one button "OK", the default, and no escape button.
    QMessageBox::information(parent, QStringLiteral("결과"), searchResultText(result),
                             QStringLiteral("OK"), QString(), QString(), 0, -1);
}

} // namespace statcalc
