#pragma once

class QString;
class QWidget;

namespace statcalc {

// Shows the report of a search (searchResultText) in a modal information box over the parent. It
// returns when the user has dismissed the box.
void showSearchResult(QWidget* parent, const QString& resultText);

} // namespace statcalc
