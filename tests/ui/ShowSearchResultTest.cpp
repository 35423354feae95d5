#include "ui/ShowSearchResult.h"

#include "../support/FieldTexts.h"

#include <QAccessible>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QTimer>
#include <QtTest>

using namespace statcalc::testing;

namespace {

// The box as assistive technology finds it: its own role and name, and, depth first, the role
// and name of each part that has a name, which is what a screen reader reads out.
struct ExposedBox
{
    QAccessible::Role role = QAccessible::NoRole;
    QString name;
    QList<QAccessible::Role> partRoles;
    QStringList partNames;
    QAccessibleInterface* button = nullptr;
};

void collectNamedParts(QAccessibleInterface* accessible, ExposedBox& exposed)
{
    for (int i = 0; i < accessible->childCount(); ++i) {
        QAccessibleInterface* const child = accessible->child(i);
        const QString name = child->text(QAccessible::Name);
        if (!name.isEmpty()) {
            exposed.partRoles.append(child->role());
            exposed.partNames.append(name);
        }
        if (child->role() == QAccessible::Button)
            exposed.button = child;
        collectNamedParts(child, exposed);
    }
}

} // namespace

class ShowSearchResultTest : public QObject
{
    Q_OBJECT

private slots:
    void theBoxIsReadWholeAndClosedByItsButton_data();
    void theBoxIsReadWholeAndClosedByItsButton();
};

void ShowSearchResultTest::theBoxIsReadWholeAndClosedByItsButton_data()
{
    QTest::addColumn<QString>("report");
    QTest::newRow("boss search on 5 points") << reportText("0 0 0 2 1", "1", "9");
    QTest::newRow("negative points and a negative zero") << reportText("0 0 0 0 0", "-3", "-0");
}

void ShowSearchResultTest::theBoxIsReadWholeAndClosedByItsButton()
{
    QFETCH(QString, report);

    QWidget parent;
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));

    // Reads the box once it is open and presses its button as a screen reader does, through the
    // accessibility interface. The press animates the click for a tenth of a second; a box still
    // open a minute later, however busy the machine, is closed by hand, so the test fails instead
    // of hanging.
    ExposedBox exposed;
    QObject* shownBox = nullptr;
    bool closedByItsButton = true;
    QElapsedTimer sincePress;
    QTimer reader;
    reader.setInterval(10);
    QObject::connect(&reader, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr)
            return;
        if (box == shownBox) {
            if (sincePress.hasExpired(60000)) {
                closedByItsButton = false;
                box->done(0);
            }
            return;
        }
        shownBox = box;
        QAccessibleInterface* const accessible = QAccessible::queryAccessibleInterface(box);
        exposed.role = accessible->role();
        exposed.name = accessible->text(QAccessible::Name);
        collectNamedParts(accessible, exposed);
        if (exposed.button != nullptr)
            exposed.button->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        sincePress.start();
    });
    reader.start();
    statcalc::showSearchResult(&parent, report);
    reader.stop();

    QVERIFY(shownBox != nullptr);
    QVERIFY(closedByItsButton);
    QCOMPARE(exposed.role, QAccessible::AlertMessage);
    QCOMPARE(exposed.name, QString::fromUtf8("결과"));
    // The eight lines in one text, then the one button.
    QCOMPARE(exposed.partRoles,
             (QList<QAccessible::Role>{QAccessible::StaticText, QAccessible::Button}));
    QCOMPARE(exposed.partNames, (QStringList{report, QStringLiteral("OK")}));
}

QTEST_MAIN(ShowSearchResultTest)
#include "ShowSearchResultTest.moc"
