#pragma once

class QString;
class QWidget;

namespace statcalc {

// Shows the report of a search (searchResultText) in a modal information box over the parent. On
// the desktop it returns when the user has dismissed the box; in a browser it returns with the box
// open, the parent taking no input until the box is dismissed.
void showSearchResult(QWidget* parent, const QString& resultText);

} // namespace statcalc
