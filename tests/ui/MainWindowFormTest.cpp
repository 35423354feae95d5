#include "ui/MainWindowForm.h"

#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QToolBar>
#include <QTranslator>
#include <QtTest>

namespace {

struct FormRow
{
    const char* className;
    const char* objectName;
    const char* parentName;
    QRect geometry;
    const char* text;
};

// Rows 2 to 27 of the form, in creation order, all on the central widget.
const FormRow kCentralRows[] = {
    {"QPushButton", "pushButton", "centralWidget", {180, 250, 91, 111}, "보스몹"},
    {"QLabel", "label_2", "centralWidget", {20, 20, 56, 12}, "데미지"},
    {"QLineEdit", "lineEdit_Dmg", "centralWidget", {20, 40, 71, 20}, ""},
    {"QLineEdit", "lineEdit_Boss", "centralWidget", {110, 40, 71, 20}, ""},
    {"QLabel", "label_4", "centralWidget", {110, 20, 71, 16}, "보스 데미지"},
    {"QLineEdit", "lineEdit_Def", "centralWidget", {200, 40, 71, 20}, ""},
    {"QLabel", "label_6", "centralWidget", {110, 70, 71, 16}, "크리 데미지"},
    {"QLineEdit", "lineEdit_Cri", "centralWidget", {20, 90, 71, 20}, ""},
    {"QLabel", "label_8", "centralWidget", {20, 70, 71, 16}, "크리티컬발동"},
    {"QLineEdit", "lineEdit_CDmg", "centralWidget", {110, 90, 71, 20}, ""},
    {"QLabel", "label_10", "centralWidget", {200, 20, 91, 16}, "방어율 무시"},
    {"QLabel", "label_11", "centralWidget", {30, 140, 71, 16}, "크리티컬발동"},
    {"QLineEdit", "lineEdit_HCri", "centralWidget", {110, 140, 31, 20}, ""},
    {"QLineEdit", "lineEdit_HCDmg", "centralWidget", {110, 170, 31, 20}, ""},
    {"QLabel", "label_12", "centralWidget", {30, 170, 71, 16}, "크리 데미지"},
    {"QLineEdit", "lineEdit_HDef", "centralWidget", {110, 200, 31, 20}, ""},
    {"QLabel", "label_13", "centralWidget", {30, 200, 71, 16}, "방어율 무시"},
    {"QLineEdit", "lineEdit_HDmg", "centralWidget", {110, 230, 31, 20}, ""},
    {"QLabel", "label_14", "centralWidget", {30, 230, 71, 16}, "데미지"},
    {"QLineEdit", "lineEdit_HBoss", "centralWidget", {110, 260, 31, 20}, ""},
    {"QLabel", "label_15", "centralWidget", {30, 260, 71, 16}, "보스데미지"},
    {"QLabel", "label_16", "centralWidget", {30, 340, 71, 16}, "몹 방어율"},
    {"QLineEdit", "lineEdit_StatPoint", "centralWidget", {110, 290, 31, 20}, ""},
    {"QLineEdit", "lineEdit_TDef", "centralWidget", {100, 340, 51, 20}, ""},
    {"QLabel", "label_17", "centralWidget", {30, 290, 31, 20}, "Point"},
    {"QPushButton", "pushButton_normal", "centralWidget", {180, 140, 91, 101}, "일반몹"},
};

struct FieldName
{
    const char* field;
    const char* label;
    const char* name;
    const char* description;
};

// What a screen reader says of each field, in focus order. Where two labels read the same, the
// name tells the upper block (current totals in percent) from the lower one (levels bought).
const FieldName kFieldNames[] = {
    {"lineEdit_Dmg", "label_2", "데미지 (현재 %)", "현재 수치, 퍼센트 단위"},
    {"lineEdit_Boss", "label_4", "보스 데미지 (현재 %)", "현재 수치, 퍼센트 단위"},
    {"lineEdit_Def", "label_10", "방어율 무시 (현재 %)", "현재 수치, 퍼센트 단위"},
    {"lineEdit_Cri", "label_8", "크리티컬발동 (현재 %)", "현재 수치, 퍼센트 단위"},
    {"lineEdit_CDmg", "label_6", "크리 데미지 (현재 %)", "현재 수치, 퍼센트 단위"},
    {"lineEdit_HCri", "label_11", "크리티컬발동 레벨", "이미 올린 레벨 수"},
    {"lineEdit_HCDmg", "label_12", "크리 데미지 레벨", "이미 올린 레벨 수"},
    {"lineEdit_HDef", "label_13", "방어율 무시 레벨", "이미 올린 레벨 수"},
    {"lineEdit_HDmg", "label_14", "데미지 레벨", "이미 올린 레벨 수"},
    {"lineEdit_HBoss", "label_15", "보스데미지 레벨", "이미 올린 레벨 수"},
    {"lineEdit_StatPoint", "label_17", "Point", "투자할 스탯 포인트"},
    {"lineEdit_TDef", "label_16", "몹 방어율 (%)", "몬스터의 방어율, 퍼센트 단위"},
};

QString textOf(const QWidget* widget)
{
    if (const auto* label = qobject_cast<const QLabel*>(widget))
        return label->text();
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
        return button->text();
    return qobject_cast<const QLineEdit*>(widget)->text();
}

QList<QRect> centralGeometries(const MainWindowForm& form)
{
    QList<QRect> geometries;
    for (const QWidget* child : form.centralWidget->findChildren<QWidget*>())
        geometries.append(child->geometry());
    return geometries;
}

// Marks every text it translates with its context, so the test sees which texts went through it.
class MarkingTranslator : public QTranslator
{
public:
    QString translate(const char* context, const char* sourceText, const char* disambiguation,
                      int n) const override
    {
        if (disambiguation != nullptr || n != -1)
            return QString();
        return QString::fromUtf8(context) + ':' + QString::fromUtf8(sourceText);
    }
    bool isEmpty() const override { return false; }
};

} // namespace

class MainWindowFormTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void centralWidgetsInCreationOrder_data();
    void centralWidgetsInCreationOrder();
    void centralWidgetIsTheFirstRow();
    void fieldsStartEmptyAndRightAligned();
    void everyNameIsFoundExactlyOnce_data();
    void everyNameIsFoundExactlyOnce();
    void windowSizeTitleAndEmptyBars();
    void resizingTheWindowMovesNoWidget();
    void tabFollowsCreationOrder();
    void textsAreTranslatedInTheWindowContext();
    void everyFieldIsNamedAndLabelledForAssistiveTechnology_data();
    void everyFieldIsNamedAndLabelledForAssistiveTechnology();
    void noTwoFieldsOrButtonsShareAnAccessibleName();
    void accessibleTextsAreTranslatedInTheWindowContext();

private:
    QMainWindow* window = nullptr;
    MainWindowForm form;
};

void MainWindowFormTest::init()
{
    window = new QMainWindow;
    form = MainWindowForm();
    form.setupUi(window);
}

void MainWindowFormTest::cleanup()
{
    delete window;
    window = nullptr;
}

void MainWindowFormTest::centralWidgetsInCreationOrder_data()
{
    QTest::addColumn<int>("index");
    int index = 0;
    for (const FormRow& row : kCentralRows)
        QTest::newRow(row.objectName) << index++;
}

void MainWindowFormTest::centralWidgetsInCreationOrder()
{
    QFETCH(int, index);
    const FormRow& row = kCentralRows[index];
    const QObjectList children = form.centralWidget->children();
    QCOMPARE(children.size(), int(std::size(kCentralRows)));
    const auto* widget = qobject_cast<QWidget*>(children.at(index));
    QVERIFY(widget != nullptr);
    QCOMPARE(widget->metaObject()->className(), row.className);
    QCOMPARE(widget->objectName(), QString::fromLatin1(row.objectName));
    QCOMPARE(widget->parent()->objectName(), QString::fromLatin1(row.parentName));
    QCOMPARE(widget->geometry(), row.geometry);
    QCOMPARE(textOf(widget), QString::fromUtf8(row.text));
}

void MainWindowFormTest::centralWidgetIsTheFirstRow()
{
    QCOMPARE(form.centralWidget->metaObject()->className(), "QWidget");
    QCOMPARE(form.centralWidget->objectName(), QStringLiteral("centralWidget"));
    QCOMPARE(form.centralWidget->parent(), window);
    QCOMPARE(window->centralWidget(), form.centralWidget);
}

void MainWindowFormTest::fieldsStartEmptyAndRightAligned()
{
    const QList<QLineEdit*> fields = window->findChildren<QLineEdit*>();
    QCOMPARE(fields.size(), 12);
    for (const QLineEdit* field : fields) {
        QVERIFY2(field->text().isEmpty(), qPrintable(field->objectName()));
        QCOMPARE(int(field->alignment()), 0x82);
        QVERIFY(field->placeholderText().isEmpty());
        QVERIFY(field->validator() == nullptr);
        QVERIFY(field->inputMask().isEmpty());
        QCOMPARE(field->maxLength(), QLineEdit().maxLength());
        QVERIFY(!field->isReadOnly());
    }
}

void MainWindowFormTest::everyNameIsFoundExactlyOnce_data()
{
    QTest::addColumn<QString>("objectName");
    for (const char* name :
         {"lineEdit_Dmg", "lineEdit_Boss", "lineEdit_Def", "lineEdit_Cri", "lineEdit_CDmg",
          "lineEdit_HCri", "lineEdit_HCDmg", "lineEdit_HDef", "lineEdit_HDmg", "lineEdit_HBoss",
          "lineEdit_StatPoint", "lineEdit_TDef", "pushButton", "pushButton_normal"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void MainWindowFormTest::everyNameIsFoundExactlyOnce()
{
    QFETCH(QString, objectName);
    QCOMPARE(window->findChildren<QWidget*>(objectName).size(), 1);
}

void MainWindowFormTest::windowSizeTitleAndEmptyBars()
{
    QCOMPARE(window->objectName(), QStringLiteral("MainWindow"));
    QCOMPARE(window->windowTitle(), QString::fromUtf8("모라벨"));
    QCOMPARE(window->size(), QSize(314, 418));

    QCOMPARE(window->menuBar(), form.menuBar);
    QCOMPARE(form.menuBar->objectName(), QStringLiteral("menuBar"));
    QCOMPARE(form.menuBar->geometry(), QRect(0, 0, 314, 21));
    QVERIFY(form.menuBar->actions().isEmpty());

    QCOMPARE(form.mainToolBar->objectName(), QStringLiteral("mainToolBar"));
    QCOMPARE(form.mainToolBar->parent(), window);
    QCOMPARE(window->toolBarArea(form.mainToolBar), Qt::TopToolBarArea);
    QVERIFY(form.mainToolBar->actions().isEmpty());

    QCOMPARE(window->statusBar(), form.statusBar);
    QCOMPARE(form.statusBar->objectName(), QStringLiteral("statusBar"));
    QVERIFY(form.statusBar->currentMessage().isEmpty());
}

void MainWindowFormTest::resizingTheWindowMovesNoWidget()
{
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    const QList<QRect> before = centralGeometries(form);
    for (const QSize size : {QSize(640, 800), QSize(150, 120), QSize(314, 418)}) {
        window->resize(size);
        QCoreApplication::processEvents();
        QCOMPARE(centralGeometries(form), before);
    }
}

void MainWindowFormTest::tabFollowsCreationOrder()
{
    window->show();
    QVERIFY(QTest::qWaitForWindowActive(window));
    const QStringList expected{"lineEdit_Dmg",     "lineEdit_Boss",      "lineEdit_Def",
                               "lineEdit_Cri",     "lineEdit_CDmg",      "lineEdit_HCri",
                               "lineEdit_HCDmg",   "lineEdit_HDef",      "lineEdit_HDmg",
                               "lineEdit_HBoss",   "lineEdit_StatPoint", "lineEdit_TDef",
                               "pushButton_normal"};
    form.pushButton->setFocus(Qt::TabFocusReason);
    QCOMPARE(QApplication::focusWidget(), form.pushButton);
    for (const QString& next : expected) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), next);
    }
}

void MainWindowFormTest::textsAreTranslatedInTheWindowContext()
{
    MarkingTranslator translator;
    QCoreApplication::installTranslator(&translator);
    QMainWindow translated;
    MainWindowForm translatedForm;
    translatedForm.setupUi(&translated);
    QCoreApplication::removeTranslator(&translator);

    QCOMPARE(translated.windowTitle(), QString::fromUtf8("MainWindow:모라벨"));
    for (const FormRow& row : kCentralRows) {
        if (*row.text == '\0')
            continue;
        const auto* widget = translated.findChild<QWidget*>(QString::fromLatin1(row.objectName));
        QCOMPARE(textOf(widget), QString::fromUtf8("MainWindow:") + QString::fromUtf8(row.text));
    }
}

void MainWindowFormTest::everyFieldIsNamedAndLabelledForAssistiveTechnology_data()
{
    QTest::addColumn<int>("index");
    int index = 0;
    for (const FieldName& row : kFieldNames)
        QTest::newRow(row.field) << index++;
}

// Read as a screen reader reads them, through the accessibility interface: the name and the
// description, and the label that the platform is told labels the field.
void MainWindowFormTest::everyFieldIsNamedAndLabelledForAssistiveTechnology()
{
    QFETCH(int, index);
    const FieldName& row = kFieldNames[index];
    auto* field = window->findChild<QLineEdit*>(QString::fromLatin1(row.field));
    auto* label = window->findChild<QLabel*>(QString::fromLatin1(row.label));
    QVERIFY(field != nullptr);
    QVERIFY(label != nullptr);
    QCOMPARE(label->buddy(), field);

    QAccessibleInterface* const accessible = QAccessible::queryAccessibleInterface(field);
    QVERIFY(accessible != nullptr);
    QCOMPARE(accessible->role(), QAccessible::EditableText);
    const QString name = accessible->text(QAccessible::Name);
    QCOMPARE(name, QString::fromUtf8(row.name));
    QCOMPARE(accessible->text(QAccessible::Description), QString::fromUtf8(row.description));
    // A user who sees the label can say it to find the field.
    QVERIFY2(name.startsWith(label->text()), qPrintable(label->text()));

    const auto labels = accessible->relations(QAccessible::Label);
    QCOMPARE(labels.size(), 1);
    QCOMPARE(labels.first().first->object(), label);
}

void MainWindowFormTest::noTwoFieldsOrButtonsShareAnAccessibleName()
{
    QSet<QString> names;
    const QList<QWidget*> widgets = form.centralWidget->findChildren<QWidget*>();
    int focusable = 0;
    for (QWidget* widget : widgets) {
        if (!(widget->focusPolicy() & Qt::TabFocus))
            continue;
        ++focusable;
        const QString name = QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name);
        QVERIFY2(!name.isEmpty(), qPrintable(widget->objectName()));
        QVERIFY2(!names.contains(name), qPrintable(name));
        names.insert(name);
    }
    QCOMPARE(focusable, 14);
}

void MainWindowFormTest::accessibleTextsAreTranslatedInTheWindowContext()
{
    MarkingTranslator translator;
    QCoreApplication::installTranslator(&translator);
    QMainWindow translated;
    MainWindowForm translatedForm;
    translatedForm.setupUi(&translated);
    QCoreApplication::removeTranslator(&translator);

    const QString context = QStringLiteral("MainWindow:");
    for (const FieldName& row : kFieldNames) {
        const auto* field = translated.findChild<QLineEdit*>(QString::fromLatin1(row.field));
        QCOMPARE(field->accessibleName(), context + QString::fromUtf8(row.name));
        QCOMPARE(field->accessibleDescription(), context + QString::fromUtf8(row.description));
    }
}

QTEST_MAIN(MainWindowFormTest)
#include "MainWindowFormTest.moc"
