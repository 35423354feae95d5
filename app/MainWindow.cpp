#include "app/MainWindow.h"

#include "number/FloatingPointScope.h"
#include "search/AllocationSearch.h"
#include "search/ResultText.h"
#include "ui/MainWindowForm.h"
#include "ui/ReadStatInputs.h"
#include "ui/ShowSearchResult.h"

namespace {

// Parses the fields, runs the search and builds the report text in the default floating-point
// state, whatever state the thread was left in. The scope ends with the text: the box's nested
// event loop runs painting and input code that must see, and may change, the thread's own state.
QString computeReport(const MainWindowForm& form,
                      statcalc::SearchResult (*search)(const statcalc::StatInputs&))
{
    const statcalc::FloatingPointScope defaultFloatingPoint;
    return statcalc::searchResultText(search(statcalc::readStatInputs(form)));
}

} // namespace

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent), form(new MainWindowForm)
{
    form->setupUi(this);
}

MainWindow::~MainWindow() = default;

void MainWindow::on_pushButton_clicked()
{
    statcalc::showSearchResult(this, computeReport(*form, statcalc::runBossSearch));
}

void MainWindow::on_pushButton_normal_clicked()
{
    statcalc::showSearchResult(this, computeReport(*form, statcalc::runNormalSearch));
}
