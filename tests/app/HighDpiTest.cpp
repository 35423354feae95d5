// Runs the window in child processes at 96 and at 144 DPI (QT_FONT_DPI) and checks that the whole
// form scales as one: every widget keeps its logical geometry and every text its logical width, so
// nothing clips at 150 % that does not clip at 100 %.

#include "app/HighDpi.h"
#include "app/MainWindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QTextStream>
#include <QtTest>

#include <vector>

#ifndef Q_OS_WIN
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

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
            out << " text " << widget->fontMetrics().horizontalAdvance(text);
        out << '\n';
    }
    return 0;
}

#ifndef Q_OS_WIN
// Under qemu-user, which runs the arm64 build's tests, QProcess cannot start anything: Qt forks
// with clone's CLONE_PIDFD wherever the kernel has it, and Debian 12's qemu 7.2 refuses that flag.
// posix_spawn's clone passes, and the child runs under the same emulator.
QByteArray outputUnderEmulator(const QString& emulator, const QProcessEnvironment& environment)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);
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
    const bool started = posix_spawnp(&pid, arguments[0], &actions, nullptr, arguments,
                                      variablePointers.data()) == 0;
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    QFile output;
    output.open(pipeEnds[0], QIODevice::ReadOnly, QFileDevice::AutoCloseHandle);
    const QByteArray text = output.readAll();
    int status = 0;
    if (!started || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0)
        return {};
    return text;
}
#endif

// What the child prints, or nothing if it failed.
QByteArray childOutput(const QProcessEnvironment& environment)
{
#ifndef Q_OS_WIN
    const QString emulator = qEnvironmentVariable("STATCALC_EMULATOR");
    if (!emulator.isEmpty())
        return outputUnderEmulator(emulator, environment);
#endif
    QProcess child;
    child.setProcessEnvironment(environment);
    // Text mode: on Windows the child's stdout ends its lines with \r\n.
    child.start(QCoreApplication::applicationFilePath(), QStringList(),
                QIODevice::ReadOnly | QIODevice::Text);
    if (!child.waitForFinished(30000) || child.exitCode() != 0)
        return {};
    return child.readAllStandardOutput();
}

QStringList metricsAt(int dpi)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(kProbeVariable, "1");
    environment.insert("QT_FONT_DPI", QString::number(dpi));
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    return QString::fromUtf8(childOutput(environment)).split('\n', Qt::SkipEmptyParts);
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
    const QStringList normal = metricsAt(96);
    const QStringList high = metricsAt(144);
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
