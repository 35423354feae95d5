#pragma once

#include <QMainWindow>

#include <memory>

class MainWindowForm;

// The one window of the calculator. Each button runs one search on the fields as they stand and
// reports it; nothing is kept from one click to the next.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

private slots:
    // Connected to the buttons "보스몹" (pushButton) and "일반몹" (pushButton_normal).
    void on_pushButton_clicked();
    void on_pushButton_normal_clicked();

private:
    // Freed before the QMainWindow destructor destroys the widgets it points at.
    std::unique_ptr<MainWindowForm> form;
};
