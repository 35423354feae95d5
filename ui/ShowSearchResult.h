#pragma once

#include "search/SearchResult.h"

class QWidget;

namespace statcalc {

// Shows the report of a search in a modal information box over the parent, and returns when the
// user has dismissed it.
void showSearchResult(QWidget* parent, const SearchResult& result);

} // namespace statcalc
