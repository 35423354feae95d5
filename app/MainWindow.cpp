#include "app/MainWindow.h"

#include "model/ExtendedPrecisionScope.h"
#include "search/AllocationSearch.h"
#include "ui/MainWindowForm.h"
#include "ui/ReadStatInputs.h"
#include "ui/ShowSearchResult.h"

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent), form(new MainWindowForm)
{
    form->setupUi(this);
}

MainWindow::~MainWindow() = default;

// Each click parses, searches and reports under its own floating-point state, whatever state the
// thread was left in; the box is shown within it too, so that the report is built there.
void MainWindow::on_pushButton_clicked()
{
    const statcalc::ExtendedPrecisionScope exactArithmetic;
    statcalc::showSearchResult(this, statcalc::runBossSearch(statcalc::readStatInputs(*form)));
}

void MainWindow::on_pushButton_normal_clicked()
{
    const statcalc::ExtendedPrecisionScope exactArithmetic;
    statcalc::showSearchResult(this, statcalc::runNormalSearch(statcalc::readStatInputs(*form)));
}
