// What stays open after a session, as a table: what was open, how each of
// the session's offsets ended, and the mode go in; the open send comes out.
// And the way-back file that keeps it across a restart: written, read back,
// damaged, of another version.
#include "send/open_send.h"
#include "send/way_back_file.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

// The id must parse: value() is taken with no fallback, so these helpers only suit ids written by
// hand in the tables below.
FixtureAddress fixture(const QString& id)
{
    return FixtureAddress::parse(FixtureAddress::Kind::Fixture, id).value();
}

// "101p" is fixture 101's pan, "102t" fixture 102's tilt.
MacroLine line_of(const QString& written, double offset = 1)
{
    // chopped(1) drops the last letter, leaving "101" of "101p". Any ending other than p counts as
    // tilt.
    return {fixture(written.chopped(1)), written.endsWith('p'), offset};
}

// "101p:10, 102t:0": open offsets with the value the console had first.
QVector<OpenOffset> open_of(const QString& written)
{
    QVector<OpenOffset> open;
    // Skipping empty parts makes "" give no offsets at all. The split leaves a space before each
    // later item, hence trimmed(): without it " 102t" would pass that space on into the id.
    for (const QString& item : written.split(',', Qt::SkipEmptyParts))
        open << OpenOffset{line_of(item.section(':', 0, 0).trimmed()), item.section(':', 1).toDouble()};
    return open;
}

// "101p:10 Taken": a session's offsets, each with its first value and fate.
QVector<SessionOffset> session_of(const QString& written)
{
    // "Shown" is the table's short form for ShownOtherwise. A misspelt word raises no error:
    // value() then returns the enum's zero value.
    static const QMap<QString, OffsetFate> fates = {
        {"Unsent", OffsetFate::Unsent},        {"NotRead", OffsetFate::NotRead},
        {"Taken", OffsetFate::Taken},          {"Refused", OffsetFate::Refused},
        {"Shown", OffsetFate::ShownOtherwise}, {"Unanswered", OffsetFate::Unanswered}};
    QVector<SessionOffset> session;
    for (const QString& item : written.split(',', Qt::SkipEmptyParts)) {
        // Splitting on spaces also removes the one after a comma, so " 101t:0 Refused" gives
        // "101t:0" and "Refused". Each item needs both words, since at(1) is read unchecked.
        const QStringList words = item.split(' ', Qt::SkipEmptyParts);
        session << SessionOffset{line_of(words.at(0).section(':', 0, 0)), words.at(0).section(':', 1).toDouble(),
                                 fates.value(words.at(1))};
    }
    return session;
}

// The reverse of open_of, so a result can be compared as text. Order counts, and line.offset is
// left out, so the table says nothing about it.
QString written(const OpenSend& open)
{
    QStringList items;
    for (const OpenOffset& offset : open.offsets)
        items << offset.line.fixture.number() + (offset.line.pan ? "p" : "t") + ":" + QString::number(offset.first);
    return items.join(", ");
}

// The host is dereferenced without a check, so it has to be one that parse_console_host accepts.
SendConsole console(const QString& host)
{
    return {*parse_console_host(host), host, "administrator"};
}

} // namespace

// Qt Test runs the private slots, and feeds each test from the slot of the same name ending in
// _data, once per row. The names must therefore change together.
class TestOpenSend : public QObject {
    Q_OBJECT

private slots:
    void open_after_a_session_data();
    void open_after_a_session();
    void way_back_written_and_read();
    void way_back_damaged_data();
    void way_back_damaged();
};

// Each row gives its values in the order of the columns. The host column tells whose console the
// result carries: "a" is the one already open, "b" the one the session ran on.
void TestOpenSend::open_after_a_session_data()
{
    QTest::addColumn<QString>("open");
    QTest::addColumn<int>("mode"); // SendMode
    QTest::addColumn<QString>("session");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("host"); // of the open send after
    QTest::addColumn<bool>("added");

    const int add = int(SendMode::Add);
    const int replace = int(SendMode::Replace);
    const int take_back = int(SendMode::TakeBack);
    // Of the five fates here only Taken opens an offset.
    QTest::newRow("a send: what it set opens, to what the console had")
        << "" << add << "101p:10 Taken, 101t:0 Refused, 102p:0 NotRead, 103p:0 Shown, 104p:0 Unsent"
        << "101p:10"
        << "b" << true;
    // The Assign in flight when the connection dropped may have been set.
    QTest::newRow("a send cut off: the Assign without an answer stays open")
        << "" << add << "101p:10 Taken, 101t:-2.5 Unanswered, 102p:0 Unsent"
        << "101p:10, 101t:-2.5"
        << "b" << true;
    // 101p was at 10 before the first send and at 12.5 before the second. The 10 is kept, so a
    // take back returns to the value from before both sends. 105t, untouched by this session,
    // stays, and 102p is appended.
    QTest::newRow("a second send: the first values stay, new ones follow")
        << "101p:10, 105t:-3" << add << "101p:12.5 Taken, 102p:1 Taken"
        << "101p:10, 105t:-3, 102p:1"
        << "b" << true;
    // With nothing set, the host stays "a" too, although the session ran on "b".
    QTest::newRow("a send that set nothing leaves the open send as it was")
        << "101p:10" << add << "102p:0 Refused, 103p:0 Unsent"
        << "101p:10"
        << "a" << true;
    QTest::newRow("sent unread, replacing: open, but added to nothing")
        << "" << replace << "101p:0 Taken, 102p:0 Unanswered"
        << "101p:0, 102p:0"
        << "b" << false;
    // Only Taken closes an offset. A refused or unanswered one may still stand on the console, so
    // it stays open with its first value, and so does host "a".
    QTest::newRow("a take back: what it set back closes")
        << "101p:10, 105t:-3, 102p:1" << take_back << "101p:10 Taken, 105t:-3 Refused, 102p:1 Unanswered"
        << "105t:-3, 102p:1"
        << "a" << true;
    // With the last offset closed, the host and the added flag are cleared as well.
    QTest::newRow("a whole take back leaves nothing open")
        << "101p:10, 105t:-3" << take_back << "101p:10 Taken, 105t:-3 Taken"
        << ""
        << "" << false;
}

void TestOpenSend::open_after_a_session()
{
    QFETCH(QString, open);
    QFETCH(int, mode);
    QFETCH(QString, session);
    QFETCH(QString, after);
    QFETCH(QString, host);
    QFETCH(bool, added);
    OpenSend before;
    // An empty cell leaves a default OpenSend. Otherwise console and folder differ from those
    // passed to open_after, so the result shows which side each came from.
    if (!open.isEmpty()) {
        before.console = console("a");
        before.offsets = open_of(open);
        before.added = true;
        before.restore_folder = "/stick/gma2/macros";
    }
    const OpenSend result =
        open_after(before, console("b"), SendMode(mode), session_of(session), "/other/stick/gma2/macros");
    QCOMPARE(written(result), after);
    QCOMPARE(result.console.host_text, host);
    QCOMPARE(result.added, added);
    // The folder is compared only where an Add moved the open send to the session's console; there
    // it must follow the console.
    if (SendMode(mode) == SendMode::Add && result.console.host_text == "b")
        QCOMPARE(result.restore_folder, QString("/other/stick/gma2/macros"));
}

void TestOpenSend::way_back_written_and_read()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(way_back_file_name);
    // A missing file reads as Absent, which is distinct from Damaged.
    QCOMPARE(read_way_back(path).kind, WayBackRead::Kind::Absent);

    OpenSend open;
    // The brackets part the port from an address that has colons itself. Below, both the typed
    // text and the parsed name and port are compared.
    open.console = {*parse_console_host("[fe80::1%2]:30000"), "[fe80::1%2]:30000", "operator"};
    // Backslashes and a letter outside ASCII have to survive the file's JSON.
    open.restore_folder = QString::fromUtf8("D:\\gma2\\macros \u00e9");
    open.added = true;
    const auto head = FixtureAddress::parse(FixtureAddress::Kind::Fixture, u"111", u"2").value();
    const auto channel = FixtureAddress::parse(FixtureAddress::Kind::Channel, u"31").value();
    // The two entries differ in kind, attribute and sign, and one first value is 0. Printed with
    // six digits, -12.345678901 would come back as -12.3457.
    open.offsets = {OpenOffset{{head, true, 0.00005}, -12.345678901}, OpenOffset{{channel, false, -0.195}, 0}};
    // nullopt means the write succeeded.
    QCOMPARE(write_way_back(path, open), std::nullopt);
    QVERIFY(!QFile::exists(path + ".part"));

    const WayBackRead read = read_way_back(path);
    QCOMPARE(read.kind, WayBackRead::Kind::Read);
    QCOMPARE(read.open.console.host_text, open.console.host_text);
    QCOMPARE(read.open.console.host.name, QString("fe80::1%2"));
    QCOMPARE(read.open.console.host.port, quint16(30000));
    QCOMPARE(read.open.console.user, QString("operator"));
    QCOMPARE(read.open.restore_folder, open.restore_folder);
    QCOMPARE(read.open.added, true);
    // The size is checked first, because a failed QCOMPARE leaves the test before at(i) could run
    // past the end.
    QCOMPARE(read.open.offsets.size(), 2);
    for (int i = 0; i < 2; ++i) {
        QCOMPARE(read.open.offsets.at(i).line.fixture, open.offsets.at(i).line.fixture);
        QCOMPARE(read.open.offsets.at(i).line.pan, open.offsets.at(i).line.pan);
        // Every number back to the bit.
        QCOMPARE(read.open.offsets.at(i).line.offset, open.offsets.at(i).line.offset);
        QCOMPARE(read.open.offsets.at(i).first, open.offsets.at(i).first);
    }

    // Nothing open: no file.
    QCOMPARE(write_way_back(path, OpenSend()), std::nullopt);
    // The file from the write above was still there, so writing an empty open send has to remove
    // it.
    QVERIFY(!QFile::exists(path));
}

void TestOpenSend::way_back_damaged_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("damage");
    QTest::addColumn<QString>("detail");
    const QByteArray offset = R"({"kind": "Fixture", "id": "101", "attribute": "pan", "offset": 2.5, "first": 10})";
    // Version, host and entry go in as raw JSON, so a host brings its own quotes. The sound offset
    // always comes first and the row's entry second, which is why a bad entry is reported as
    // offsets[1], counted from 0.
    const auto file = [&](const QByteArray& version, const QByteArray& host, const QByteArray& entry) {
        return "{\"brantel_way_back\": " + version + ", \"host\": " + host
               + ", \"user\": \"administrator\", \"restore_folder\": \"/s\", \"added\": true, \"offsets\": [" + offset
               + ", " + entry + "]}";
    };
    const int bad = int(WayBackRead::Damage::BadEntry);
    // The first 60 bytes end before the offsets, so the outer object is never closed.
    QTest::newRow("cut off") << file("1", "\"a\"", offset).left(60) << int(WayBackRead::Damage::NotJson)
                             << "unterminated string";
    // The detail carries the version found, and is empty when there is none.
    QTest::newRow("a later version") << file("3", "\"a\"", offset) << int(WayBackRead::Damage::OtherVersion) << "3";
    QTest::newRow("no version") << QByteArray("{\"offsets\": []}") << int(WayBackRead::Damage::OtherVersion) << "";
    QTest::newRow("a host that is none") << file("1", "\"a; Delete Sequence 1\"", offset) << bad << "host";
    QTest::newRow("a fixture id that is a command")
        << file("1", "\"a\"",
                R"({"kind": "Fixture", "id": "2; Delete Sequence 1", "attribute": "pan", "offset": 2, "first": 0})")
        << bad << "offsets[1]";
    QTest::newRow("an attribute of another kind")
        << file("1", "\"a\"", R"({"kind": "Fixture", "id": "102", "attribute": "dim", "offset": 2, "first": 0})") << bad
        << "offsets[1]";
    // The string "2" is not converted to a number.
    QTest::newRow("a value that is no number")
        << file("1", "\"a\"", R"({"kind": "Fixture", "id": "102", "attribute": "pan", "offset": "2", "first": 0})")
        << bad << "offsets[1]";
    // 1e300 is valid JSON and a finite double, so it is the size that gets it refused.
    QTest::newRow("a value far beyond any offset")
        << file("1", "\"a\"", R"({"kind": "Channel", "id": "102", "attribute": "pan", "offset": 1e300, "first": 0})")
        << bad << "offsets[1]";
    // The entry repeats the first one exactly; the second occurrence is the one reported.
    QTest::newRow("the same offset twice") << file("1", "\"a\"", offset) << bad << "offsets[1]";
    // Declared as version 2, which is read on to the entries, unlike 3 above. Only the quoted
    // "set" is wrong.
    QTest::newRow("a set value that is no number") << file(
        "2", "\"a\"", R"({"kind": "Fixture", "id": "102", "attribute": "pan", "offset": 2, "first": 0, "set": "2"})")
                                                   << bad << "offsets[1]";
    QTest::newRow("an Assign's place that is none") << file(
        "2", "\"a\"", R"({"kind": "Fixture", "id": "102", "attribute": "pan", "offset": 2, "first": 0, "assign": -1})")
                                                    << bad << "offsets[1]";
}

// A damaged file is never applied in part: it reads as damaged, with what
// is wrong, and stays where it is.
void TestOpenSend::way_back_damaged()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, damage);
    QFETCH(QString, detail);
    QTemporaryDir folder;
    const QString path = folder.filePath(way_back_file_name);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    // Closing flushes QFile's buffer; without it the read below could find the bytes missing.
    file.close();

    const WayBackRead read = read_way_back(path);
    QCOMPARE(read.kind, WayBackRead::Kind::Damaged);
    QCOMPARE(int(read.damage), damage);
    QCOMPARE(read.detail, detail);
    // No offsets come out even though the first entry of most rows is sound.
    QVERIFY(read.open.empty());
    QVERIFY(QFile::exists(path));
}

// Supplies main() with a QCoreApplication, so the test runs without a display.
QTEST_GUILESS_MAIN(TestOpenSend)
#include "tst_open_send.moc"
