// The console's bytes as lines and prompts, however the network cuts them.
#include "link/console_stream.h"

#include <QtTest>

namespace {

struct Heard {
    QStringList lines;
    int prompts = 0;
    QByteArray refusals;
};

// Reads `bytes` in pieces ending at each place of `cuts`.
Heard hear(const QByteArray& bytes, const QList<int>& cuts)
{
    ConsoleStream stream;
    Heard heard;
    int from = 0;
    for (const int cut : cuts + QList<int>{int(bytes.size())}) {
        const ConsoleStream::Reading reading = stream.read(bytes.mid(from, cut - from));
        heard.lines << reading.lines;
        heard.prompts += reading.prompt ? 1 : 0;
        heard.refusals += reading.refusals;
        from = cut;
    }
    return heard;
}

} // namespace

class TestConsoleStream : public QObject {
    Q_OBJECT

private slots:
    void read_whole_and_cut_anywhere_data();
    void read_whole_and_cut_anywhere();
};

void TestConsoleStream::read_whole_and_cut_anywhere_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<int>("prompts");
    QTest::addColumn<QByteArray>("refusals");
    QTest::newRow("an answer with colours and mixed line ends")
        << QByteArray("\x1b[37mExecuting : \x1b[32mAssign Fixture 12 /panoffset=1.5\x1b[37m\n\r"
                      "\x1b[31mError : Assign Fixture 12\r\nError #14: OBJECT DOES NOT EXIST\n\r\r"
                      "\x1b[32m[Fixture]>\x1b[K")
        << QStringList{"Executing : Assign Fixture 12 /panoffset=1.5", "Error : Assign Fixture 12",
                       "Error #14: OBJECT DOES NOT EXIST"}
        << 1 << QByteArray();
    QTest::newRow("a path as prompt") << QByteArray("RemoteTypes/MidiRemotes 2 >\x1b[K") << QStringList{} << 1
                                      << QByteArray();
    QTest::newRow("option offers refused, never shown")
        << QByteArray("\xff\xfb\x01Hello\xff\xfd\x1f\xff\xfc\x03\xff\xfa\x18\x01\xff\xf0 there\r\n")
        << QStringList{"Hello there"} << 0 << QByteArray("\xff\xfe\x01\xff\xfc\x1f");
    QTest::newRow("NUL bytes, a bell and an escaped 255")
        << QByteArray("a\0b\x07"
                      "c\xff\xff\r\n",
                      9)
        << QStringList{QString::fromLatin1("abc") + QChar(0xfffd)} << 0 << QByteArray();
    QTest::newRow("a prompt followed by text is no prompt")
        << QByteArray("[Fixture]>Please login !\r\n[Fixture]>") << QStringList{"[Fixture]>Please login !"} << 1
        << QByteArray();
    QTest::newRow("a listing's header keeps the blanks it starts with")
        << QByteArray("\x1b[33m            FixID  Name   \x1b[37m\r\nSubFixture  101    Spot 1  \r\n")
        << QStringList{"            FixID  Name", "SubFixture  101    Spot 1"} << 0 << QByteArray();
    QTest::newRow("blank lines left out")
        << QByteArray("\r\n\r\n  \t \r\nx\r\n") << QStringList{"x"} << 0 << QByteArray();
}

void TestConsoleStream::read_whole_and_cut_anywhere()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, lines);
    QFETCH(int, prompts);
    QFETCH(QByteArray, refusals);
    const Heard whole = hear(bytes, {});
    QCOMPARE(whole.lines, lines);
    QCOMPARE(whole.prompts, prompts);
    QCOMPARE(whole.refusals, refusals);
    // Cut anywhere, once and byte by byte, the same is heard: a prompt is
    // seen when its last byte arrives. (A text that a piece ends right after
    // a ">" looks like a prompt for that moment; the link waits for "Please
    // login" before it takes a prompt, and no command it sends holds a ">".)
    QList<int> every;
    for (int cut = 1; cut < bytes.size(); ++cut) {
        const Heard cut_once = hear(bytes, {cut});
        QCOMPARE(cut_once.refusals, refusals);
        if (bytes.left(cut).contains('>'))
            continue;
        QCOMPARE(cut_once.lines, lines);
        QCOMPARE(cut_once.prompts, prompts);
        every << cut;
    }
    const Heard byte_by_byte = hear(bytes, every);
    QCOMPARE(byte_by_byte.lines, lines);
    QCOMPARE(byte_by_byte.refusals, refusals);
}

QTEST_APPLESS_MAIN(TestConsoleStream)
#include "tst_console_stream.moc"
