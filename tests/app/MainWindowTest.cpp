#include "app/MainWindow.h"

#include "../support/DebugCapture.h"
#include "../support/FieldTexts.h"
#include "../support/InheritedFloatingPointState.h"
#include "../support/SplitSkippingEmpty.h"

#include <QLineEdit>
#include <QMessageBox>
#include <QMetaMethod>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

using namespace statcalc::testing;

namespace {

struct ShownBox
{
    QString title;
    QString text;
    QStringList buttons;
    // The hardware floating point's control register while the box is open.
    std::uint64_t control;
};

// Clicks a button while recording, and dismissing, every message box that it opens.
QList<ShownBox> clickAndDismissBoxes(QPushButton* button)
{
    QList<ShownBox> shown;
    QTimer dismisser;
    dismisser.setInterval(10);
    QObject::connect(&dismisser, &QTimer::timeout, [&shown] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr)
            return;
        ShownBox record{box->windowTitle(), box->text(), {}, controlRegister()};
        for (const QAbstractButton* boxButton : box->buttons())
            record.buttons.append(boxButton->text());
        shown.append(record);
        box->done(0);
    });
    dismisser.start();
    QTest::mouseClick(button, Qt::LeftButton);
    dismisser.stop();
    return shown;
}

void fill(MainWindow& window, const QString& description)
{
    for (const char* suffix : kFieldSuffixes)
        window.findChild<QLineEdit*>(QString("lineEdit_") + suffix)->clear();
    for (const QString& assignment : splitSkippingEmpty(description, ' ')) {
        const QStringList parts = assignment.split('=');
        window.findChild<QLineEdit*>("lineEdit_" + parts.at(0))->setText(parts.at(1));
    }
}

QStringList fieldContents(const MainWindow& window)
{
    QStringList contents;
    for (const char* suffix : kFieldSuffixes)
        contents.append(window.findChild<QLineEdit*>(QString("lineEdit_") + suffix)->text());
    return contents;
}

} // namespace

class MainWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void metaObjectHasExactlyTheTwoPrivateSlots();
    void castsByClassName();
    void eachButtonRunsItsOwnSearchOnceAndShowsOneBox_data();
    void eachButtonRunsItsOwnSearchOnceAndShowsOneBox();
    void eachButtonReachesTheWindowByItsClickedSignalAlone_data();
    void eachButtonReachesTheWindowByItsClickedSignalAlone();
    void aClickComputesAlikeWhateverStateItStartsIn_data();
    void aClickComputesAlikeWhateverStateItStartsIn();
    void closingTheWindowEndsTheEventLoopWithZero();
};

void MainWindowTest::metaObjectHasExactlyTheTwoPrivateSlots()
{
    const QMetaObject& meta = MainWindow::staticMetaObject;
    QCOMPARE(meta.className(), "MainWindow");
    QCOMPARE(meta.superClass(), &QMainWindow::staticMetaObject);
    QCOMPARE(meta.methodCount() - meta.methodOffset(), 2);
    const QByteArray signatures[] = {"on_pushButton_clicked()", "on_pushButton_normal_clicked()"};
    for (int i = 0; i < 2; ++i) {
        const QMetaMethod method = meta.method(meta.methodOffset() + i);
        QCOMPARE(method.methodSignature(), signatures[i]);
        QCOMPARE(method.methodType(), QMetaMethod::Slot);
        QCOMPARE(method.access(), QMetaMethod::Private);
        QCOMPARE(method.returnType(), int(QMetaType::Void));
        QCOMPARE(method.parameterCount(), 0);
    }
    QCOMPARE(meta.propertyCount(), meta.propertyOffset());
    QCOMPARE(meta.enumeratorCount(), meta.enumeratorOffset());
    QCOMPARE(meta.classInfoCount(), meta.classInfoOffset());
    QCOMPARE(meta.constructorCount(), 0);
}

void MainWindowTest::castsByClassName()
{
    MainWindow window;
    QCOMPARE(window.qt_metacast("MainWindow"), static_cast<void*>(&window));
    QCOMPARE(window.qt_metacast("QMainWindow"), window.QMainWindow::qt_metacast("QMainWindow"));
    QCOMPARE(window.qt_metacast("QMainWindow"), static_cast<void*>(&window));
}

void MainWindowTest::eachButtonRunsItsOwnSearchOnceAndShowsOneBox_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("fields");
    QTest::addColumn<QString>("report");
    QTest::addColumn<QStringList>("steps");

    QTest::newRow("boss, 5 points") << "pushButton"
                                    << "StatPoint=5" << reportText("0 0 0 2 1", "1", "9")
                                    << QStringList{"\"3\"", "\"4\"", "\"3\"", "\"4\""};
    QTest::newRow("normal, 10 points, boss damage typed")
        << "pushButton_normal"
        << "StatPoint=10 Boss=77" << reportText("1 0 0 3 0", "2", "9.38") << QStringList{};
    QTest::newRow("boss, letters in every field")
        << "pushButton"
        << "Dmg=a Boss=b Def=c Cri=d CDmg=e TDef=f HCri=g HCDmg=h HDef=i HDmg=j HBoss=k "
           "StatPoint=l"
        << reportText("0 0 0 0 0", "0", "0") << QStringList{"\"3\""};
}

void MainWindowTest::eachButtonRunsItsOwnSearchOnceAndShowsOneBox()
{
    QFETCH(QString, button);
    QFETCH(QString, fields);
    QFETCH(QString, report);
    QFETCH(QStringList, steps);

    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    fill(window, fields);
    const QStringList typed = fieldContents(window);

    const DebugCapture debug;
    const QList<ShownBox> boxes = clickAndDismissBoxes(window.findChild<QPushButton*>(button));
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes.first().title, QString::fromUtf8("결과"));
    QCOMPARE(boxes.first().text, report);
    QCOMPARE(boxes.first().buttons, QStringList{"OK"});
    QCOMPARE(debug.lines(), steps);
    QCOMPARE(fieldContents(window), typed);
}

void MainWindowTest::eachButtonReachesTheWindowByItsClickedSignalAlone_data()
{
    QTest::addColumn<QString>("button");
    QTest::newRow("boss button") << "pushButton";
    QTest::newRow("normal button") << "pushButton_normal";
}

void MainWindowTest::eachButtonReachesTheWindowByItsClickedSignalAlone()
{
    QFETCH(QString, button);

    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto* pushButton = window.findChild<QPushButton*>(button);
    QVERIFY(QObject::disconnect(pushButton, SIGNAL(clicked(bool)), &window, nullptr));
    QVERIFY(!QObject::disconnect(pushButton, nullptr, &window, nullptr));
    // With its connection gone, a click reaches no search at all.
    const DebugCapture debug;
    QVERIFY(clickAndDismissBoxes(pushButton).isEmpty());
    QVERIFY(debug.lines().isEmpty());
}

void MainWindowTest::aClickComputesAlikeWhateverStateItStartsIn_data()
{
    QTest::addColumn<HardwareState>("state");
    HardwareState up;
    up.rounding = Rounding::Up;
    up.flushSubnormals = true;
    HardwareState towardZero;
    towardZero.rounding = Rounding::TowardZero;
    QTest::newRow("rounding up, flushing subnormals") << up;
    QTest::newRow("rounding toward zero") << towardZero;
}

// The report of the full computation; the box itself, with its event loop, runs in the thread's
// own state, which is also what the thread has once the box is dismissed.
void MainWindowTest::aClickComputesAlikeWhateverStateItStartsIn()
{
    QFETCH(HardwareState, state);

    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    fill(window, "Dmg=157.8 Boss=30.2 Def=67.6 Cri=53.2 CDmg=185.3 TDef=308.1 HCri=5 HCDmg=6 "
                 "HDef=1 HDmg=5 HBoss=1 StatPoint=307");
    QList<ShownBox> boxes;
    std::uint64_t before = 0;
    std::uint64_t after = 0;
    {
        const InheritedFloatingPointState inherited(state);
        before = controlRegister();
        boxes = clickAndDismissBoxes(window.findChild<QPushButton*>("pushButton_normal"));
        after = controlRegister();
    }
    QCOMPARE(before, controlFor(state));
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes.first().text, reportText("9 6 10 7 1", "33", "17352.9"));
    QCOMPARE(boxes.first().control, before);
    QCOMPARE(after, before);
}

void MainWindowTest::closingTheWindowEndsTheEventLoopWithZero()
{
    MainWindow window;
    window.show();
    QTimer::singleShot(0, &window, &QWidget::close);
    QCOMPARE(QApplication::exec(), 0);
}

QTEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
