#include "take/preset_take.h"

#include "take/onpc_folder.h"

#include <QFileInfo>

namespace {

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

PresetTake::PresetTake(QObject* parent) : QObject(parent)
{
    connect(&link_, &ConsoleLink::line_answered, this,
            [this](int index, const std::optional<QString>& error) { export_answered(index, error); });
    connect(&link_, &ConsoleLink::ended, this, [this](const ConsoleLink::Ending& ending) { exports_ended(ending); });
}

bool PresetTake::presets_usable(const QString& reference, const QString& corrected)
{
    const QString* const typed_presets[2] = {&reference, &corrected};
    for (int i = 0; i < 2; ++i) {
        const std::optional<PresetRange> preset = parse_preset_range(*typed_presets[i]);
        if (!preset) {
            const QString typed_range = typed_presets[i]->trimmed();
            if (const std::optional<PresetRange> backwards = parse_backwards_range(typed_range))
                report(take_event::RangeBackwards{typed_range, *backwards});
            else
                report(take_event::NoPresetNumber{typed_range});
            return false;
        }
        presets_[i] = *preset;
    }
    if (presets_[0] == presets_[1]) {
        report(take_event::SamePreset{presets_[0]});
        return false;
    }
    // A corrected copy stored over a reference preset is the reference no
    // more: both exports would hold its corrected positions.
    if (const std::optional<PresetNumber> shared = presets_[0].first_shared(presets_[1])) {
        report(take_event::RangesOverlap{presets_[0], presets_[1], *shared});
        return false;
    }
    // The run pairs the exports' presets in order.
    if (presets_[0].length() != presets_[1].length()) {
        report(take_event::RangesDiffer{presets_[0], presets_[1]});
        return false;
    }
    return true;
}

std::optional<ConsoleHost> PresetTake::console_usable(const TypedConsole& typed)
{
    std::optional<ConsoleHost> host = parse_console_host(typed.host);
    if (!host) {
        report(typed_refusal::NoConsoleHost{typed.host.trimmed()});
        return std::nullopt;
    }
    // The exports land on the disk of the computer that runs onPC; only
    // here can the tool read them.
    if (!is_this_computer(*host)) {
        report(take_event::PresetsFromThisComputerOnly{});
        return std::nullopt;
    }
    onpc_folder_ = onpc_folder();
    if (onpc_folder_.isEmpty() || !QFileInfo(onpc_folder_).isDir()) {
        report(take_event::NoOnpcFolder{onpc_folder_});
        return std::nullopt;
    }
    if (const std::optional<ConsoleLink::Credential> unsendable =
            ConsoleLink::unsendable_credential(typed.user, typed.password)) {
        report(typed_refusal::CredentialRefused{*unsendable});
        return std::nullopt;
    }
    return host;
}

bool PresetTake::start(const TypedConsole& typed, const QString& reference, const QString& corrected)
{
    if (running() || !presets_usable(reference, corrected))
        return false;
    const std::optional<ConsoleHost> host = console_usable(typed);
    if (!host)
        return false;
    exported_ = 0;
    failures_.clear();
    export_sent_[0] = QDateTime::currentDateTimeUtc();
    export_sent_[1] = export_sent_[0];
    host_text_ = typed.host.trimmed();
    link_.start({*host,
                 typed.user,
                 typed.password,
                 {export_command(presets_[0], "wyg"), export_command(presets_[1], "corrected")}});
    emit exports_answered(0);
    return true;
}

void PresetTake::stop()
{
    if (wait_.waiting()) {
        wait_.stop();
        failed(take_event::ExportsStopped{exported_});
        return;
    }
    link_.stop();
}

void PresetTake::failed(const TakeEvent& why)
{
    report(why);
    failures_ << why;
    emit not_taken(failures_);
}

void PresetTake::export_answered(int index, const std::optional<QString>& error)
{
    emit exports_answered(index + 1);
    // The corrected preset's Export goes out as this returns.
    if (index == 0)
        export_sent_[1] = QDateTime::currentDateTimeUtc();
    if (!error) {
        ++exported_;
        return;
    }
    const take_event::PresetNotExported refused{presets_[index], *error};
    failures_ << refused;
    report(refused);
}

void PresetTake::exports_ended(const ConsoleLink::Ending& ending)
{
    const bool whole = ending.whole();
    if (whole && exported_ == 2) {
        // onPC may still be writing the files when its prompt returns.
        wait_.start(onpc_folder_, export_sent_[0], export_sent_[1],
                    [this](const ExportWait::Result& result) { exports_arrived(result); });
        return;
    }
    if (whole)
        failed(take_event::NothingRun{exported_});
    else
        failed(take_event::ExportsEnded{ending, host_text_, exported_});
}

void PresetTake::exports_arrived(const ExportWait::Result& result)
{
    if (result.kind != ExportWait::Result::Kind::Arrived) {
        failed(take_event::ExportsNotTaken{result});
        return;
    }
    report(take_event::PresetsTaken{presets_[0], presets_[1], result.folder});
    emit taken(result.folder);
}
