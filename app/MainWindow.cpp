#include "app/MainWindow.h"

#include "search/SearchReport.h"
#include "ui/MainWindowForm.h"
#include "ui/ReadFieldTexts.h"
#include "ui/ShowSearchResult.h"

#include <QDebug>
#include <QString>

namespace {

// Computes the report of the fields as they stand and writes the search's debug messages. The
// core computes in the default floating-point state and ends with the text: the box's nested
// event loop runs painting and input code that must see, and may change, the thread's own state.
QString computeReport(const MainWindowForm& form, statcalc::TargetKind target)
{
    const statcalc::SearchReport report =
        statcalc::searchReport(target, statcalc::readFieldTexts(form));
    // Each message is already the text the stream shows for a string: the number in quotes.
    for (const std::u16string& message : report.debugMessages)
        qDebug().noquote() << QString::fromStdU16String(message);
    return QString::fromStdU16String(report.text);
}

} // namespace

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent), form(new MainWindowForm)
{
    form->setupUi(this);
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
