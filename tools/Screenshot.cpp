// Renders the window with typed example values, and the result box of a boss search on them, to
// PNG files for the documentation: statcalc-screenshot OUTPUT_DIR [SUFFIX].

#include "app/HighDpi.h"
#include "app/MainWindow.h"

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <utility>

namespace {

const std::pair<const char*, const char*> kExampleFields[] = {
    {"lineEdit_Dmg", "120"},  {"lineEdit_Boss", "80"},       {"lineEdit_Def", "85.5"},
    {"lineEdit_Cri", "62.3"}, {"lineEdit_CDmg", "140"},      {"lineEdit_HCri", "3"},
    {"lineEdit_HCDmg", "2"},  {"lineEdit_HDef", "4"},        {"lineEdit_HDmg", "5"},
    {"lineEdit_HBoss", "6"},  {"lineEdit_StatPoint", "300"}, {"lineEdit_TDef", "250"},
};

} // namespace

int main(int argc, char* argv[])
{
    enableHighDpiScaling();
    QApplication application(argc, argv);
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() < 2)
        return 2;
    const QString prefix = arguments.at(1) + '/';
    const QString suffix = arguments.value(2);

    MainWindow window;
    for (const auto& [name, text] : kExampleFields)
        window.findChild<QLineEdit*>(name)->setText(QString::fromLatin1(text));
    window.show();
    QApplication::processEvents();
    bool saved = window.grab().save(prefix + "window" + suffix + ".png");

    QTimer::singleShot(200, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            saved = box->grab().save(prefix + "result" + suffix + ".png") && saved;
            box->done(0);
        }
    });
    window.findChild<QPushButton*>("pushButton")->click();
    return saved ? 0 : 1;
}
