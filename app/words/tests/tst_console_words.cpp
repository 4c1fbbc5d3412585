// The console log's words, made from the link's endings, the session's
// events and the progress: the texts that the link's, the send's and the
// session's own tests no longer word.
#include "words/run_texts.h"
#include "words/send_texts.h"
#include "words/session_texts.h"

#include <QtTest>

// Checks word for word the sentences that the console's log, its question boxes and its progress
// bar show. Most tests are table-driven: a _data slot builds hand-made endings, events, questions
// or progress values beside the exact text expected, and the slot of the same name fetches one row
// at a time and compares it with what send_texts or session_texts returns. No console, socket or
// file takes part, since the inputs are plain values filled in here. The types declared below are
// metatypes because Qt Test stores a column's values by metatype and looks them up again by name
// and type in QFETCH.
Q_DECLARE_METATYPE(ConsoleLink::Ending)
Q_DECLARE_METATYPE(SendTally)
Q_DECLARE_METATYPE(SessionEvent)
Q_DECLARE_METATYPE(SessionQuestion)

class TestConsoleWords : public QObject {
    Q_OBJECT

private slots:
    // Qt Test pairs slots by name: endings_data() runs first, then endings() runs once for every
    // row it made. A _data slot renamed without its partner no longer feeds it, and the QFETCH
    // calls there find no data.
    void endings_data();
    void endings();
    void credential_refusals();
    void why_offsets_not_read_data();
    void why_offsets_not_read();
    void progress_words_data();
    void progress_words();
    void counts_in_one_format();
    void exports_not_taken_words_data();
    void exports_not_taken_words();
    void session_lines_data();
    void session_lines();
    void questions_data();
    void questions();
    void user_text_keeps_its_percent_signs();
};

namespace {

// Builds an ending with a fixed user, administrator, which the expected login refusals name. The
// defaults serve the rows that carry no console words, wait or password state; since
// password_empty comes last, a row that needs it must also write the words and the seconds, as in
// {}, 0, true.
ConsoleLink::Ending ending(ConsoleLink::Ending::Kind kind, int confirmed, int lines, QString words = {},
                           int seconds = 0, bool password_empty = false)
{
    ConsoleLink::Ending made;
    made.password_empty = password_empty;
    made.kind = kind;
    made.confirmed = confirmed;
    made.lines = lines;
    made.user = "administrator";
    made.words = std::move(words);
    made.seconds = seconds;
    return made;
}

// The parse result is dereferenced unchecked, so the text passed must be a range that parses. A
// lone number such as "2.14" counts as a range of one preset.
PresetRange range(const char* typed)
{
    return *parse_preset_range(QString::fromLatin1(typed));
}

// Builds an address from a kind, an id and an optional head: "103" with head "2" is worded as
// Fixture 103.2, and a null head gives an address without one. The parse result is dereferenced
// unchecked, so the id and head must be valid.
FixtureAddress fixture(FixtureAddress::Kind kind, const char* id, const char* head = nullptr)
{
    // The view handed to parse() points into this string, so it needs a named variable that lives
    // through the call. For a null head, fromLatin1 gives a null string, and the test on head
    // below passes nullopt instead of an empty head.
    const QString head_text = QString::fromLatin1(head);
    return *FixtureAddress::parse(kind, QString::fromLatin1(id),
                                  head ? std::optional<QStringView>(head_text) : std::nullopt);
}

} // namespace

// How a send or a take back ended, as the log says it.
void TestConsoleWords::endings_data()
{
    using Kind = ConsoleLink::Ending::Kind;
    using SetTo = SendTally::SetTo;
    // Every row must stream its values in the order and with the types of these columns, and the
    // column names must match the variables that endings() fetches.
    QTest::addColumn<ConsoleLink::Ending>("ending");
    QTest::addColumn<SendTally>("tally");
    QTest::addColumn<bool>("taking_back");
    QTest::addColumn<QString>("line");
    const QString host = "127.0.0.1:30000";
    QTest::newRow("sent") << ending(Kind::Done, 5, 5) << SendTally{5, 5, SetTo::Sums} << false
                          << "Sent to 127.0.0.1:30000: 5 of 5 offsets set.";
    // A Done ending with 1 of 2 set is still worded as taken back; the shortfall shows in the
    // tally alone.
    QTest::newRow("taken back to 0") << ending(Kind::Done, 1, 2) << SendTally{1, 2, SetTo::Zero} << true
                                     << "Taken back on 127.0.0.1:30000: 1 of 2 offsets set to 0.";
    QTest::newRow("taken back to what the console showed")
        << ending(Kind::Done, 3, 4) << SendTally{3, 4, SetTo::WhatTheConsoleShowed} << true
        << "Taken back on 127.0.0.1:30000: 3 of 4 offsets set back to what the console showed before the send, to two "
           "decimals.";
    QTest::newRow("stopped") << ending(Kind::Stopped, 2, 5) << SendTally{2, 5, SetTo::Sums} << false
                             << "Stopped: 2 of 5 offsets set.";
    QTest::newRow("refused login") << ending(Kind::LoginRefused, 0, 5, "Error #72: COMMAND NOT EXECUTED")
                                   << SendTally{0, 5, SetTo::Sums} << false
                                   << "The console at 127.0.0.1:30000 refused the login of administrator: Error #72: "
                                      "COMMAND NOT EXECUTED";
    // Without words from the console, the sentence says that it answered with its prompt alone, so
    // that it does not break off after the colon.
    QTest::newRow("refused login with the prompt alone")
        << ending(Kind::LoginRefused, 0, 5) << SendTally{0, 5, SetTo::Sums} << false
        << "The console at 127.0.0.1:30000 refused the login of administrator: it answered with its prompt alone.";
    // The Password field is empty at every start of the tool.
    QTest::newRow("refused login, the password field empty")
        << ending(Kind::LoginRefused, 0, 5, "Error #72: COMMAND NOT EXECUTED", 0, true) << SendTally{0, 5, SetTo::Sums}
        << false
        << "The console at 127.0.0.1:30000 refused the login of administrator with the Password field empty (Error "
           "#72: COMMAND NOT EXECUTED): type the password of administrator in Password and try again.";
    // Combines both special cases of a refused login: the missing words go into the brackets, and
    // the advice to type the password follows. The tally stays out of the line, as in the other
    // refused logins.
    QTest::newRow("refused login, the password field empty, the prompt alone")
        << ending(Kind::LoginRefused, 0, 2, {}, 0, true) << SendTally{0, 2, SetTo::WhatTheConsoleShowed} << true
        << "The console at 127.0.0.1:30000 refused the login of administrator with the Password field empty (it "
           "answered with its prompt alone): type the password of administrator in Password and try again.";
    QTest::newRow("telnet switched off")
        << ending(Kind::TelnetOff, 0, 5) << SendTally{0, 5, SetTo::Sums} << false
        << "The console at 127.0.0.1:30000 takes no remote commands: set Telnet to Login Enabled in Setup, Console, "
           "Global Settings.";
    QTest::newRow("dropped") << ending(Kind::Dropped, 2, 5) << SendTally{2, 5, SetTo::Sums} << false
                             << "The connection to 127.0.0.1:30000 ended: 2 of 5 offsets set.";
    QTest::newRow("dropped in a take back")
        << ending(Kind::Dropped, 2, 3) << SendTally{2, 3, SetTo::WhatTheConsoleShowed} << true
        << "The connection to 127.0.0.1:30000 ended: 2 of 3 offsets set back to what the console showed before the "
           "send, to two decimals.";
    // The ending and the tally differ here on purpose: the ending has 2 confirmed, the tally 1 set
    // and 1 unanswered. The line says 1 of 5, so its counts come from the tally, and the tally's
    // last number adds the clause about the offset that may be set.
    QTest::newRow("dropped with an Assign unanswered")
        << ending(Kind::Dropped, 2, 5) << SendTally{1, 5, SetTo::Sums, 1} << false
        << "The connection to 127.0.0.1:30000 ended: 1 of 5 offsets set; 1 more may be set: the console did not "
           "answer its Assign.";
    // The same clause about an unanswered Assign, now after a take back to 0: SetTo picks "set to
    // 0", and the 1 stays apart from the 2 that are known to be set.
    QTest::newRow("silent in a take back with an Assign unanswered")
        << ending(Kind::Silent, 2, 5, {}, 10) << SendTally{2, 5, SetTo::Zero, 1} << true
        << "The console at 127.0.0.1:30000 did not answer within 10 s: 2 of 5 offsets set to 0; 1 more may be set: "
           "the console did not answer its Assign.";
    QTest::newRow("flood")
        << ending(Kind::Flood, 1, 5) << SendTally{1, 5, SetTo::Sums} << false
        << "The console at 127.0.0.1:30000 sent more than 1 MB without a prompt: 1 of 5 offsets set.";
    // A wait of 1 s beside the 10 s of the row above for a silent console shows that the seconds
    // come from the ending and are not fixed in the text.
    QTest::newRow("silent") << ending(Kind::Silent, 3, 5, {}, 1) << SendTally{3, 5, SetTo::Sums} << false
                            << "The console at 127.0.0.1:30000 did not answer within 1 s: 3 of 5 offsets set.";
    QTest::newRow("unreachable") << ending(Kind::Unreachable, 0, 5, "Connection refused")
                                 << SendTally{0, 5, SetTo::Sums} << false
                                 << "No console answers at 127.0.0.1:30000: Connection refused. Check that "
                                    "grandMA2 onPC or the console runs, that its Telnet is set to Login Enabled "
                                    "(Setup, Console, Global Settings), and that Host names it with its port (30000 "
                                    "by default).";
    // Differs from the unreachable row in its reason: there the words of the ending are quoted,
    // here the wait of 10 s stands in for them. The advice after it is the same.
    QTest::newRow("no connection") << ending(Kind::NoConnection, 0, 5, {}, 10) << SendTally{0, 5, SetTo::Sums} << false
                                   << "No console answers at 127.0.0.1:30000: no connection within 10 s. Check that "
                                      "grandMA2 onPC or the console runs, that its Telnet is set to Login Enabled "
                                      "(Setup, Console, Global Settings), and that Host names it with its port "
                                      "(30000 by default).";
}

void TestConsoleWords::endings()
{
    // From here on, ending is the fetched column and hides the helper function of that name;
    // send_texts::ending below is qualified and so still reaches the text function.
    QFETCH(ConsoleLink::Ending, ending);
    QFETCH(SendTally, tally);
    QFETCH(bool, taking_back);
    QFETCH(QString, line);
    // The host is written out here, not fetched, so the rows whose line names a host must use this
    // same address.
    QCOMPARE(send_texts::line(send_event::Ended{ending, "127.0.0.1:30000", tally, taking_back}), line);
    // A Take's Export lines end in the same words, counted in presets.
    if (!ending.whole() && ending.kind != ConsoleLink::Ending::Kind::Stopped)
        QCOMPARE(session_texts::line(TakeEvent(take_event::ExportsEnded{ending, "127.0.0.1:30000", 1})),
                 send_texts::ending(ending, "127.0.0.1:30000", "1 of 2 presets exported."));
}

// Why a fixture's offsets were not read: the console's own words where it
// gave some, else what its listing lacked.
void TestConsoleWords::why_offsets_not_read_data()
{
    using Outcome = ListedOffsets::Outcome;
    // The outcome travels as an int and is cast back in why_offsets_not_read(), which spares the
    // enum a metatype declaration of its own.
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QString>("console_words");
    QTest::addColumn<bool>("pan_column");
    QTest::addColumn<bool>("tilt_column");
    QTest::addColumn<QString>("why");
    QTest::newRow("the console's words") << int(Outcome::NotRead) << "Error #14: OBJECT DOES NOT EXIST" << true << true
                                         << "Error #14: OBJECT DOES NOT EXIST";
    QTest::newRow("nothing listed") << int(Outcome::NothingListed) << QString() << true << true
                                    << "the console listed nothing";
    // For NoColumns the two flags choose the wording: the column whose flag is false is the one
    // named, and with both false the two names are joined by "and".
    QTest::newRow("no tilt column") << int(Outcome::NoColumns) << QString() << true << false
                                    << "its listing has no TiltOffset column";
    QTest::newRow("no pan column") << int(Outcome::NoColumns) << QString() << false << true
                                   << "its listing has no PanOffset column";
    QTest::newRow("neither") << int(Outcome::NoColumns) << QString() << false << false
                             << "its listing has no PanOffset and TiltOffset column";
}

void TestConsoleWords::why_offsets_not_read()
{
    QFETCH(int, outcome);
    QFETCH(QString, console_words);
    QFETCH(bool, pan_column);
    QFETCH(bool, tilt_column);
    QFETCH(QString, why);
    ListedOffsets listed;
    listed.outcome = ListedOffsets::Outcome(outcome);
    listed.console_words = console_words;
    listed.pan_column = pan_column;
    listed.tilt_column = tilt_column;
    QCOMPARE(send_texts::why_not_read(listed), why);
}

// The password is never shown, not even in the refusal.
void TestConsoleWords::credential_refusals()
{
    // CredentialRefused can be passed as it is, because one implicit conversion makes it a
    // SessionEvent. Take and send events sit one level deeper, and C++ does not chain two such
    // conversions, so other tests wrap them in TakeEvent or SendEvent first.
    QCOMPARE(session_texts::line(session_event::CredentialRefused{ConsoleLink::Credential::User}),
             QString("The user name holds a \" or a control character, which the console's Login command cannot "
                     "carry; nothing was sent."));
    QCOMPARE(session_texts::line(session_event::CredentialRefused{ConsoleLink::Credential::Password}),
             QString("The password holds a \" or a control character, which the console's Login command cannot "
                     "carry; nothing was sent."));
}

// The progress bar's words: the phase, and what the user counts in it.
void TestConsoleWords::progress_words_data()
{
    using Phase = ConsoleProgress::Phase;
    QTest::addColumn<ConsoleProgress>("progress");
    QTest::addColumn<QString>("words");
    // A default-made progress stands for no count, and its text must be empty, not a phase with 0
    // of 0.
    QTest::newRow("no count") << ConsoleProgress{} << QString();
    QTest::newRow("a Take") << ConsoleProgress{Phase::Exporting, 1, 2, 1, 2} << "Exporting presets: 1 of 2";
    // Counts in plain digits, as the question before the send and the log's
    // tallies write them.
    QTest::newRow("reading") << ConsoleProgress{Phase::Reading, 1200, 4500, 1200, 17999}
                             << "Reading 4500 fixtures: 1200";
    // The words use the phase and the first two numbers, 1349 of 16055. The last two do not show:
    // 5849 is 4500 + 1349, which fits a count running on from an earlier phase of 4500. Mixing up
    // the pairs would give "5849 of 36610" here.
    QTest::newRow("setting") << ConsoleProgress{Phase::Setting, 1349, 16055, 5849, 36610}
                             << "Setting offsets: 1349 of 16055";
    QTest::newRow("taking back") << ConsoleProgress{Phase::SettingBack, 0, 12, 0, 17} << "Taking back offsets: 0 of 12";
    QTest::newRow("reading back") << ConsoleProgress{Phase::ReadingBack, 800, 4500, 14299, 17999}
                                  << "Reading back: 800 of 4500";
    // Six digits would bring out a group separator or a rounded number: the text must say 100000
    // and 99999, not 100,000.
    QTest::newRow("100,000 fixtures") << ConsoleProgress{Phase::Reading, 99999, 100000, 99999, 400000}
                                      << "Reading 100000 fixtures: 99999";
}

void TestConsoleWords::progress_words()
{
    QFETCH(ConsoleProgress, progress);
    QFETCH(QString, words);
    QCOMPARE(session_texts::progress(progress), words);
}

// A send of 16055 offsets is counted alike in the question before it, the
// bar during it and the log's line after it.
void TestConsoleWords::counts_in_one_format()
{
    // With 16055, a locale's separator in one of the three texts would make it differ from the
    // others. The 0 and the {} leave out the sentences about fixtures to check and about offsets
    // sent earlier.
    QCOMPARE(session_texts::question_text(session_question::Send{16055, "10.0.0.5", 0, {}}),
             QString("Send 16055 offsets to the console at 10.0.0.5? Every cue of these fixtures will move with "
                     "them."));
    QCOMPARE(session_texts::progress({ConsoleProgress::Phase::Setting, 1222, 16055, 5222, 36110}),
             QString("Setting offsets: 1222 of 16055"));
    QCOMPARE(send_texts::offsets_tally({1222, 16055, SendTally::SetTo::Sums}), QString("1222 of 16055 offsets set."));
}

// Why onPC's exports were not taken, as the log says it.
void TestConsoleWords::exports_not_taken_words_data()
{
    using Kind = ExportWait::Result::Kind;
    QTest::addColumn<ExportWait::Result>("result");
    QTest::addColumn<QString>("words");
    // Sets every field, also those that the kind's sentence leaves out, so a row can show that
    // they stay out: the first row passes wyg.xml and 10 s, and its line names neither.
    const auto result = [](Kind kind, QString folder, QString other, QString file, int seconds, QString reason,
                           NotWhole not_whole) {
        ExportWait::Result made;
        made.kind = kind;
        made.folder = std::move(folder);
        made.other_folder = std::move(other);
        made.file = std::move(file);
        made.seconds = seconds;
        made.reason = std::move(reason);
        made.not_whole = std::move(not_whole);
        return made;
    };
    QTest::newRow("a folder that cannot be looked into")
        << result(Kind::CannotLookInto, "C:\\grandma", {}, "wyg.xml", 10, "Not a directory", {})
        << "Cannot look into C:\\grandma: Not a directory.";
    // The file of the result is the one found in the other folder: corrected.xml goes with
    // V_3.9.61. The name wyg.xml, told for the first folder, is not in the row but comes from the
    // wording itself.
    QTest::newRow("two versions of onPC")
        << result(Kind::TwoVersions, "C:\\gma2_V_3.9.60", "C:\\gma2_V_3.9.61", "corrected.xml", 10, {}, {})
        << "onPC wrote wyg.xml into C:\\gma2_V_3.9.60 but corrected.xml into C:\\gma2_V_3.9.61: keep one version of "
           "onPC running and take the presets again.";
    QTest::newRow("not whole at a line")
        << result(Kind::NotWhole, "C:\\ie", {}, "corrected.xml", 10, {}, {12, "Premature end of document."})
        << "The corrected.xml from onPC in C:\\ie was not a whole XML document within 10 s (line 12: Premature end of "
           "document.): take the presets again.";
    QTest::newRow("not readable at all")
        << result(Kind::NotWhole, "C:\\ie", {}, "wyg.xml", 10, {}, {0, "Permission denied"})
        << "The wyg.xml from onPC in C:\\ie was not a whole XML document within 10 s (it could not be read: "
           "Permission denied): take the presets again.";
    QTest::newRow("no export") << result(Kind::NoExport, "C:\\gma2_V_*\\importexport", {}, "wyg.xml", 10, {}, {})
                               << "No wyg.xml from onPC appeared in C:\\gma2_V_*\\importexport within 10 s: select "
                                  "the internal drive in onPC and take the presets again.";
}

void TestConsoleWords::exports_not_taken_words()
{
    QFETCH(ExportWait::Result, result);
    QFETCH(QString, words);
    QCOMPARE(session_texts::line(TakeEvent(take_event::ExportsNotTaken{result})), words);
}

// Every other line of the console log: the session's refusals and the way
// back found at start, the Take's, and the send's about what it read, set
// and checked.
void TestConsoleWords::session_lines_data()
{
    // The event column holds SessionEvent, and Qt Test checks the type of each streamed value
    // against its column, so the rows convert their event explicitly instead of streaming the
    // inner struct.
    QTest::addColumn<SessionEvent>("event");
    QTest::addColumn<QString>("line");
    const QString x = "127.0.0.1:30000";
    const QString y = "10.0.0.5";
    // toNativeSeparators gives backslashes on Windows and leaves the path alone elsewhere. The
    // rows build the expected text from this same string, so they hold on every platform.
    const QString folder = QDir::toNativeSeparators("/stick/gma2/macros");
    using Kind = FixtureAddress::Kind;
    QTest::newRow("nothing taken back") << SessionEvent(session_event::NothingTakenBack{x})
                                        << "Nothing taken back: the offsets sent to 127.0.0.1:30000 stay set.";
    QTest::newRow("another console") << SessionEvent(session_event::OtherConsole{x, y})
                                     << "The offsets sent to 127.0.0.1:30000 are not taken back: take them back "
                                        "before sending to 10.0.0.5.";
    WayBackRead later;
    later.kind = WayBackRead::Kind::Damaged;
    later.damage = WayBackRead::Damage::OtherVersion;
    // The event gets the path with forward slashes while the expected line has native ones, so the
    // wording has to convert it. The row about a missing onPC folder checks the same.
    QTest::newRow("a way back of another version")
        << SessionEvent(session_event::WayBackDamaged{"/home/u/.config/Telvanor/Brantel_way_back.json", later})
        << "The way back in " + QDir::toNativeSeparators("/home/u/.config/Telvanor/Brantel_way_back.json")
               + " cannot be read: it was written by another version of the tool. It is left as it is, and nothing "
                 "of it is taken back; until it is removed, Brantel_restore.xml is a send's only way back.";
    QTest::newRow("no host") << SessionEvent(session_event::NoConsoleHost{"a b"})
                             << "\"a b\" is no console host: type a name, name:port or [IPv6]:port.";
    const QString no_number =
        " is no preset number: type 2.14, or 14 for preset 2.14, or a range such as 2.1 Thru 2.3.";
    // What was typed is quoted whole, also the part after the semicolon, so the user sees exactly
    // which text was turned down. The next row does the same with empty input, which shows as a
    // pair of quotes.
    QTest::newRow("not a preset") << SessionEvent(TakeEvent(take_event::NoPresetNumber{"2.1; Delete Preset 2.1"}))
                                  << "\"2.1; Delete Preset 2.1\"" + no_number;
    QTest::newRow("no preset typed") << SessionEvent(TakeEvent(take_event::NoPresetNumber{""})) << "\"\"" + no_number;
    // The event carries both the text as typed and the range turned round. The bare 1 is short for
    // preset 2.1, so the advice spells it out as 2.1 Thru 2.3.
    QTest::newRow("a range backwards") << SessionEvent(
        TakeEvent(take_event::RangeBackwards{"2.3 thru 1", range("2.1 Thru 2.3")}))
                                       << "\"2.3 thru 1\" runs backwards: type 2.1 Thru 2.3.";
    QTest::newRow("the same preset twice")
        << SessionEvent(TakeEvent(take_event::SamePreset{range("2.14")}))
        << "The reference and the corrected preset are both 2.14: store the corrected positions into a copy.";
    // The lengths count both ends: 2.1 Thru 2.3 is 3 presets and 2.11 Thru 2.12 is 2. The event
    // holds the ranges alone, so the wording gets the numbers from them.
    QTest::newRow("ranges of other lengths")
        << SessionEvent(TakeEvent(take_event::RangesDiffer{range("2.1 Thru 2.3"), range("2.11 Thru 2.12")}))
        << "The reference presets 2.1 Thru 2.3 are 3, the corrected presets 2.11 Thru 2.12 are 2: take as many of "
           "each, in the same order.";
    QTest::newRow("ranges that overlap")
        << SessionEvent(TakeEvent(
               take_event::RangesOverlap{range("2.1 Thru 2.2"), range("2.2 Thru 2.3"), *parse_preset_number("2.2")}))
        << "The reference presets 2.1 Thru 2.2 and the corrected presets 2.2 Thru 2.3 share preset 2.2: store the "
           "corrected positions into copies outside the reference presets.";
    QTest::newRow("a console on the network")
        << SessionEvent(TakeEvent(take_event::PresetsFromThisComputerOnly{}))
        << "Presets are taken from onPC on this computer only: set the host to 127.0.0.1, or export them to the "
           "stick on the console.";
    QTest::newRow("no onPC") << SessionEvent(TakeEvent(take_event::NoOnpcFolder{"/home/u/.wine/grandma"}))
                             << "No grandMA2 onPC folder at " + QDir::toNativeSeparators("/home/u/.wine/grandma")
                                    + ": install onPC on this computer, or export the presets to the stick.";
    QTest::newRow("a preset not exported")
        << SessionEvent(TakeEvent(take_event::PresetNotExported{range("2.1"), "Error #14: OBJECT DOES NOT EXIST"}))
        << "Preset 2.1 not exported: Error #14: OBJECT DOES NOT EXIST";
    // The event gives just the number of exports done; the "of 2" belongs to the wording. The next
    // row has 2 of 2, so a Take stopped after its last export still reads as stopped.
    QTest::newRow("nothing run") << SessionEvent(TakeEvent(take_event::NothingRun{0}))
                                 << "Nothing run: 0 of 2 presets exported.";
    QTest::newRow("a Take stopped") << SessionEvent(TakeEvent(take_event::ExportsStopped{2}))
                                    << "Stopped: 2 of 2 presets exported.";
    QTest::newRow("presets taken") << SessionEvent(
        TakeEvent(take_event::PresetsTaken{range("2.1 Thru 2.3"), range("2.11 Thru 2.13"), folder}))
                                   << "Presets 2.1 Thru 2.3 and 2.11 Thru 2.13 taken from onPC into " + folder + ".";
    QTest::newRow("already have offsets")
        << SessionEvent(SendEvent(send_event::AlreadyHaveOffsets{1, 3}))
        << "1 of 3 fixtures already have offsets on the console: the offsets sent add to them.";
    // The 0.005 is half of the last place shown: a value rounded to two decimals lies at most that
    // far from the true one. The degree sign is read as UTF-8, so this source must stay in that
    // encoding.
    QTest::newRow("offsets read as shown")
        << SessionEvent(SendEvent(send_event::ReadAsShown{2, 3}))
        << "2 of 3 fixtures' offsets were read as the console shows them, with two decimals: their sums hold to "
           "0.005°.";
    QTest::newRow("a way back taken up")
        << SessionEvent(session_event::WayBackReopened{7, 0, x})
        << "7 offsets sent to 127.0.0.1:30000 before the tool was closed are not taken back: Take back sets them "
           "back to what the console showed before the send.";
    // The second number counts the offsets whose state is unknown. With 200 of 2600 in doubt, the
    // lower bound is 2600 - 200 = 2400, and the line gives a span; with 0, as in the row above, it
    // states one plain number.
    QTest::newRow("a way back of a send cut off")
        << SessionEvent(session_event::WayBackReopened{2600, 200, x})
        << "Between 2400 and 2600 offsets sent to 127.0.0.1:30000 before the tool was closed may be set, and are "
           "not taken back: the tool was closed during a send. Take back sets them back to what the console showed "
           "before the send.";
    QTest::newRow("restore macro written")
        << SessionEvent(SendEvent(send_event::RestoreWritten{folder}))
        << "Before this send: Brantel_restore.xml sets these fixtures' offsets back, in " + folder + ".";
    ListedOffsets warning;
    warning.console_words = "WARNING, NO OBJECTS FOUND FOR LIST";
    QTest::newRow("offsets not read") << SessionEvent(
        SendEvent(send_event::OffsetsNotRead{fixture(Kind::Fixture, "103", "2"), warning}))
                                      << "Fixture 103.2: offsets not read: WARNING, NO OBJECTS FOUND FOR LIST";
    // The false picks tilt, where true would be pan. The first value is what the console shows,
    // the second what was expected. Both are strings and go in unchanged, so -2.50 keeps its
    // trailing zero.
    QTest::newRow("shown otherwise") << SessionEvent(
        SendEvent(send_event::ShownOtherwise{fixture(Kind::Fixture, "101"), false, "-2.50", "-3.5"}))
                                     << "Fixture 101: the console shows tilt offset -2.50, not -3.5.";
    QTest::newRow("an Assign refused") << SessionEvent(SendEvent(send_event::OffsetRefused{
        fixture(Kind::Channel, "31"), true, false, "-0.195", "Error #14: OBJECT DOES NOT EXIST"}))
                                       << "Channel 31: pan offset -0.195 not set: Error #14: OBJECT DOES NOT EXIST";
    // The second flag marks a take back. The line then leaves out the value, here "0", and says
    // "not taken back" instead of "not set".
    QTest::newRow("an Assign refused in a take back")
        << SessionEvent(SendEvent(send_event::OffsetRefused{fixture(Kind::Channel, "31"), true, true, "0",
                                                            "Error #14: OBJECT DOES NOT EXIST"}))
        << "Channel 31: pan offset not taken back: Error #14: OBJECT DOES NOT EXIST";
    QTest::newRow("nothing sent unread") << SessionEvent(SendEvent(send_event::NothingSentUnread{}))
                                         << "Nothing sent: the console's offsets could not be read.";
    QTest::newRow("nothing sent without the restore macro")
        << SessionEvent(SendEvent(send_event::NothingSentWithoutRestore{x}))
        << "Nothing sent to 127.0.0.1:30000: the offsets are sent only once the macro that sets them back is "
           "written.";
    QTest::newRow("no macro folder") << SessionEvent(SendEvent(send_event::NoMacroFolder{}))
                                     << "No macro folder is known for this run.";
}

void TestConsoleWords::session_lines()
{
    QFETCH(SessionEvent, event);
    QFETCH(QString, line);
    QCOMPARE(session_texts::line(event), line);
}

// The questions' titles and texts.
void TestConsoleWords::questions_data()
{
    QTest::addColumn<SessionQuestion>("question");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    const QString x = "127.0.0.1:30000";
    const QString folder = QDir::toNativeSeparators("/stick/gma2/macros");
    // The sentence that every send question starts with. The rows below append to it what the two
    // last fields of Send add, so a change to its wording is made once here.
    const QString send = "Send 3 offsets to the console at 127.0.0.1:30000? Every cue of these fixtures will move with "
                         "them.";
    QTest::newRow("send") << SessionQuestion(session_question::Send{3, x, 0, {}}) << "Send offsets" << send;
    // One fixture takes "fixture was", two take "fixtures were"; this row and the next hold the
    // two forms, and the 0 above leaves the sentence out.
    QTest::newRow("send with a fixture to check")
        << SessionQuestion(session_question::Send{3, x, 1, {}}) << "Send offsets"
        << send + " 1 fixture was named under \"Check before running the macro:\".";
    QTest::newRow("send with fixtures to check")
        << SessionQuestion(session_question::Send{3, x, 2, {}}) << "Send offsets"
        << send + " 2 fixtures were named under \"Check before running the macro:\".";
    // The last field names the console whose earlier offsets are still set. When it is filled, the
    // question warns that offsets add up: a second send of the same values would move the fixtures
    // by twice as much.
    QTest::newRow("send again") << SessionQuestion(session_question::Send{3, x, 0, x}) << "Send offsets"
                                << send
                                       + " The offsets already sent to 127.0.0.1:30000 are not taken back: a second "
                                         "send adds them once more.";
    QTest::newRow("take back") << SessionQuestion(session_question::TakeBack{3, x}) << "Take back"
                               << "Take back 3 offsets on the console at 127.0.0.1:30000? They are set back to what "
                                  "the console showed before the send.";
    ListedOffsets unreadable;
    unreadable.outcome = ListedOffsets::Outcome::NoColumns;
    // With both columns missing, the reason reads just as why_offsets_not_read() expects it for
    // that case, here set into a question that offers to replace the offsets instead of adding to
    // them.
    unreadable.pan_column = unreadable.tilt_column = false;
    QTest::newRow("replace") << SessionQuestion(session_question::Replace{unreadable}) << "Send offsets"
                             << "The console's offsets could not be read: its listing has no PanOffset and "
                                "TiltOffset column. Send the offsets as they are, replacing the offsets set on the "
                                "console?";
    // Closing is asked about even at 0 of 6 set, and the count is told so that the user can judge
    // what stopping leaves behind.
    QTest::newRow("close during a send")
        << SessionQuestion(session_question::CloseDuringSend{x, 0, 6, folder}) << "Close"
        << "A send to 127.0.0.1:30000 is under way: 0 of 6 offsets set. Stop it and close? Brantel_restore.xml in "
               + folder + " sets them back from the console.";
    QTest::newRow("close with offsets open")
        << SessionQuestion(session_question::CloseOpen{x, folder}) << "Close"
        << "The offsets sent to 127.0.0.1:30000 are not taken back. Close anyway? Brantel_restore.xml in " + folder
               + " sets them back from the console.";
}

void TestConsoleWords::questions()
{
    QFETCH(SessionQuestion, question);
    QFETCH(QString, title);
    QFETCH(QString, text);
    // A failed QCOMPARE leaves the function, so when the title is wrong the text of that row is
    // not compared.
    QCOMPARE(session_texts::question_title(question), title);
    QCOMPARE(session_texts::question_text(question), text);
}

// A host such as fe80::1%2 and a folder such as "Show %1" go into texts
// whole: no later placeholder reads a % in them.
void TestConsoleWords::user_text_keeps_its_percent_signs()
{
    ConsoleLink::Ending silent;
    silent.kind = ConsoleLink::Ending::Kind::Silent;
    silent.seconds = 10;
    // Shows what filling in one value after another with QString::arg would do: once the host is
    // in, its own %2 looks like the place for the seconds, and the address would come out as
    // [fe80::110]:30000.
    QCOMPARE(send_texts::ending(silent, "[fe80::1%2]:30000", "0 of 1 offsets set."),
             QString("The console at [fe80::1%2]:30000 did not answer within 10 s: 0 of 1 offsets set."));
    QCOMPARE(run_texts::load_reason({"D:/Show %1 %2/wyg.xml", LoadFailure::Kind::Truncated, 3, 7, {}, {}}),
             QString("D:/Show %1 %2/wyg.xml, line 3, column 7: Premature end of document."));
}

// Makes a main() without an application object, so the texts under test must not need one. The moc
// file is included below because the Q_OBJECT class is defined in this source and not in a header.
QTEST_APPLESS_MAIN(TestConsoleWords)
#include "tst_console_words.moc"
