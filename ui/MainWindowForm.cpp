#include "ui/MainWindowForm.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QToolBar>

namespace {

using statcalc::FormWidget;
using statcalc::kFormWidgets;
using statcalc::WidgetKind;

QString latin1(std::string_view text)
{
    return QString::fromLatin1(text.data(), static_cast<int>(text.size()));
}

// The description's texts are string literals, so each one's data ends in a null.
QString translated(std::string_view sourceText)
{
    return QCoreApplication::translate("MainWindow", sourceText.data(), nullptr, -1);
}

QWidget* createWidget(const FormWidget& entry, QWidget* parent)
{
    QWidget* widget = nullptr;
    switch (entry.kind) {
    case WidgetKind::Button:
        widget = new QPushButton(parent);
        break;
    case WidgetKind::Label:
        widget = new QLabel(parent);
        break;
    case WidgetKind::Field: {
        auto* field = new QLineEdit(parent);
        field->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        widget = field;
        break;
    }
    }
    widget->setObjectName(latin1(entry.objectName));
    widget->setGeometry(entry.geometry.x, entry.geometry.y, entry.geometry.width,
                        entry.geometry.height);
    return widget;
}

} // namespace

void MainWindowForm::setupUi(QMainWindow* window)
{
    if (window->objectName().isEmpty())
        window->setObjectName(QStringLiteral("MainWindow"));
    window->resize(statcalc::kWindowWidth, statcalc::kWindowHeight);

    centralWidget = new QWidget(window);
    centralWidget->setObjectName(QStringLiteral("centralWidget"));
    // Creation order is the keyboard focus order.
    for (std::size_t i = 0; i < widgets.size(); ++i) {
        const FormWidget& entry = kFormWidgets[i];
        widgets[i] = createWidget(entry, centralWidget);
        if (entry.kind == WidgetKind::Button) {
            QPushButton*& button =
                entry.search == statcalc::TargetKind::Boss ? pushButton : pushButton_normal;
            button = static_cast<QPushButton*>(widgets[i]);
        }
    }
    // A label's buddy is what the platform's accessibility reports it labelling; no label text
    // holds a mnemonic, so the buddies change nothing on screen or for the keyboard.
    for (std::size_t i = 0; i < widgets.size(); ++i) {
        if (kFormWidgets[i].kind == WidgetKind::Field)
            centralWidget->findChild<QLabel*>(latin1(kFormWidgets[i].label))->setBuddy(widgets[i]);
    }
    window->setCentralWidget(centralWidget);

    menuBar = new QMenuBar(window);
    menuBar->setObjectName(QStringLiteral("menuBar"));
    menuBar->setGeometry(0, 0, statcalc::kWindowWidth, 21);
    window->setMenuBar(menuBar);
    mainToolBar = new QToolBar(window);
    mainToolBar->setObjectName(QStringLiteral("mainToolBar"));
    window->addToolBar(Qt::TopToolBarArea, mainToolBar);
    statusBar = new QStatusBar(window);
    statusBar->setObjectName(QStringLiteral("statusBar"));
    window->setStatusBar(statusBar);

    retranslateUi(window);
}

void MainWindowForm::retranslateUi(QMainWindow* window)
{
    window->setWindowTitle(translated(statcalc::kWindowTitle));
    for (std::size_t i = 0; i < widgets.size(); ++i) {
        const FormWidget& entry = kFormWidgets[i];
        switch (entry.kind) {
        case WidgetKind::Button:
            static_cast<QPushButton*>(widgets[i])->setText(translated(entry.text));
            break;
        case WidgetKind::Label:
            static_cast<QLabel*>(widgets[i])->setText(translated(entry.text));
            break;
        case WidgetKind::Field:
            widgets[i]->setAccessibleName(translated(entry.accessibleName));
            widgets[i]->setAccessibleDescription(translated(entry.accessibleDescription));
            break;
        }
    }
}
