#include "ui/MainWindowForm.h"

#include "ui/FieldAccessibility.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QMetaObject>
#include <QPushButton>
#include <QStatusBar>
#include <QToolBar>

namespace {

template <typename Widget>
Widget* createChild(QWidget* parent, const char* objectName, const QRect& geometry)
{
    auto* widget = new Widget(parent);
    widget->setObjectName(QString::fromLatin1(objectName));
    widget->setGeometry(geometry);
    return widget;
}

QLineEdit* createField(QWidget* parent, const char* objectName, const QRect& geometry)
{
    auto* field = createChild<QLineEdit>(parent, objectName, geometry);
    field->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return field;
}

QString translated(const char* sourceText)
{
    return QCoreApplication::translate("MainWindow", sourceText, nullptr, -1);
}

} // namespace

void MainWindowForm::setupUi(QMainWindow* window)
{
    if (window->objectName().isEmpty())
        window->setObjectName(QStringLiteral("MainWindow"));
    window->resize(314, 418);

    centralWidget = new QWidget(window);
    centralWidget->setObjectName(QStringLiteral("centralWidget"));
    QWidget* const area = centralWidget;

    // Creation order is the keyboard focus order: the boss button first, then the fields in
    // reading order, then the normal-monster button.
    pushButton = createChild<QPushButton>(area, "pushButton", {180, 250, 91, 111});
    label_2 = createChild<QLabel>(area, "label_2", {20, 20, 56, 12});
    lineEdit_Dmg = createField(area, "lineEdit_Dmg", {20, 40, 71, 20});
    lineEdit_Boss = createField(area, "lineEdit_Boss", {110, 40, 71, 20});
    label_4 = createChild<QLabel>(area, "label_4", {110, 20, 71, 16});
    lineEdit_Def = createField(area, "lineEdit_Def", {200, 40, 71, 20});
    label_6 = createChild<QLabel>(area, "label_6", {110, 70, 71, 16});
    lineEdit_Cri = createField(area, "lineEdit_Cri", {20, 90, 71, 20});
    label_8 = createChild<QLabel>(area, "label_8", {20, 70, 71, 16});
    lineEdit_CDmg = createField(area, "lineEdit_CDmg", {110, 90, 71, 20});
    label_10 = createChild<QLabel>(area, "label_10", {200, 20, 91, 16});
    label_11 = createChild<QLabel>(area, "label_11", {30, 140, 71, 16});
    lineEdit_HCri = createField(area, "lineEdit_HCri", {110, 140, 31, 20});
    lineEdit_HCDmg = createField(area, "lineEdit_HCDmg", {110, 170, 31, 20});
    label_12 = createChild<QLabel>(area, "label_12", {30, 170, 71, 16});
    lineEdit_HDef = createField(area, "lineEdit_HDef", {110, 200, 31, 20});
    label_13 = createChild<QLabel>(area, "label_13", {30, 200, 71, 16});
    lineEdit_HDmg = createField(area, "lineEdit_HDmg", {110, 230, 31, 20});
    label_14 = createChild<QLabel>(area, "label_14", {30, 230, 71, 16});
    lineEdit_HBoss = createField(area, "lineEdit_HBoss", {110, 260, 31, 20});
    label_15 = createChild<QLabel>(area, "label_15", {30, 260, 71, 16});
    label_16 = createChild<QLabel>(area, "label_16", {30, 340, 71, 16});
    lineEdit_StatPoint = createField(area, "lineEdit_StatPoint", {110, 290, 31, 20});
    lineEdit_TDef = createField(area, "lineEdit_TDef", {100, 340, 51, 20});
    label_17 = createChild<QLabel>(area, "label_17", {30, 290, 31, 20});
    pushButton_normal = createChild<QPushButton>(area, "pushButton_normal", {180, 140, 91, 101});
    // A label's buddy is what the platform's accessibility reports it labelling; no label text
    // holds a mnemonic, so the buddies change nothing on screen or for the keyboard.
    for (const statcalc::FieldAccessibility& entry : statcalc::kFieldAccessibility)
        (this->*entry.label)->setBuddy(this->*entry.field);
    window->setCentralWidget(centralWidget);

    menuBar = createChild<QMenuBar>(window, "menuBar", {0, 0, 314, 21});
    window->setMenuBar(menuBar);
    mainToolBar = new QToolBar(window);
    mainToolBar->setObjectName(QStringLiteral("mainToolBar"));
    window->addToolBar(Qt::TopToolBarArea, mainToolBar);
    statusBar = new QStatusBar(window);
    statusBar->setObjectName(QStringLiteral("statusBar"));
    window->setStatusBar(statusBar);

    retranslateUi(window);
    QMetaObject::connectSlotsByName(window);
}

void MainWindowForm::retranslateUi(QMainWindow* window)
{
    window->setWindowTitle(translated("모라벨"));
    pushButton->setText(translated("보스몹"));
    label_2->setText(translated("데미지"));
    label_4->setText(translated("보스 데미지"));
    label_6->setText(translated("크리 데미지"));
    label_8->setText(translated("크리티컬발동"));
    label_10->setText(translated("방어율 무시"));
    label_11->setText(translated("크리티컬발동"));
    label_12->setText(translated("크리 데미지"));
    label_13->setText(translated("방어율 무시"));
    label_14->setText(translated("데미지"));
    label_15->setText(translated("보스데미지"));
    label_16->setText(translated("몹 방어율"));
    label_17->setText(translated("Point"));
    pushButton_normal->setText(translated("일반몹"));
    for (const statcalc::FieldAccessibility& entry : statcalc::kFieldAccessibility) {
        QLineEdit* const field = this->*entry.field;
        field->setAccessibleName(translated(entry.name));
        field->setAccessibleDescription(translated(entry.description));
    }
}
