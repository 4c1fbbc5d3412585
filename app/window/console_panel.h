// The console panel: sends a completed run's offsets straight to the console
// over its telnet remote, takes them back, takes the two presets from onPC on
// this computer, and logs what the console said.
#pragma once

#include "console_link.h"
#include "export_wait.h"
#include "offset_macro.h"
#include "offset_sender.h"
#include "position_table.h"
#include "preset_number.h"

#include <QGroupBox>
#include <QStringList>
#include <QVector>

#include <functional>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class ReportView;
struct RunOutcome;

class ConsolePanel : public QGroupBox {
public:
    explicit ConsolePanel(QWidget* parent = nullptr);
    // Remembers the host, the user and the presets for the next start; never
    // the password.
    ~ConsolePanel() override;

    // Takes the offsets of a completed run whose macro has lines for
    // sending; any other outcome leaves nothing to send. Take back stays
    // with the last send.
    void offer(const RunOutcome& outcome);

    // Asks the user before anything reaches the console; Yes gives true. A
    // question box by default.
    std::function<bool(const QString& question)> ask;
    // Runs the exports that onPC wrote into `folder` and shows the run, as
    // the button does for the files beside the tool.
    std::function<void(const QString& folder)> run_exports;
    // How long each of onPC's files may take to appear whole.
    void set_export_limit_ms(int ms) { export_wait_.set_limit_ms(ms); }
    // Lays the panel out for `width` and gives the least height that shows
    // it whole: its rows of fields, the buttons and a log of three lines, or
    // of fewer where that would take more than `most`.
    int fit_height(int width, int most);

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

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // A field with its label, or a button alone; `stretch` shares out the
    // room a row has beyond its fields' widths.
    struct Group {
        QWidget* label;
        QWidget* control;
        int stretch;
    };
    static constexpr int row_margin = 8;
    int spacing() const;
    QVector<Group> groups() const;
    QVector<QVector<int>> plan_rows() const;
    void arrange();
    void send_offsets();
    void take_back();
    // Has onPC export the two presets, waits for their files and runs them.
    void take_presets();
    void stop();
    bool running() const { return link_.running() || sender_.running() || export_wait_.waiting(); }
    // The host typed, if it can be used; else logs why not.
    std::optional<ConsoleHost> usable_host();
    bool credentials_usable();
    void exports_ended(const QString& ending, bool whole);
    void exports_arrived(const ExportWait::Result& result);
    // The console in the fields, if they can be used; else logs why not.
    std::optional<OffsetSender::Console> usable_console();
    void remember_fields() const;
    void show_progress(int done, int total);
    void export_answered(int index, const QString& error);
    void append_log(const QString& line);
    void update_controls();

    // The link that has onPC export presets; offsets go through the sender.
    ConsoleLink link_;
    OffsetSender sender_;
    // The offer: what the last completed run's macro sets, and where its
    // macros went.
    PositionTable tilt_off_;
    PositionTable pan_off_;
    int offered_lines_ = 0;
    int checked_fixtures_ = 0;
    QString macro_folder_;
    QStringList log_;
    QVector<QLabel*> labels_;    // Host, User, Password, Reference preset, Corrected preset
    QVector<QVector<int>> rows_; // the groups of each row, as laid out
    // The Take running: its presets, the onPC folder and when each Export
    // line went out.
    PresetNumber take_[2];
    QString onpc_folder_;
    QDateTime export_sent_[2];
    int exported_ = 0;
    ExportWait export_wait_;
};
