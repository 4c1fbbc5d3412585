/*
 * Turns what a run has found into the sentences its user reads, by filling a fixed English text
 * with the caller's values and returning a new string. No function keeps state, so they can be
 * called in whatever order suits. Numbers get their text from console_xml::value_text and fixtures
 * describe themselves through FixtureAddress. Lines about a value that cannot be read start with a
 * place, in the form value_place builds. Text taken from an export is set between quotes, so that
 * the reader sees where it starts and ends.
 */
#include "run_texts.h"

#include "console_xml/value_text.h"

#include <QStringBuilder>

namespace run_texts {

namespace {

// How a number shows in a check or flip line: rounded to one place, so that
// 30.05 is "30.1" and -0.04 is "-0.0".
QString judged(double value)
{
    return QString::fromStdString(console_xml::value_text(console_xml::decimal_round(value, 1)));
}

// Nothing inside the text is escaped, and an empty one shows as a bare pair of quotes. The view is
// copied into the returned QString, so the result does not depend on the text staying alive.
QString quoted(QStringView text)
{
    return QLatin1Char('"') % text % QLatin1Char('"');
}

} // namespace

QString original()
{
    return QStringLiteral("Original:");
}

QString corrected()
{
    return QStringLiteral("Corrected:");
}

QString presets_ok()
{
    return QStringLiteral("Presets seems OK. Starting calculations.");
}

QString offset_pan_for()
{
    return QStringLiteral("Offset PAN for:");
}

QString offset_tilt_for()
{
    return QStringLiteral("Offset TILT for:");
}

QString check_before_running()
{
    return QStringLiteral("Check before running the macro:");
}

// The message says "not found" whatever the cause, as users know it; the
// line after it gives the file, the place in it and the real reason.
QStringList load_failure(const QString& filename, const QString& reason)
{
    // Four entries: blank lines, the outcry, the file and the reason. The reason is appended with
    // + and not filled in by arg, so a percent sign in it stays as it is.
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

QString first_difference(bool pan, int value, const QString& in_reference, const QString& in_corrected)
{
    // Each arg call fills the lowest number still open, so the calls must follow the order of the
    // placeholders. The last two texts go in with one call, which replaces both in a single pass:
    // a "%4" inside the first would not be taken for the second's place.
    return QStringLiteral("First difference: %1 value %2: %3 in wyg.xml, %4 in corrected.xml.")
        .arg(attribute_name(pan))
        .arg(value)
        .arg(in_reference, in_corrected);
}

QString no_fixture()
{
    // Reads in place of a fixture in first_difference, as in "none in corrected.xml."
    return QStringLiteral("none");
}

QString cannot_enter(const QString& folder)
{
    return QStringLiteral("Cannot enter %1.").arg(folder);
}

// The attribute is spelled here as a Latin-1 literal, which needs no QString of its own as a call
// of attribute_name would. A change to the names there has to be made here as well.
QString listing_line(const FixtureAddress& fixture, bool pan, QStringView value)
{
    // Built in one piece of its exact size: appending piece by piece leaves
    // room to grow in each of a few hundred thousand lines.
    return fixture.listed() % QLatin1Char(' ') % (pan ? QLatin1String("PAN") : QLatin1String("TILT"))
           % QLatin1String("= ") % value;
}

QString attribute_name(bool pan)
{
    return pan ? QStringLiteral("PAN") : QStringLiteral("TILT");
}

QString no_id(const QString& place, bool pan)
{
    return place + QStringLiteral("a %1 value has no fixture_id and no channel_id.").arg(attribute_name(pan));
}

QString no_value(const QString& place, bool pan, const FixtureAddress& fixture)
{
    return place + QStringLiteral("the %1 value of %2 has no Value.").arg(attribute_name(pan), fixture.described());
}

QString not_a_number(const QString& place, bool pan, const FixtureAddress& fixture, QStringView value,
                     bool beyond_range)
{
    // The caller has already found out why the value failed; this only picks the words. For 1e400
    // with beyond_range set, the line ends in: is "1e400", which is beyond the range of a number.
    const QString what = beyond_range ? QStringLiteral("which is beyond the range of a number")
                                      : QStringLiteral("which is not a decimal number");
    // All four texts go in with one arg call because the value comes from the export: if it held
    // "%4", a chain of calls would put the explanation inside it.
    return place
           + QStringLiteral("the %1 value of %2 is %3, %4.")
                 .arg(attribute_name(pan), fixture.described(), quoted(value), what);
}

QString value_place(const QString& file, long long line)
{
    // Ends in a colon and a space because no_id, no_value and not_a_number add their text directly
    // behind it.
    return QStringLiteral("%1, line %2: ").arg(file).arg(line);
}

QString nested_too_deeply(const QString& file, long long steps)
{
    return QStringLiteral("%1: its Preset, Values and Channels elements are nested so deeply that reading them would "
                          "take more than %2 steps; a console export nests none of them.")
        .arg(file)
        .arg(steps);
}

QString several_presets(const QString& file, int presets)
{
    // Worded for two or more presets; the plural is fixed in the sentence.
    return QStringLiteral("%1 holds position values of %2 presets; export only the position preset, once as wyg and "
                          "once as corrected.")
        .arg(file)
        .arg(presets);
}

QString shared_positions(const QString& file)
{
    return QStringLiteral("%1 holds positions stored per fixture type or for all fixtures (a Global or Universal "
                          "preset), not per fixture; store them as a Selective preset and export that.")
        .arg(file);
}

QString no_positions(const QString& file)
{
    return QStringLiteral("%1 holds no PAN or TILT values; export the position preset, once as wyg and once as "
                          "corrected.")
        .arg(file);
}

QString foreign_id(const QString& file, const QString& what, const QString& id)
{
    // The id is foreign text and goes in together with the others in one pass, so percent signs in
    // it are not filled.
    return QStringLiteral("%1 names %2 %3, which is not a number the console writes; export the preset from the "
                          "console again.")
        .arg(file, what, quoted(id));
}

QString head_word()
{
    return QStringLiteral("head");
}

QString offset_line(const FixtureAddress& fixture, double offset)
{
    // Built in one piece of its exact size, as the listing lines are.
    QString text =
        fixture.offset_label() % QLatin1String(" = ") % QLatin1String(console_xml::value_text(offset).c_str());
    // Only an exact zero gets the mark. An offset of 0.04 does not, although judged would show it
    // rounded down to zero; the offset is therefore printed without that rounding.
    if (offset == 0) // negative zero too
        return text % QLatin1String("     - will be not included in macro");
    return text;
}

QString flip(const QString& fixture, double pan_offset, double reference_tilt, double corrected_tilt)
{
    // Three doubles in a row, so the compiler cannot notice a swap: the pan offset comes first,
    // then the tilt before and after. Offsets of 180.26, 40.12 and -40.12 read "pan offset 180.3,
    // tilt from 40.1 to -40.1."
    return QStringLiteral("%1 was focused through the other side: pan offset %2, tilt from %3 to %4.")
        .arg(fixture, judged(pan_offset), judged(reference_tilt), judged(corrected_tilt));
}

QString whole_turns(const QString& fixture, double moved, double pan_offset)
{
    // The placeholder %3 stands twice and one argument fills both. A move of 361.5 with an offset
    // of 1.5 reads "pan moved by 361.5, the same direction as 1.5; the macro sets 1.5."
    return QStringLiteral("%1: pan moved by %2, the same direction as %3; the macro sets %3.")
        .arg(fixture, judged(moved), judged(pan_offset));
}

QString half_turn(const QString& fixture, double pan_offset)
{
    return QStringLiteral("%1: pan offset %2, about half a turn: is the fixture hung the other way round?")
        .arg(fixture, judged(pan_offset));
}

QString large_pan(const QString& fixture, double pan_offset)
{
    return QStringLiteral("%1: pan offset %2, more than a focus correction.").arg(fixture, judged(pan_offset));
}

QString large_tilt(const QString& fixture, double tilt_offset)
{
    return QStringLiteral("%1: tilt offset %2, more than a focus correction.").arg(fixture, judged(tilt_offset));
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

QString cannot_enter_macro_folder(const QString& folder, const QString& reason)
{
    // The sentence adds the final period itself, so the reason should come without one.
    return QStringLiteral("Cannot enter the macro folder %1: %2.").arg(folder, reason);
}

QString cannot_save_macro(const QString& path, const QString& reason)
{
    return QStringLiteral("Cannot save the macro file %1: %2.").arg(path, reason);
}

QString macro_saved()
{
    // The macro's file name is part of the text and is not passed in, so renaming the file means
    // changing this line too.
    return QStringLiteral("Macrofile created and saved. Import macro Brantel.xml on console and run to set offsets.");
}

QString no_macro_folder(const QString& searched_from)
{
    return QStringLiteral("No macro folder found: looked for a folder named gma2 in %1 and in every folder above it. "
                          "Keep the exports on the console's USB stick, which has one.")
        .arg(searched_from);
}

QString exports_in_two_versions(const QString& wyg_folder, const QString& corrected_folder)
{
    return QStringLiteral("onPC wrote wyg.xml into %1 but corrected.xml into %2: keep one version of onPC running and "
                          "take the presets again.")
        .arg(wyg_folder, corrected_folder);
}

QString export_not_whole(const QString& name, const QString& folder, int seconds, const QString& why)
{
    // The numbers decide the order of the calls: name and folder take %1 and %2, then seconds and
    // why follow. The why stands in parentheses, which is why unreadable_export and
    // export_xml_error give a phrase without a final period.
    return QStringLiteral("The %1 from onPC in %2 was not a whole XML document within %3 s (%4): take the presets "
                          "again.")
        .arg(name, folder)
        .arg(seconds)
        .arg(why);
}

QString no_export(const QString& name, const QString& where, int seconds)
{
    return QStringLiteral("No %1 from onPC appeared in %2 within %3 s: select the internal drive in onPC and take "
                          "the presets again.")
        .arg(name, where)
        .arg(seconds);
}

QString cannot_look_into(const QString& folder, const QString& why)
{
    return QStringLiteral("Cannot look into %1: %2.").arg(folder, why);
}

QString unreadable_export(const QString& why)
{
    return QStringLiteral("it could not be read: %1").arg(why);
}

QString export_xml_error(long long line, const QString& error)
{
    return QStringLiteral("line %1: %2").arg(line).arg(error);
}

} // namespace run_texts
