// The console panel: the fields, buttons and log of the console session,
// which sends a completed run's offsets straight to the console over its
// telnet remote, takes them back and takes the two presets from onPC on this
// computer. The panel passes on what the user typed to the controller and
// shows what it reports; the controller and its session decide.
#pragma once

#include "control/offset_control.h"

#include <QGroupBox>
#include <QStringList>
#include <QTimer>
#include <QVector>

#include <functional>

class FieldFlow;

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class ReportView;

class ConsolePanel : public QGroupBox {
    Q_OBJECT

public:
    // Shows `control`'s console session, and passes the fields and buttons
    // on to it.
    explicit ConsolePanel(OffsetControl& control, QWidget* parent = nullptr);
    // Remembers the host, the user and the presets for the next start; never
    // the password.
    ~ConsolePanel() override;

    // Asks the user before anything reaches the console, or the window
    // closes with offsets not taken back; Yes gives true. A question box
    // titled `title`, whose default is No, by default.
    std::function<bool(const QString& title, const QString& question)> ask;
    // The log and the progress bar follow the session at most this often.
    static constexpr int view_every_ms = 33;
    // Shows the log, the progress bar and the controls as the controller
    // has them now, without waiting for the view's timer.
    void show_now();
    // Lays the panel out for `width` and gives the least height that shows
    // it whole: its rows of fields, the buttons and a log of three lines, or
    // of fewer (one at the least) where that would take more than `most`.
    int fit_height(int width, int most);
    // The least width that shows every field with its label and the buttons
    // whole: each group of fields in a row of its own.
    int least_width() const;
    // Take presets, with the fields as they are: its button's click, and the
    // window's button restarting a Take. True once the Take has started.
    bool take_presets();

    QLineEdit* consoleHost = nullptr;
    QLineEdit* consoleUser = nullptr;
    QLineEdit* consolePassword = nullptr;
    QPushButton* sendButton = nullptr;
    QPushButton* takeBackButton = nullptr;
    QPushButton* stopButton = nullptr;
    QLineEdit* referencePreset = nullptr;
    QLineEdit* correctedPreset = nullptr;
    QPushButton* takePresetsButton = nullptr;
    QProgressBar* consoleProgress = nullptr;
    ReportView* consoleLog = nullptr;

private:
    static constexpr int row_margin = 8;
    void make_fields();
    void make_buttons();
    // Each field is wide enough for what it usually holds.
    void size_fields();
    void follow_control();
    int spacing() const;
    void lay_out();
    // The least height that shows the panel whole at `width`.
    int least_height_for(int width) const;
    void send_offsets();
    void take_back();
    void stop();
    ConsoleSession::Typed typed() const;
    void remember_fields() const;
    // The session's log lines and progress are kept as they come and shown
    // by show_view: on a timer while a session runs, at once when it ends.
    void append_log(const QString& line);
    void show_view();
    void update_controls();

    OffsetControl& control_;
    QStringList log_;
    bool log_shown_ = true;
    ConsoleProgress progress_;
    bool progress_shown_ = true;
    int range_width_ = 0; // a preset field showing "2.21 Thru 2.23" whole
    QTimer view_timer_;
    QVector<QLabel*> labels_; // Host, User, Password, Reference preset, Corrected preset
    FieldFlow* fields_ = nullptr;
    FieldFlow* buttons_ = nullptr;
};
