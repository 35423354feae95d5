// Runs the window in child processes at 96 and at 144 DPI (QT_FONT_DPI) and checks that the whole
// form scales as one: every widget keeps its logical geometry and every text its logical width, so
// nothing clips at 150 % that does not clip at 100 %.

#include "app/HighDpi.h"
#include "app/MainWindow.h"

#include "../support/SplitSkippingEmpty.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QProcess>
#include <QTextStream>
#include <QtTest>

using statcalc::testing::splitSkippingEmpty;

namespace {

const char kProbeVariable[] = "STATCALC_PRINT_FORM_METRICS";

// The child: starts the window as main() does and prints, one line per labelled widget, its
// object name, logical geometry and the logical width of its text.
int printFormMetrics(int argc, char* argv[])
{
    enableHighDpiScaling();
    QApplication application(argc, argv);
    MainWindow window;
    window.show();
    QTextStream out(stdout);
    out << "ratio " << window.devicePixelRatioF() << '\n';
    out << "window " << window.width() << 'x' << window.height() << '\n';
    for (const QWidget* widget : window.centralWidget()->findChildren<QWidget*>()) {
        const QRect g = widget->geometry();
        out << widget->objectName() << ' ' << g.x() << ',' << g.y() << ' ' << g.width() << 'x'
            << g.height();
        QString text;
        if (const auto* label = qobject_cast<const QLabel*>(widget))
            text = label->text();
        else if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
            text = button->text();
        if (!text.isEmpty())
            // The text's advance, as a label sizes itself by (horizontalAdvance is Qt 5.11's).
            out << " text " << widget->fontMetrics().size(0, text).width();
        out << '\n';
    }
    return 0;
}

// Runs the child at the given DPI and hands back its lines; the test fails, with the child's exit
// status and error output, unless the child ends normally with status 0.
void metricsAt(int dpi, QStringList& lines)
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(kProbeVariable, "1");
    environment.insert("QT_FONT_DPI", QString::number(dpi));
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    child.setProcessEnvironment(environment);
    // Text mode: on Windows the child's stdout ends its lines with \r\n.
    child.start(QCoreApplication::applicationFilePath(), QStringList(),
                QIODevice::ReadOnly | QIODevice::Text);
    QString outcome;
    if (!child.waitForFinished(30000)) {
        outcome = QStringLiteral("did not finish: %1").arg(child.errorString());
        child.kill();
        child.waitForFinished();
    } else if (child.exitStatus() == QProcess::CrashExit) {
        outcome = QStringLiteral("crashed");
    } else if (child.exitCode() != 0) {
        outcome = QStringLiteral("exited with status %1").arg(child.exitCode());
    }
    QVERIFY2(outcome.isEmpty(),
             qPrintable(QStringLiteral("the child at %1 DPI %2; its error output:\n%3")
                            .arg(dpi)
                            .arg(outcome, QString::fromLocal8Bit(child.readAllStandardError()))));
    lines = splitSkippingEmpty(QString::fromUtf8(child.readAllStandardOutput()), '\n');
}

} // namespace

class HighDpiTest : public QObject
{
    Q_OBJECT

private slots:
    void formScalesAsOneAt150Percent();
};

void HighDpiTest::formScalesAsOneAt150Percent()
{
    QStringList normal;
    QStringList high;
    metricsAt(96, normal);
    if (QTest::currentTestFailed())
        return;
    metricsAt(144, high);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(normal.size() > 2);
    QCOMPARE(normal.first(), QStringLiteral("ratio 1"));
    QCOMPARE(high.first(), QStringLiteral("ratio 1.5"));
    QCOMPARE(high.mid(1), normal.mid(1));
    // Twelve labels and two buttons carry a text.
    QCOMPARE(normal.filter(" text ").size(), 14);
}

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsSet(kProbeVariable))
        return printFormMetrics(argc, argv);
    QCoreApplication application(argc, argv);
    HighDpiTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "HighDpiTest.moc"
