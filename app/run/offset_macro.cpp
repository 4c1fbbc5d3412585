#include "offset_macro.h"

#include "console_xml/document_frame.h"
#include "console_xml/ma2_macro.h"
#include "console_xml/value_text.h"
#include "file_path.h"
#include "macro_folder.h"
#include "platform.h"

#include <QDir>
#include <QStringBuilder>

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
const MacroKind restore_macro{QStringLiteral("Brantel_restore.xml"), "RESTORE OFFSETS - BRANTEL 2.4", false};

// A macro is written under this name first and renamed when whole, so that
// the console never finds half a macro and an older one survives a failure.
QString partial_file(const MacroKind& macro)
{
    return macro.file + QStringLiteral(".part");
}

QString reason(const std::error_code& error)
{
    return QString::fromStdString(error.message());
}

// "Assign Fixture 111.2 /panoffset=", before the value.
QString assignment(const MacroLine& line)
{
    return QLatin1String("Assign ") % line.fixture.keyword() % QLatin1Char(' ') % line.fixture.number()
           % (line.pan ? QLatin1String(" /panoffset=") : QLatin1String(" /tiltoffset="));
}

struct SaveFailure {
    QString file; // the name in the macro folder that failed
    QString reason;
};

// Writes `macro` in the working directory, under its partial name first,
// and puts it in place whole and synced to the device; `write_lines(writer)`
// writes its lines. On a failure, the step's file and the operating
// system's reason; the partial file is gone again, an older macro untouched
// (unless only the folder sync failed, after the rename).
template <typename WriteLines>
std::optional<SaveFailure> save_macro_file(const MacroKind& macro, WriteLines write_lines)
{
    const QString partial = partial_file(macro);
    const QString& final_file = macro.file;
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
        write_lines(writer);
        writer.macro_end();
        writer.close_file();
        kept->close();
    } catch (const console_xml::FileError& failure) {
        return failed(partial, QString::fromStdString(failure.reason()));
    }
    if (const std::optional<QString> why = platform::sync_file_to_device(partial))
        return failed(partial, *why);
    if (const std::optional<QString> why = platform::replace_file_durably(partial, final_file))
        return failed(final_file, *why);
    return std::nullopt;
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
        for_each_macro_line(tilt_off, pan_off, [&](long long line_nr, const MacroLine& line) {
            writer.macro_line(line_nr, (macro.reset ? reset_command(line) : macro_command(line)).toStdString());
        });
    };
}

} // namespace

QString offset_text(const MacroLine& line)
{
    return QString::fromStdString(console_xml::value_text(line.offset));
}

QString macro_command(const MacroLine& line)
{
    return assignment(line) % QLatin1String(console_xml::value_text(line.offset).c_str());
}

QString reset_command(const MacroLine& line)
{
    return assignment(line) % QLatin1Char('0');
}

QString restored_text(double value)
{
    return value == 0 ? QStringLiteral("0") : QString::fromStdString(console_xml::value_text(value));
}

QString restore_command(const MacroLine& line, double value)
{
    return assignment(line) % restored_text(value);
}

std::optional<MacroFailure> write_restore_macro(const QString& macro_folder, const QStringList& commands)
{
    // Written from inside the folder, by plain names, as the run writes its
    // macros: the folder's path never passes through the writer.
    std::error_code error;
    const std::filesystem::path before = std::filesystem::current_path(error);
    if (!error)
        std::filesystem::current_path(fs_path(macro_folder), error);
    if (error)
        return MacroFailure{MacroFailure::Kind::CannotEnter, macro_folder, reason(error)};
    const std::optional<SaveFailure> failure =
        save_macro_file(restore_macro, [&commands](console_xml::MA2Macro& writer) {
            for (qsizetype i = 0; i < commands.size(); ++i)
                writer.macro_line(static_cast<long long>(i), commands.at(i).toStdString());
        });
    std::filesystem::current_path(before, error);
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

MacroWrite write_offset_macro(const PositionTable& tilt_off, const PositionTable& pan_off)
{
    const QString working_directory = QDir::currentPath();
    const std::optional<QString> folder = locate_macro_folder(working_directory, platform::has_drive_letters());
    if (!folder)
        return {QString(),
                MacroFailure{MacroFailure::Kind::NoFolder, QDir::toNativeSeparators(working_directory), QString()}};

    std::error_code error;
    std::filesystem::create_directories(fs_path(*folder), error);
    if (!error)
        std::filesystem::current_path(fs_path(*folder), error);
    if (error)
        return {*folder, MacroFailure{MacroFailure::Kind::CannotEnter, *folder, reason(error)}};

    // The way back first: once Brantel.xml is on the stick, so is the macro
    // that undoes it.
    for (const MacroKind* macro : {&reset_macro, &offset_macro}) {
        if (const std::optional<SaveFailure> failure =
                save_macro_file(*macro, table_lines(*macro, tilt_off, pan_off))) {
            QDir::setCurrent(working_directory);
            return {*folder, cannot_save(*folder, *failure)};
        }
    }
    return {*folder, std::nullopt};
}
