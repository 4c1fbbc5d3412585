#include "offset_macro.h"

#include "console_xml/document_frame.h"
#include "console_xml/ma2_macro.h"
#include "console_xml/value_text.h"
#include "macro_folder.h"
#include "platform.h"
#include "run_texts.h"

#include <QDir>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <system_error>

namespace {

// A macro the run writes: its file in the macro folder and the name the
// console shows in its macro pool.
struct MacroKind {
    QString file;
    std::string name;
    // The reset macro sets each listed offset back to 0, the state the
    // exports were taken in.
    bool reset = false;
};

const MacroKind offset_macro{QStringLiteral("Brantel.xml"), "AUTO SET OFFSETS - BRANTEL 2.4", false};
const MacroKind reset_macro{QStringLiteral("Brantel_reset.xml"), "RESET OFFSETS - BRANTEL 2.4", true};

// A macro is written under this name first and renamed when whole, so that
// the console never finds half a macro and an older one survives a failure.
QString partial_file(const MacroKind& macro)
{
    return macro.file + QStringLiteral(".part");
}

std::filesystem::path fs_path(const QString& path)
{
    return std::filesystem::u8path(path.toStdString());
}

QString reason(const std::error_code& error)
{
    return QString::fromStdString(error.message());
}

// The macro writer puts text into the file as it is: the command text must
// arrive escaped, or a fixture id such as "A&B" would break the document.
QString escaped(const QString& text)
{
    QString out = text;
    out.replace(QLatin1Char('&'), QLatin1String("&amp;"));
    out.replace(QLatin1Char('<'), QLatin1String("&lt;"));
    out.replace(QLatin1Char('>'), QLatin1String("&gt;"));
    return out;
}

bool has_control_character(const QString& text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.category() == QChar::Other_Control; });
}

// The command lines of both passes, TILT first, handed to `write` as the
// line index, the assignment ("Assign Fixture 111.2 /panoffset=") and the
// offset: the macro writes the offset's text after the assignment, the reset
// macro writes 0 there. The line index counts every fixture of both tables,
// so the places of zero offsets are skipped. Made afresh for each macro
// rather than kept: with a hundred thousand fixtures they would hold tens of
// megabytes.
template <typename Write>
void for_each_macro_line(const PositionTable& tilt_off, const PositionTable& pan_off, Write write)
{
    long long line_nr = 0;
    auto pass = [&](const PositionTable& offsets, const QString& keyword) {
        for (int i = 0; i < offsets.size(); ++i, ++line_nr) {
            const double offset = offsets.value_at(i);
            if (offset == 0)
                continue;
            const FixtureAddress& fixture = offsets.address_at(i);
            const QString assignment = QStringLiteral("Assign ") + fixture.keyword() + QLatin1Char(' ')
                                       + escaped(fixture.number()) + QStringLiteral(" /") + keyword + QLatin1Char('=');
            write(console_xml::value_text(line_nr), assignment.toStdString(), offset);
        }
    };
    pass(tilt_off, QStringLiteral("tiltoffset"));
    pass(pan_off, QStringLiteral("panoffset"));
}

// A fixture id or head that holds a line break or another control character
// would split a command across lines of the macro.
const FixtureAddress* unwritable_fixture(const PositionTable& offsets)
{
    for (int i = 0; i < offsets.size(); ++i)
        if (offsets.value_at(i) != 0 && has_control_character(offsets.address_at(i).number()))
            return &offsets.address_at(i);
    return nullptr;
}

struct SaveFailure {
    QString file; // the name in the macro folder that failed
    QString reason;
};

// Writes `macro` in the working directory, under its partial name first,
// and puts it in place whole and synced to the device. On a failure, the
// step's file and the operating system's reason; the partial file is gone
// again, an older macro untouched (unless only the folder sync failed, after
// the rename).
std::optional<SaveFailure> save_macro_file(const MacroKind& macro, const PositionTable& tilt_off,
                                           const PositionTable& pan_off)
{
    const QString partial = partial_file(macro);
    // Held open, the macro reaches the stick in a few large writes instead of
    // an open, append and close per line.
    std::optional<console_xml::KeptOpen> kept;
    try {
        kept.emplace(partial.toStdString());
    } catch (const console_xml::FileError& failure) {
        // Whatever stands under that name was not made by this run.
        return SaveFailure{partial, QString::fromStdString(failure.reason())};
    }
    auto failed = [&](const QString& file, const QString& why) {
        kept.reset();
        std::error_code ignored;
        std::filesystem::remove(fs_path(partial), ignored);
        return SaveFailure{file, why};
    };
    try {
        console_xml::MA2Macro writer(partial.toStdString(), "created with brantel 2.4");
        writer.macro_start(1, macro.name);
        for_each_macro_line(
            tilt_off, pan_off, [&](const std::string& index, const std::string& assignment, double offset) {
                writer.macro_line(index, assignment + (macro.reset ? "0" : console_xml::value_text(offset)));
            });
        writer.macro_end();
        writer.close_file();
        kept->close();
    } catch (const console_xml::FileError& failure) {
        return failed(partial, QString::fromStdString(failure.reason()));
    }
    QString why = platform::sync_file_to_device(partial);
    if (!why.isEmpty())
        return failed(partial, why);
    why = platform::replace_file_durably(partial, macro.file);
    if (!why.isEmpty())
        return failed(macro.file, why);
    return std::nullopt;
}

} // namespace

bool write_offset_macro(const PositionTable& tilt_off, const PositionTable& pan_off, QStringList& report)
{
    for (const PositionTable* offsets : {&tilt_off, &pan_off}) {
        if (const FixtureAddress* fixture = unwritable_fixture(*offsets)) {
            report << QStringLiteral("Cannot write the macro: the %1 id \"%2\" holds a line break or another "
                                     "control character, which a macro line cannot carry.")
                          .arg(fixture->kind_word(), fixture->number());
            return false;
        }
    }
    const QString working_directory = QDir::currentPath();
    const MacroFolder folder = locate_macro_folder(working_directory, platform::has_drive_letters());
    if (folder.path.isEmpty()) {
        report << folder.failure;
        return false;
    }
    report << QString() << run_texts::long_separator << QString() << QStringLiteral("Macro directory: ") + folder.path;

    std::error_code error;
    std::filesystem::create_directories(fs_path(folder.path), error);
    if (!error)
        std::filesystem::current_path(fs_path(folder.path), error);
    if (error) {
        report << QStringLiteral("Cannot enter the macro folder %1: %2.").arg(folder.path, reason(error));
        return false;
    }

    // The way back first: once Brantel.xml is on the stick, so is the macro
    // that undoes it.
    for (const MacroKind* macro : {&reset_macro, &offset_macro}) {
        if (const std::optional<SaveFailure> failure = save_macro_file(*macro, tilt_off, pan_off)) {
            report << QStringLiteral("Cannot save the macro file %1: %2.")
                          .arg(QDir::toNativeSeparators(QDir(folder.path).filePath(failure->file)), failure->reason);
            QDir::setCurrent(working_directory);
            return false;
        }
    }
    report << QStringLiteral(
        "Macrofile created and saved. Import macro Brantel.xml on console and run to set offsets.");
    return true;
}
