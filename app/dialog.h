// The tool's one window: a button that starts the offset run above the
// read-only report area that shows what the run did.
#pragma once

#include <QMainWindow>

class QPushButton;
class QStatusBar;
class QTextBrowser;
class QWidget;

// Builds the widgets into a main window it is given, in the manner of a
// Designer form class, and runs the offset run on each click.
class MyDialog {
public:
    void setupUi(QMainWindow* MainWindow);
    void retranslateUi(QMainWindow* MainWindow);
    void on_click();

    QWidget* centralwidget = nullptr;
    QPushButton* pushButton = nullptr;
    QTextBrowser* textBrowser = nullptr;
    QStatusBar* statusbar = nullptr;
};

class MyApp : public MyDialog, public QMainWindow {
public:
    MyApp();
};
