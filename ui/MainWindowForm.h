#pragma once

class QLabel;
class QLineEdit;
class QMainWindow;
class QMenuBar;
class QPushButton;
class QStatusBar;
class QToolBar;
class QWidget;

// The whole user interface: the input fields, their labels and the two buttons at fixed pixel
// positions, with no layout manager. The pointers do not own: every widget belongs to its Qt
// parent. Each pointer bears its widget's object name; the buttons' names are what connects
// them to the window's slots.
class MainWindowForm
{
public:
    QWidget* centralWidget = nullptr;
    QPushButton* pushButton = nullptr;
    QLabel* label_2 = nullptr;
    QLineEdit* lineEdit_Dmg = nullptr;
    QLineEdit* lineEdit_Boss = nullptr;
    QLabel* label_4 = nullptr;
    QLineEdit* lineEdit_Def = nullptr;
    QLabel* label_6 = nullptr;
    QLineEdit* lineEdit_Cri = nullptr;
    QLabel* label_8 = nullptr;
    QLineEdit* lineEdit_CDmg = nullptr;
    QLabel* label_10 = nullptr;
    QLabel* label_11 = nullptr;
    QLineEdit* lineEdit_HCri = nullptr;
    QLineEdit* lineEdit_HCDmg = nullptr;
    QLabel* label_12 = nullptr;
    QLineEdit* lineEdit_HDef = nullptr;
    QLabel* label_13 = nullptr;
    QLineEdit* lineEdit_HDmg = nullptr;
    QLabel* label_14 = nullptr;
    QLineEdit* lineEdit_HBoss = nullptr;
    QLabel* label_15 = nullptr;
    QLabel* label_16 = nullptr;
    QLineEdit* lineEdit_StatPoint = nullptr;
    QLineEdit* lineEdit_TDef = nullptr;
    QLabel* label_17 = nullptr;
    QPushButton* pushButton_normal = nullptr;
    QMenuBar* menuBar = nullptr;
    QToolBar* mainToolBar = nullptr;
    QStatusBar* statusBar = nullptr;

    // Builds the form on the window and, as its last step, connects the window's slots by the
    // widgets' object names.
    void setupUi(QMainWindow* window);
    // Sets every visible text and the fields' accessible names and descriptions, through the
    // translation system with the context "MainWindow".
    void retranslateUi(QMainWindow* window);
};
