// The console panel in the window: what it offers after each run, the
// question before anything is sent, the lines the console gets (those of the
// macro file), the log, take back, stop, and what it remembers.
#include "console_panel.h"
#include "dialog.h"
#include "fake_console.h"
#include "report_view.h"
#include "stick.h"
#include "test_support.h"

#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QXmlStreamReader>
#include <QtTest>

using stick::preset_export;
using stick::Stick;

namespace {

// The command lines of a macro file, as the console imports them.
QStringList macro_texts(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {QStringLiteral("cannot read ") + path};
    QStringList texts;
    QXmlStreamReader reader(&file);
    while (reader.readNextStartElement() || !reader.atEnd()) {
        if (reader.isStartElement() && reader.name() == QLatin1String("text"))
            texts << reader.readElementText();
        else
            reader.readNext();
    }
    return texts;
}

// Five offsets: fixture 1 tilt, fixtures 1, 2, 3 and head 4.2 pan.
void put_five_offsets(const Stick& stick)
{
    QVERIFY(stick.put_exports(stick::preset_export_by_ids({{"fixture_id=\"1\"", "PAN", "10"},
                                                           {"fixture_id=\"1\"", "TILT", "20"},
                                                           {"fixture_id=\"2\"", "PAN", "10"},
                                                           {"fixture_id=\"3\"", "PAN", "10"},
                                                           {"fixture_id=\"4\" subfixture_id=\"2\"", "PAN", "10"}}),
                              stick::preset_export_by_ids({{"fixture_id=\"1\"", "PAN", "11.5"},
                                                           {"fixture_id=\"1\"", "TILT", "19"},
                                                           {"fixture_id=\"2\"", "PAN", "9.75"},
                                                           {"fixture_id=\"3\"", "PAN", "10.25"},
                                                           {"fixture_id=\"4\" subfixture_id=\"2\"", "PAN", "12"}})));
}

struct Asked {
    QStringList questions;
    bool answer = true;
};

} // namespace

class TestConsolePanel : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void offered_only_after_a_completed_run();
    void send_and_take_back();
    void no_means_nothing_is_sent();
    void question_names_the_checks();
    void fields_refused_before_anything_is_sent_data();
    void fields_refused_before_anything_is_sent();
    void stop_while_sending();
    void host_and_user_remembered_never_the_password();

private:
    QTemporaryDir settings_;
};

void TestConsolePanel::initTestCase()
{
    QSettings::setDefaultFormat(QSettings::IniFormat);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings_.path());
    QCoreApplication::setOrganizationName("Telvanor");
    QCoreApplication::setApplicationName("Brantel");
}

void TestConsolePanel::init()
{
    QSettings().clear();
}

void TestConsolePanel::offered_only_after_a_completed_run()
{
    Stick stick;
    MyApp window;
    ConsolePanel* panel = window.consolePanel;
    QCOMPARE(panel->consoleHost->text(), QString("127.0.0.1"));
    QCOMPARE(panel->consoleUser->text(), QString("administrator"));
    QCOMPARE(panel->consolePassword->echoMode(), QLineEdit::Password);
    for (QPushButton* button : {panel->sendButton, panel->takeBackButton, panel->stopButton})
        QVERIFY(!button->isEnabled());
    QVERIFY(panel->consoleLog->toPlainText().isEmpty());

    window.pushButton->click(); // no exports: a load failure
    QVERIFY(!panel->sendButton->isEnabled());

    // Offsets of 0 only: the macro has no line to send.
    QVERIFY(stick.put_exports(preset_export({{"1", "PAN", "1"}}), preset_export({{"1", "PAN", "1"}})));
    window.pushButton->click();
    QCOMPARE(window.pushButton->text(), QString("Processing Completed. You can close the app"));
    QVERIFY(!panel->sendButton->isEnabled());

    put_five_offsets(stick);
    QDir::setCurrent(stick.show());
    window.pushButton->setEnabled(true);
    window.pushButton->click();
    QVERIFY(panel->sendButton->isEnabled());
    QVERIFY(!panel->takeBackButton->isEnabled());
}

void TestConsolePanel::send_and_take_back()
{
    Stick stick;
    put_five_offsets(stick);
    FakeConsole console;
    console.piece = 5;
    console.missing = {"Fixture 2", "Fixture 4.2"};
    MyApp window;
    ConsolePanel* panel = window.consolePanel;
    Asked asked;
    panel->ask = [&asked](const QString& question) {
        asked.questions << question;
        return asked.answer;
    };
    window.pushButton->click();
    const QString host = "127.0.0.1:" + QString::number(console.port());
    panel->consoleHost->setText("  " + host + " ");
    panel->consolePassword->setText("admin");

    panel->sendButton->click();
    QCOMPARE(asked.questions, QStringList{"Send 5 offsets to the console at " + host
                                          + "? Every cue of these fixtures will move with them."});
    QVERIFY(panel->stopButton->isEnabled());
    QVERIFY(!panel->sendButton->isEnabled());
    QVERIFY(!panel->consoleHost->isEnabled());
    QTRY_VERIFY(panel->sendButton->isEnabled());

    QCOMPARE(panel->consoleLog->lines(),
             QStringList({"Fixture 2: pan offset -0.25 not set: Error #14: OBJECT DOES NOT EXIST",
                          "Fixture 4.2: pan offset 2.0 not set: Error #14: OBJECT DOES NOT EXIST",
                          "Sent to " + host + ": 3 of 5 offsets set."}));
    QCOMPARE(panel->consoleProgress->value(), 5);
    QCOMPARE(panel->consoleProgress->maximum(), 5);
    QVERIFY(!panel->stopButton->isEnabled());
    QVERIFY(panel->takeBackButton->isEnabled());
    // Exactly the macro file's lines, in its order.
    const QStringList macro = macro_texts(stick.macro_file());
    QCOMPARE(macro.size(), 5);
    QTRY_COMPARE(console.commands(), QStringList(macro) << "Exit");

    panel->takeBackButton->click();
    QTRY_VERIFY(panel->takeBackButton->isEnabled());
    QCOMPARE(panel->consoleLog->lines().mid(3), QStringList{"Taken back on " + host + ": 3 of 3 offsets set to 0."});
    // The reset macro's lines of the three offsets that were set, and
    // nothing for the two that failed.
    const QStringList reset = macro_texts(stick.macros() + "/Brantel_reset.xml");
    QTRY_COMPARE(console.commands().mid(6), QStringList({reset.at(0), reset.at(1), reset.at(3), "Exit"}));
    QCOMPARE(asked.questions.size(), 1);
    QVERIFY(!panel->consoleLog->toPlainText().contains("admin\""));
}

void TestConsolePanel::no_means_nothing_is_sent()
{
    Stick stick;
    put_five_offsets(stick);
    FakeConsole console;
    MyApp window;
    ConsolePanel* panel = window.consolePanel;
    panel->ask = [](const QString&) { return false; };
    window.pushButton->click();
    panel->consoleHost->setText("localhost:" + QString::number(console.port()));
    panel->sendButton->click();
    QTest::qWait(200);
    QVERIFY(console.sessions.isEmpty());
    QVERIFY(panel->consoleLog->lines().isEmpty());
    QVERIFY(panel->sendButton->isEnabled());
}

void TestConsolePanel::question_names_the_checks()
{
    Stick stick;
    QVERIFY(stick.put_exports(preset_export({{"1", "PAN", "0"}, {"2", "PAN", "0"}, {"2", "TILT", "0"}}),
                              preset_export({{"1", "PAN", "40"}, {"2", "PAN", "1"}, {"2", "TILT", "35"}})));
    MyApp window;
    QStringList questions;
    window.consolePanel->ask = [&questions](const QString& question) {
        questions << question;
        return false;
    };
    window.pushButton->click();
    window.consolePanel->sendButton->click();
    QCOMPARE(questions, QStringList{"Send 3 offsets to the console at 127.0.0.1? Every cue of these fixtures will "
                                    "move with them. 2 fixtures were named under \"Check before running the "
                                    "macro:\"."});
}

void TestConsolePanel::fields_refused_before_anything_is_sent_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("host with a blank") << "console 2"
                                       << "administrator"
                                       << "admin"
                                       << "\"console 2\" is no console host: type a name, name:port or [IPv6]:port.";
    QTest::newRow("quote in the password")
        << "{host}"
        << "administrator"
        << "ad\"min"
        << "The password holds a \" or a control character, which the console's Login command cannot carry; "
           "nothing was sent.";
    QTest::newRow("line break in the user")
        << "{host}"
        << "admin\nExit"
        << "admin"
        << "The user name holds a \" or a control character, which the console's Login command cannot carry; "
           "nothing was sent.";
}

void TestConsolePanel::fields_refused_before_anything_is_sent()
{
    QFETCH(QString, host);
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(QString, refusal);
    Stick stick;
    put_five_offsets(stick);
    FakeConsole console;
    MyApp window;
    ConsolePanel* panel = window.consolePanel;
    bool asked = false;
    panel->ask = [&asked](const QString&) { return asked = true; };
    window.pushButton->click();
    panel->consoleHost->setText(host.replace("{host}", "127.0.0.1:" + QString::number(console.port())));
    panel->consoleUser->setText(user);
    panel->consolePassword->setText(password);
    panel->sendButton->click();
    QCOMPARE(panel->consoleLog->lines(), QStringList{refusal});
    QVERIFY(!asked);
    QTest::qWait(100);
    QVERIFY(console.sessions.isEmpty());
    QVERIFY(!panel->consoleLog->toPlainText().contains("ad\"min"));
}

void TestConsolePanel::stop_while_sending()
{
    Stick stick;
    put_five_offsets(stick);
    FakeConsole console;
    console.piece = 1;
    MyApp window;
    ConsolePanel* panel = window.consolePanel;
    panel->ask = [](const QString&) { return true; };
    window.pushButton->click();
    panel->consoleHost->setText("127.0.0.1:" + QString::number(console.port()));
    panel->consolePassword->setText("admin");
    // Stop pressed as the first line is confirmed: nothing more is sent.
    QObject::connect(panel->consoleProgress, &QProgressBar::valueChanged, panel, [panel](int value) {
        if (value == 1)
            panel->stopButton->click();
    });
    panel->sendButton->click();
    QTRY_VERIFY(!panel->stopButton->isEnabled());
    QCOMPARE(panel->consoleLog->lines(), QStringList{"Stopped: 1 of 5 offsets set."});
    QVERIFY(panel->takeBackButton->isEnabled());
    QTRY_COMPARE(console.commands().size(), 2); // one line and Exit
    QCOMPARE(console.commands().last(), QString("Exit"));
}

void TestConsolePanel::host_and_user_remembered_never_the_password()
{
    Stick stick;
    {
        MyApp window;
        window.consolePanel->consoleHost->setText(" [::1]:30010 ");
        window.consolePanel->consoleUser->setText("Operator");
        window.consolePanel->consolePassword->setText("pw-7f3a");
    }
    MyApp again;
    QCOMPARE(again.consolePanel->consoleHost->text(), QString("[::1]:30010"));
    QCOMPARE(again.consolePanel->consoleUser->text(), QString("Operator"));
    QCOMPARE(again.consolePanel->consolePassword->text(), QString());
    const QString file = QSettings().fileName();
    QVERIFY(QFile::exists(file));
    QVERIFY(!test_support::read_bytes(file).contains("pw-7f3a"));
}

QTEST_MAIN(TestConsolePanel)
#include "tst_console_panel.moc"
