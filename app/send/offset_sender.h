// Sends a run's offsets to the console over its telnet remote, on top of
// the offsets the console already has, and takes them back.
//
// A preset holds positions before the patch's pan and tilt offsets apply, so
// a fixture that already carries an offset (the last venue's correction, or
// one set by hand) needs that offset plus the run's. One session does it:
// a List of every fixture with a line to send, reading its offsets; the
// Assign lines with the sums; a List of the same fixtures again, checking
// what the console shows; Exit. Before the first Assign, the restore macro
// goes into the run's macro folder, so that the console can be set back
// from the stick even if the tool or the connection is lost mid-send.
//
// What the sends leave set on a console stays open until it is taken back:
// the console they went to, and for each offset the value the console had
// before the first of these sends reached it. Sends to that console add up,
// and both the restore macro and take back go back to those first values;
// take back goes to that console, whatever console a later send names.
//
// Nothing from a reply reaches a command line but numbers that the tool
// parsed and writes itself.
#pragma once

#include "link/console_link.h"
#include "run/offset_macro.h"
#include "send/console_progress.h"
#include "send/offset_listing.h"
#include "send/open_send.h"
#include "send/send_event.h"
#include "send/send_plan.h"
#include "send/way_back_file.h"

#include <QObject>
#include <QVector>

#include <utility>

class OffsetSender : public QObject {
    Q_OBJECT
public:
    struct Console {
        ConsoleHost host;
        QString host_text; // as typed, for the log
        QString user;
        QString password;
    };

    // What became of one offset in the last session: NotRead says why in
    // why_not_read, Refused and ShownOtherwise give the console's words in
    // `console_words`.
    using Fate = OffsetFate;

    // One offset of the session: the run's line, what the console had, the
    // value the Assign sets, and what became of it.
    struct Offset {
        explicit Offset(const MacroLine& run_line) : line(run_line) {}
        MacroLine line;
        int fixture = 0;   // index into the session's fixtures
        double before = 0; // read before this send
        double first = 0;  // before the first open send that set it: where take back goes
        double target = 0;
        QString target_text;
        Fate fate = Fate::Unsent;
        QString console_words;
        // What its fixture's listing said, where it was not read.
        ListedOffsets why_not_read;

        // Set, and shown as set.
        bool set_as_planned() const { return fate == Fate::Taken; }
    };

    explicit OffsetSender(QObject* parent = nullptr);

    // Where the open send is kept across a restart (the way-back file);
    // none is kept where this is not called.
    void keep_way_back_in(const QString& path) { way_back_path_ = path; }
    // Takes up what an earlier run of the tool left open, as if it had not
    // been closed; only while nothing is open.
    void reopen(const OpenSend& open);

    // Sends `lines` (a completed run's macro lines) on top of what the
    // console has; the restore macro goes into `macro_folder`. While a send
    // is open, only to its console (same_console_as_open).
    void send(const Console& console, const QVector<MacroLine>& lines, const QString& macro_folder);
    // Sets every offset that is open back to what the console had before
    // the first send, on the console of the send, logging in there as its
    // user with `password`.
    void take_back(const QString& password);
    void stop();
    bool running() const { return link_.running() || asking_; }
    // The user's answer to replace_asked: Yes sends the offsets as they are.
    void answer_replace(bool yes);

    // What the sends left open: nothing once every offset is taken back.
    bool can_take_back() const { return !open_.empty(); }
    int open_offsets() const { return int(open_.offsets.size()); }
    // While a send or take back runs: its console as the log names it, the
    // offsets of the session and those set so far, and where its restore
    // macro is (or, for a take back, the open send's).
    const QString& session_host_text() const { return console_.host_text; }
    int session_offsets() const { return int(offsets_.size()); }
    int set_so_far() const;
    QString session_restore_folder() const;
    // A send or a take back is under way (not a question between two).
    bool setting() const { return link_.running(); }
    // The console of the open send, as the log names it, and its user.
    const QString& open_host_text() const { return open_.console.host_text; }
    const QString& open_user() const { return open_.console.user; }
    // Where the last send of the open ones wrote Brantel_restore.xml, as
    // the report names the folder.
    const QString& open_restore_folder() const { return open_.restore_folder; }
    // Whether `host` is the console of the open send: the same name (in any
    // case) and port. True when no send is open.
    bool same_console_as_open(const ConsoleHost& host) const;
    // The console (as typed) where open sends added offsets; empty otherwise.
    // Sent there again, the same run's offsets would add to the console's a
    // second time.
    const QString& added_on() const { return open_.added ? open_.console.host_text : none_; }
    ConsoleLink& link() { return link_; }
    // The last session's offsets, each with its fate.
    const QVector<Offset>& offsets() const { return offsets_; }

signals:
    // Something the user is told of: an offset refused, a fixture not
    // read, the restore macro, how the session ended.
    void reported(const SendEvent& event);
    // The console lists no offset columns (`unreadable` says which), so
    // nothing is known of what it has: whether to send the offsets as they
    // are, replacing the console's. The session waits, with nothing sent,
    // until answer_replace.
    void replace_asked(const ListedOffsets& unreadable);
    // How far the session has come; no phase once a session ends having
    // sent nothing, or without every line answered, so that no count shows.
    void progressed(const ConsoleProgress& progress);
    void ended();

private:
    enum class Step : unsigned char { Read, Set, Check };

    void start(const Console& console, SendMode mode);
    // The Set and Check steps of `planned`, its values into the session's
    // offsets; the lines to send.
    QStringList take_plan(const SendPlan& planned);
    void line_answered(int index, const std::optional<QString>& error, const QStringList& answer);
    // The progress once `answered` lines are answered: in the phase of the
    // next line, or of the last once all are.
    ConsoleProgress progress(int answered) const;
    // After the last read: the Assign lines and their check, or the reason
    // why nothing is sent.
    void plan_assigns();
    // The lines planned once the reads are answered: the reads and `more`.
    void planned_after_reads(int more);
    // The plan made from the reads into the session's offsets, each offset
    // of a fixture not read marked so, and what the reads found reported;
    // the lines to send.
    QStringList take_read_plan(const SendPlan& planned);
    // Writes the restore macro and the way back before the first Assign;
    // false, and reported, where either could not be written.
    bool keep_way_back_before_assigns(const SendPlan& planned);
    void check(int fixture, const QStringList& answer);
    void session_ended(const ConsoleLink::Ending& ending);
    // What the session set, of what it had to set.
    SendTally tally() const;
    // What is open once every Assign planned has gone out: what the
    // way-back file holds before the first of them.
    OpenSend open_if_all_sent() const;
    // Writes the way-back file, where one is kept, with the send whose
    // Assigns go next; false, and reported, where it could not be written.
    bool keep_way_back(const OpenSend& open, const std::optional<SendInFlight>& flight = std::nullopt);
    // Before the first Assign: every Assign planned counted as set, with the
    // place of each among the send's, so that a kill leaves a way back that
    // knows how far the console may have got.
    bool keep_way_back_in_flight();
    SendInFlight in_flight(const OpenSend& open) const;
    // An Assign was answered: every progress_every, kept durably.
    void assign_answered();
    QVector<SessionOffset> session_offsets_now() const;

    ConsoleLink link_;
    Console console_;
    SendMode mode_ = SendMode::Add;
    QString way_back_path_;
    int assigns_answered_ = 0;
    QString flight_token_; // the send whose Assigns go, as the way back names it
    QString macro_folder_;
    QVector<Offset> offsets_;
    QVector<MacroLine> run_lines_; // the session's offsets' lines, as offsets_ holds them
    QVector<SendPlan::Fixture> fixtures_;
    QVector<ListedOffsets> read_;
    // The session's lines: what each is, and for which fixture or offset;
    // the reads first, then the Assigns, then the checks, and how many of
    // each.
    QVector<std::pair<Step, int>> steps_;
    int step_count_[3] = {0, 0, 0};
    void add_step(Step step, int which);
    // Keeps the first `count` steps, drops the rest.
    void keep_steps(int count);
    int planned_ = 0;
    std::optional<ListedOffsets> unreadable_; // why the console's offsets could not be read
    // The session sends nothing on purpose: the restore macro or the
    // way-back file could not be written.
    bool holding_back_ = false;
    bool asking_ = false;
    // Takes what a session may have set, and what it set back, into the
    // open send, and keeps it across a restart.
    void keep_open();

    // What the sends to one console set there that is not taken back yet.
    OpenSend open_;
    const QString none_;
};
