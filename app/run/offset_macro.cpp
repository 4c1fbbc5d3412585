#include "run/offset_macro.h"

#include "console_xml/document_frame.h"
#include "console_xml/ma2_macro.h"
#include "console_xml/value_text.h"
#include "run/brantel_version.h"
#include "run/export_file.h"
#include "run/file_path.h"
#include "run/macro_folder.h"
#include "run/platform.h"

#include <QDir>
#include <QStringBuilder>

#include <charconv>
#include <cmath>
#include <filesystem>
#include <iterator>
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

const MacroKind offset_macro{QStringLiteral("Brantel.xml"), "AUTO SET OFFSETS - BRANTEL " BRANTEL_VERSION, false};
const MacroKind reset_macro{QStringLiteral("Brantel_reset.xml"), "RESET OFFSETS - BRANTEL " BRANTEL_VERSION, true};
const MacroKind restore_macro{QStringLiteral("Brantel_restore.xml"), "RESTORE OFFSETS - BRANTEL " BRANTEL_VERSION,
                              false};

QString reason(const std::error_code& error)
{
    return QString::fromStdString(error.message());
}

// "Assign Fixture 111.2 /panoffset=", before the value, in ASCII: the
// keyword, the address's digits and the option.
void append_assignment(std::string& command, const MacroLine& line)
{
    command.append("Assign ").append(line.fixture.keyword_ascii()).append(" ").append(line.fixture.digits());
    command.append(line.pan ? " /panoffset=" : " /tiltoffset=");
}

QString assignment(const MacroLine& line)
{
    std::string command;
    append_assignment(command, line);
    return QString::fromLatin1(command.data(), qsizetype(command.size()));
}

// The value as the console's command line reads it, appended: the
// writer's own text, but in plain decimals where that text has an exponent.
// The console's manual writes every command-line value as a plain decimal
// and describes no exponent form, and a macro line goes through the same
// command-line parser as a typed command: "5e-05" might read as 5, or fail.
void append_command_value(std::string& text, double value)
{
    const std::string written = console_xml::value_text(value);
    if (written.find('e') == std::string::npos || !std::isfinite(value)) {
        text += written;
        return;
    }
    // The shortest digits that read back as the same number, in fixed form.
    char digits[400];
    const std::to_chars_result end =
        std::to_chars(std::begin(digits), std::end(digits), value, std::chars_format::fixed);
    text.append(digits, end.ptr);
}

// Writes `macro` into `folder` as every export is written (whole, synced,
// an older one replaced in one step); `write_lines(writer)` writes its lines.
template <typename WriteLines>
std::optional<SaveFailure> save_macro_file(const QString& folder, const MacroKind& macro, WriteLines write_lines)
{
    return save_export_file(folder, macro.file, [&](const std::string& partial_name) {
        console_xml::MA2Macro writer(partial_name, tool_showfile);
        writer.macro_start(1, macro.name);
        write_lines(writer);
        writer.macro_end();
        writer.close_file();
    });
}

MacroFailure cannot_save(const QString& macro_folder, const SaveFailure& failure)
{
    return {MacroFailure::Kind::CannotSave, QDir::toNativeSeparators(QDir(macro_folder).filePath(failure.file)),
            failure.reason};
}

// The lines of the offset macro, or of the reset macro, for these tables.
auto table_lines(const MacroKind& macro, const PositionTable& tilt_off, const PositionTable& pan_off)
{
    return [&macro, &tilt_off, &pan_off](console_xml::MA2Macro& writer) {
        // The command built as the bytes the writer takes, into one buffer
        // for all lines.
        std::string command;
        for_each_macro_line(tilt_off, pan_off, [&](long long line_nr, const MacroLine& line) {
            command.clear();
            append_assignment(command, line);
            if (macro.reset)
                command += '0';
            else
                append_command_value(command, line.offset);
            writer.macro_line(line_nr, command);
        });
    };
}

} // namespace

QString command_value_text(double value)
{
    std::string text;
    append_command_value(text, value);
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

QString macro_command(const MacroLine& line)
{
    return assignment(line) % command_value_text(line.offset);
}

QString reset_command(const MacroLine& line)
{
    return assignment(line) % QLatin1Char('0');
}

QString restore_command(const MacroLine& line, double value)
{
    return assignment(line) % (value == 0 ? QStringLiteral("0") : command_value_text(value));
}

QString restore_macro_file()
{
    return restore_macro.file;
}

std::optional<MacroFailure> write_restore_macro(const QString& macro_folder, const QStringList& commands)
{
    // A stick pulled since the run leaves no folder to write into.
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(fs_path(macro_folder), error);
    if (!error && !std::filesystem::is_directory(status))
        error = std::make_error_code(std::filesystem::exists(status) ? std::errc::not_a_directory
                                                                     : std::errc::no_such_file_or_directory);
    if (error)
        return MacroFailure{MacroFailure::Kind::CannotEnter, macro_folder, reason(error)};
    const std::optional<SaveFailure> failure =
        save_macro_file(macro_folder, restore_macro, [&commands](console_xml::MA2Macro& writer) {
            for (qsizetype i = 0; i < commands.size(); ++i)
                writer.macro_line(static_cast<long long>(i), commands.at(i).toStdString());
        });
    if (!failure)
        return std::nullopt;
    return cannot_save(macro_folder, *failure);
}

QVector<MacroLine> macro_lines(const PositionTable& tilt_off, const PositionTable& pan_off)
{
    QVector<MacroLine> lines;
    for_each_macro_line(tilt_off, pan_off, [&](long long, const MacroLine& line) { lines << line; });
    return lines;
}

MacroWrite write_offset_macro(const QString& exports_folder, const PositionTable& tilt_off,
                              const PositionTable& pan_off)
{
    const std::optional<QString> folder = locate_macro_folder(exports_folder, platform::has_drive_letters());
    if (!folder)
        return {QString(),
                MacroFailure{MacroFailure::Kind::NoFolder, QDir::toNativeSeparators(exports_folder), QString()}};

    std::error_code error;
    std::filesystem::create_directories(fs_path(*folder), error);
    if (!error && !std::filesystem::is_directory(fs_path(*folder), error) && !error)
        error = std::make_error_code(std::errc::not_a_directory);
    if (error)
        return {*folder, MacroFailure{MacroFailure::Kind::CannotEnter, *folder, reason(error)}};

    // The way back first: once Brantel.xml is on the stick, so is the macro
    // that undoes it.
    for (const MacroKind* macro : {&reset_macro, &offset_macro}) {
        if (const std::optional<SaveFailure> failure =
                save_macro_file(QDir::fromNativeSeparators(*folder), *macro, table_lines(*macro, tilt_off, pan_off)))
            return {*folder, cannot_save(*folder, *failure)};
    }
    return {*folder, std::nullopt};
}
