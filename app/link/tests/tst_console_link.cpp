// A session with the console, against a fake console on loopback that
// answers in the shapes of the real one, cut into random pieces, and
// misbehaves in every way a peer can: each session's ending as a value,
// with the lines it confirmed and the console's own words.
#include "link/console_link.h"
#include "link/tests/fake_console.h"
#include "tests/event_wait.h"

#include <QtTest>

namespace {

using Behaviour = FakeConsole::Behaviour;

// The rows and tests below count on this order: "Fixture 12" is index 1 and "Channel 31" index 3,
// so making both missing yields errors 1 and 3 and leaves three lines confirmed. Adding or moving
// a line changes those expected numbers.
const QStringList five_lines = {
    "Assign Fixture 1 /tiltoffset=1.5",  "Assign Fixture 12 /tiltoffset=-2.0", "Assign Fixture 111.2 /panoffset=0.25",
    "Assign Channel 31 /panoffset=-1.0", "Assign Fixture 13 /panoffset=3.0",
};

// Everything a session says: each line's error as "{index}: {error}", and
// its ending.
struct Heard {
    QStringList errors;
    // The index of each answered line in order of arrival, whether the console took the line or
    // refused it.
    QList<int> answered;
    bool ended = false;
    // Filled just before ended turns true; until then it holds nothing the session said.
    ConsoleLink::Ending ending;
};

// "127.0.0.1:30000", "[::1]:30000": the host as the user types it.
QString host_text(const QString& name, quint16 port)
{
    // A colon in the name marks it as IPv6, which needs brackets to keep the port apart: "::1"
    // with port 30002 becomes "[::1]:30002".
    return (name.contains(':') ? "[" + name + "]" : name) + ":" + QString::number(port);
}

// Records the session's signals in heard, which is held by reference and so must live as long as
// the link can still emit. Call it before start, or an early signal goes unrecorded.
void listen(ConsoleLink& link, Heard& heard)
{
    QObject::connect(&link, &ConsoleLink::line_answered, &link,
                     [&heard](int index, const std::optional<QString>& error) {
                         heard.answered << index;
                         if (error)
                             heard.errors << QStringLiteral("%1: %2").arg(index).arg(*error);
                     });
    QObject::connect(&link, &ConsoleLink::ended, &link, [&heard](const ConsoleLink::Ending& ending) {
        heard.ending = ending;
        heard.ended = true;
    });
}

// Builds a session with the login that the fake console accepts by default; tests of a refused
// login replace the password afterwards. The parsed host is dereferenced unchecked, so the name
// and port must form a valid host, with a port other than 0.
ConsoleLink::Session session(const QString& name, quint16 port, const QStringList& lines)
{
    return {*parse_console_host(host_text(name, port)), "administrator", "admin", lines};
}

} // namespace

// The data tables below carry these types as columns, and QTest stores and fetches column values
// through Qt's metatype system.
Q_DECLARE_METATYPE(Behaviour)
Q_DECLARE_METATYPE(ConsoleLink::Ending::Kind)
Q_DECLARE_METATYPE(std::optional<ConsoleLink::Credential>)

class TestConsoleLink : public QObject {
    Q_OBJECT

private slots:
    void sessions_data();
    void sessions();
    void dropped_at_any_byte();
    void refused_login_in_other_words();
    void refused_login_knows_an_empty_password_data();
    void refused_login_knows_an_empty_password();
    void stop_finishes_the_line_in_flight();
    void nothing_listening();
    void lines_refused_over_ipv6();
    void credentials_refused_data();
    void credentials_refused();
    void second_start_while_running_is_ignored();
};

void TestConsoleLink::sessions_data()
{
    using Kind = ConsoleLink::Ending::Kind;
    QTest::addColumn<Behaviour>("behaviour");
    QTest::addColumn<int>("at");
    QTest::addColumn<int>("piece");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QStringList>("missing");
    QTest::addColumn<bool>("options_and_garbage");
    QTest::addColumn<QStringList>("errors");
    QTest::addColumn<Kind>("ending");
    QTest::addColumn<int>("confirmed");
    QTest::addColumn<QString>("words"); // the console's words, or the connection's error
    QTest::addColumn<int>("sent");      // lines the console received after the login
    QTest::addColumn<bool>("exit");

    // A piece of 0 leaves the replies uncut, while 1 hands them over byte by byte, so a prompt or
    // an error text can be split at any point.
    for (const int piece : {0, 1, 7}) {
        QTest::addRow("good, pieces of up to %d bytes", piece)
            << Behaviour::Normal << 0 << piece << "admin" << QStringList() << false << QStringList() << Kind::Done << 5
            << QString() << 5 << true;
        // An error does not end the session: all five lines are sent, the three without an error
        // count as confirmed, and the ending is still Done.
        QTest::addRow("two missing fixtures, pieces of up to %d bytes", piece)
            << Behaviour::Normal << 0 << piece << "admin" << QStringList{"Fixture 12", "Channel 31"} << false
            << QStringList{"1: Error #14: OBJECT DOES NOT EXIST", "3: Error #14: OBJECT DOES NOT EXIST"} << Kind::Done
            << 3 << QString() << 5 << true;
    }
    QTest::newRow("option offers, NUL bytes and stray codes")
        << Behaviour::Normal << 0 << 3 << "admin" << QStringList() << true << QStringList() << Kind::Done << 5
        << QString() << 5 << true;
    // The refusal comes before any line is sent, so sent is 0, yet the link still takes its leave
    // with Exit.
    QTest::newRow("refused login, the password never shown")
        << Behaviour::Normal << 0 << 5 << "s3cret" << QStringList() << false << QStringList() << Kind::LoginRefused << 0
        << "Error #72: COMMAND NOT EXECUTED" << 0 << true;
    QTest::newRow("telnet switched off") << Behaviour::TelnetOff << 0 << 4 << "admin" << QStringList() << false
                                         << QStringList() << Kind::TelnetOff << 0 << QString() << 0 << false;
    QTest::newRow("dropped in the middle of an answer")
        << Behaviour::DropAtLine << 2 << 3 << "admin" << QStringList() << false << QStringList() << Kind::Dropped << 2
        << QString() << 3 << false;
    QTest::newRow("dropped at once") << Behaviour::DropAtLine << 0 << 0 << "admin" << QStringList() << false
                                     << QStringList() << Kind::Dropped << 0 << QString() << 1 << false;
    QTest::newRow("flood without a prompt") << Behaviour::FloodAtLine << 1 << 0 << "admin" << QStringList() << false
                                            << QStringList() << Kind::Flood << 1 << QString() << 2 << false;
    QTest::newRow("silence from the start") << Behaviour::Silent << 0 << 0 << "admin" << QStringList() << false
                                            << QStringList() << Kind::Silent << 0 << QString() << 0 << false;
    QTest::newRow("an answer without a prompt")
        << Behaviour::NoPromptAfterLine << 3 << 0 << "admin" << QStringList() << false << QStringList() << Kind::Silent
        << 3 << QString() << 4 << false;
}

// Sets up the console from the row, runs one session to its end, then compares three views of it:
// the errors signalled line by line, the ending, and what the console received.
void TestConsoleLink::sessions()
{
    QFETCH(Behaviour, behaviour);
    QFETCH(int, at);
    QFETCH(int, piece);
    QFETCH(QString, password);
    QFETCH(QStringList, missing);
    QFETCH(bool, options_and_garbage);
    QFETCH(QStringList, errors);
    QFETCH(ConsoleLink::Ending::Kind, ending);
    QFETCH(int, confirmed);
    QFETCH(QString, words);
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
    listen(link, heard);
    ConsoleLink::Session s = session("127.0.0.1", console.port(), five_lines);
    s.password = password;
    // Silence is shown with a reply timeout of 1 s, shortened only once the
    // console has nothing more to say: every answer before comes in time,
    // however slow the machine.
    if (behaviour == Behaviour::Silent)
        link.set_reply_timeout_ms(1000);
    if (behaviour == Behaviour::NoPromptAfterLine)
        console.on_command = [&link, last = five_lines.at(at)](const QString& line) {
            if (line == last)
                link.set_reply_timeout_ms(1000);
        };

    link.start(s);
    // start marks the link as running before it returns, without waiting for the event loop to
    // make the connection.
    QVERIFY(link.running());
    WAIT_VERIFY(heard.ended);

    QCOMPARE(heard.errors, errors);
    QCOMPARE(heard.ending.kind, ending);
    QCOMPARE(heard.ending.confirmed, confirmed);
    // This is the number of lines the session was given, not the number sent: it stays 5 even when
    // the login is refused and none go out.
    QCOMPARE(heard.ending.lines, 5);
    QCOMPARE(heard.ending.words, words);
    QCOMPARE(heard.ending.user, QString("administrator"));
    if (ending == ConsoleLink::Ending::Kind::Silent)
        QCOMPARE(heard.ending.seconds, 1);
    QVERIFY(!link.running());
    // Rows need a password that is not empty, because every string contains the empty one and this
    // check would then fail.
    QVERIFY(!heard.ending.words.contains(password));
    // Each line went after the prompt for the one before, and nothing more;
    // a session that ends in order says Exit.
    QStringList expected = five_lines.mid(0, sent);
    if (exit)
        expected << "Exit";
    // The console reads in the same event loop and may still have the last line or Exit to take in
    // when the link ends, so this waits for the list to match.
    WAIT_COMPARE(console.commands(), expected);
    // The link's replies to the option offers are compared byte for byte, so a missing, extra or
    // reordered reply fails.
    if (options_and_garbage)
        QCOMPARE(console.option_answers, QByteArray("\xff\xfe\x01\xff\xfc\x1f"));
}

// Wherever the connection ends, the session ends once, saying so, with the
// lines confirmed before.
void TestConsoleLink::dropped_at_any_byte()
{
    const QStringList two = five_lines.mid(0, 2);
    QList<int> endings; // the lines confirmed by each dropped session
    // One console for every session: each connection counts its own bytes,
    // and the one before has been dropped.
    FakeConsole console;
    console.behaviour = Behaviour::DropAfterBytes;
    // The loop has no limit of its own. Each round lets one more byte through, until a session
    // comes out whole and breaks it, or a failed check returns from the test.
    for (int at = 0;; ++at) {
        console.at = at;
        console.piece = at % 3 == 0 ? 4 : 0; // pieces too, now and then
        ConsoleLink link;
        Heard heard;
        listen(link, heard);
        const ConsoleLink::Session s = session("127.0.0.1", console.port(), two);
        // The spy counts the signals, which heard cannot do: a second ending would only overwrite
        // the first there.
        QSignalSpy ended(&link, &ConsoleLink::ended);
        link.start(s);
        QVERIFY(ended.wait(event_wait::deadline_ms));
        QCOMPARE(ended.size(), 1);
        if (heard.ending.whole())
            break; // the whole exchange fits in `at` bytes
        QCOMPARE(heard.ending.kind, ConsoleLink::Ending::Kind::Dropped);
        QCOMPARE(heard.ending.lines, 2);
        endings << heard.ending.confirmed;
    }
    // Guards against a loop that broke off early: the exchange has to have been cut at more than
    // 300 different places for the checks below to mean much.
    QVERIFY(endings.size() > 300);
    // Every count of confirmed lines was seen, in order.
    QCOMPARE(endings.first(), 0);
    // Once the last prompt is in, the session has ended well.
    QCOMPARE(endings.last(), 1);
    // With 0 first and 1 last, sorted order means a run of zeros followed by a run of ones: a
    // later cut never confirms fewer lines.
    QVERIFY(std::is_sorted(endings.begin(), endings.end()));
}

// Other versions refuse in other words: whatever the console says is shown,
// the password never.
void TestConsoleLink::refused_login_in_other_words()
{
    FakeConsole console;
    // Colour codes surround the text and a line break ends it. The expected words below have lost
    // both, and "s3cret" has become "(password)", while the user's name stays readable.
    console.refusal = "\x1b[31mno login for administrator with s3cret\x1b[37m\n\r";
    ConsoleLink link;
    Heard heard;
    listen(link, heard);
    ConsoleLink::Session s = session("127.0.0.1", console.port(), five_lines);
    s.password = "s3cret";
    link.start(s);
    WAIT_VERIFY(heard.ended);
    QCOMPARE(heard.ending.kind, ConsoleLink::Ending::Kind::LoginRefused);
    QCOMPARE(heard.ending.user, QString("administrator"));
    QCOMPARE(heard.ending.words, QString("no login for administrator with (password)"));
    WAIT_COMPARE(console.commands(), QStringList{"Exit"});
}

// The Password field is empty at every start: the ending says whether the
// refused login carried an empty password, which the log then names.
void TestConsoleLink::refused_login_knows_an_empty_password_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<ConsoleLink::Ending::Kind>("kind");
    QTest::addColumn<bool>("password_empty");
    QTest::newRow("empty, refused") << QString() << ConsoleLink::Ending::Kind::LoginRefused << true;
    QTest::newRow("wrong, refused") << "s3cret" << ConsoleLink::Ending::Kind::LoginRefused << false;
    // The counterpart to the refused rows: a login that succeeds with a password must not raise
    // the flag either.
    QTest::newRow("right, logged in") << "admin" << ConsoleLink::Ending::Kind::Done << false;
}

void TestConsoleLink::refused_login_knows_an_empty_password()
{
    QFETCH(QString, password);
    QFETCH(ConsoleLink::Ending::Kind, kind);
    QFETCH(bool, password_empty);
    FakeConsole console;
    ConsoleLink link;
    Heard heard;
    listen(link, heard);
    ConsoleLink::Session s = session("127.0.0.1", console.port(), five_lines);
    s.password = password;
    link.start(s);
    WAIT_VERIFY(heard.ended);
    QCOMPARE(heard.ending.kind, kind);
    QCOMPARE(heard.ending.password_empty, password_empty);
}

void TestConsoleLink::stop_finishes_the_line_in_flight()
{
    FakeConsole console;
    console.piece = 4;
    ConsoleLink link;
    Heard heard;
    listen(link, heard);
    QObject::connect(&link, &ConsoleLink::line_answered, &link, [&link](int index) {
        if (index == 1)
            link.stop();
    });
    link.start(session("127.0.0.1", console.port(), five_lines));
    WAIT_VERIFY(heard.ended);
    QCOMPARE(heard.ending.kind, ConsoleLink::Ending::Kind::Stopped);
    QCOMPARE(heard.ending.confirmed, 2);
    QCOMPARE(heard.ending.lines, 5);
    QCOMPARE(heard.answered, (QList<int>{0, 1}));
    WAIT_COMPARE(console.commands(), five_lines.mid(0, 2) << "Exit");

    // Stopped before the login, nothing is sent.
    FakeConsole silent;
    silent.behaviour = Behaviour::Silent;
    Heard before;
    ConsoleLink early;
    listen(early, before);
    early.start(session("127.0.0.1", silent.port(), five_lines));
    early.stop();
    // Checked without waiting: before any connection has been worked on by the event loop, stop
    // has to emit ended before it returns.
    QVERIFY(before.ended);
    QCOMPARE(before.ending.kind, ConsoleLink::Ending::Kind::Stopped);
    QCOMPARE(before.ending.confirmed, 0);
    QCOMPARE(before.ending.lines, 5);
}

void TestConsoleLink::nothing_listening()
{
    // A port that was just free on loopback: nothing listens there.
    quint16 port = 0;
    {
        // Port 0 lets the system choose a free port. The probe closes at the end of this block,
        // which must come before the link starts, or the connection would be accepted.
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
        port = probe.serverPort();
    }
    ConsoleLink link;
    Heard heard;
    listen(link, heard);
    link.start(session("127.0.0.1", port, five_lines));
    WAIT_VERIFY(heard.ended);
    QCOMPARE(heard.ending.kind, ConsoleLink::Ending::Kind::Unreachable);
    // No console has spoken here, so words carries the socket's error text instead.
    QCOMPARE(heard.ending.words, QString("Connection refused"));
}

void TestConsoleLink::lines_refused_over_ipv6()
{
    // Over IPv6 loopback where the machine has it, by name otherwise.
    FakeConsole v6(QHostAddress::LocalHostIPv6);
    FakeConsole v4;
    // Without IPv6 on the machine the first console fails to listen, and the test goes on with the
    // second one under the name "localhost". Either way the host passes through the parser, as
    // "[::1]:port" or "localhost:port".
    const bool ipv6 = v6.listening();
    FakeConsole& console = ipv6 ? v6 : v4;
    console.missing = {"Fixture 12"};
    ConsoleLink link;
    Heard heard;
    listen(link, heard);
    const QStringList lines = {"Assign Fixture 1 /tiltoffset=0", "Assign Fixture 12 /tiltoffset=0"};
    link.start(session(ipv6 ? "::1" : "localhost", console.port(), lines));
    WAIT_VERIFY(heard.ended);
    QCOMPARE(heard.errors, QStringList{"1: Error #14: OBJECT DOES NOT EXIST"});
    QCOMPARE(heard.ending.kind, ConsoleLink::Ending::Kind::Done);
    QCOMPARE(heard.ending.confirmed, 1);
    QCOMPARE(heard.ending.lines, 2);
}

// A double quote or a control character makes a credential unsendable, and the result names which
// of the two fields holds it. Blanks, apostrophes and an empty password pass. Each row spoils one
// field at most, so no order between the two is fixed here.
void TestConsoleLink::credentials_refused_data()
{
    using Credential = ConsoleLink::Credential;
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<std::optional<Credential>>("refused");
    QTest::newRow("plain") << "administrator"
                           << "adm in!'" << std::optional<Credential>();
    QTest::newRow("empty password") << "guest"
                                    << "" << std::optional<Credential>();
    QTest::newRow("quote in the user") << "admin\"istrator"
                                       << "admin" << std::optional(Credential::User);
    QTest::newRow("line break in the user") << "admin\nExit"
                                            << "admin" << std::optional(Credential::User);
    QTest::newRow("quote in the password") << "administrator"
                                           << "x\" \"y" << std::optional(Credential::Password);
    QTest::newRow("TAB in the password") << "administrator"
                                         << "x\ty" << std::optional(Credential::Password);
    QTest::newRow("DEL in the password") << "administrator"
                                         << "x\x7fy" << std::optional(Credential::Password);
}

void TestConsoleLink::credentials_refused()
{
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(std::optional<ConsoleLink::Credential>, refused);
    QCOMPARE(ConsoleLink::unsendable_credential(user, password), refused);
}

void TestConsoleLink::second_start_while_running_is_ignored()
{
    FakeConsole console;
    console.piece = 2;
    ConsoleLink link;
    Heard heard;
    listen(link, heard);
    link.start(session("127.0.0.1", console.port(), five_lines.mid(0, 2)));
    // Differs from the first call only in its lines, five instead of two, so the ending shows
    // which session ran: 2 of 2 confirmed means that the first was left untouched.
    link.start(session("127.0.0.1", console.port(), five_lines));
    WAIT_VERIFY(heard.ended);
    QCOMPARE(heard.ending.kind, ConsoleLink::Ending::Kind::Done);
    QCOMPARE(heard.ending.confirmed, 2);
    QCOMPARE(heard.ending.lines, 2);
    // One connection in all: the second start must not even open a socket to the console.
    WAIT_COMPARE(console.sessions.size(), 1);
}

// The sockets and timers need an event loop, which this main supplies through a QCoreApplication,
// without needing a display.
QTEST_GUILESS_MAIN(TestConsoleLink)
#include "tst_console_link.moc"
