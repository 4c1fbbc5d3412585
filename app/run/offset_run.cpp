#include "offset_run.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {

RunRecord ended(RunRecord& record, RunEnd end)
{
    record.end = end;
    return std::move(record);
}

// An export could not be loaded.
RunRecord load_failure(RunRecord& record, const QString& filename, LoadFailure failure)
{
    record.failed_file = filename;
    record.load_failure = std::move(failure);
    return ended(record, RunEnd::LoadFailed);
}

// An export that was loaded stopped the reading: refused whole, or at a
// value that cannot be used.
RunRecord stopped_at(RunRecord& record, const QString& filename, const ReadStop& stop)
{
    record.failed_file = filename;
    record.stop = stop;
    return ended(record, stop.refused() ? RunEnd::Refused : RunEnd::BadValue);
}

} // namespace

int RunRecord::checked_fixtures() const
{
    return int(std::count_if(judged.fixtures.begin(), judged.fixtures.end(),
                             [](const FixtureRecord& fixture) { return fixture.checked(); }));
}

RunRecord run_offsets(const QString& exports_folder)
{
    if (!QFileInfo(exports_folder).isDir()) {
        RunRecord record;
        record.folder = QDir::toNativeSeparators(exports_folder);
        return ended(record, RunEnd::FolderNotEntered);
    }
    const QDir folder(exports_folder);
    // One export's document at a time: the reference is read, and its
    // document dropped, before the corrected export is loaded. With a
    // hundred thousand fixtures a document is tens of megabytes. The report
    // is the same as if both had been loaded first: a corrected export that
    // cannot be loaded is reported alone, whatever the reference held.
    RunRecord record;
    PresetPositions wyg;
    {
        PresetLoad reference = load_preset_file(folder.filePath(QStringLiteral("wyg.xml")), QStringLiteral("wyg.xml"));
        if (!reference.document)
            return load_failure(record, QStringLiteral("wyg.xml"), std::move(reference.failure));
        wyg = read_positions(*reference.document);
        record.reference_presets = wyg.presets_held;
        for (PresetTables& preset : wyg.presets) {
            record.reference_listing << std::move(preset.listing);
            record.reference_names << preset.name;
        }
    }
    PresetPositions cor;
    {
        PresetLoad corrected =
            load_preset_file(folder.filePath(QStringLiteral("corrected.xml")), QStringLiteral("corrected.xml"));
        if (!corrected.document)
            return load_failure(record, QStringLiteral("corrected.xml"), std::move(corrected.failure));
        if (wyg.stop && wyg.stop->refused())
            return stopped_at(record, QStringLiteral("wyg.xml"), *wyg.stop);
        cor = read_positions(*corrected.document);
        // Pairs go by order, so both exports must hold as many presets. A
        // corrected export that holds none is refused for that below.
        record.corrected_presets = cor.presets_held;
        if (record.corrected_presets > 0 && record.reference_presets != record.corrected_presets
            && std::max(record.reference_presets, record.corrected_presets) > 1)
            return ended(record, RunEnd::PresetsDiffer);
        if (wyg.stop)
            return stopped_at(record, QStringLiteral("wyg.xml"), *wyg.stop);
        record.corrected_read = true;
        for (PresetTables& preset : cor.presets) {
            record.corrected_listing << std::move(preset.listing);
            record.corrected_names << preset.name;
        }
    }
    if (cor.stop)
        return stopped_at(record, QStringLiteral("corrected.xml"), *cor.stop);

    QVector<PresetPair> pairs;
    for (int i = 0; i < wyg.presets.size(); ++i) {
        const PresetTables& reference = wyg.presets.at(i);
        const PresetTables& corrected = cor.presets.at(i);
        if (!same_fixtures(reference, corrected)) {
            record.mismatch =
                find_mismatch(i, reference, record.reference_listing.at(i), corrected, record.corrected_listing.at(i));
            return ended(record, RunEnd::FixturesDiffer);
        }
        pairs << PresetPair{reference.pan, corrected.pan, reference.tilt, corrected.tilt};
    }
    record.judged = judge_offsets(pairs);
    if (record.judged.flipped)
        return ended(record, RunEnd::Flipped);
    if (record.judged.mispaired())
        return ended(record, RunEnd::Mispaired);
    record.macro = write_offset_macro(exports_folder, record.judged.tilt_off, record.judged.pan_off);
    return ended(record, record.macro.failure ? RunEnd::MacroNotWritten : RunEnd::Completed);
}

void enter_macro_folder(const RunRecord& record)
{
    if (record.end == RunEnd::Completed)
        QDir::setCurrent(record.macro.folder);
}
