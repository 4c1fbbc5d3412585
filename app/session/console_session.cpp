#include "session/console_session.h"

#include "run/offset_run.h"
#include "send/way_back_file.h"
#include "take/onpc_folder.h"

#include <QDir>
#include <QFileInfo>

namespace {

// A Take's progress: its two Export lines, each a preset.
ConsoleProgress exports_progress(int answered)
{
    return {ConsoleProgress::Phase::Exporting, answered, 2, answered, 2};
}

// onPC writes an export into the importexport folder of its selected drive;
// on its internal drive that is the version's folder on this computer.
// /overwrite replaces the file of an earlier Take, /noconfirm keeps onPC from
// asking. Only the digits, dots and Thru of the preset or range reach the
// line.
QString export_command(const PresetRange& preset, const char* name)
{
    return QStringLiteral("Export Preset %1 \"%2\" /overwrite /noconfirm").arg(preset.text(), QLatin1String(name));
}

} // namespace

ConsoleSession::ConsoleSession(QObject* parent) : QObject(parent)
{
    // Asked in the middle of a send, with the answer handed back.
    connect(&sender_, &OffsetSender::replace_asked, this, [this](const ListedOffsets& unreadable) {
        sender_.answer_replace(asked(session_question::Replace{unreadable}));
    });
    connect(&sender_, &OffsetSender::reported, this, [this](const SendEvent& event) { report(event); });
    connect(&sender_, &OffsetSender::progressed, this, &ConsoleSession::progressed);
    connect(&sender_, &OffsetSender::ended, this, &ConsoleSession::ended);
    connect(&link_, &ConsoleLink::line_answered, this,
            [this](int index, const std::optional<QString>& error) { export_answered(index, error); });
    connect(&link_, &ConsoleLink::ended, this, [this](const ConsoleLink::Ending& ending) { exports_ended(ending); });
}

void ConsoleSession::offer(const RunRecord& record)
{
    const bool completed = record.end == RunEnd::Completed;
    offered_ = completed ? Offered::Completed : Offered::NotCompleted;
    lines_ = completed ? macro_lines(record.judged.tilt_off, record.judged.pan_off) : QVector<MacroLine>();
    checked_fixtures_ = completed ? record.checked_fixtures() : 0;
    macro_folder_ = completed ? record.macro.folder : QString();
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
    if (host && !sender_.same_console_as_open(*host))
        return SendWait::OtherConsole;
    return SendWait::Ready;
}

std::optional<SessionQuestion> ConsoleSession::close_question() const
{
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
        return;
    case WayBackRead::Kind::Read:
        sender_.reopen(kept.open);
        report(session_event::WayBackReopened{sender_.open_offsets(), sender_.open_host_text()});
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
    if (!credentials_usable(typed.user, typed.password)
        || !asked(session_question::Send{int(lines_.size()), host_text, checked_fixtures_, sender_.added_on()}))
        return false;
    sender_.send({*host, host_text, typed.user, typed.password}, lines_, macro_folder_);
    return true;
}

bool ConsoleSession::take_back(const Typed& typed)
{
    if (running() || !sender_.can_take_back())
        return false;
    const QString& host = sender_.open_host_text();
    if (!credentials_usable(sender_.open_user(), typed.password))
        return false;
    if (!asked(session_question::TakeBack{sender_.open_offsets(), host})) {
        report(session_event::NothingTakenBack{host});
        return false;
    }
    sender_.take_back(typed.password);
    return true;
}

bool ConsoleSession::presets_usable(const QString& reference, const QString& corrected)
{
    const QString* const typed_presets[2] = {&reference, &corrected};
    for (int i = 0; i < 2; ++i) {
        const std::optional<PresetRange> preset = parse_preset_range(*typed_presets[i]);
        if (!preset) {
            const QString typed_range = typed_presets[i]->trimmed();
            const std::optional<PresetRange> backwards = parse_backwards_range(typed_range);
            if (backwards)
                report(session_event::RangeBackwards{typed_range, *backwards});
            else
                report(session_event::NoPresetNumber{typed_range});
            return false;
        }
        take_[i] = *preset;
    }
    if (take_[0] == take_[1]) {
        report(session_event::SamePreset{take_[0]});
        return false;
    }
    // A corrected copy stored over a reference preset is the reference no
    // more: both exports would hold its corrected positions.
    if (const std::optional<PresetNumber> shared = take_[0].first_shared(take_[1])) {
        report(session_event::RangesOverlap{take_[0], take_[1], *shared});
        return false;
    }
    // The run pairs the exports' presets in order.
    if (take_[0].length() != take_[1].length()) {
        report(session_event::RangesDiffer{take_[0], take_[1]});
        return false;
    }
    return true;
}

bool ConsoleSession::take_presets(const Typed& typed, const QString& reference, const QString& corrected)
{
    if (running() || !presets_usable(reference, corrected))
        return false;
    const std::optional<ConsoleHost> host = usable_host(typed.host);
    if (!host)
        return false;
    // The exports land on the disk of the computer that runs onPC; only
    // here can the tool read them.
    if (!is_this_computer(*host)) {
        report(session_event::PresetsFromThisComputerOnly{});
        return false;
    }
    onpc_folder_ = onpc_folder();
    if (onpc_folder_.isEmpty() || !QFileInfo(onpc_folder_).isDir()) {
        report(session_event::NoOnpcFolder{onpc_folder_});
        return false;
    }
    if (!credentials_usable(typed.user, typed.password))
        return false;

    exported_ = 0;
    take_log_.clear();
    export_sent_[0] = QDateTime::currentDateTimeUtc();
    export_sent_[1] = export_sent_[0];
    exports_host_ = typed.host.trimmed();
    link_.start(
        {*host, typed.user, typed.password, {export_command(take_[0], "wyg"), export_command(take_[1], "corrected")}});
    emit progressed(exports_progress(0));
    return true;
}

void ConsoleSession::take_failed(const SessionEvent& why)
{
    report(why);
    take_log_ << why;
    emit progressed(ConsoleProgress{}); // no count of a Take that brought nothing
    // The run on the stick's files, or of an earlier Take, is not what the
    // fields name now: nothing is offered to send.
    offered_ = Offered::TakeNotCompleted;
    lines_.clear();
    checked_fixtures_ = 0;
    macro_folder_.clear();
    emit ended();
    emit presets_not_taken(take_log_);
}

void ConsoleSession::stop()
{
    if (export_wait_.waiting()) {
        export_wait_.stop();
        take_failed(session_event::ExportsStopped{exported_});
        return;
    }
    link_.stop();
    sender_.stop();
}

void ConsoleSession::export_answered(int index, const std::optional<QString>& error)
{
    emit progressed(exports_progress(index + 1));
    // The corrected preset's Export goes out as this returns.
    if (index == 0)
        export_sent_[1] = QDateTime::currentDateTimeUtc();
    if (!error) {
        ++exported_;
        return;
    }
    const session_event::PresetNotExported refused{take_[index], *error};
    take_log_ << refused;
    report(refused);
}

void ConsoleSession::exports_ended(const ConsoleLink::Ending& ending)
{
    const bool whole = ending.whole();
    if (whole && exported_ == 2) {
        // onPC may still be writing the files when its prompt returns.
        export_wait_.start(onpc_folder_, export_sent_[0], export_sent_[1],
                           [this](const ExportWait::Result& result) { exports_arrived(result); });
        return;
    }
    if (whole)
        take_failed(session_event::NothingRun{exported_});
    else
        take_failed(session_event::ExportsEnded{ending, exports_host_, exported_});
}

void ConsoleSession::exports_arrived(const ExportWait::Result& result)
{
    if (result.kind != ExportWait::Result::Kind::Arrived) {
        take_failed(session_event::ExportsNotTaken{result});
        return;
    }
    report(session_event::PresetsTaken{take_[0], take_[1], result.folder});
    emit ended();
    emit presets_taken(result.folder);
}
