#include "console_panel.h"

#include "offset_run.h"
#include "report_view.h"
#include "run_texts.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>

namespace {

const QString host_key = QStringLiteral("console/host");
const QString user_key = QStringLiteral("console/user");

QString attribute_word(const MacroLine& line)
{
    return line.pan ? QStringLiteral("pan") : QStringLiteral("tilt");
}

QString question(int lines, const QString& host, int checked)
{
    QString text = QStringLiteral("Send %1 offsets to the console at %2? Every cue of these fixtures will move with "
                                  "them.")
                       .arg(lines)
                       .arg(host);
    if (checked == 1)
        text += QStringLiteral(" 1 fixture was named under \"Check before running the macro:\".");
    else if (checked > 1)
        text += QStringLiteral(" %1 fixtures were named under \"Check before running the macro:\".").arg(checked);
    return text;
}

} // namespace

ConsolePanel::ConsolePanel(QWidget* parent) : QGroupBox(QStringLiteral("Console"), parent)
{
    setObjectName(QStringLiteral("consolePanel"));
    ask = [this](const QString& text) {
        return QMessageBox::question(this, QStringLiteral("Send offsets"), text, QMessageBox::Yes | QMessageBox::No,
                                     QMessageBox::No)
               == QMessageBox::Yes;
    };

    const QSettings settings;
    auto field = [this](const char* name, const QString& text) {
        auto* edit = new QLineEdit(text, this);
        edit->setObjectName(QLatin1String(name));
        return edit;
    };
    consoleHost = field("consoleHost", settings.value(host_key, QStringLiteral("127.0.0.1")).toString());
    consoleHost->setToolTip(QStringLiteral("name, name:port or [IPv6]:port; port 30000 when none is given. "
                                           "127.0.0.1 is grandMA2 onPC on this computer."));
    consoleUser = field("consoleUser", settings.value(user_key, QStringLiteral("administrator")).toString());
    consolePassword = field("consolePassword", QString());
    consolePassword->setEchoMode(QLineEdit::Password);

    auto button = [this](const char* name, const QString& text) {
        auto* push = new QPushButton(text, this);
        push->setObjectName(QLatin1String(name));
        return push;
    };
    sendButton = button("sendButton", QStringLiteral("Send offsets"));
    takeBackButton = button("takeBackButton", QStringLiteral("Take back"));
    stopButton = button("stopButton", QStringLiteral("Stop"));
    consoleProgress = new QProgressBar(this);
    consoleProgress->setObjectName(QStringLiteral("consoleProgress"));
    consoleProgress->setRange(0, 1);
    consoleProgress->setValue(0);
    consoleLog = new ReportView(this);
    consoleLog->setObjectName(QStringLiteral("consoleLog"));

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(8, 4, 8, 8);
    grid->setVerticalSpacing(4);
    grid->addWidget(new QLabel(QStringLiteral("Host"), this), 0, 0);
    grid->addWidget(consoleHost, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("User"), this), 0, 2);
    grid->addWidget(consoleUser, 0, 3);
    grid->addWidget(new QLabel(QStringLiteral("Password"), this), 0, 4);
    grid->addWidget(consolePassword, 0, 5);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(sendButton);
    buttons->addWidget(takeBackButton);
    buttons->addWidget(stopButton);
    buttons->addWidget(consoleProgress, 1);
    grid->addLayout(buttons, 1, 0, 1, 6);
    grid->addWidget(consoleLog, 2, 0, 1, 6);
    grid->setColumnStretch(1, 3);
    grid->setColumnStretch(3, 2);
    grid->setColumnStretch(5, 2);

    QObject::connect(sendButton, &QPushButton::clicked, this, [this] { send_offsets(); });
    QObject::connect(takeBackButton, &QPushButton::clicked, this, [this] { take_back(); });
    QObject::connect(stopButton, &QPushButton::clicked, &link_, &ConsoleLink::stop);
    QObject::connect(&link_, &ConsoleLink::line_answered, this,
                     [this](int index, const QString& error) { line_answered(index, error); });
    QObject::connect(&link_, &ConsoleLink::ended, this, [this](const QString& ending) { session_ended(ending); });
    update_controls();
}

ConsolePanel::~ConsolePanel()
{
    remember_host_and_user();
}

void ConsolePanel::remember_host_and_user() const
{
    QSettings settings;
    settings.setValue(host_key, consoleHost->text().trimmed());
    settings.setValue(user_key, consoleUser->text());
}

void ConsolePanel::offer(const RunOutcome& outcome)
{
    const bool completed = outcome.button_text == run_texts::completed && outcome.macro_line_count > 0;
    tilt_off_ = completed ? outcome.tilt_off : PositionTable();
    pan_off_ = completed ? outcome.pan_off : PositionTable();
    offered_lines_ = completed ? outcome.macro_line_count : 0;
    checked_fixtures_ = completed ? outcome.checked_fixtures : 0;
    update_controls();
}

void ConsolePanel::send_offsets()
{
    if (link_.running() || offered_lines_ == 0)
        return;
    start(macro_lines(tilt_off_, pan_off_), ConsoleLink::Purpose::Set);
}

void ConsolePanel::take_back()
{
    if (link_.running() || set_by_last_send_.isEmpty())
        return;
    start(set_by_last_send_, ConsoleLink::Purpose::TakeBack);
}

void ConsolePanel::start(const QVector<MacroLine>& lines, ConsoleLink::Purpose purpose)
{
    const QString host_text = consoleHost->text().trimmed();
    const std::optional<ConsoleHost> host = parse_console_host(host_text);
    if (!host) {
        append_log(QStringLiteral("\"%1\" is no console host: type a name, name:port or [IPv6]:port.").arg(host_text));
        return;
    }
    const QString refusal = ConsoleLink::credentials_refusal(consoleUser->text(), consolePassword->text());
    if (!refusal.isEmpty()) {
        append_log(refusal);
        return;
    }
    if (purpose == ConsoleLink::Purpose::Set && !ask(question(int(lines.size()), host_text, checked_fixtures_)))
        return;
    remember_host_and_user();

    // The console gets the very lines of the macro files, made by the same
    // code.
    QStringList commands;
    commands.reserve(lines.size());
    for (const MacroLine& line : lines)
        commands << (purpose == ConsoleLink::Purpose::Set ? macro_command(line) : reset_command(line));
    session_lines_ = lines;
    taken_ = QVector<bool>(lines.size(), false);
    purpose_ = purpose;
    consoleProgress->setRange(0, std::max(1, int(lines.size())));
    consoleProgress->setValue(0);
    link_.start({*host, host_text, consoleUser->text(), consolePassword->text(), commands, purpose});
    update_controls();
}

void ConsolePanel::line_answered(int index, const QString& error)
{
    consoleProgress->setValue(index + 1);
    if (error.isEmpty()) {
        taken_[index] = true;
        return;
    }
    const MacroLine& line = session_lines_.at(index);
    const QString name = line.fixture.console_name();
    append_log(
        purpose_ == ConsoleLink::Purpose::Set
            ? QStringLiteral("%1: %2 offset %3 not set: %4").arg(name, attribute_word(line), offset_text(line), error)
            : QStringLiteral("%1: %2 offset not taken back: %3").arg(name, attribute_word(line), error));
}

void ConsolePanel::session_ended(const QString& ending)
{
    append_log(ending);
    // A send that set nothing (no console answered, say) leaves the offsets
    // of the send before it to be taken back.
    if (purpose_ == ConsoleLink::Purpose::Set && taken_.contains(true)) {
        set_by_last_send_.clear();
        for (int i = 0; i < session_lines_.size(); ++i)
            if (taken_.at(i))
                set_by_last_send_ << session_lines_.at(i);
    }
    session_lines_.clear();
    taken_.clear();
    update_controls();
}

void ConsolePanel::append_log(const QString& line)
{
    log_ << line;
    consoleLog->show_report(log_);
}

void ConsolePanel::update_controls()
{
    const bool running = link_.running();
    sendButton->setEnabled(!running && offered_lines_ > 0);
    takeBackButton->setEnabled(!running && !set_by_last_send_.isEmpty());
    stopButton->setEnabled(running);
    for (QLineEdit* field : {consoleHost, consoleUser, consolePassword})
        field->setEnabled(!running);
}
