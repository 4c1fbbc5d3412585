#include "run/offset_run.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {

const QString reference_file = QStringLiteral("wyg.xml");
const QString corrected_file = QStringLiteral("corrected.xml");

// An export could not be loaded; false, for the run stops there.
bool load_failed(RunRecord& record, const QString& filename, LoadFailure failure)
{
    record.failed_file = filename;
    record.load_failure = std::move(failure);
    record.end = RunEnd::LoadFailed;
    return false;
}

// An export that was loaded stopped the reading: refused whole, or at a
// value that cannot be used.
bool stopped_at(RunRecord& record, const QString& filename, const ReadStop& stop)
{
    record.failed_file = filename;
    record.stop = stop;
    record.end = stop.refused() ? RunEnd::Refused : RunEnd::BadValue;
    return false;
}

// Each preset's listing and name go into the record; the tables stay.
void keep_listings(PresetPositions& positions, QVector<PresetListing>& listings, QVector<std::optional<QString>>& names)
{
    for (PresetTables& preset : positions.presets) {
        listings << std::move(preset.listing);
        names << preset.name;
    }
}

// Reads both exports, one document at a time: the reference is read, and its
// document dropped, before the corrected export is loaded. With a hundred
// thousand fixtures a document is tens of megabytes. The report is the same
// as if both had been loaded first: a corrected export that cannot be loaded
// is reported alone, whatever the reference held. False where the run ends.
bool read_exports(const QDir& folder, RunRecord& record, PresetPositions& wyg, PresetPositions& cor)
{
    {
        PresetLoad reference = load_preset_file(folder.filePath(reference_file), reference_file);
        if (!reference.document)
            return load_failed(record, reference_file, std::move(reference.failure));
        wyg = read_positions(*reference.document);
        record.reference_presets = wyg.presets_held;
        keep_listings(wyg, record.reference_listing, record.reference_names);
    }
    PresetLoad corrected = load_preset_file(folder.filePath(corrected_file), corrected_file);
    if (!corrected.document)
        return load_failed(record, corrected_file, std::move(corrected.failure));
    if (wyg.stop && wyg.stop->refused())
        return stopped_at(record, reference_file, *wyg.stop);
    cor = read_positions(*corrected.document);
    // Pairs go by order, so both exports must hold as many presets. A
    // corrected export that holds none is refused for that below.
    record.corrected_presets = cor.presets_held;
    if (record.corrected_presets > 0 && record.reference_presets != record.corrected_presets
        && std::max(record.reference_presets, record.corrected_presets) > 1) {
        record.end = RunEnd::PresetsDiffer;
        return false;
    }
    if (wyg.stop)
        return stopped_at(record, reference_file, *wyg.stop);
    record.corrected_read = true;
    keep_listings(cor, record.corrected_listing, record.corrected_names);
    if (cor.stop)
        return stopped_at(record, corrected_file, *cor.stop);
    return true;
}

// The presets paired in order, each pair holding the same fixtures in the
// same order; none, with the culprits in the record, where they differ.
std::optional<QVector<PresetPair>> paired(RunRecord& record, const PresetPositions& wyg, const PresetPositions& cor)
{
    QVector<PresetPair> pairs;
    for (int i = 0; i < wyg.presets.size(); ++i) {
        const PresetTables& reference = wyg.presets.at(i);
        const PresetTables& corrected = cor.presets.at(i);
        if (!same_fixtures(reference, corrected)) {
            record.mismatch =
                find_mismatch(i, reference, record.reference_listing.at(i), corrected, record.corrected_listing.at(i));
            record.end = RunEnd::FixturesDiffer;
            return std::nullopt;
        }
        pairs << PresetPair{reference.pan, corrected.pan, reference.tilt, corrected.tilt};
    }
    return pairs;
}

// The offsets judged, and the macros written where the judgement allows.
void judge_and_write(RunRecord& record, const QVector<PresetPair>& pairs, const QString& exports_folder)
{
    record.judged = judge_offsets(pairs);
    if (record.judged.flipped || record.judged.mispaired()) {
        record.end = record.judged.flipped ? RunEnd::Flipped : RunEnd::Mispaired;
        return;
    }
    record.macro = write_offset_macro(exports_folder, record.judged.tilt_off, record.judged.pan_off);
    record.end = record.macro.failure ? RunEnd::MacroNotWritten : RunEnd::Completed;
    // Beside the saved macro only: the group and the layout belong to its
    // offsets.
    if (record.end == RunEnd::Completed)
        record.imports = write_console_imports(record.macro.folder, record.judged);
}

} // namespace

int RunRecord::checked_fixtures() const
{
    return int(std::count_if(judged.fixtures.begin(), judged.fixtures.end(),
                             [](const FixtureRecord& fixture) { return fixture.checked(); }));
}

RunRecord run_offsets(const QString& exports_folder)
{
    RunRecord record;
    if (!QFileInfo(exports_folder).isDir()) {
        record.folder = QDir::toNativeSeparators(exports_folder);
        record.end = RunEnd::FolderNotEntered;
        return record;
    }
    PresetPositions wyg;
    PresetPositions cor;
    if (!read_exports(QDir(exports_folder), record, wyg, cor))
        return record;
    if (const std::optional<QVector<PresetPair>> pairs = paired(record, wyg, cor))
        judge_and_write(record, *pairs, exports_folder);
    return record;
}

void enter_macro_folder(const RunRecord& record)
{
    if (record.end == RunEnd::Completed)
        QDir::setCurrent(record.macro.folder);
}
