/*
 * Turns the record of a run into the texts the window shows. rendered() is the way in: it has
 * report() build the entries in an order set by how the run ended, then adds the button's text and
 * state and takes over the record. While the report is built, the RunOutcome collects the line
 * numbers of each fixture's offsets and first finding, so these must follow any change in the
 * report's order. Listing and offset lines are made on demand from copies the report holds; the
 * remaining functions word single messages.
 */
#include "words/run_texts.h"

#include "console_xml/value_text.h"

#include <QStringBuilder>

namespace run_texts {

namespace {

// How a number shows in a check or flip line: rounded to one place, so that
// 30.05 is "30.1" and -0.04 is "-0.0".
QString judged(double value)
{
    // The value is rounded before it becomes text, so a message may show a rounder number than the
    // offset lines, which give value_text of the unrounded offset.
    return QString::fromStdString(console_xml::value_text(console_xml::decimal_round(value, 1)));
}

QString quoted(QStringView text)
{
    // The % operator joins the pieces lazily and the QString return type makes the string here.
    // Kept in an `auto` variable, such an expression could refer to temporaries that are gone.
    return QLatin1Char('"') % text % QLatin1Char('"');
}

QString attribute_name(bool pan)
{
    return pan ? QStringLiteral("PAN") : QStringLiteral("TILT");
}

QString kind_word(FixtureAddress::Kind kind)
{
    return kind == FixtureAddress::Kind::Fixture ? QStringLiteral("fixture") : QStringLiteral("channel");
}

// "fixture 111.2" or "channel 31", for messages.
QString described(const FixtureAddress& fixture)
{
    return kind_word(fixture.kind()) + QLatin1Char(' ') + fixture.number();
}

// The report's headings.
const QString original = QStringLiteral("Original:");
const QString corrected = QStringLiteral("Corrected:");
const QString presets_ok = QStringLiteral("Presets seems OK. Starting calculations.");
const QString offset_pan_for = QStringLiteral("Offset PAN for:");
const QString offset_tilt_for = QStringLiteral("Offset TILT for:");
const QString check_before_running = QStringLiteral("Check before running the macro:");

// The message says "not found" whatever the cause, as users know it; the
// line after it gives the file, the place in it and the real reason.
QStringList load_failure(const QString& filename, const QString& reason)
{
    // The first entry is a single one that stands for four empty lines, so this report has more
    // lines than entries.
    return {QStringLiteral("\n\n\n"), QStringLiteral("GOD DAMN! SOMETHING GONE WRONG!"),
            QStringLiteral("File %1 not found! Make sure the file is in the application folder and restart the "
                           "process.")
                .arg(filename),
            QStringLiteral("Reason: ") + reason};
}

QString fixtures_differ()
{
    return QStringLiteral("Presets in Reference and Corrected preset was created for different sets of fixtures. "
                          "Export proper positions and try again");
}

// An address that is not set shows as "none". Places count from 0 in the mismatch and from 1 in
// the message: place 4 reads "value 5".
QString first_difference(const FixtureMismatch& mismatch)
{
    const auto fixture = [](const std::optional<FixtureAddress>& address) {
        return address ? described(*address) : QStringLiteral("none");
    };
    return QStringLiteral("First difference: %1 value %2: %3 in wyg.xml, %4 in corrected.xml.")
        .arg(attribute_name(mismatch.pan), QString::number(mismatch.place + 1), fixture(mismatch.in_reference),
             fixture(mismatch.in_corrected));
}

// "Fixture 507 is only in corrected.xml.": a fixture that makes the
// exports differ, named as the checks name it.
QString culprit(const MismatchCulprit& culprit)
{
    const QString fixture = culprit.fixture.console_name();
    // The last kind breaks out to the return at the end, so the function returns a text on every
    // path. As there is no default, a compiler can warn when a kind is added without a case.
    switch (culprit.kind) {
    case MismatchCulprit::Kind::OnlyInReference:
        return fixture % QLatin1String(" is only in wyg.xml.");
    case MismatchCulprit::Kind::OnlyInCorrected:
        return fixture % QLatin1String(" is only in corrected.xml.");
    case MismatchCulprit::Kind::NoneInCorrected:
        return fixture % QLatin1String(" has no ") % attribute_name(culprit.pan) % QLatin1String(" in corrected.xml.");
    case MismatchCulprit::Kind::NoneInReference:
        break;
    }
    return fixture % QLatin1String(" has no ") % attribute_name(culprit.pan) % QLatin1String(" in wyg.xml.");
}

// The lines after the first difference: its culprits, or the one line for
// exports that differ only in their order.
QStringList culprits(const FixtureMismatch& mismatch)
{
    // A pure change of order has no single fixture to blame, so one sentence replaces the list.
    if (mismatch.reordered())
        return {QStringLiteral("wyg.xml and corrected.xml hold the same fixtures in another order.")};
    QStringList lines;
    for (const MismatchCulprit& each : mismatch.culprits)
        lines << culprit(each);
    // The mismatch may name just some of the culprits and give the rest as a count; that count
    // becomes the closing line.
    if (mismatch.more_culprits > 0)
        lines << QStringLiteral("And %1 more.").arg(mismatch.more_culprits);
    return lines;
}

QString cannot_enter(const QString& folder)
{
    return QStringLiteral("Cannot enter %1.").arg(folder);
}

QString value_place(const QString& file, long long line)
{
    // Ends in a colon and a space, because read_stop puts the rest of its sentence straight after
    // it. The line goes in as a string so that the one-pass form of arg() can be used, which
    // leaves a "%2" in a file name alone.
    return QStringLiteral("%1, line %2: ").arg(file, QString::number(line));
}

QString id_word(ReadStop::IdKind kind)
{
    switch (kind) {
    case ReadStop::IdKind::Fixture:
        return kind_word(FixtureAddress::Kind::Fixture);
    case ReadStop::IdKind::Channel:
        return kind_word(FixtureAddress::Kind::Channel);
    case ReadStop::IdKind::Head:
        break;
    }
    return QStringLiteral("head");
}

// "Fix Id= 111.2" or "Chan Id= 31": a listing line's start.
QLatin1String listed(FixtureAddress::Kind kind)
{
    return kind == FixtureAddress::Kind::Fixture ? QLatin1String("Fix Id= ") : QLatin1String("Chan Id= ");
}

// "Fix ID: 111.2 = 2.5", with the mark for an offset of 0.
QString offset_line(const FixtureAddress& fixture, double offset)
{
    // Built in one piece of its exact size, as the listing lines are.
    QString text =
        (fixture.kind() == FixtureAddress::Kind::Fixture ? QLatin1String("Fix ID: ") : QLatin1String("Chan ID: "))
        % fixture.number() % QLatin1String(" = ") % QLatin1String(console_xml::value_text(offset).c_str());
    // An exact comparison: 0.001 gets no mark, however small it is.
    if (offset == 0) // negative zero too
        return text % QLatin1String("     - will be not included in macro");
    return text;
}

QString flip_advice()
{
    return QStringLiteral("An offset cannot carry a flip to the fixture's other positions: focus these fixtures "
                          "again from their reference position without flipping, store the copy again and export it "
                          "as corrected.xml.");
}

QString macro_directory(const QString& folder)
{
    return QStringLiteral("Macro directory: ") + folder;
}

QString macro_saved()
{
    return QStringLiteral("Macrofile created and saved. Import macro Brantel.xml on console and run to set offsets.");
}

// "Preset 2 of 3:", where an export holds several, with the name the
// export gives it: `Preset 2 of 3: "Stage left"`.
QString preset_of(int preset, int presets, const std::optional<QString>& name)
{
    // `preset` counts from 0 and is shown from 1. The name is joined on afterwards instead of
    // passing through arg(), so percent signs in it stay as they are.
    const QString head = QStringLiteral("Preset %1 of %2:").arg(QString::number(preset + 1), QString::number(presets));
    return name ? head % QLatin1Char(' ') % quoted(*name) : head;
}

// Each preset's listing lines, under its number where there are several;
// the lines are made from the record's listings when they are shown.
void listings(RunReport& report, const QVector<PresetListing>& listings, const QVector<std::optional<QString>>& names,
              int presets)
{
    // The heading's total is `presets`, not the number of listings, and a lone preset gets no
    // heading.
    for (int i = 0; i < listings.size(); ++i) {
        if (presets > 1)
            report << preset_of(i, presets, names.value(i));
        // The function below captures the listing by value. It runs when a line is shown, long
        // after this call, and by then rendered() has moved the record elsewhere; a captured
        // reference would dangle. names.value(i) above gives an unset name where the list of names
        // is too short.
        const PresetListing& listing = listings.at(i);
        report.append_made(listing.size(), [listing](qsizetype line) {
            return listing_line(listing.fixture(line), listing.pan(line), listing.value(line));
        });
    }
}

QString presets_differ(int in_reference, int in_corrected)
{
    return QStringLiteral("wyg.xml and corrected.xml hold position values of %1 and %2 presets: export the same "
                          "presets in the same order, once as wyg and once as corrected.")
        .arg(QString::number(in_reference), QString::number(in_corrected));
}

QString other_fixtures(int preset, int presets)
{
    return QStringLiteral("Preset %1 of %2 holds other fixtures in wyg.xml than in corrected.xml.")
        .arg(QString::number(preset + 1), QString::number(presets));
}

QStringList mispaired(const OffsetJudgement& judged)
{
    // Two entries: the numbers that led to the refusal, then what to do. Single fixtures are not
    // named here, and offsets_and_findings adds no finding lines after them.
    return {QStringLiteral("%1 of %2 fixtures held by several presets cannot be fitted by one offset to within 5 "
                           "degrees.")
                .arg(QString::number(judged.missed_by_far), QString::number(judged.held_by_several)),
            QStringLiteral("The presets pair by their order in the exports: export the corrected copies in the order "
                           "of the reference presets. If the order is right, the rig differs by more than an offset "
                           "corrects: focus those presets again instead.")};
}

// The findings' lines in the report's order; each fixture's first one is
// noted in `shown`, its line counted within these lines. A flip refuses the
// run: its lines stand alone, pair by pair, each in PAN order. Otherwise
// each fixture with PAN gives its pan checks in PAN order, the tilt checks
// follow in TILT order, and last the fixtures that one offset cannot fit, as
// they first appear.
QStringList finding_lines(const OffsetJudgement& judged, RunEnd end, RunOutcome& shown)
{
    using Kind = Finding::Kind;
    // A fixture's index here is also its index in `shown.lines` and `shown.first_findings`, so
    // both must already have the size of this list.
    const QVector<FixtureRecord>& fixtures = judged.fixtures;
    QStringList lines;
    // Words one finding and, if it is the fixture's first, notes where it stands. A negative
    // `finding` means none noted so far, so later findings add lines but leave the note alone. The
    // number is the place in `lines`: the third line added is noted as 2, and offsets_and_findings
    // shifts it later.
    const auto add = [&](int index, const Finding& found) {
        lines << finding(fixtures.at(index), found, judged.presets);
        if (shown.lines.at(index).finding < 0) {
            shown.lines[index].finding = int(lines.size()) - 1;
            shown.first_findings[index] = lines.last();
        }
    };
    // Gives a function that adds a fixture's findings of one kind that pass a test. `kind` is
    // copied because the parameter is gone once each_of returns. `wanted` is held by reference and
    // may be a temporary, as in the flip loop, so the result has to be called within the same
    // expression and not stored.
    const auto each_of = [&](Kind kind, auto&& wanted) {
        return [&, kind](int index) {
            for (const Finding& found : fixtures.at(index).findings)
                if (found.kind == kind && wanted(found))
                    add(index, found);
        };
    };
    const auto any = [](const Finding&) { return true; };
    // The preset loop is the outer one, which groups the flips by pair: with two fixtures flipped
    // in both of two presets, the order is first and second fixture for preset 1, then both again
    // for preset 2.
    if (end == RunEnd::Flipped) {
        for (int preset = 0; preset < judged.presets; ++preset)
            for (int i = 0; i < judged.pan_off.size(); ++i)
                each_of(Kind::Flip, [preset](const Finding& found) { return found.preset == preset; })(i);
    } else if (end != RunEnd::Mispaired) {
        // The places in PAN order serve directly as fixture indexes, which holds only while the
        // fixtures with PAN come first in the list, in that order. The three pan kinds are taken
        // in one pass, so a fixture's pan lines stay together in the order its findings are
        // stored.
        for (int i = 0; i < judged.pan_off.size(); ++i)
            for (const Finding& found : fixtures.at(i).findings)
                if (found.kind == Kind::WholeTurns || found.kind == Kind::HalfTurn || found.kind == Kind::LargePan)
                    add(i, found);
        // Places in TILT order are not fixture indexes: by_tilt turns one into the other.
        for (int i = 0; i < judged.tilt_off.size(); ++i)
            each_of(Kind::LargeTilt, any)(judged.by_tilt.at(i));
        // Runs over the whole list, not just the fixtures with PAN, so one that has tilt alone is
        // reported too.
        for (int i = 0; i < fixtures.size(); ++i)
            each_of(Kind::Unfit, any)(i);
    }
    return lines;
}

// "Offset PAN for:" and its lines, an empty line, "Offset TILT for:" and its
// lines, made from the fixtures when they are shown; notes in `shown` where
// each fixture's offset lines stand.
void append_offset_lines(const OffsetJudgement& judged, RunReport& report, RunOutcome& shown)
{
    // The fixtures are noted: the lines made of them share them from here.
    const QVector<FixtureRecord> noted = judged.fixtures;
    report << offset_pan_for;
    // Returns the report line of the first PAN offset. The i-th line is made from the i-th
    // fixture, which again needs the fixtures with PAN to lead the list.
    const qsizetype pan_lines_at = report.append_made(judged.pan_off.size(), [noted](qsizetype i) {
        return offset_line(noted.at(i).fixture, noted.at(i).pan_offset);
    });
    // An empty line and a heading, so the tilt lines start two lines after the last pan line.
    report << QString() << offset_tilt_for;
    const qsizetype tilt_lines_at =
        report.append_made(judged.tilt_off.size(), [noted, by_tilt = judged.by_tilt](qsizetype i) {
            const FixtureRecord& fixture = noted.at(by_tilt.at(i));
            return offset_line(fixture.fixture, fixture.tilt_offset);
        });
    for (int i = 0; i < judged.pan_off.size(); ++i)
        shown.lines[i].pan = int(pan_lines_at) + i;
    // The line follows TILT order but is noted under the fixture's own index, so a fixture with
    // both attributes has both lines in one record.
    for (int i = 0; i < judged.tilt_off.size(); ++i)
        shown.lines[judged.by_tilt.at(i)].tilt = int(tilt_lines_at) + i;
}

void offsets_and_findings(const OffsetJudgement& judged, RunReport& report, RunEnd end, RunOutcome& shown)
{
    // Comes before the two calls that write into these lists by fixture index; without the resize
    // those writes would run past the end.
    shown.lines.resize(judged.fixtures.size());
    shown.first_findings.resize(judged.fixtures.size());
    append_offset_lines(judged, report, shown);
    // The offsets are still listed, but no finding is worded, so the fixtures get no finding line.
    if (end == RunEnd::Mispaired) {
        report << QString() << mispaired(judged);
        return;
    }
    // Made before anything is added to the report, because whether there are lines decides if the
    // heading is written.
    const QStringList lines = finding_lines(judged, end, shown);
    qsizetype first_finding_line = 0;
    // Flips stand without the heading, as there is no macro to run, and the advice that applies to
    // them all follows once.
    if (end == RunEnd::Flipped) {
        report << QString();
        first_finding_line = report.append(lines);
        report << flip_advice();
    } else if (!lines.isEmpty()) {
        report << QString() << check_before_running;
        first_finding_line = report.append(lines);
    }
    // The findings' lines were counted among themselves: now the report
    // says where they stand.
    for (FixtureLines& fixture : shown.lines)
        if (fixture.finding >= 0)
            fixture.finding += int(first_finding_line);
}

} // namespace

namespace {

// The report of `record`, and in `shown` where it shows each fixture.
RunReport report(const RunRecord& record, RunOutcome& shown)
{
    // These two ends give a report of their own, without headings or listings. The others share
    // the build-up below, which returns as soon as it has told why the run went no further.
    switch (record.end) {
    case RunEnd::LoadFailed:
        return RunReport(load_failure(record.failed_file, load_reason(record.load_failure)));
    case RunEnd::FolderNotEntered:
        return RunReport({cannot_enter(record.folder)});
    default:
        break;
    }
    RunReport report;
    const OffsetJudgement& judged = record.judged;
    report << short_separator << QString() << original;
    // Told before any listing, so this report has just the heading and the two counts.
    if (record.end == RunEnd::PresetsDiffer) {
        report << presets_differ(record.reference_presets, record.corrected_presets);
        return report;
    }
    listings(report, record.reference_listing, record.reference_names, record.reference_presets);
    // When the corrected export was not read, its heading is left out too, instead of standing
    // over nothing.
    if (record.corrected_read) {
        report << short_separator << QString() << corrected;
        listings(report, record.corrected_listing, record.corrected_names, record.corrected_presets);
    }
    // Comes after the listings, so that the values read before the stop are still shown above the
    // reason for it.
    if (record.stop) {
        report << read_stop(*record.stop);
        return report;
    }
    report << short_separator << QString();
    // The preset is named only where there are several. The general message comes first, then the
    // first differing place, then the fixtures behind it.
    if (record.end == RunEnd::FixturesDiffer) {
        if (record.reference_presets > 1)
            report << other_fixtures(record.mismatch.preset, record.reference_presets);
        report << fixtures_differ() << first_difference(record.mismatch) << culprits(record.mismatch) << QString()
               << credits;
        return report;
    }

    report << presets_ok;
    // Also fills `shown`. The ends handled above return before this point, so their outcomes carry
    // no fixture lines.
    offsets_and_findings(judged, report, record.end, shown);
    // A refused run shows its offsets and the reason but nothing about a macro.
    if (record.end == RunEnd::Flipped || record.end == RunEnd::Mispaired) {
        report << QString() << credits;
        return report;
    }

    const MacroWrite& macro = record.macro;
    // The folder can be known even though saving failed, so it is shown on its own condition and
    // the failure, if there is one, follows it.
    if (!macro.folder.isEmpty())
        report << QString() << long_separator << QString() << macro_directory(macro.folder);
    if (macro.failure) {
        report << macro_failure(*macro.failure);
        return report;
    }
    report << macro_saved() << QString() << credits;
    return report;
}

} // namespace

RunOutcome rendered(RunRecord record)
{
    RunOutcome shown;
    // report() writes the fixtures' lines into `shown` while it builds the text, and its return
    // value is then stored in the same object.
    shown.report = report(record, shown);
    shown.button_text = button_text(record.end);
    shown.button_enabled = record.can_run_again();
    // Moved last, because the report, the button's text and its state are all read from `record`
    // first. The lines made later work on their own copies, so the move does not disturb them.
    shown.record = std::move(record);
    return shown;
}

QString button_text(RunEnd end)
{
    // Any end other than Completed shares one text, whatever stopped the run.
    return end == RunEnd::Completed ? completed : not_completed;
}

// `value` goes in as the text it is given, neither parsed nor rounded. A fixture 111.2 with PAN
// and "12.5" reads "Fix Id= 111.2 PAN= 12.5".
QString listing_line(const FixtureAddress& fixture, bool pan, QStringView value)
{
    // Built in one piece of its exact size: appending piece by piece leaves
    // room to grow in each of a few hundred thousand lines.
    return listed(fixture.kind()) % fixture.number() % QLatin1Char(' ')
           % (pan ? QLatin1String("PAN") : QLatin1String("TILT")) % QLatin1String("= ") % value;
}

namespace {

// What was wrong with an export that could not be loaded; mostly the
// parser's own words.
QString load_problem(const LoadFailure& failure)
{
    using Kind = LoadFailure::Kind;
    switch (failure.kind) {
    // For these two kinds the failure brings its own reason, which is passed on as it stands; the
    // kinds below have fixed sentences.
    case Kind::NotOpened:
    case Kind::NotRead:
        return failure.reason;
    case Kind::OutOfMemory:
        return QStringLiteral("The file is too large to read.");
    case Kind::UnknownEncoding:
        return QStringLiteral("Its declaration names the encoding \"%1\", which is not read; export it from the "
                              "console again.")
            .arg(failure.encoding);
    case Kind::Truncated:
        return QStringLiteral("Premature end of document.");
    case Kind::NoElement:
        return QStringLiteral("No document element found.");
    case Kind::ExtraContent:
        return QStringLiteral("Extra content at end of document.");
    case Kind::UnknownMarkup:
        return QStringLiteral("Could not determine tag type.");
    case Kind::BadDeclaration:
        return QStringLiteral("Error parsing document declaration/processing instruction.");
    case Kind::BadComment:
        return QStringLiteral("Error parsing comment.");
    case Kind::BadCdata:
        return QStringLiteral("Error parsing CDATA section.");
    case Kind::BadDoctype:
        return QStringLiteral("Error parsing document type declaration.");
    case Kind::BadText:
        return QStringLiteral("Error parsing PCDATA section.");
    case Kind::BadStartTag:
        return QStringLiteral("Error parsing start element tag.");
    case Kind::BadAttribute:
        return QStringLiteral("Error parsing element attribute.");
    case Kind::AttributeTwice:
        return QStringLiteral("Attribute redefined.");
    case Kind::BadEndTag:
        return QStringLiteral("Error parsing end element tag.");
    case Kind::TagMismatch:
        return QStringLiteral("Start-end tags mismatch.");
    }
    // Reached only when the kind matches no case above; the message then ends after the file or
    // the place.
    return {};
}

} // namespace

QString load_reason(const LoadFailure& failure)
{
    if (failure.line == 0)
        return failure.file + QStringLiteral(": ") + load_problem(failure);
    return QStringLiteral("%1, line %2, column %3: %4")
        .arg(failure.file, QString::number(failure.line), QString::number(failure.column), load_problem(failure));
}

// Messages about a whole export start with the file's name, those about one value with file and
// line. `stop.fixture` has to be set for NoAngle, NoValue, NotANumber and BeyondRange, where it is
// read without a check.
QString read_stop(const ReadStop& stop)
{
    using Kind = ReadStop::Kind;
    const QString& file = stop.file;
    const QString place = value_place(file, stop.line);
    const QString attribute = attribute_name(stop.pan);
    switch (stop.kind) {
    case Kind::NestedTooDeeply:
        return QStringLiteral("%1: its Preset, Values and Channels elements are nested so deeply that reading them "
                              "would take more than %2 steps; a console export nests none of them.")
            .arg(file, QString::number(stop.count));
    case Kind::SharedPositions:
        return QStringLiteral("%1 holds positions stored per fixture type or for all fixtures (a Global or "
                              "Universal preset), not per fixture; store them as a Selective preset and export that.")
            .arg(file);
    case Kind::NoPositions:
        return QStringLiteral("%1 holds no PAN or TILT values; export the position preset, once as wyg and once as "
                              "corrected.")
            .arg(file);
    case Kind::ForeignId:
        return QStringLiteral("%1 names %2 %3, which is not a number the console writes; export the preset from "
                              "the console again.")
            .arg(file, id_word(stop.id_kind), quoted(stop.text));
    case Kind::NoAngle:
        return QStringLiteral("%1 holds %2 value %3 for %4, which is no angle the console writes; export the preset "
                              "from the console again.")
            .arg(file, attribute, stop.text, described(*stop.fixture));
    case Kind::NoId:
        // arg() belongs to the literal alone and is done before the joining, so percent signs in
        // the file name within `place` are not taken for markers.
        return place + QStringLiteral("a %1 value has no fixture_id and no channel_id.").arg(attribute);
    case Kind::NoValue:
        return place + QStringLiteral("the %1 value of %2 has no Value.").arg(attribute, described(*stop.fixture));
    // Both kinds share the sentence at the end and differ just in the clause chosen for `what`.
    case Kind::NotANumber:
    case Kind::BeyondRange:
        break;
    }
    const QString what = stop.kind == Kind::BeyondRange ? QStringLiteral("which is beyond the range of a number")
                                                        : QStringLiteral("which is not a decimal number");
    // A console writes every value it exports as a plain decimal number: a
    // value such as "12,5" was changed after the export, so a new export is
    // the way on.
    return place
           + QStringLiteral("the %1 value of %2 is %3, %4; export the preset from the console again.")
                 .arg(attribute, described(*stop.fixture), quoted(stop.text), what);
}

QString finding(const FixtureRecord& fixture, const Finding& found, int presets)
{
    // The finding gives the measured numbers, the fixture its name and the offset it ends up with.
    // The part about the preset starts with its own space, so the sentence closes up properly when
    // it is empty. HalfTurn, LargePan and LargeTilt do not name a preset.
    const QString name = fixture.fixture.console_name();
    // Where the exports hold several presets, a pair's own finding names it.
    const QString in_preset =
        presets > 1
            ? QStringLiteral(" in preset %1 of %2").arg(QString::number(found.preset + 1), QString::number(presets))
            : QString();
    switch (found.kind) {
    case Finding::Kind::Flip:
        return QStringLiteral("%1 was focused through the other side%2: pan offset %3, tilt from %4 to %5.")
            .arg(name, in_preset, judged(found.offset), judged(found.reference_tilt), judged(found.corrected_tilt));
    // Three different numbers: how far pan moved, the offset that points the same way, and the
    // fixture's own pan offset, which is what the macro sets. A move of 370 and an offset of 10,
    // for instance, point the same way.
    case Finding::Kind::WholeTurns:
        return QStringLiteral("%1: pan moved by %2%3, the same direction as %4; the macro sets %5.")
            .arg(name, judged(found.moved), in_preset, judged(found.offset), judged(fixture.pan_offset));
    case Finding::Kind::HalfTurn:
        return QStringLiteral("%1: pan offset %2, about half a turn: is the fixture hung the other way round?")
            .arg(name, judged(found.offset));
    case Finding::Kind::LargePan:
        return QStringLiteral("%1: pan offset %2, more than a focus correction.").arg(name, judged(found.offset));
    // Here `offset` holds how far the fit misses, in degrees, and is rounded to two places instead
    // of one. found.presets counts the presets of this fixture, `presets` those of the export, so
    // the message can read "its 2 presets" and "preset 3 of 3".
    case Finding::Kind::Unfit:
        return QStringLiteral("%1: one offset fits its %2 presets only to %3 degrees, worst in preset %4 of %5.")
            .arg(name, QString::number(found.presets),
                 QString::fromStdString(console_xml::value_text(console_xml::decimal_round(found.offset, 2))),
                 QString::number(found.preset + 1), QString::number(presets));
    case Finding::Kind::LargeTilt:
        break;
    }
    return QStringLiteral("%1: tilt offset %2, more than a focus correction.").arg(name, judged(found.offset));
}

QString macro_failure(const MacroFailure& failure)
{
    // What `path` means depends on the kind: the folder where the search began, the macro folder,
    // or the macro file. NoFolder has no use for `reason`, as its sentence already says what was
    // looked for.
    switch (failure.kind) {
    case MacroFailure::Kind::NoFolder:
        return QStringLiteral("No macro folder found: looked for a folder named gma2 in %1 and in every folder above "
                              "it. Keep the exports on the console's USB stick, which has one.")
            .arg(failure.path);
    case MacroFailure::Kind::CannotEnter:
        return QStringLiteral("Cannot enter the macro folder %1: %2.").arg(failure.path, failure.reason);
    case MacroFailure::Kind::CannotSave:
        break;
    }
    return QStringLiteral("Cannot save the macro file %1: %2.").arg(failure.path, failure.reason);
}

} // namespace run_texts
