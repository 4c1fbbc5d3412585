// A session with the console, against a fake console on loopback that
// answers in the shapes of the real one, cut into random pieces, and
// misbehaves in every way a peer can. The endings are read as the log words
// them for a send of offsets.
#include "console_link.h"
#include "event_wait.h"
#include "fake_console.h"
#include "send_texts.h"

#include <QtTest>

namespace {

using Behaviour = FakeConsole::Behaviour;

const QStringList five_lines = {
    "Assign Fixture 1 /tiltoffset=1.5",  "Assign Fixture 12 /tiltoffset=-2.0", "Assign Fixture 111.2 /panoffset=0.25",
    "Assign Channel 31 /panoffset=-1.0", "Assign Fixture 13 /panoffset=3.0",
};

// Everything a session says: each line's error as "{index}: {error}", then
// the ending, as the log words it for `set_to`.
struct Heard {
    QStringList log;
    QList<int> answered;
    bool ended = false;
    // Holds the outcome once `ended` is true; until then it is as constructed.
    ConsoleLink::Ending ending;
};

// "127.0.0.1:30000", "[::1]:30000": the host as the user types it.
QString host_text(const QString& name, quint16 port)
{
    // A colon in the name means IPv6. Without brackets the port could not be told from the
    // address's own colons.
    return (name.contains(':') ? "[" + name + "]" : name) + ":" + QString::number(port);
}

// Both slots write into `heard` while the event loop runs, so a test starts the link and then
// waits for `heard.ended`. Connect before start, or an early signal is missed.
void listen(ConsoleLink& link, Heard& heard, const QString& host, send_texts::SetTo set_to = send_texts::SetTo::Sums)
{
    QObject::connect(&link, &ConsoleLink::line_answered, &link,
                     [&heard](int index, const std::optional<QString>& error) {
                         heard.answered << index;
                         if (error)
                             heard.log << QStringLiteral("%1: %2").arg(index).arg(*error);
                     });
    QObject::connect(&link, &ConsoleLink::ended, &link, [&heard, host, set_to](const ConsoleLink::Ending& ending) {
        const QString tally = send_texts::offsets_tally(ending.confirmed, ending.lines, set_to);
        // A session can be whole although a line was refused: with 1 of 2 lines confirmed, a
        // take-back still reads "Taken back on ...". A session cut short gets the ordinary ending
        // even when it sets offsets to zero.
        heard.log << (ending.whole() && set_to != send_texts::SetTo::Sums ? send_texts::taken_back(host, tally)
                                                                          : send_texts::ending(ending, host, tally));
        heard.ending = ending;
        heard.ended = true;
    });
}

ConsoleLink::Session session(const QString& name, quint16 port, const QStringList& lines)
{
    // The parsed host is dereferenced unchecked, so name and port must form a valid host. Port 0
    // does not, and that is what a FakeConsole that failed to listen reports. User and password
    // are the ones FakeConsole accepts by default.
    return {*parse_console_host(host_text(name, port)), "administrator", "admin", lines};
}

} // namespace

// Lets Behaviour travel as a column of test data. The macro specialises a Qt template, so it has
// to stand outside the anonymous namespace.
Q_DECLARE_METATYPE(Behaviour)

class TestConsoleLink : public QObject {
    Q_OBJECT

private slots:
    void sessions_data();
    void sessions();
    void dropped_at_any_byte();
    void refused_login_in_other_words();
    void stop_finishes_the_line_in_flight();
    void nothing_listening();
    void take_back_counts_offsets_set_to_zero();
    void credentials_refused_data();
    void credentials_refused();
    void second_start_while_running_is_ignored();
};

// `at` counts lines from 0 after the login and matters just to the behaviours that strike at a
// line. "{host}" stands in the expected log because the port is known only once the fake console
// listens; sessions fills it in.
void TestConsoleLink::sessions_data()
{
    QTest::addColumn<Behaviour>("behaviour");
    QTest::addColumn<int>("at");
    QTest::addColumn<int>("piece");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QStringList>("missing");
    QTest::addColumn<bool>("options_and_garbage");
    QTest::addColumn<QStringList>("log");
    QTest::addColumn<int>("sent"); // lines the console received after the login
    QTest::addColumn<bool>("exit");

    const QString all_set = "Sent to {host}: 5 of 5 offsets set.";
    // 0 sends each reply whole, 1 sends single bytes, so that each colour code, line end and
    // prompt arrives split, and 7 mixes lengths from 1 to 7.
    for (const int piece : {0, 1, 7}) {
        QTest::addRow("good, pieces of up to %d bytes", piece)
            << Behaviour::Normal << 0 << piece << "admin" << QStringList() << false << QStringList{all_set} << 5
            << true;
        // An error does not stop the session: all 5 lines go out, 3 are confirmed, and Exit still
        // follows. "Fixture 12" in `missing` matches because the fake console compares it as
        // "Fixture 12.1".
        QTest::addRow("two missing fixtures, pieces of up to %d bytes", piece)
            << Behaviour::Normal << 0 << piece << "admin" << QStringList{"Fixture 12", "Channel 31"} << false
            << QStringList{"1: Error #14: OBJECT DOES NOT EXIST", "3: Error #14: OBJECT DOES NOT EXIST",
                           "Sent to {host}: 3 of 5 offsets set."}
            << 5 << true;
    }
    // Pieces of at most 3 bytes can also cut through a telnet option offer, which is itself 3
    // bytes long.
    QTest::newRow("option offers, NUL bytes and stray codes")
        << Behaviour::Normal << 0 << 3 << "admin" << QStringList() << true << QStringList{all_set} << 5 << true;
    // The fake console expects "admin" and repeats the whole Login line, password included, in its
    // echo and its error. The log must carry just the Error #72 part. No Assign follows a refused
    // login, but Exit does.
    QTest::newRow("refused login, the password never shown")
        << Behaviour::Normal << 0 << 5 << "s3cret" << QStringList() << false
        << QStringList{"The console at {host} refused the login of administrator: Error #72: COMMAND NOT EXECUTED"} << 0
        << true;
    // The console closes the connection here as well. The sentence it sends first must win over
    // the plain "connection ended" wording, even when it arrives in pieces of up to 4 bytes.
    QTest::newRow("telnet switched off")
        << Behaviour::TelnetOff << 0 << 4 << "admin" << QStringList() << false
        << QStringList{"The console at {host} takes no remote commands: set Telnet to Login Enabled in Setup, "
                       "Console, Global Settings."}
        << 0 << false;
    QTest::newRow("dropped in the middle of an answer")
        << Behaviour::DropAtLine << 2 << 3 << "admin" << QStringList() << false
        << QStringList{"The connection to {host} ended: 2 of 5 offsets set."} << 3 << false;
    QTest::newRow("dropped at once") << Behaviour::DropAtLine << 0 << 0 << "admin" << QStringList() << false
                                     << QStringList{"The connection to {host} ended: 0 of 5 offsets set."} << 1
                                     << false;
    QTest::newRow("flood without a prompt")
        << Behaviour::FloodAtLine << 1 << 0 << "admin" << QStringList() << false
        << QStringList{"The console at {host} sent more than 1 MB without a prompt: 1 of 5 offsets set."} << 2 << false;
    QTest::newRow("silence from the start")
        << Behaviour::Silent << 0 << 0 << "admin" << QStringList() << false
        << QStringList{"The console at {host} did not answer within 1 s: 0 of 5 offsets set."} << 0 << false;
    QTest::newRow("an answer without a prompt")
        << Behaviour::NoPromptAfterLine << 3 << 0 << "admin" << QStringList() << false
        << QStringList{"The console at {host} did not answer within 1 s: 3 of 5 offsets set."} << 4 << false;
}

void TestConsoleLink::sessions()
{
    QFETCH(Behaviour, behaviour);
    QFETCH(int, at);
    QFETCH(int, piece);
    QFETCH(QString, password);
    QFETCH(QStringList, missing);
    QFETCH(bool, options_and_garbage);
    QFETCH(QStringList, log);
    QFETCH(int, sent);
    QFETCH(bool, exit);
    FakeConsole console;
    QVERIFY(console.listening());
    console.behaviour = behaviour;
    console.at = at;
    console.piece = piece;
    console.missing = QSet<QString>(missing.begin(), missing.end());
    console.offer_options = options_and_garbage;
    console.garbage = options_and_garbage;
    console.seed(quint32(qHash(QTest::currentDataTag())));
    ConsoleLink link;
    Heard heard;
    const QString host = host_text("127.0.0.1", console.port());
    listen(link, heard, host);
    ConsoleLink::Session s = session("127.0.0.1", console.port(), five_lines);
    s.password = password;
    // Silence is shown with a reply timeout of 1 s, shortened only once the
    // console has nothing more to say: every answer before comes in time,
    // however slow the machine.
    if (behaviour == Behaviour::Silent)
        link.set_reply_timeout_ms(1000);
    // on_command runs before the fake console answers, so the short timeout is in place before the
    // echo goes out. With `at` 3, `last` is the Channel 31 line; the lines before it keep the
    // normal timeout.
    if (behaviour == Behaviour::NoPromptAfterLine)
        console.on_command = [&link, last = five_lines.at(at)](const QString& line) {
            if (line == last)
                link.set_reply_timeout_ms(1000);
        };

    link.start(s);
    // The link counts as running from the call to start, before the event loop has had a turn to
    // connect.
    QVERIFY(link.running());
    WAIT_VERIFY(heard.ended);

    QCOMPARE(heard.log, log.replaceInStrings("{host}", host));
    QVERIFY(!link.running());
    // The refused row needs a password other than "admin" here, because its log names
    // "administrator", which contains that word.
    for (const QString& line : heard.log)
        QVERIFY(!line.contains(password));
    // Each line went after the prompt for the one before, and nothing more;
    // a session that ends in order says Exit.
    QStringList expected = five_lines.mid(0, sent);
    if (exit)
        expected << "Exit";
    // The link may report its end before the fake console has read the last line, so this waits
    // for the list to match. commands() leaves the Login line out.
    WAIT_COMPARE(console.commands(), expected);
    // The link declines both offers: DONT answers WILL ECHO, and WONT answers DO NAWS.
    if (options_and_garbage)
        QCOMPARE(console.option_answers, QByteArray("\xff\xfe\x01\xff\xfc\x1f"));
}

// Wherever the connection ends, the session ends once, saying so, with the
// lines confirmed before.
void TestConsoleLink::dropped_at_any_byte()
{
    const QStringList two = five_lines.mid(0, 2);
    QStringList endings;
    // One console for every session: each connection counts its own bytes,
    // and the one before has been dropped.
    FakeConsole console;
    console.behaviour = Behaviour::DropAfterBytes;
    // `at` counts bytes sent from the greeting on, login included. At 0 the connection closes
    // before a single byte; each round allows one more, until the whole session fits and the loop
    // breaks.
    for (int at = 0;; ++at) {
        console.at = at;
        console.piece = at % 3 == 0 ? 4 : 0; // pieces too, now and then
        ConsoleLink link;
        Heard heard;
        const QString host = host_text("127.0.0.1", console.port());
        listen(link, heard, host);
        const ConsoleLink::Session s = session("127.0.0.1", console.port(), two);
        QSignalSpy ended(&link, &ConsoleLink::ended);
        link.start(s);
        QVERIFY(ended.wait(event_wait::deadline_ms));
        // One entry means that no line reported an error and that the ending was told once.
        QCOMPARE(heard.log.size(), 1);
        const QString& ending = heard.log.first();
        if (ending.startsWith("Sent to "))
            break; // the whole exchange fits in `at` bytes
        QVERIFY2(ending.startsWith("The connection to " + host + " ended: "), qPrintable(ending));
        endings << ending.mid(ending.indexOf(": ") + 2);
    }
    // Guards against a loop that broke off early and so tried few of the cut points.
    QVERIFY(endings.size() > 300);
    // Every count of confirmed lines was seen, in order.
    QCOMPARE(endings.first(), QString("0 of 2 offsets set."));
    // Once the last prompt is in, the session has ended well.
    QCOMPARE(endings.last(), QString("1 of 2 offsets set."));
    // Comparing as text is enough, since the endings differ in their leading digit: "0 of 2 ..."
    // sorts before "1 of 2 ...". A count that fell back with more bytes received would break the
    // order.
    QVERIFY(std::is_sorted(endings.begin(), endings.end()));
}

// Other versions refuse in other words: whatever the console says is shown,
// the password never.
void TestConsoleLink::refused_login_in_other_words()
{
    FakeConsole console;
    // This text replaces the numbered error and holds the password itself, so the link has to mask
    // it inside the console's own words as well as drop the colour codes.
    console.refusal = "\x1b[31mno login for administrator with s3cret\x1b[37m\n\r";
    ConsoleLink link;
    Heard heard;
    const QString host = host_text("127.0.0.1", console.port());
    listen(link, heard, host);
    ConsoleLink::Session s = session("127.0.0.1", console.port(), five_lines);
    s.password = "s3cret";
    link.start(s);
    WAIT_VERIFY(heard.ended);
    QCOMPARE(heard.log,
             QStringList{"The console at " + host
                         + " refused the login of administrator: no login for administrator with (password)"});
    // Exit alone: no Assign goes out after a refusal, whatever its wording.
    WAIT_COMPARE(console.commands(), QStringList{"Exit"});
}

void TestConsoleLink::stop_finishes_the_line_in_flight()
{
    FakeConsole console;
    console.piece = 4;
    ConsoleLink link;
    Heard heard;
    listen(link, heard, host_text("127.0.0.1", console.port()));
    QObject::connect(&link, &ConsoleLink::line_answered, &link, [&link](int index) {
        if (index == 1)
            link.stop();
    });
    link.start(session("127.0.0.1", console.port(), five_lines));
    WAIT_VERIFY(heard.ended);
    QCOMPARE(heard.log, QStringList{"Stopped: 2 of 5 offsets set."});
    QCOMPARE(heard.answered, (QList<int>{0, 1}));
    WAIT_COMPARE(console.commands(), five_lines.mid(0, 2) << "Exit");

    // Stopped before the login, nothing is sent.
    FakeConsole silent;
    silent.behaviour = Behaviour::Silent;
    Heard before;
    ConsoleLink early;
    listen(early, before, host_text("127.0.0.1", silent.port()));
    early.start(session("127.0.0.1", silent.port(), five_lines));
    // No event loop runs between start and stop, so the ending has to be reported within stop
    // itself; the comparison below does not wait.
    early.stop();
    QCOMPARE(before.log, QStringList{"Stopped: 0 of 5 offsets set."});
}

void TestConsoleLink::nothing_listening()
{
    // A port that was just free on loopback: nothing listens there.
    quint16 port = 0;
    {
        // The system picks a free port. The probe closes at the end of this block, before the link
        // tries the same number.
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
        port = probe.serverPort();
    }
    ConsoleLink link;
    Heard heard;
    listen(link, heard, host_text("127.0.0.1", port));
    link.start(session("127.0.0.1", port, five_lines));
    WAIT_VERIFY(heard.ended);
    QCOMPARE(heard.log,
             QStringList{QStringLiteral("No console answers at 127.0.0.1:%1: Connection refused.").arg(port)});
}

void TestConsoleLink::take_back_counts_offsets_set_to_zero()
{
    // Over IPv6 loopback where the machine has it, by name otherwise.
    FakeConsole v6(QHostAddress::LocalHostIPv6);
    FakeConsole v4;
    // Listening on ::1 fails where the machine has no IPv6. The test then uses v4 and connects to
    // "localhost", so a name lookup is covered instead.
    const bool ipv6 = v6.listening();
    FakeConsole& console = ipv6 ? v6 : v4;
    console.missing = {"Fixture 12"};
    ConsoleLink link;
    Heard heard;
    const QString host = host_text(ipv6 ? "::1" : "localhost", console.port());
    listen(link, heard, host, send_texts::SetTo::Zero);
    const QStringList lines = {"Assign Fixture 1 /tiltoffset=0", "Assign Fixture 12 /tiltoffset=0"};
    link.start(session(ipv6 ? "::1" : "localhost", console.port(), lines));
    WAIT_VERIFY(heard.ended);
    // The refused line lowers the count without changing the wording, and its error comes first,
    // with index 1.
    QCOMPARE(heard.log, QStringList({"1: Error #14: OBJECT DOES NOT EXIST",
                                     "Taken back on " + host + ": 1 of 2 offsets set to 0."}));
    QCOMPARE(heard.ending.confirmed, 1);
    QCOMPARE(heard.ending.lines, 2);
}

// An empty `refusal` marks a pair that can be sent. Blanks, "!" and "'" are allowed, and so is an
// empty password.
void TestConsoleLink::credentials_refused_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("refusal");
    const QString user = "The user name holds a \" or a control character, which the console's Login command "
                         "cannot carry; nothing was sent.";
    const QString password = "The password holds a \" or a control character, which the console's Login command "
                             "cannot carry; nothing was sent.";
    QTest::newRow("plain") << "administrator"
                           << "adm in!'" << QString();
    QTest::newRow("empty password") << "guest"
                                    << "" << QString();
    QTest::newRow("quote in the user") << "admin\"istrator"
                                       << "admin" << user;
    // A line break could end the Login line early and leave "Exit" to be read as a command of its
    // own.
    QTest::newRow("line break in the user") << "admin\nExit"
                                            << "admin" << user;
    // Inside the quotes of Login this would read as "x" "y", two arguments where one password
    // belongs.
    QTest::newRow("quote in the password") << "administrator"
                                           << "x\" \"y" << password;
    QTest::newRow("TAB in the password") << "administrator"
                                         << "x\ty" << password;
    // DEL is 0x7f, above the printable characters, so a test for codes below the blank would let
    // it through.
    QTest::newRow("DEL in the password") << "administrator"
                                         << "x\x7fy" << password;
}

void TestConsoleLink::credentials_refused()
{
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(QString, refusal);
    const std::optional<ConsoleLink::Credential> unsendable = ConsoleLink::unsendable_credential(user, password);
    QCOMPARE(unsendable ? send_texts::credential_refused(*unsendable) : QString(), refusal);
}

void TestConsoleLink::second_start_while_running_is_ignored()
{
    FakeConsole console;
    console.piece = 2;
    ConsoleLink link;
    Heard heard;
    listen(link, heard, host_text("127.0.0.1", console.port()));
    link.start(session("127.0.0.1", console.port(), five_lines.mid(0, 2)));
    // This session has five lines and the running one has two, so the tally shows which of them
    // ran: "2 of 2", not "5 of 5".
    link.start(session("127.0.0.1", console.port(), five_lines));
    WAIT_VERIFY(heard.ended);
    QCOMPARE(heard.log, QStringList{"Sent to 127.0.0.1:" + QString::number(console.port()) + ": 2 of 2 offsets set."});
    // One connection in all: the ignored start must not open a second one.
    WAIT_COMPARE(console.sessions.size(), 1);
}

// The sockets and timers need an event loop, so this main creates a QCoreApplication, without any
// GUI.
QTEST_GUILESS_MAIN(TestConsoleLink)
#include "tst_console_link.moc"
