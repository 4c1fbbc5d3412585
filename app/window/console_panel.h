// The console panel: the fields, buttons and log of the console session,
// which sends a completed run's offsets straight to the console over its
// telnet remote, takes them back and takes the two presets from onPC on this
// computer. The panel passes on what the user typed and shows what the
// session says; the session decides.
#pragma once

#include "console_session.h"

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
struct RunRecord;

class ConsolePanel : public QGroupBox {
public:
    explicit ConsolePanel(QWidget* parent = nullptr);
    // Remembers the host, the user and the presets for the next start; never
    // the password.
    ~ConsolePanel() override;

    // Takes the offsets of a completed run whose macro has lines for
    // sending; any other outcome leaves nothing to send. Take back stays
    // with the open send.
    void offer(const RunRecord& record);

    // Asks the user before anything reaches the console, or the window
    // closes with offsets not taken back; Yes gives true. A question box
    // titled `title`, whose default is No, by default.
    std::function<bool(const QString& title, const QString& question)> ask;
    // Runs the exports that onPC wrote into `folder` and shows the run, as
    // the button does for the files beside the tool.
    std::function<void(const QString& folder)> run_exports;
    // Shows a Take that brought no exports in place of the last run:
    // `lines`, what it logged of why.
    std::function<void(const QStringList& lines)> show_failed_take;
    // Whether the window may close: asks first while a send or take back is
    // under way, or offsets sent are not taken back. Yes during a send stops
    // it, and close_window is called once it has ended.
    bool may_close();
    std::function<void()> close_window;
    // How long each of onPC's files may take to appear whole, and how long
    // a console may stay silent in a send.
    void set_export_limit_ms(int ms) { session_.set_export_limit_ms(ms); }
    void set_reply_timeout_ms(int ms) { session_.sender().link().set_reply_timeout_ms(ms); }
    // The log and the progress bar follow the session at most this often.
    static constexpr int view_every_ms = 33;
    // Lays the panel out for `width` and gives the least height that shows
    // it whole: its rows of fields, the buttons and a log of three lines, or
    // of fewer (one at the least) where that would take more than `most`.
    int fit_height(int width, int most);
    // The least width that shows every field with its label and the buttons
    // whole: each group of fields in a row of its own.
    int least_width() const;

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
    int spacing() const;
    void lay_out();
    // The least height that shows the panel whole at `width`.
    int least_height_for(int width) const;
    void send_offsets();
    void take_back();
    void take_presets();
    void stop();
    ConsoleSession::Typed typed() const;
    void remember_fields() const;
    // The session's log lines and progress are kept as they come and shown
    // by show_view: on a timer while a session runs, at once when it ends.
    void append_log(const QString& line);
    void show_view();
    void update_controls();

    ConsoleSession session_;
    QStringList log_;
    bool log_shown_ = true;
    ConsoleProgress progress_;
    bool progress_shown_ = true;
    bool closing_ = false; // the user closed the window during a send
    int range_width_ = 0;  // a preset field showing "2.21 Thru 2.23" whole
    QTimer view_timer_;
    QVector<QLabel*> labels_; // Host, User, Password, Reference preset, Corrected preset
    FieldFlow* fields_ = nullptr;
    FieldFlow* buttons_ = nullptr;
};
