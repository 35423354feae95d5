#pragma once

#include "ui/FormDescription.h"

#include <array>
#include <iterator>

class QMainWindow;
class QMenuBar;
class QPushButton;
class QStatusBar;
class QToolBar;
class QWidget;

// The whole user interface, built from the form's description (kFormWidgets): the input fields,
// their labels and the two buttons at fixed pixel positions, with no layout manager. The pointers
// do not own: every widget belongs to its Qt parent.
class MainWindowForm
{
public:
    QWidget* centralWidget = nullptr;
    // One widget per entry of kFormWidgets, in its order.
    std::array<QWidget*, std::size(statcalc::kFormWidgets)> widgets{};
    // The buttons that start the boss and the normal search.
    QPushButton* pushButton = nullptr;
    QPushButton* pushButton_normal = nullptr;
    QMenuBar* menuBar = nullptr;
    QToolBar* mainToolBar = nullptr;
    QStatusBar* statusBar = nullptr;

    // Builds the form on the window.
    void setupUi(QMainWindow* window);
    // Sets every visible text and the fields' accessible names and descriptions, through the
    // translation system with the context "MainWindow".
    void retranslateUi(QMainWindow* window);
};
