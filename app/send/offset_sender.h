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
// from the stick even if the tool or the connection is lost mid-send. Take
// back sets what the last send set to what the console had, and checks it
// the same way.
//
// Nothing from a reply reaches a command line but numbers that the tool
// parsed and writes itself.
#pragma once

#include "console_link.h"
#include "offset_listing.h"
#include "offset_macro.h"

#include <QObject>
#include <QVector>

#include <functional>

class OffsetSender : public QObject {
    Q_OBJECT
public:
    struct Console {
        ConsoleHost host;
        QString host_text; // as typed, for the log
        QString user;
        QString password;
    };

    explicit OffsetSender(QObject* parent = nullptr);

    // Asked when the console lists no offset columns and nothing is known of
    // what it has; Yes gives true.
    std::function<bool(const QString& question)> ask;

    // Sends `lines` (a completed run's macro lines) on top of what the
    // console has; the restore macro goes into `macro_folder`.
    void send(const Console& console, const QVector<MacroLine>& lines, const QString& macro_folder);
    // Sets every offset the last send set back to what the console had.
    void take_back(const Console& console);
    void stop();
    bool running() const { return link_.running() || asking_; }
    bool can_take_back() const { return !last_send_.isEmpty(); }
    // The console (as typed) where the last send added offsets that are not
    // all taken back yet; empty otherwise. Sent there again, the same run's
    // offsets would add to the console's a second time.
    const QString& added_on() const { return added_on_; }
    ConsoleLink& link() { return link_; }

signals:
    void logged(const QString& line);
    // Lines the console has answered, of those the session will send.
    void progressed(int answered, int total);
    void ended();

private:
    // One offset of the session: the run's line, what the console had, the
    // value the Assign sets.
    struct Offset {
        explicit Offset(const MacroLine& run_line) : line(run_line) {}
        MacroLine line;
        int fixture = 0; // index into fixtures_
        double before = 0;
        double target = 0;
        QString target_text;
        bool taken = false;   // the console took the Assign without an error
        bool differs = false; // and then showed another value
    };
    struct Fixture {
        FixtureAddress address;
        int offsets[2] = {-1, -1}; // tilt, pan: indexes into offsets_
    };
    enum class Step : unsigned char { Read, Set, Check };
    enum class Mode : unsigned char { Add, Replace, TakeBack };

    void start(const Console& console, Mode mode);
    void line_answered(int index, const QString& error, const QStringList& answer);
    void read(int fixture, const QStringList& answer);
    // After the last read: the Assign lines and their check, or the reason
    // why nothing is sent.
    void plan_assigns();
    void check(int fixture, const QStringList& answer);
    void session_ended(const QString& ending, bool whole);
    // Asks whether to replace the console's offsets unread, and does so.
    void ask_to_replace();
    QStringList assign_and_check_lines();
    QString tally() const;
    void build_fixtures();

    ConsoleLink link_;
    Console console_;
    Mode mode_ = Mode::Add;
    QString macro_folder_;
    QVector<Offset> offsets_;
    QVector<Fixture> fixtures_;
    QVector<ListedOffsets> read_;
    // The session's lines: what each is, and for which fixture or offset.
    QVector<std::pair<Step, int>> steps_;
    int planned_ = 0;
    QString unreadable_;   // why the console's offsets could not be read
    QString nothing_sent_; // the ending when the session sent nothing on purpose
    bool asking_ = false;
    // What the last send set, with what the console had before.
    QVector<Offset> last_send_;
    QString added_on_;
};
