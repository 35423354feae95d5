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
#include <QTemporaryFile>
#include <QTextStream>
#include <QtTest>

#include <cerrno>
#include <vector>

#ifndef Q_OS_WIN
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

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

// How a child ended (empty if normally with status 0), and what it wrote.
struct ChildRun
{
    QString outcome;
    QByteArray output;
    QByteArray errors;
};

#ifndef Q_OS_WIN
// Under qemu-user, which runs the arm64 build's tests, QProcess cannot start anything: Qt forks
// with clone's CLONE_PIDFD wherever the kernel has it, and Debian 12's qemu 7.2 refuses that flag.
// posix_spawn's clone passes, and the child runs under the same emulator. Its output goes to
// files, which cannot fill up and stall it as a pipe that is read later would.
ChildRun runUnderEmulator(const QString& emulator, const QProcessEnvironment& environment)
{
    QTemporaryFile output;
    QTemporaryFile errors;
    if (!output.open() || !errors.open())
        return {QStringLiteral("could not be started: no temporary file"), {}, {}};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output.handle(), STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, errors.handle(), STDERR_FILENO);
    QByteArray emulatorPath = QFile::encodeName(emulator);
    QByteArray program = QFile::encodeName(QCoreApplication::applicationFilePath());
    char* arguments[] = {emulatorPath.data(), program.data(), nullptr};
    std::vector<QByteArray> variables;
    for (const QString& variable : environment.toStringList())
        variables.push_back(variable.toLocal8Bit());
    std::vector<char*> variablePointers;
    for (QByteArray& variable : variables)
        variablePointers.push_back(variable.data());
    variablePointers.push_back(nullptr);

    pid_t pid = 0;
    const int error =
        posix_spawnp(&pid, arguments[0], &actions, nullptr, arguments, variablePointers.data());
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0)
        return {QStringLiteral("could not be started: %1").arg(qt_error_string(error)), {}, {}};
    int status = 0;
    pid_t waited = 0;
    do
        waited = waitpid(pid, &status, 0);
    while (waited < 0 && errno == EINTR);
    if (waited != pid)
        return {QStringLiteral("was lost: %1").arg(qt_error_string(errno)), {}, {}};
    ChildRun run;
    if (WIFSIGNALED(status))
        run.outcome = QStringLiteral("crashed");
    else if (WEXITSTATUS(status) != 0)
        run.outcome = QStringLiteral("exited with status %1").arg(WEXITSTATUS(status));
    // The child wrote through descriptors that share these files' offsets.
    output.seek(0);
    errors.seek(0);
    run.output = output.readAll();
    run.errors = errors.readAll();
    return run;
}
#endif

ChildRun runChild(const QProcessEnvironment& environment)
{
#ifndef Q_OS_WIN
    const QString emulator = qEnvironmentVariable("STATCALC_EMULATOR");
    if (!emulator.isEmpty())
        return runUnderEmulator(emulator, environment);
#endif
    QProcess child;
    child.setProcessEnvironment(environment);
    // Text mode: on Windows the child's stdout ends its lines with \r\n.
    child.start(QCoreApplication::applicationFilePath(), QStringList(),
                QIODevice::ReadOnly | QIODevice::Text);
    ChildRun run;
    // A limit that only catches a hang: the child ends in a second, or in a few under Wine on a
    // busy machine.
    if (!child.waitForFinished(120000)) {
        run.outcome = QStringLiteral("did not finish: %1").arg(child.errorString());
        child.kill();
        child.waitForFinished();
    } else if (child.exitStatus() == QProcess::CrashExit) {
        run.outcome = QStringLiteral("crashed");
    } else if (child.exitCode() != 0) {
        run.outcome = QStringLiteral("exited with status %1").arg(child.exitCode());
    }
    run.output = child.readAllStandardOutput();
    run.errors = child.readAllStandardError();
    return run;
}

// Runs the child at the given DPI and hands back its lines; the test fails, with the child's exit
// status and error output, unless the child ends normally with status 0.
void metricsAt(int dpi, QStringList& lines)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(kProbeVariable, "1");
    environment.insert("QT_FONT_DPI", QString::number(dpi));
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    const ChildRun run = runChild(environment);
    QVERIFY2(run.outcome.isEmpty(),
             qPrintable(QStringLiteral("the child at %1 DPI %2; its error output:\n%3")
                            .arg(dpi)
                            .arg(run.outcome, QString::fromLocal8Bit(run.errors))));
    lines = splitSkippingEmpty(QString::fromUtf8(run.output), '\n');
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
