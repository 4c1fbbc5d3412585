// The console log's words, made from the link's endings, the session's
// events and the progress: the texts that the link's, the send's and the
// session's own tests no longer word.
#include "words/run_texts.h"
#include "words/send_texts.h"
#include "words/session_texts.h"

#include <QtTest>

Q_DECLARE_METATYPE(ConsoleLink::Ending)
Q_DECLARE_METATYPE(SendTally)

class TestConsoleWords : public QObject {
    Q_OBJECT

private slots:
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
    void user_text_keeps_its_percent_signs();
};

namespace {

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

} // namespace

// How a send or a take back ended, as the log says it.
void TestConsoleWords::endings_data()
{
    using Kind = ConsoleLink::Ending::Kind;
    using SetTo = SendTally::SetTo;
    QTest::addColumn<ConsoleLink::Ending>("ending");
    QTest::addColumn<SendTally>("tally");
    QTest::addColumn<bool>("taking_back");
    QTest::addColumn<QString>("line");
    const QString host = "127.0.0.1:30000";
    QTest::newRow("sent") << ending(Kind::Done, 5, 5) << SendTally{5, 5, SetTo::Sums} << false
                          << "Sent to 127.0.0.1:30000: 5 of 5 offsets set.";
    QTest::newRow("taken back to 0") << ending(Kind::Done, 1, 2) << SendTally{1, 2, SetTo::Zero} << true
                                     << "Taken back on 127.0.0.1:30000: 1 of 2 offsets set to 0.";
    QTest::newRow("taken back to what the console had")
        << ending(Kind::Done, 3, 4) << SendTally{3, 4, SetTo::WhatTheConsoleHad} << true
        << "Taken back on 127.0.0.1:30000: 3 of 4 offsets set back to what the console had.";
    QTest::newRow("stopped") << ending(Kind::Stopped, 2, 5) << SendTally{2, 5, SetTo::Sums} << false
                             << "Stopped: 2 of 5 offsets set.";
    QTest::newRow("refused login") << ending(Kind::LoginRefused, 0, 5, "Error #72: COMMAND NOT EXECUTED")
                                   << SendTally{0, 5, SetTo::Sums} << false
                                   << "The console at 127.0.0.1:30000 refused the login of administrator: Error #72: "
                                      "COMMAND NOT EXECUTED";
    QTest::newRow("refused login with the prompt alone")
        << ending(Kind::LoginRefused, 0, 5) << SendTally{0, 5, SetTo::Sums} << false
        << "The console at 127.0.0.1:30000 refused the login of administrator: it answered with its prompt alone.";
    // The Password field is empty at every start of the tool.
    QTest::newRow("refused login, the password field empty")
        << ending(Kind::LoginRefused, 0, 5, "Error #72: COMMAND NOT EXECUTED", 0, true) << SendTally{0, 5, SetTo::Sums}
        << false
        << "The console at 127.0.0.1:30000 refused the login of administrator with the Password field empty (Error "
           "#72: COMMAND NOT EXECUTED): type the password of administrator in Password and try again.";
    QTest::newRow("refused login, the password field empty, the prompt alone")
        << ending(Kind::LoginRefused, 0, 2, {}, 0, true) << SendTally{0, 2, SetTo::WhatTheConsoleHad} << true
        << "The console at 127.0.0.1:30000 refused the login of administrator with the Password field empty (it "
           "answered with its prompt alone): type the password of administrator in Password and try again.";
    QTest::newRow("telnet switched off")
        << ending(Kind::TelnetOff, 0, 5) << SendTally{0, 5, SetTo::Sums} << false
        << "The console at 127.0.0.1:30000 takes no remote commands: set Telnet to Login Enabled in Setup, Console, "
           "Global Settings.";
    QTest::newRow("dropped") << ending(Kind::Dropped, 2, 5) << SendTally{2, 5, SetTo::Sums} << false
                             << "The connection to 127.0.0.1:30000 ended: 2 of 5 offsets set.";
    QTest::newRow("dropped in a take back")
        << ending(Kind::Dropped, 2, 3) << SendTally{2, 3, SetTo::WhatTheConsoleHad} << true
        << "The connection to 127.0.0.1:30000 ended: 2 of 3 offsets set back to what the console had.";
    QTest::newRow("flood")
        << ending(Kind::Flood, 1, 5) << SendTally{1, 5, SetTo::Sums} << false
        << "The console at 127.0.0.1:30000 sent more than 1 MB without a prompt: 1 of 5 offsets set.";
    QTest::newRow("silent") << ending(Kind::Silent, 3, 5, {}, 1) << SendTally{3, 5, SetTo::Sums} << false
                            << "The console at 127.0.0.1:30000 did not answer within 1 s: 3 of 5 offsets set.";
    QTest::newRow("unreachable") << ending(Kind::Unreachable, 0, 5, "Connection refused")
                                 << SendTally{0, 5, SetTo::Sums} << false
                                 << "No console answers at 127.0.0.1:30000: Connection refused. Check that "
                                    "grandMA2 onPC or the console runs, that its Telnet is set to Login Enabled "
                                    "(Setup, Console, Global Settings), and that Host names it with its port (30000 "
                                    "by default).";
    QTest::newRow("no connection") << ending(Kind::NoConnection, 0, 5, {}, 10) << SendTally{0, 5, SetTo::Sums} << false
                                   << "No console answers at 127.0.0.1:30000: no connection within 10 s. Check that "
                                      "grandMA2 onPC or the console runs, that its Telnet is set to Login Enabled "
                                      "(Setup, Console, Global Settings), and that Host names it with its port "
                                      "(30000 by default).";
}

void TestConsoleWords::endings()
{
    QFETCH(ConsoleLink::Ending, ending);
    QFETCH(SendTally, tally);
    QFETCH(bool, taking_back);
    QFETCH(QString, line);
    QCOMPARE(send_texts::line(send_event::Ended{ending, "127.0.0.1:30000", tally, taking_back}), line);
    // A Take's Export lines end in the same words, counted in presets.
    if (!ending.whole() && ending.kind != ConsoleLink::Ending::Kind::Stopped)
        QCOMPARE(session_texts::line(session_event::ExportsEnded{ending, "127.0.0.1:30000", 1}),
                 send_texts::ending(ending, "127.0.0.1:30000", "1 of 2 presets exported."));
}

// Why a fixture's offsets were not read: the console's own words where it
// gave some, else what its listing lacked.
void TestConsoleWords::why_offsets_not_read_data()
{
    using Outcome = ListedOffsets::Outcome;
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QString>("console_words");
    QTest::addColumn<bool>("pan_column");
    QTest::addColumn<bool>("tilt_column");
    QTest::addColumn<QString>("why");
    QTest::newRow("the console's words") << int(Outcome::NotRead) << "Error #14: OBJECT DOES NOT EXIST" << true << true
                                         << "Error #14: OBJECT DOES NOT EXIST";
    QTest::newRow("nothing listed") << int(Outcome::NothingListed) << QString() << true << true
                                    << "the console listed nothing";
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
    QTest::newRow("no count") << ConsoleProgress{} << QString();
    QTest::newRow("a Take") << ConsoleProgress{Phase::Exporting, 1, 2, 1, 2} << "Exporting presets: 1 of 2";
    // Counts in plain digits, as the question before the send and the log's
    // tallies write them.
    QTest::newRow("reading") << ConsoleProgress{Phase::Reading, 1200, 4500, 1200, 17999}
                             << "Reading 4500 fixtures: 1200";
    QTest::newRow("setting") << ConsoleProgress{Phase::Setting, 1349, 16055, 5849, 36610}
                             << "Setting offsets: 1349 of 16055";
    QTest::newRow("taking back") << ConsoleProgress{Phase::SettingBack, 0, 12, 0, 17} << "Taking back offsets: 0 of 12";
    QTest::newRow("reading back") << ConsoleProgress{Phase::ReadingBack, 800, 4500, 14299, 17999}
                                  << "Reading back: 800 of 4500";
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
    QCOMPARE(session_texts::line(session_event::ExportsNotTaken{result}), words);
}

// A host such as fe80::1%2 and a folder such as "Show %1" go into texts
// whole: no later placeholder reads a % in them.
void TestConsoleWords::user_text_keeps_its_percent_signs()
{
    ConsoleLink::Ending silent;
    silent.kind = ConsoleLink::Ending::Kind::Silent;
    silent.seconds = 10;
    QCOMPARE(send_texts::ending(silent, "[fe80::1%2]:30000", "0 of 1 offsets set."),
             QString("The console at [fe80::1%2]:30000 did not answer within 10 s: 0 of 1 offsets set."));
    QCOMPARE(run_texts::load_reason({"D:/Show %1 %2/wyg.xml", LoadFailure::Kind::Truncated, 3, 7, {}, {}}),
             QString("D:/Show %1 %2/wyg.xml, line 3, column 7: Premature end of document."));
}

QTEST_APPLESS_MAIN(TestConsoleWords)
#include "tst_console_words.moc"
