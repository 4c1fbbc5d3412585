// The host field: what the user types, and where the link connects.
#include "link/console_host.h"

#include <QtTest>

// Qt Test runs parsed once for each row that parsed_data adds, pairing the two by name, so a new
// case needs only a new row.
class TestConsoleHost : public QObject {
    Q_OBJECT

private slots:
    void parsed_data();
    void parsed();
};

void TestConsoleHost::parsed_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("port");
    // A host typed without a port gets 30000. A bare "::1" gets it too, so its colons are not
    // taken for a port separator, which is why an IPv6 port needs the brackets.
    QTest::newRow("address") << "127.0.0.1" << true << "127.0.0.1" << 30000;
    QTest::newRow("name with port, blanks around") << "  localhost:30010 " << true << "localhost" << 30010;
    QTest::newRow("IPv6 in brackets with port") << "[::1]:30002" << true << "::1" << 30002;
    QTest::newRow("IPv6 in brackets") << "[::1]" << true << "::1" << 30000;
    QTest::newRow("bare IPv6") << "::1" << true << "::1" << 30000;
    // Rows marked false leave the name empty and the port 0 as fillers, since parsed returns
    // before it compares them.
    QTest::newRow("empty") << "" << false << "" << 0;
    QTest::newRow("port 0") << "localhost:0" << false << "" << 0;
    QTest::newRow("port beyond 65535") << "localhost:65536" << false << "" << 0;
    QTest::newRow("port with a sign") << "localhost:+30000" << false << "" << 0;
    QTest::newRow("empty port") << "localhost:" << false << "" << 0;
    QTest::newRow("blank inside") << "local host" << false << "" << 0;
    QTest::newRow("a command") << "localhost;Exit" << false << "" << 0;
    QTest::newRow("brackets around no IPv6") << "[localhost]:30000" << false << "" << 0;
    QTest::newRow("unclosed bracket") << "[::1:30000" << false << "" << 0;
    QTest::newRow("text after the brackets") << "[::1]x" << false << "" << 0;
}

void TestConsoleHost::parsed()
{
    QFETCH(QString, typed);
    QFETCH(bool, valid);
    QFETCH(QString, name);
    QFETCH(int, port);
    const std::optional<ConsoleHost> host = parse_console_host(typed);
    // Validity is compared first, so a wrongly refused host fails here and the dereferences below
    // run only on a host that was parsed.
    QCOMPARE(host.has_value(), valid);
    if (!host)
        return;
    QCOMPARE(host->name, name);
    QCOMPARE(int(host->port), port);
}

QTEST_APPLESS_MAIN(TestConsoleHost)
#include "tst_console_host.moc"
