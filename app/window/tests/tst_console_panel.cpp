// The console panel in the window: what it offers after each run, the
// question before anything is sent, the lines the console gets (those of the
// macro file), the log, take back, stop, and what it remembers.
#include "control/offset_control.h"
#include "link/tests/fake_console.h"
#include "run/tests/large_export.h"
#include "run/tests/stick.h"
#include "take/tests/onpc.h"
#include "test_support.h"
#include "tests/event_wait.h"
#include "tests/macro_texts.h"
#include "tests/own_settings.h"
#include "window/console_panel.h"
#include "window/dialog.h"
#include "window/offset_picture.h"
#include "window/report_view.h"

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QtTest>

using stick::preset_export;
using stick::Stick;

namespace {

// Five offsets: fixture 1 tilt, fixtures 1, 2, 3 and head 4.2 pan.
void put_five_offsets(const Stick& stick)
{
    // The first export is the reference and the second the corrected one, and an offset is
    // corrected less reference: fixture 1 gets pan 1.5 and tilt -1, fixture 2 pan -0.25, fixture 3
    // pan 0.25 and head 4.2 pan 2. The expected console lines and counts below rest on these
    // values. A failing QVERIFY here returns from this helper alone; the calling test goes on with
    // the failure recorded.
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

// Stands in for the user behind the panel's ask hook: the questions pile up in order, and a test
// changes `answer` between clicks. The hook holds it by reference, so it has to live as long as
// the clicks do.
struct Asked {
    QStringList questions;
    bool answer = true;
};

// A question box as the user saw it.
struct Box {
    QString title;
    QString text;
    QMessageBox::StandardButton preset = QMessageBox::NoButton; // the default button
};

} // namespace

class TestConsolePanel : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void offered_only_after_a_completed_run();
    void send_and_take_back();
    void unread_offsets_asked_in_the_send_box();
    void no_means_nothing_is_sent();
    void question_names_the_checks();
    void fields_refused_before_anything_is_sent_data();
    void fields_refused_before_anything_is_sent();
    void stop_while_sending();
    void questions_default_to_no();
    void send_says_why_it_waits();
    void progress_follows_a_fast_console();
    void fields_remembered_never_the_password();
    void take_presets_then_send();
    void take_endings_data();
    void take_endings();
    void take_waits_for_no_old_export();
    void close_during_a_send_data();
    void close_during_a_send();

private:
    // Answers the next question box with `answer` as soon as it shows, and
    // keeps what it showed in `box_`. The watch is the test's own: it stops
    // once it has answered, at its deadline, and after every test, so that
    // a failed test's watch never clicks a later test's box.
    void answer_next_box(QMessageBox::StandardButton answer);

    OwnSettings settings_;
    QTimer* box_watch_ = nullptr;
    Box box_;
};

void TestConsolePanel::answer_next_box(QMessageBox::StandardButton answer)
{
    QObject::disconnect(box_watch_, &QTimer::timeout, nullptr, nullptr);
    const QDeadlineTimer deadline(event_wait::deadline_ms);
    QObject::connect(box_watch_, &QTimer::timeout, this, [this, answer, deadline] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            if (deadline.hasExpired())
                box_watch_->stop();
            return;
        }
        box_watch_->stop();
        box_ = {box->windowTitle(), box->text(), box->standardButton(box->defaultButton())};
        box->button(answer)->click();
    });
    box_watch_->start();
}

void TestConsolePanel::cleanup()
{
    box_watch_->stop();
}

void TestConsolePanel::initTestCase()
{
    box_watch_ = new QTimer(this);
    box_watch_->setInterval(10);
    QCoreApplication::setOrganizationName("Telvanor");
    QCoreApplication::setApplicationName("Brantel");
}

void TestConsolePanel::init()
{
    settings_.forget();
}

// Takes one window through three runs: one that fails, one that completes with nothing to send,
// and one that completes with offsets. Send offsets may open after the third alone.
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
    // Shows that this run did complete, so the button below is off for want of offsets and not
    // because of a failure.
    QCOMPARE(window.pushButton->text(), QString("Processing Completed. You can close the app"));
    QVERIFY(!panel->sendButton->isEnabled());

    put_five_offsets(stick);
    QDir::setCurrent(stick.show());
    // click() does nothing on a disabled button, so the button is enabled by hand to run a second
    // time in the same window.
    window.pushButton->setEnabled(true);
    window.pushButton->click();
    QVERIFY(panel->sendButton->isEnabled());
    // Nothing has been sent yet, so a completed run by itself opens no way to take back.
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
    panel->ask = [&asked](const QString&, const QString& question) {
        asked.questions << question;
        return asked.answer;
    };
    window.pushButton->click();
    const QString host = "127.0.0.1:" + QString::number(console.port());
    panel->consoleHost->setText("  " + host + " ");
    panel->consolePassword->setText("admin");

    QVERIFY(!panel->consoleProgress->isTextVisible()); // no count before a session
    panel->sendButton->click();
    QCOMPARE(asked.questions, QStringList{"Send 5 offsets to the console at " + host
                                          + "? Every cue of these fixtures will move with them."});
    QVERIFY(panel->stopButton->isEnabled());
    QVERIFY(!panel->sendButton->isEnabled());
    QVERIFY(!panel->consoleHost->isEnabled());
    WAIT_VERIFY(panel->sendButton->isEnabled());

    const QString macros = QDir::toNativeSeparators(stick.macros());
    const QString read_as_shown = QStringLiteral("2 of 2 fixtures' offsets were read as the console shows them, with "
                                                 "two decimals: their sums hold to 0.005°.");
    QCOMPARE(panel->consoleLog->lines(),
             QStringList({"Fixture 2: offsets not read: WARNING, NO OBJECTS FOUND FOR LIST",
                          "Fixture 4.2: offsets not read: WARNING, NO OBJECTS FOUND FOR LIST", read_as_shown,
                          "Before this send: Brantel_restore.xml sets these fixtures' offsets back, in " + macros + ".",
                          "Sent to " + host + ": 3 of 5 offsets set."}));
    // Four fixtures read, three offsets set, two fixtures checked.
    QCOMPARE(panel->consoleProgress->value(), 9);
    QCOMPARE(panel->consoleProgress->maximum(), 9);
    QCOMPARE(panel->consoleProgress->text(), QString("Reading back: 2 of 2"));
    QVERIFY(!panel->stopButton->isEnabled());
    QVERIFY(panel->takeBackButton->isEnabled());
    // The console had no offsets: it got the macro file's own lines, in its
    // order, for the fixtures it has.
    const QStringList macro = macro_texts(stick.macro_file());
    QCOMPARE(macro.size(), 5);
    const QStringList reads = {"List Fixture 1.1", "List Fixture 2.1", "List Fixture 3.1", "List Fixture 4.2"};
    const QStringList checks = {"List Fixture 1.1", "List Fixture 3.1"};
    WAIT_COMPARE(console.commands(), QStringList(reads)
                                         << macro.at(0) << macro.at(1) << macro.at(3) << checks << "Exit");
    QCOMPARE(console.offsets.value("Fixture 1.1"), (FakeConsole::Offsets{1.5, -1.0}));
    QCOMPARE(macro_texts(stick.macros() + "/Brantel_restore.xml"),
             QStringList(
                 {"Assign Fixture 1 /tiltoffset=0", "Assign Fixture 1 /panoffset=0", "Assign Fixture 3 /panoffset=0"}));

    // Sent again, the run would add to what it set: the question says so.
    asked.answer = false;
    panel->sendButton->click();
    const QString twice =
        " The offsets already sent to " + host + " are not taken back: a second send adds them once more.";
    QCOMPARE(asked.questions.value(1), asked.questions.at(0) + twice);

    // Take back asks too; No leaves the offsets set and the take back to do.
    panel->takeBackButton->click();
    QCOMPARE(asked.questions.value(2), "Take back 3 offsets on the console at " + host
                                           + "? They are set back to what the console showed before the send.");
    QCOMPARE(panel->consoleLog->lines().mid(5),
             QStringList{"Nothing taken back: the offsets sent to " + host + " stay set."});
    QVERIFY(panel->takeBackButton->isEnabled());
    asked.answer = true;
    panel->takeBackButton->click();
    QVERIFY(!panel->takeBackButton->isEnabled());
    WAIT_VERIFY(panel->sendButton->isEnabled());
    QCOMPARE(panel->consoleLog->lines().mid(6), QStringList{"Taken back on " + host + ": 3 of 3 offsets set to 0."});
    // Nothing is left to take back.
    QVERIFY(!panel->takeBackButton->isEnabled());
    // The reset macro's lines of the three offsets that were set, and
    // nothing for the two that failed.
    const QStringList reset = macro_texts(stick.macros() + "/Brantel_reset.xml");
    WAIT_COMPARE(console.commands().mid(10), QStringList({reset.at(0), reset.at(1), reset.at(3)}) << checks << "Exit");
    QCOMPARE(console.offsets.value("Fixture 1.1"), (FakeConsole::Offsets{0, 0}));
    // Taken back whole, the run can go again as it went the first time.
    asked.answer = false;
    panel->sendButton->click();
    QCOMPARE(asked.questions.size(), 5);
    QCOMPARE(asked.questions.at(4), asked.questions.at(0));
    QVERIFY(!panel->consoleLog->toPlainText().contains("admin\""));
}

// A console that lists no offset columns: the Send offsets question box asks
// again, and No sends nothing.
void TestConsolePanel::unread_offsets_asked_in_the_send_box()
{
    // Here the question comes up twice: before the session, and again once the session has found
    // that it cannot read the offsets.
    Stick stick;
    put_five_offsets(stick);
    FakeConsole console;
    console.layout = 2;
    MyApp window;
    ConsolePanel* panel = window.consolePanel;
    QStringList questions;
    // The size is compared after the question is added, so the first question gets Yes and the
    // second No.
    panel->ask = [&questions](const QString&, const QString& question) {
        questions << question;
        return questions.size() == 1;
    };
    window.pushButton->click();
    panel->consoleHost->setText("127.0.0.1:" + QString::number(console.port()));
    panel->consolePassword->setText("admin");
    panel->sendButton->click();
    WAIT_VERIFY(panel->sendButton->isEnabled());
    QCOMPARE(questions.size(), 2);
    QVERIFY(questions.at(1).startsWith("The console's offsets could not be read: "));
    QCOMPARE(panel->consoleLog->lines(), QStringList{"Nothing sent: the console's offsets could not be read."});
    QVERIFY(!panel->takeBackButton->isEnabled());
    // No offsets were read and none were set, so there is nothing a restore macro could hold.
    QVERIFY(!QFile::exists(stick.macros() + "/Brantel_restore.xml"));
}

void TestConsolePanel::no_means_nothing_is_sent()
{
    Stick stick;
    put_five_offsets(stick);
    FakeConsole console;
    MyApp window;
    ConsolePanel* panel = window.consolePanel;
    panel->ask = [](const QString&, const QString&) { return false; };
    window.pushButton->click();
    panel->consoleHost->setText("localhost:" + QString::number(console.port()));
    panel->sendButton->click();
    // Nothing started, so nothing can reach the console later either.
    QVERIFY(!panel->stopButton->isEnabled());
    QVERIFY(console.sessions.isEmpty());
    // A refused send leaves no trace in the log, unlike a refused take back, which notes that the
    // offsets stay set.
    QVERIFY(panel->consoleLog->lines().isEmpty());
    QVERIFY(panel->sendButton->isEnabled());
}

// The numbers differ on purpose: fixture 1 has one offset and fixture 2 has two, so the question
// speaks of 3 offsets but of 2 fixtures. Fixture 2 counts once among the fixtures, whichever of
// its offsets caused the check.
void TestConsolePanel::question_names_the_checks()
{
    Stick stick;
    QVERIFY(stick.put_exports(preset_export({{"1", "PAN", "0"}, {"2", "PAN", "0"}, {"2", "TILT", "0"}}),
                              preset_export({{"1", "PAN", "40"}, {"2", "PAN", "1"}, {"2", "TILT", "35"}})));
    MyApp window;
    QStringList questions;
    // Answers No, so the default host, which is left standing here, is never contacted.
    window.consolePanel->ask = [&questions](const QString&, const QString& question) {
        questions << question;
        return false;
    };
    window.pushButton->click();
    window.consolePanel->sendButton->click();
    QCOMPARE(questions, QStringList{"Send 3 offsets to the console at 127.0.0.1? Every cue of these fixtures will "
                                    "move with them. 2 fixtures were named under \"Check before running the "
                                    "macro:\"."});
}

// Each row spoils one field and leaves the others valid, so the refusal can come from that field
// alone. {host} stands for the fake console's address, whose port is known once the test itself
// has made the console.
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
    // Login puts the password in quotes, so a quote inside it would end the argument early. The
    // expected message names the field without repeating what was typed.
    QTest::newRow("quote in the password")
        << "{host}"
        << "administrator"
        << "ad\"min"
        << "The password holds a \" or a control character, which the console's Login command cannot carry; "
           "nothing was sent.";
    // Sent as typed, the break would end the Login line and Exit would arrive as a line of its
    // own.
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
    // Notes the call and would also answer Yes. A field checked too late would therefore show up
    // both as a question asked and as a session on the console.
    panel->ask = [&asked](const QString&, const QString&) { return asked = true; };
    window.pushButton->click();
    // Hosts without the placeholder, such as the one with a blank, pass through unchanged.
    panel->consoleHost->setText(host.replace("{host}", "127.0.0.1:" + QString::number(console.port())));
    panel->consoleUser->setText(user);
    panel->consolePassword->setText(password);
    panel->sendButton->click();
    QCOMPARE(panel->consoleLog->lines(), QStringList{refusal});
    QVERIFY(!asked);
    // Nothing started, so nothing can reach the console later either.
    QVERIFY(!panel->stopButton->isEnabled());
    QVERIFY(console.sessions.isEmpty());
    // This is the password of the second row; the other rows pass here in any case.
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
    panel->ask = [](const QString&, const QString&) { return true; };
    window.pushButton->click();
    panel->consoleHost->setText("127.0.0.1:" + QString::number(console.port()));
    panel->consolePassword->setText("admin");
    // Stop pressed as the console hears the first offset, after the four
    // fixtures were read: that line is finished, nothing more is sent.
    console.on_command = [panel](const QString& line) {
        // The filter lets the login and the List lines pass, so Stop comes with the first line
        // that changes anything.
        if (line.startsWith("Assign "))
            panel->stopButton->click();
    };
    panel->sendButton->click();
    WAIT_VERIFY(!panel->stopButton->isEnabled());
    QCOMPARE(panel->consoleLog->lines().last(), QString("Stopped: 1 of 5 offsets set."));
    // A stopped send still leaves one offset on the console, and that one can be taken back.
    QVERIFY(panel->takeBackButton->isEnabled());
    // The fixtures are not listed again after a stop, as they are after a full send; Exit follows
    // the offset directly.
    WAIT_COMPARE(console.commands().size(), 6); // four reads, one offset and Exit
    // The macro starts with the tilt of fixture 1, so that is the one offset set before Stop.
    QCOMPARE(console.commands().at(4), QString("Assign Fixture 1 /tiltoffset=-1.0"));
    QCOMPARE(console.commands().last(), QString("Exit"));
}

// The boxes themselves, as the user meets them: each one's default is No.
void TestConsolePanel::questions_default_to_no()
{
    Stick stick;
    put_five_offsets(stick);
    FakeConsole console;
    MyApp window;
    window.show();
    ConsolePanel* panel = window.consolePanel;
    window.pushButton->click();
    const QString host = "127.0.0.1:" + QString::number(console.port());
    panel->consoleHost->setText(host);
    panel->consolePassword->setText("admin");
    answer_next_box(QMessageBox::Yes);
    panel->sendButton->click();
    QCOMPARE(box_.title, QString("Send offsets"));
    QCOMPARE(box_.preset, QMessageBox::No);
    WAIT_VERIFY(panel->takeBackButton->isEnabled());

    // The take back goes to the console of the send, which the box names,
    // whatever Host shows now.
    panel->consoleHost->setText("10.0.0.5");
    answer_next_box(QMessageBox::No);
    panel->takeBackButton->click();
    QCOMPARE(box_.title, QString("Take back"));
    QCOMPARE(box_.text, "Take back 5 offsets on the console at " + host
                            + "? They are set back to what the console showed before the send.");
    QCOMPARE(box_.preset, QMessageBox::No);
    QCOMPARE(panel->consoleLog->lines().last(), "Nothing taken back: the offsets sent to " + host + " stay set.");
    QVERIFY(panel->takeBackButton->isEnabled());

    answer_next_box(QMessageBox::No);
    window.close();
    QCOMPARE(box_.title, QString("Close"));
    QCOMPARE(box_.text, "The offsets sent to " + host + " are not taken back. Close anyway? Brantel_restore.xml in "
                            + QDir::toNativeSeparators(stick.macros()) + " sets them back from the console.");
    QCOMPARE(box_.preset, QMessageBox::No);
    QVERIFY(window.isVisible());
    answer_next_box(QMessageBox::Yes);
    window.close();
    QVERIFY(!window.isVisible());

    // Taken back, nothing is left to ask about.
    window.show();
    answer_next_box(QMessageBox::Yes);
    panel->takeBackButton->click();
    WAIT_VERIFY(panel->sendButton->isEnabled());
    QCOMPARE(panel->consoleLog->lines().last(), "Taken back on " + host + ": 5 of 5 offsets set to 0.");
    box_ = Box();
    window.close();
    QVERIFY(!window.isVisible());
    QCOMPARE(box_.title, QString());
}

// A disabled Send names its reason in its tooltip.
void TestConsolePanel::send_says_why_it_waits()
{
    // Goes through the reasons in the order a user meets them: no run, failed run, nothing to
    // send, session running, and offsets left on another console.
    Stick stick;
    FakeConsole console;
    MyApp window;
    ConsolePanel* panel = window.consolePanel;
    panel->ask = [](const QString&, const QString&) { return true; };
    // Both halves matter: the button has to be off, and its tooltip has to be exactly this reason,
    // so a stale reason from an earlier state fails.
    const auto waits = [panel](const QString& why) {
        return !panel->sendButton->isEnabled() && panel->sendButton->toolTip() == why;
    };
    QVERIFY(waits("No run yet: Send offsets sends the offsets of a completed run."));
    window.pushButton->click(); // no exports
    QVERIFY(waits("The last run did not complete: there is no macro to send."));
    QVERIFY(stick.put_exports(preset_export({{"1", "PAN", "1"}}), preset_export({{"1", "PAN", "1"}})));
    window.pushButton->click();
    QVERIFY(waits("No offset of the last run differs from 0: there is nothing to send."));

    put_five_offsets(stick);
    QDir::setCurrent(stick.show());
    window.pushButton->setEnabled(true);
    window.pushButton->click();
    QVERIFY(panel->sendButton->isEnabled());
    // Once Send offsets is open, the old reason has to be gone as well.
    QCOMPARE(panel->sendButton->toolTip(), QString());
    const QString host = "127.0.0.1:" + QString::number(console.port());
    panel->consoleHost->setText(host);
    panel->consolePassword->setText("admin");
    panel->sendButton->click();
    // Checked before the event loop runs again, so the session cannot have ended yet.
    QVERIFY(waits("A session with the console is running: wait for its end, or press Stop."));
    WAIT_VERIFY(panel->sendButton->isEnabled());
    // The offsets still stand on the first console. Editing Host is enough to close the button,
    // and putting the old host back opens it, without a new run.
    panel->consoleHost->setText("10.0.0.5");
    QVERIFY(waits("The offsets sent to " + host
                  + " are not taken back, and Host names another console: take them back first."));
    panel->consoleHost->setText(host);
    QVERIFY(panel->sendButton->isEnabled());
}

// A console that answers at once: the progress bar is drawn anew at most
// once per view period, never once per line, and ends at the whole count.
void TestConsolePanel::progress_follows_a_fast_console()
{
    Stick stick;
    const int fixtures = 2500; // 2,500 read, 5,000 offsets set, 2,500 checked
    QVERIFY(large_export::write(stick.show() + "/wyg.xml", fixtures, 0));
    QVERIFY(large_export::write(stick.show() + "/corrected.xml", fixtures, 0.5));
    FakeConsole console;
    MyApp window;
    ConsolePanel* panel = window.consolePanel;
    panel->ask = [](const QString&, const QString&) { return true; };
    window.pushButton->click();
    panel->consoleHost->setText("127.0.0.1:" + QString::number(console.port()));
    panel->consolePassword->setText("admin");
    int drawn = 0;
    QObject::connect(panel->consoleProgress, &QProgressBar::valueChanged, panel, [&drawn] { ++drawn; });
    QElapsedTimer clock;
    clock.start();
    panel->sendButton->click();
    WAIT_VERIFY(panel->sendButton->isEnabled());
    const qint64 elapsed = clock.elapsed();
    QCOMPARE(panel->consoleLog->lines().last(),
             "Sent to 127.0.0.1:" + QString::number(console.port()) + ": 5000 of 5000 offsets set.");
    QCOMPARE(panel->consoleProgress->text(), QString("Reading back: 2500 of 2500"));
    QVERIFY2(drawn <= elapsed / ConsolePanel::view_every_ms + 3,
             qPrintable(QStringLiteral("%1 times in %2 ms").arg(drawn).arg(elapsed)));
}

void TestConsolePanel::fields_remembered_never_the_password()
{
    Stick stick;
    {
        // The inner block destroys the first window before the second is made, so whatever the
        // second one shows has come from the settings.
        MyApp window;
        window.consolePanel->consoleHost->setText(" [::1]:30010 ");
        window.consolePanel->consoleUser->setText("Operator");
        window.consolePanel->consolePassword->setText("pw-7f3a");
        window.consolePanel->referencePreset->setText("2.14 ");
        window.consolePanel->correctedPreset->setText("15");
    }
    MyApp again;
    // The blanks typed around the host and after the reference preset are gone when the fields
    // come back.
    QCOMPARE(again.consolePanel->consoleHost->text(), QString("[::1]:30010"));
    QCOMPARE(again.consolePanel->consoleUser->text(), QString("Operator"));
    QCOMPARE(again.consolePanel->referencePreset->text(), QString("2.14"));
    QCOMPARE(again.consolePanel->correctedPreset->text(), QString("15"));
    QCOMPARE(again.consolePanel->consolePassword->text(), QString());
    const QString file = QSettings().fileName();
    // Without a file, the search below would have nothing to look through and would prove nothing.
    QVERIFY(QFile::exists(file));
    QVERIFY(!test_support::read_bytes(file).contains("pw-7f3a"));
}

namespace {

// The demo show's two presets as onPC exports them: four fixtures, one head.
const QByteArray onpc_wyg = stick::preset_export_by_ids({{"fixture_id=\"101\"", "PAN", "10"},
                                                         {"fixture_id=\"101\"", "TILT", "20"},
                                                         {"fixture_id=\"102\"", "PAN", "-30"},
                                                         {"fixture_id=\"103\" subfixture_id=\"2\"", "TILT", "5"}});
// Against the reference this gives fixture 101 pan 2.5 and tilt -1, head 103.2 tilt 0.25, and
// fixture 102 an offset of 0. That last one never reaches the macro, so three lines are expected
// for four values.
const QByteArray onpc_corrected =
    stick::preset_export_by_ids({{"fixture_id=\"101\"", "PAN", "12.5"},
                                 {"fixture_id=\"101\"", "TILT", "19"},
                                 {"fixture_id=\"102\"", "PAN", "-30"},
                                 {"fixture_id=\"103\" subfixture_id=\"2\"", "TILT", "5.25"}});

// A console that holds presets 2.1 and 2.7 and exports them into onPC's
// folder, each file's second half 300 ms after its prompt.
void hold_presets(FakeConsole& console, const OnpcFolder& onpc)
{
    // The late second half means a file can exist while it is still incomplete. A tool that read
    // it as soon as the console's prompt came back would get half an export.
    console.presets = {{"2.1", onpc_wyg}, {"2.7", onpc_corrected}};
    console.export_folder = onpc.importexport();
    console.export_rest_after_ms = 300;
}

// Hands the two presets on as typed, so that a test can pass forms such as " 1 " and see what the
// panel makes of them.
void fill_take(ConsolePanel* panel, const FakeConsole& console, const QString& reference, const QString& corrected)
{
    panel->consoleHost->setText("127.0.0.1:" + QString::number(console.port()));
    panel->consolePassword->setText("admin");
    panel->referencePreset->setText(reference);
    panel->correctedPreset->setText(corrected);
}

} // namespace

void TestConsolePanel::take_presets_then_send()
{
    Stick stick; // the tool's own folder, without exports
    OnpcFolder onpc;
    FakeConsole console;
    console.piece = 3;
    hold_presets(console, onpc);
    MyApp window;
    ConsolePanel* panel = window.consolePanel;
    panel->ask = [](const QString&, const QString&) { return true; };
    fill_take(panel, console, " 1 ", "2.7");
    QVERIFY(panel->takePresetsButton->isEnabled());

    panel->takePresetsButton->click();
    QVERIFY(!panel->takePresetsButton->isEnabled());
    QVERIFY(panel->stopButton->isEnabled());
    QVERIFY(!panel->referencePreset->isEnabled());
    WAIT_VERIFY(panel->takePresetsButton->isEnabled());
    QCOMPARE(panel->consoleLog->lines(), QStringList{"Presets 2.1 and 2.7 taken from onPC into "
                                                     + QDir::toNativeSeparators(onpc.importexport()) + "."});
    QCOMPARE(console.commands(), QStringList({"Export Preset 2.1 \"wyg\" /overwrite /noconfirm",
                                              "Export Preset 2.7 \"corrected\" /overwrite /noconfirm", "Exit"}));
    // The run of the files onPC wrote, with its macros in that version's
    // macros folder, and the tool's own folder still the working directory.
    QCOMPARE(window.pushButton->text(), QString("Processing Completed. You can close the app"));
    QVERIFY(window.textBrowser->lines().contains("Macro directory: " + QDir::toNativeSeparators(onpc.macros())));
    QVERIFY(QFile::exists(onpc.macros() + "/Brantel.xml"));
    QVERIFY(!QFile::exists(stick.macro_file()));
    QCOMPARE(QDir::currentPath(), stick.show());
    QCOMPARE(panel->consoleProgress->value(), 2);

    // Send offsets follows the new run: the very lines of its macro.
    QVERIFY(panel->sendButton->isEnabled());
    panel->sendButton->click();
    WAIT_VERIFY(panel->sendButton->isEnabled());
    const QStringList macro = macro_texts(onpc.macros() + "/Brantel.xml");
    QCOMPARE(macro, QStringList({"Assign Fixture 101 /tiltoffset=-1.0", "Assign Fixture 103.2 /tiltoffset=0.25",
                                 "Assign Fixture 101 /panoffset=2.5"}));
    const QStringList lists = {"List Fixture 101.1", "List Fixture 103.2"};
    WAIT_COMPARE(console.commands().mid(3), QStringList(lists) << macro << lists << "Exit");
    QCOMPARE(panel->consoleLog->lines().mid(1),
             QStringList({"2 of 2 fixtures' offsets were read as the console shows them, with two decimals: their "
                          "sums hold to 0.005°.",
                          "Before this send: Brantel_restore.xml sets these fixtures' offsets back, in "
                              + QDir::toNativeSeparators(onpc.macros()) + ".",
                          "Sent to 127.0.0.1:" + QString::number(console.port()) + ": 3 of 3 offsets set."}));
    QVERIFY(QFile::exists(onpc.macros() + "/Brantel_restore.xml"));

    // A later Take runs again on fresh exports.
    console.presets["2.7"] = onpc_wyg;
    panel->takePresetsButton->click();
    WAIT_COMPARE(panel->consoleLog->lines().size(), 4);
    WAIT_VERIFY(panel->takePresetsButton->isEnabled());
    QVERIFY(window.textBrowser->lines().contains("Offset PAN for:"));
    QVERIFY(!panel->sendButton->isEnabled()); // all offsets 0: nothing to send
}

void TestConsolePanel::take_endings_data()
{
    // The number picks the branch of take_endings that sets up the case, so a new row needs a
    // branch there too. The log is compared whole, which also rules out any extra line.
    QTest::addColumn<int>("scenario");
    QTest::addColumn<QStringList>("log");
    QTest::newRow("corrected preset missing")
        << 0
        << QStringList{"Preset 2.9 not exported: Error #14: OBJECT DOES NOT EXIST",
                       "Nothing run: 1 of 2 presets exported."};
    QTest::newRow("connection dropped in the second export")
        << 1 << QStringList{"The connection to {host} ended: 1 of 2 presets exported."};
    QTest::newRow("refused login") << 2
                                   << QStringList{"The console at {host} refused the login of administrator: Error "
                                                  "#72: COMMAND NOT EXECUTED"};
    QTest::newRow("telnet off") << 3
                                << QStringList{"The console at {host} takes no remote commands: set Telnet to Login "
                                               "Enabled in Setup, Console, Global Settings."};
    // Both exports count as done because the console accepted both commands, although the files
    // are still incomplete when Stop comes.
    QTest::newRow("stopped while onPC writes") << 4 << QStringList{"Stopped: 2 of 2 presets exported."};
}

void TestConsolePanel::take_endings()
{
    QFETCH(int, scenario);
    QFETCH(QStringList, log);
    Stick stick;
    OnpcFolder onpc;
    FakeConsole console;
    hold_presets(console, onpc);
    // A completed run of the stick's exports before the Take: a Take that
    // fails leaves nothing of it to send.
    QVERIFY(stick.put_exports(stick::preset_export({{"1", "PAN", "1"}}), stick::preset_export({{"1", "PAN", "2"}})));
    MyApp window;
    ConsolePanel* panel = window.consolePanel;
    window.pushButton->click();
    QVERIFY(panel->sendButton->isEnabled());
    QVERIFY(QFile::remove(stick.macro_file()));
    fill_take(panel, console, "2.1", scenario == 0 ? "2.9" : "2.7");
    if (scenario == 1) {
        console.behaviour = FakeConsole::Behaviour::DropAtLine;
        console.at = 1;
    }
    if (scenario == 2)
        panel->consolePassword->setText("wrong");
    if (scenario == 3)
        console.behaviour = FakeConsole::Behaviour::TelnetOff;
    if (scenario == 4) {
        // onPC never finishes its files: Stop while the tool waits for them,
        // which it does once the session has said Exit.
        console.export_rest_after_ms = 3'600'000;
        window.control->set_export_limit_ms(event_wait::deadline_ms);
        console.on_command = [panel](const QString& line) {
            if (line == "Exit")
                QMetaObject::invokeMethod(panel->stopButton, &QPushButton::click, Qt::QueuedConnection);
        };
    }
    panel->takePresetsButton->click();
    WAIT_VERIFY(panel->takePresetsButton->isEnabled());
    QCOMPARE(panel->consoleLog->lines(),
             log.replaceInStrings("{host}", "127.0.0.1:" + QString::number(console.port())));
    QVERIFY(!panel->stopButton->isEnabled());
    // Nothing run: the report shows why, in place of the earlier run; no
    // macro anywhere, and nothing to send.
    QCOMPARE(window.textBrowser->lines(), log);
    QVERIFY(window.offsetPicture->points().isEmpty());
    QVERIFY(window.pushButton->isEnabled());
    QVERIFY(!panel->sendButton->isEnabled());
    QCOMPARE(panel->sendButton->toolTip(),
             QString("The last Take presets did not complete: there is no run of those presets to send."));
    QVERIFY(!QFile::exists(onpc.macros()));
    QVERIFY(!QFile::exists(stick.macro_file()));
    // No count of a Take that brought nothing.
    QVERIFY(!panel->consoleProgress->isTextVisible());
    QCOMPARE(panel->consoleProgress->value(), 0);
    // The button that says to restart the process restarts the Take, with
    // the panel's fields, and says so; it ends as the Take did.
    QCOMPARE(window.pushButton->toolTip(),
             QString("Takes the presets from grandMA2 onPC again, as Take presets does with the Console panel's "
                     "fields as they are now"));
    window.pushButton->click();
    QVERIFY(!panel->takePresetsButton->isEnabled());
    QVERIFY(!window.pushButton->isEnabled());
    WAIT_VERIFY(panel->takePresetsButton->isEnabled());
    QVERIFY(window.pushButton->isEnabled());
    QCOMPARE(panel->consoleLog->lines(), log + log);
    QCOMPARE(window.textBrowser->lines(), log);
    QVERIFY(!QFile::exists(stick.macro_file()));
    QVERIFY(!panel->consoleLog->toPlainText().contains("wrong"));
}

void TestConsolePanel::take_waits_for_no_old_export()
{
    Stick stick;
    OnpcFolder onpc;
    FakeConsole console;
    hold_presets(console, onpc);
    // onPC exported to a stick: its files land elsewhere, and the files of an
    // export an hour ago lie in the importexport folder.
    QTemporaryDir elsewhere;
    console.export_folder = elsewhere.path();
    for (const char* name : {"/wyg.xml", "/corrected.xml"}) {
        QVERIFY(stick::write_file(onpc.importexport() + name, onpc_wyg));
        QFile old(onpc.importexport() + name);
        QVERIFY(old.open(QIODevice::ReadWrite));
        QVERIFY(old.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-3600), QFileDevice::FileModificationTime));
    }
    MyApp window;
    ConsolePanel* panel = window.consolePanel;
    window.control->set_export_limit_ms(1000);
    fill_take(panel, console, "2.1", "2.7");
    QElapsedTimer waited;
    waited.start();
    panel->takePresetsButton->click();
    WAIT_VERIFY(panel->takePresetsButton->isEnabled());
    QVERIFY(waited.elapsed() >= 1000);
    QCOMPARE(panel->consoleLog->lines(),
             QStringList{"No wyg.xml from onPC appeared in "
                         + QDir::toNativeSeparators(onpc.root() + "/gma2_V_*/importexport")
                         + " within 1 s: select the internal drive in onPC and take the presets again."});
    QCOMPARE(window.textBrowser->lines(), panel->consoleLog->lines());
    QVERIFY(QFile::exists(elsewhere.path() + "/wyg.xml"));
}

void TestConsolePanel::close_during_a_send_data()
{
    QTest::addColumn<bool>("yes");
    QTest::newRow("No: the send goes on") << false;
    QTest::newRow("Yes: stopped, closed, and taken back after a restart") << true;
}

// Closing the window in the middle of a send asks first. Yes stops the send
// as Stop does and closes once it has ended; what it may have set stays open,
// and a new start of the tool offers to take it back on that console.
void TestConsolePanel::close_during_a_send()
{
    QFETCH(bool, yes);
    Stick stick;
    put_five_offsets(stick);
    FakeConsole console;
    console.offsets["Fixture 1.1"] = {2, -0.5};
    // Four fixtures read, then the first Assign goes unanswered.
    console.behaviour = FakeConsole::Behaviour::NoPromptAfterLine;
    console.at = 4;
    const QString host = "127.0.0.1:" + QString::number(console.port());
    QStringList log;
    {
        MyApp window;
        ConsolePanel* panel = window.consolePanel;
        window.control->set_reply_timeout_ms(1000);
        QStringList questions;
        panel->ask = [&](const QString& title, const QString& question) {
            questions << question;
            return title != "Close" || yes;
        };
        console.on_command = [&window](const QString& line) {
            if (line.startsWith("Assign"))
                QMetaObject::invokeMethod(
                    &window, [&window] { window.close(); }, Qt::QueuedConnection);
        };
        window.show();
        window.pushButton->click();
        panel->consoleHost->setText(host);
        panel->consolePassword->setText("admin");
        panel->sendButton->click();
        WAIT_VERIFY(questions.size() == 2);
        QCOMPARE(questions.at(1), "A send to " + host
                                      + " is under way: 0 of 5 offsets set. Stop it and close? Brantel_restore.xml in "
                                      + QDir::toNativeSeparators(stick.macros()) + " sets them back from the console.");
        if (!yes) {
            QVERIFY(window.isVisible());
            QVERIFY(panel->stopButton->isEnabled());
            panel->stopButton->click();
            WAIT_VERIFY(panel->sendButton->isEnabled());
            QVERIFY(window.isVisible());
            return;
        }
        WAIT_VERIFY(!window.isVisible());
        log = panel->consoleLog->lines();
    }
    QCOMPARE(log.last(), "The console at " + host
                             + " did not answer within 1 s: 0 of 5 offsets set; 1 more may be set: the console did "
                               "not answer its Assign.");

    // The tool started again: the Assign without an answer may have been
    // set, and Take back goes to that console, whatever Host says now.
    console.behaviour = FakeConsole::Behaviour::Normal;
    console.on_command = nullptr;
    console.offsets["Fixture 1.1"] = {2, -1.5}; // as if the console had taken it
    MyApp restarted;
    ConsolePanel* panel = restarted.consolePanel;
    panel->ask = [](const QString&, const QString&) { return true; };
    QCOMPARE(panel->consoleLog->lines(),
             QStringList{"1 offsets sent to " + host
                         + " before the tool was closed are not taken back: Take back sets them back to what the "
                           "console showed before the send."});
    QVERIFY(panel->takeBackButton->isEnabled());
    const QString way_back = settings_.path() + "/Telvanor/Brantel_way_back.json";
    QVERIFY(QFile::exists(way_back));
    panel->consoleHost->setText("10.0.0.9");
    panel->consolePassword->setText("admin");
    const int before = int(console.commands().size());
    panel->takeBackButton->click();
    WAIT_VERIFY(panel->takePresetsButton->isEnabled());
    WAIT_COMPARE(console.commands().mid(before),
                 QStringList({"Assign Fixture 1 /tiltoffset=-0.5", "List Fixture 1.1", "Exit"}));
    QCOMPARE(console.offsets.value("Fixture 1.1"), (FakeConsole::Offsets{2, -0.5}));
    QVERIFY(!panel->takeBackButton->isEnabled());
    QVERIFY(!QFile::exists(way_back));
}

// The windows and message boxes need a full QApplication, which this macro creates. The moc file
// below is included because the class with Q_OBJECT is defined in this source file and not in a
// header.
QTEST_MAIN(TestConsolePanel)
#include "tst_console_panel.moc"
