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
    // Also gives the window the tool's icon.
    MyApp();
};

// Most Windows laptops run at 125 to 200 % display scaling. Called before the
// application object exists, it has Qt scale the fixed-size window with the
// display at the exact factor (125 % stays 1.25, not rounded to 100 or
// 200 %), so that the window looks as designed at any scaling.
void enable_display_scaling();
