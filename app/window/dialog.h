// The tool's one window: a button that starts the offset run above the
// read-only report area that shows what the run did, and beside them the
// picture of the offsets and the console panel. It shows what the
// controller reports, and decides nothing.
#pragma once

#include <QDir>
#include <QMainWindow>
#include <QTimer>

#include <QSize>

class ConsolePanel;
class OffsetControl;
class OffsetPicture;
class QPushButton;
class QScrollArea;
class QStatusBar;
class QWidget;
class ReportView;
struct RunOutcome;

// Builds the widgets into a main window it is given, in the manner of a
// Designer form class, showing the controller it was given; each click does
// what the controller says the button does now.
class MyDialog {
public:
    void setupUi(QMainWindow* MainWindow);
    void retranslateUi(QMainWindow* MainWindow);
    void on_click();

    // Runs, sends and takes; the widgets show what it reports.
    OffsetControl* control = nullptr;
    QWidget* centralwidget = nullptr;
    QPushButton* pushButton = nullptr;
    // The report, read-only and selectable.
    ReportView* textBrowser = nullptr;
    OffsetPicture* offsetPicture = nullptr;
    // Sends the offsets straight to the console, beneath the picture.
    ConsolePanel* consolePanel = nullptr;
    // The picture above the console panel, right of the report; it scrolls
    // only where the window is smaller than designed and the panel's rows
    // need more room than there is.
    QScrollArea* rightColumn = nullptr;
    QStatusBar* statusbar = nullptr;
    // Dark, Light or System, at the right of the status bar, in its menu.
    QPushButton* appearanceSwitch = nullptr;
    // Where sends keep their way back across a restart; none where empty.
    QString way_back_folder;

    // The window's designed size, and its largest: the button and the report
    // on the left, the picture and the console panel to their right; it fits
    // a 1366 x 768 screen at 100 %. On a smaller screen the window opens
    // smaller, down to its least size.
    static constexpr QSize window_size{1128, 556};
    static constexpr QSize least_window_size{480, 320};
    // The picture's least height, where larger text or a smaller window
    // gives the console panel more rows.
    static constexpr int picture_least_height = 240;

    // Places the widgets for the window's size: at the designed size as
    // designed; smaller, the report keeps its width and gives up height,
    // the right column narrows (the panel's fields flowing into more rows),
    // its picture yields, then the panel's log gives up lines, and last the
    // column scrolls.
    void lay_out(QSize window);

private:
    void make_right_column();
    void make_status_bar(QMainWindow* MainWindow);
    void make_appearance_switch();
    void follow_control();
    // The report, the picture and the button show a run's outcome.
    void show_outcome(const RunOutcome& outcome);
    // The button's tooltip says what a press does where it is not the run
    // of the files beside the tool.
    void show_what_the_button_does();
};

class MyApp : public MyDialog, public QMainWindow {
public:
    // Shows `control`, which outlives the window. Also gives the window the
    // tool's icon, its title bar in the appearance's colours, and a size
    // that fits the available area of the screen it opens on.
    // `way_back_folder`: where sends keep their way back, by default the
    // folder of the tool's settings.
    explicit MyApp(OffsetControl& control, const QString& way_back_folder = settings_folder());
    // With a controller of its own that runs on `tool_folder`, where the
    // tool was started, beside the exports.
    explicit MyApp(const QString& tool_folder = QDir::currentPath(),
                   const QString& way_back_folder = settings_folder());
    // The folder of an INI file of the tool's settings (the registry has
    // no folder).
    static QString settings_folder();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // Offsets sent and not taken back are a console's way back: closing
    // asks first, and No keeps the window open.
    void closeEvent(QCloseEvent* event) override;

private:
    // Fits the window and its frame, title bar included, into the available
    // area of its screen where the designed window does not fit.
    void fit_frame();
    QSize fitting_size() const;
    bool frame_fits() const;
    QTimer frame_watch_;
    int frame_looks_ = 0;
    int frame_settled_ = 0;
    bool fitted_once_shown_ = false;
};

// Most Windows laptops run at 125 to 200 % display scaling. Called before the
// application object exists, it has Qt scale the fixed-size window with the
// display at the exact factor (125 % stays 1.25, not rounded to 100 or
// 200 %), so that the window looks as designed at any scaling: rounded
// factors would draw it a fifth too small or a third too large.
void enable_display_scaling();
