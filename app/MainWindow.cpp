#include "app/MainWindow.h"

#include "search/AllocationSearch.h"
#include "ui/MainWindowForm.h"
#include "ui/ReadStatInputs.h"
#include "ui/ShowSearchResult.h"

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent), form(new MainWindowForm)
{
    form->setupUi(this);
}

MainWindow::~MainWindow() = default;

void MainWindow::on_pushButton_clicked()
{
    statcalc::showSearchResult(this, statcalc::runBossSearch(statcalc::readStatInputs(*form)));
}

void MainWindow::on_pushButton_normal_clicked()
{
    statcalc::showSearchResult(this, statcalc::runNormalSearch(statcalc::readStatInputs(*form)));
}
