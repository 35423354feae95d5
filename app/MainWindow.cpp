#include "app/MainWindow.h"

#include "search/SearchReport.h"
#include "ui/MainWindowForm.h"
#include "ui/ReadFieldTexts.h"
#include "ui/ShowSearchResult.h"

#include <QDebug>
#include <QPushButton>
#include <QString>

namespace {

// Computes the report of the fields as they stand; the boss search writes each step's stat, the
// last one too, to the debug output. The core computes in the default floating-point state and
// ends with the text: the box's nested event loop runs painting and input code that must see,
// and may change, the thread's own state.
QString computeReport(const MainWindowForm& form, statcalc::TargetKind target)
{
    const statcalc::SearchReport report = statcalc::searchReport(
        target, statcalc::readFieldTexts(form), statcalc::ReportScope::SearchOnly);
    for (const std::u16string& message : report.debugMessages)
        qDebug() << QString::fromStdU16String(message);
    return QString::fromStdU16String(report.text);
}

} // namespace

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent), form(new MainWindowForm)
{
    form->setupUi(this);
    connect(form->pushButton, &QPushButton::clicked, this, &MainWindow::on_pushButton_clicked);
    connect(form->pushButton_normal, &QPushButton::clicked, this,
            &MainWindow::on_pushButton_normal_clicked);
}

MainWindow::~MainWindow() = default;

void MainWindow::on_pushButton_clicked()
{
    statcalc::showSearchResult(this, computeReport(*form, statcalc::TargetKind::Boss));
}

void MainWindow::on_pushButton_normal_clicked()
{
    statcalc::showSearchResult(this, computeReport(*form, statcalc::TargetKind::Normal));
}
