// The report's line for a value the run cannot read: where it stands (the
// file, its line, the fixture) and what to do about it. A console writes
// every value as a plain decimal number, so such a value was changed after
// the export, or written by another program: a new export is the way on.
#include "words/run_texts.h"

#include <QtTest>

class TestRefusedValueWords : public QObject {
    Q_OBJECT

private slots:
    void refused_value_says_what_to_do_data();
    void refused_value_says_what_to_do();
};

void TestRefusedValueWords::refused_value_says_what_to_do_data()
{
    using Kind = ReadStop::Kind;
    using Address = FixtureAddress::Kind;
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("pan");
    QTest::addColumn<int>("address");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("head");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("line");
    // A decimal comma, as a spreadsheet in a German or French locale
    // writes it back.
    QTest::newRow("a decimal comma") << int(Kind::NotANumber) << true << int(Address::Fixture) << "101" << QString()
                                     << "12,5"
                                     << "wyg.xml, line 12: the PAN value of fixture 101 is \"12,5\", which is not a "
                                        "decimal number; export the preset from the console again.";
    QTest::newRow("a head of a channel") << int(Kind::NotANumber) << false << int(Address::Channel) << "31"
                                         << "2"
                                         << ""
                                         << "wyg.xml, line 12: the TILT value of channel 31.2 is \"\", which is not "
                                            "a decimal number; export the preset from the console again.";
    QTest::newRow("beyond the range of a number")
        << int(Kind::BeyondRange) << true << int(Address::Fixture) << "7" << QString() << "1e400"
        << "wyg.xml, line 12: the PAN value of fixture 7 is \"1e400\", which is beyond the range of a number; export "
           "the preset from the console again.";
}

void TestRefusedValueWords::refused_value_says_what_to_do()
{
    QFETCH(int, kind);
    QFETCH(bool, pan);
    QFETCH(int, address);
    QFETCH(QString, id);
    QFETCH(QString, head);
    QFETCH(QString, text);
    QFETCH(QString, line);
    ReadStop stop;
    stop.kind = ReadStop::Kind(kind);
    stop.file = QStringLiteral("wyg.xml");
    stop.line = 12;
    stop.pan = pan;
    stop.fixture = FixtureAddress::parse(FixtureAddress::Kind(address), id,
                                         head.isEmpty() ? std::nullopt : std::optional<QStringView>(head));
    QVERIFY(stop.fixture);
    stop.text = text;
    QCOMPARE(run_texts::read_stop(stop), line);
}

QTEST_APPLESS_MAIN(TestRefusedValueWords)
#include "tst_refused_value_words.moc"
