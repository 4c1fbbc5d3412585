/*
 * Decides when offsets may be sent to a console or taken back, and hands the work to sender_. A
 * finished run is offered first, which fills lines_ and macro_folder_; send then checks the typed
 * host and credentials, asks the user and passes those lines on. The sender's signals come back as
 * reports, progress and an end. changes_ ties these paths together: it moves whenever the offer or
 * the open send changes, so an answer given to an outdated question is not acted on.
 */
#include "session/console_session.h"

#include "run/offset_run.h"
#include "send/way_back_file.h"

#include <QDir>

ConsoleSession::ConsoleSession(QObject* parent) : QObject(parent)
{
    // Asked in the middle of a send, with the answer handed back.
    connect(&sender_, &OffsetSender::replace_asked, this, [this](const ListedOffsets& unreadable) {
        sender_.answer_replace(asked(session_question::Replace{unreadable}));
    });
    connect(&sender_, &OffsetSender::reported, this, [this](const SendEvent& event) { report(event); });
    connect(&sender_, &OffsetSender::progressed, this, &ConsoleSession::progressed);
    connect(&sender_, &OffsetSender::ended, this, [this] {
        // Counted before the signal goes out, so whoever handles ended already finds the new
        // count.
        ++changes_;
        emit ended();
    });
}

// A run that did not complete also replaces the offer: its lines are left empty, so offsets of an
// earlier completed run cannot be sent in its place.
void ConsoleSession::offer(const RunRecord& record)
{
    const bool completed = record.end == RunEnd::Completed;
    offered_ = completed ? Offered::Completed : Offered::NotCompleted;
    ++changes_;
    lines_ = completed ? macro_lines(record.judged.tilt_off, record.judged.pan_off) : QVector<MacroLine>();
    checked_fixtures_ = completed ? record.checked_fixtures() : 0;
    macro_folder_ = completed ? record.macro.folder : QString();
}

// Drops only the offer; what an earlier send left open stays with sender_ and can still be taken
// back.
void ConsoleSession::withdraw_after_failed_take()
{
    ++changes_;
    offered_ = Offered::TakeNotCompleted;
    lines_.clear();
    checked_fixtures_ = 0;
    macro_folder_.clear();
}

ConsoleSession::SendWait ConsoleSession::send_wait(const QString& typed_host) const
{
    if (running())
        return SendWait::Running;
    if (offered_ == Offered::Nothing)
        return SendWait::NoRun;
    if (offered_ == Offered::NotCompleted)
        return SendWait::RunNotCompleted;
    if (offered_ == Offered::TakeNotCompleted)
        return SendWait::TakeNotCompleted;
    if (lines_.isEmpty())
        return SendWait::NoOffsets;
    // A host that is no host at all is refused, and said why, on Send.
    const std::optional<ConsoleHost> host = parse_console_host(typed_host);
    // Text that does not parse falls through to Ready, so that send can report it.
    if (host && !sender_.same_console_as_open(*host))
        return SendWait::OtherConsole;
    return SendWait::Ready;
}

std::optional<SessionQuestion> ConsoleSession::close_question() const
{
    // Tested first, because a send still setting offsets needs its own question with the count so
    // far.
    if (sender_.setting())
        return session_question::CloseDuringSend{sender_.session_host_text(), sender_.set_so_far(),
                                                 sender_.session_offsets(), sender_.session_restore_folder()};
    if (!sender_.can_take_back())
        return std::nullopt;
    return session_question::CloseOpen{sender_.open_host_text(), sender_.open_restore_folder()};
}

void ConsoleSession::keep_way_back_in(const QString& settings_folder)
{
    const QString path = QDir(settings_folder).filePath(way_back_file_name);
    const WayBackRead kept = read_way_back(path);
    switch (kept.kind) {
    case WayBackRead::Kind::Damaged:
        // Never applied in part, and never written over: it may be a later
        // version's, which that version still needs.
        report(session_event::WayBackDamaged{path, kept});
        // Returning here skips handing the path to sender_, which keeps the damaged file from
        // being replaced by a later send.
        return;
    case WayBackRead::Kind::Read:
        // A send cut off before any of its Assigns could have gone out left
        // nothing open.
        if (kept.open.empty())
            break;
        sender_.reopen(kept.open);
        ++changes_;
        // With 1000 Assigns and 400 answered, reading drops places 600 and up and counts 400 to
        // 599 as unheard, so 600 offsets are reopened and 200 reported as unheard.
        report(session_event::WayBackReopened{sender_.open_offsets(), kept.unheard, sender_.open_host_text()});
        break;
    case WayBackRead::Kind::Absent:
        break;
    }
    sender_.keep_way_back_in(path);
}

std::optional<ConsoleHost> ConsoleSession::usable_host(const QString& typed)
{
    std::optional<ConsoleHost> host = parse_console_host(typed);
    if (!host)
        report(session_event::NoConsoleHost{typed.trimmed()});
    return host;
}

bool ConsoleSession::credentials_usable(const QString& user, const QString& password)
{
    const std::optional<ConsoleLink::Credential> unsendable = ConsoleLink::unsendable_credential(user, password);
    if (unsendable)
        report(session_event::CredentialRefused{*unsendable});
    return !unsendable;
}

// True means the lines were handed to sender_. A refused host, console or credential is reported,
// while a running send, an empty offer or a No returns false silently.
bool ConsoleSession::send(const Typed& typed)
{
    if (running() || lines_.isEmpty())
        return false;
    const std::optional<ConsoleHost> host = usable_host(typed.host);
    if (!host)
        return false;
    const QString host_text = typed.host.trimmed();
    if (!sender_.same_console_as_open(*host)) {
        report(session_event::OtherConsole{sender_.open_host_text(), host_text});
        return false;
    }
    if (!credentials_usable(typed.user, typed.password))
        return false;
    // Taken before the question is put: if it is 4 here and a new run is offered while the
    // question stands, it becomes 5 and the Yes no longer counts.
    const unsigned asked_on = changes_;
    if (!asked(session_question::Send{int(lines_.size()), host_text, checked_fixtures_, sender_.added_on()}))
        return false;
    // Yes answers what the question said: where the offer or what is open
    // changed meanwhile, the send is checked and asked again.
    if (changes_ != asked_on)
        return send(typed);
    sender_.send({*host, host_text, typed.user, typed.password}, lines_, macro_folder_);
    return true;
}

// Uses only the password from what was typed; host and user come from the open send, since the
// offsets must go back to the console they were set on.
bool ConsoleSession::take_back(const Typed& typed)
{
    if (running() || !sender_.can_take_back())
        return false;
    const QString& host = sender_.open_host_text();
    if (!credentials_usable(sender_.open_user(), typed.password))
        return false;
    const unsigned asked_on = changes_;
    if (!asked(session_question::TakeBack{sender_.open_offsets(), host})) {
        report(session_event::NothingTakenBack{host});
        return false;
    }
    if (changes_ != asked_on)
        return take_back(typed);
    sender_.take_back(typed.password);
    return true;
}

void ConsoleSession::stop()
{
    sender_.stop();
}
