/*
 * Turns an offset judgement into two console import files, a group of the fixtures to check and a
 * layout of the placed fixtures. The entry point first makes the folder beside the macros, since
 * both files need it, then picks the fixtures to check and saves the group, then works out the
 * places and saves the layout. Both documents are built by small writer functions that get only a
 * file name and pass through the shared save step, which hands them a partial name. The outcome of
 * each file is kept separately in the result.
 */
#include "run/console_imports.h"

#include "console_xml/ma2_group.h"
#include "console_xml/ma2_layout.h"
#include "run/export_file.h"
#include "run/file_path.h"
#include "run/offset_layout.h"
#include "run/platform.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

const QString check_group_file = QStringLiteral("Brantel_check.xml");
const QString offsets_layout_file = QStringLiteral("Brantel_offsets.xml");

namespace {

// An older group is the tool's when its header names the tool.
const QByteArray own_showfile = QByteArrayLiteral("showfile=\"created with brantel ");

// The picture's orange, the colour of the fixtures to check, opaque
// (red, green, blue, alpha); the others keep the console's own background.
const std::string checked_background = "d64800ff";
const std::string plain_background = "00000000";

std::string id_of(const FixtureAddress& fixture)
{
    return fixture.id().toStdString();
}

// The head as the console's sub_index, "0" for the main head (no sub_index).
std::string head_of(const FixtureAddress& fixture)
{
    const std::optional<QString> head = fixture.head();
    return head ? head->toStdString() : std::string("0");
}

// "12.5", "-3", "0.07": hundredths of a grid unit as the layout's number.
std::string unit_text(long long hundredths)
{
    const bool negative = hundredths < 0;
    // The negation is done in unsigned arithmetic because the smallest long long has no positive
    // counterpart, and negating it as signed would overflow.
    const unsigned long long magnitude =
        negative ? 0ULL - static_cast<unsigned long long>(hundredths) : static_cast<unsigned long long>(hundredths);
    // The sign comes from the flag and not from the quotient: -7 / 100 is 0, so without it -7
    // would read "0.07" instead of "-0.07".
    std::string text = (negative ? "-" : "") + std::to_string(magnitude / 100);
    const unsigned long long rest = magnitude % 100;
    if (rest != 0) {
        // The tenths digit is written even when it is zero, the hundredths digit only when it is
        // not: 7 gives "0.07", 1250 gives "12.5", and 300 never gets here and stays "3".
        text += '.';
        text += char('0' + rest / 10);
        if (rest % 10 != 0)
            text += char('0' + rest % 10);
    }
    return text;
}

void write_group(const std::string& name, const OffsetJudgement& judged, const QVector<int>& checked)
{
    console_xml::MA2Group writer(name, tool_showfile);
    writer.group_start(1, "Brantel check");
    for (const int index : checked) {
        const FixtureAddress& fixture = judged.fixtures.at(index).fixture;
        if (fixture.kind() == FixtureAddress::Kind::Fixture)
            writer.group_obj_line(id_of(fixture), head_of(fixture));
        else
            writer.group_channel_obj_line(id_of(fixture), head_of(fixture));
    }
    writer.group_end();
    writer.close_file();
}

// Goes through `places` twice, as the document first declares its fixtures and then gives their
// objects; both passes keep the same order.
void write_layout(const std::string& name, const OffsetJudgement& judged, const QVector<LayoutPlace>& places)
{
    console_xml::MA2Layout writer(name, tool_showfile);
    writer.layout_start(1, "Brantel offsets");
    writer.layout_fix_declaration_start();
    for (const LayoutPlace& place : places) {
        const FixtureAddress& fixture = judged.fixtures.at(place.fixture).fixture;
        if (fixture.kind() == FixtureAddress::Kind::Fixture)
            writer.layout_fixture_declaration_line(id_of(fixture), head_of(fixture));
        else
            writer.layout_channel_declaration_line(id_of(fixture), head_of(fixture));
    }
    writer.layout_fixtures_declaration_close();
    writer.layout_data();
    writer.layout_fixture_obj_start();
    // One object serves all places. Each field set in the loop is set anew for every place, so
    // nothing carries over from the fixture before; the other fields keep their defaults.
    console_xml::LayoutFixtureObject object;
    for (const LayoutPlace& place : places) {
        const FixtureAddress& fixture = judged.fixtures.at(place.fixture).fixture;
        object.fixid = id_of(fixture);
        object.instance = head_of(fixture);
        object.center_x = unit_text(place.x_hundredths);
        object.center_y = unit_text(place.y_hundredths);
        object.bckgrnd = place.checked ? checked_background : plain_background;
        // Each element shows its fixture's id (show_id), as the default has it.
        if (fixture.kind() == FixtureAddress::Kind::Fixture)
            writer.layout_fixture_obj_line(object);
        else
            writer.layout_channel_obj_line(object);
    }
    writer.layout_fixture_obj_close();
    writer.layout_close();
    writer.close_file();
}

std::optional<ImportFailure> cannot_save(const QString& folder, const std::optional<SaveFailure>& failure)
{
    // No failure passes straight through, so the result of a save can be wrapped without a test at
    // the call.
    if (!failure)
        return std::nullopt;
    return ImportFailure{ImportFailure::Kind::CannotSave,
                         QDir::toNativeSeparators(QDir(folder).filePath(failure->file)), failure->reason};
}

// Whether the file at `path` begins as the tool's own exports begin.
bool written_by_the_tool(const QString& path)
{
    // A file that cannot be opened counts as not the tool's, which leaves it in place. The text
    // looked for stops before the version, so a group from any version of the tool matches,
    // provided the header lies within the first 512 bytes.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return file.read(512).contains(own_showfile);
}

// No group where nothing is to be checked, and none left from an earlier
// run, which would select the fixtures of other offsets. A group file that
// is not the tool's is left alone.
std::optional<ImportFailure> remove_older_group(const QString& folder, ConsoleImports& imports)
{
    const QString path = QDir(folder).filePath(check_group_file);
    if (!QFileInfo(path).isFile() || !written_by_the_tool(path))
        return std::nullopt;
    if (const std::optional<QString> why = platform::remove_file_durably(path))
        return ImportFailure{ImportFailure::Kind::CannotRemove, QDir::toNativeSeparators(path), *why};
    // Set only after the removal succeeded; having nothing to remove and leaving a foreign file
    // alone both return no failure with this still false.
    imports.older_group_removed = true;
    return std::nullopt;
}

} // namespace

QString ConsoleImports::group_path() const
{
    return QDir::toNativeSeparators(QDir(QDir::fromNativeSeparators(folder)).filePath(check_group_file));
}

QString ConsoleImports::layout_path() const
{
    return QDir::toNativeSeparators(QDir(QDir::fromNativeSeparators(folder)).filePath(offsets_layout_file));
}

// "D:\gma2\macros" has its last separator at index 7, so the first 8 characters, "D:\gma2\", are
// kept. Without any separator the index is -1, nothing is kept and the result is the relative
// "importexport". The path must not end in a separator, or the result would lie inside the macro
// folder.
QString importexport_folder(const QString& macro_folder)
{
    // The last separator of either kind ends the folder that holds macros.
    const qsizetype cut =
        std::max(macro_folder.lastIndexOf(QLatin1Char('\\')), macro_folder.lastIndexOf(QLatin1Char('/')));
    return macro_folder.left(cut + 1) + QStringLiteral("importexport");
}

QVector<int> checked_in_report_order(const OffsetJudgement& judged)
{
    using Kind = Finding::Kind;
    QVector<int> order;
    // One flag per fixture: a fixture with both a pan and a tilt finding stays at its pan place
    // and is not listed again.
    std::vector<bool> named(std::size_t(judged.fixtures.size()), false);
    const auto name = [&](int index, auto&& wanted) {
        const FixtureRecord& fixture = judged.fixtures.at(index);
        if (named[std::size_t(index)])
            return;
        for (const Finding& found : fixture.findings)
            if (wanted(found.kind)) {
                named[std::size_t(index)] = true;
                order << index;
                return;
            }
    };
    // The fixtures with PAN come first in the judgement, in PAN order.
    for (int i = 0; i < judged.pan_off.size(); ++i)
        name(i, [](Kind kind) { return kind == Kind::WholeTurns || kind == Kind::HalfTurn || kind == Kind::LargePan; });
    // Only the pan positions equal the fixture indices; a position in TILT order has to be
    // translated through by_tilt.
    for (int i = 0; i < judged.tilt_off.size(); ++i)
        name(judged.by_tilt.at(i), [](Kind kind) { return kind == Kind::LargeTilt; });
    for (int i = 0; i < judged.fixtures.size(); ++i)
        name(i, [](Kind kind) { return kind == Kind::Unfit; });
    return order;
}

ConsoleImports write_console_imports(const QString& macro_folder, const OffsetJudgement& judged)
{
    ConsoleImports imports;
    imports.folder = importexport_folder(macro_folder);
    // Qt's path calls work with forward slashes, while imports.folder stays in native form for
    // messages.
    const QString folder = QDir::fromNativeSeparators(imports.folder);

    std::error_code error;
    std::filesystem::create_directories(fs_path(folder), error);
    // Catches something of that name that is not a folder when the call above reported no error.
    // is_directory writes to `error` too, and the last test keeps its own reason from being
    // replaced by not_a_directory.
    if (!error && !std::filesystem::is_directory(fs_path(folder), error) && !error)
        error = std::make_error_code(std::errc::not_a_directory);
    if (error) {
        const ImportFailure failure{ImportFailure::Kind::CannotMakeFolder, imports.folder,
                                    QString::fromStdString(error.message())};
        // Neither file can be written without the folder, so both carry the same failure and the
        // counts stay 0.
        imports.group_failure = failure;
        imports.layout_failure = failure;
        return imports;
    }

    const QVector<int> checked = checked_in_report_order(judged);
    if (checked.isEmpty()) {
        imports.group_failure = remove_older_group(folder, imports);
    } else {
        imports.group_failure =
            cannot_save(folder, save_export_file(folder, check_group_file,
                                                 [&](const std::string& name) { write_group(name, judged, checked); }));
    }
    // Counts the fixtures to check even when saving failed; whether the group was written is told
    // by group_failure alone.
    imports.checked = int(checked.size());

    const QVector<LayoutPlace> places = offset_layout(judged);
    imports.layout_failure =
        cannot_save(folder, save_export_file(folder, offsets_layout_file,
                                             [&](const std::string& name) { write_layout(name, judged, places); }));
    imports.placed = int(places.size());
    return imports;
}
