/*
 * Words what became of the check group and the offsets layout after a run, from the ConsoleImports
 * in its record. lines() gives the full account, built by group_line and layout_line;
 * status_line() packs the same facts into one string for the status bar. Both return nothing
 * unless the run ended as Completed, and both take the wording of a failure from failure(). A
 * folder that could not be made is told once, under the group, since the layout needed it too.
 */
#include "words/import_texts.h"

namespace import_texts {

namespace {

const QString macro_kept = QStringLiteral("The macro is saved all the same.");

// `what` ("group" or "layout") shows only in the save message; the other two kinds have fixed
// wording. The note that the macro is saved is left out of CannotRemove, which warns of a stale
// file instead.
QString failure(const QString& what, const ImportFailure& failed)
{
    switch (failed.kind) {
    case ImportFailure::Kind::CannotMakeFolder:
        return QStringLiteral("Cannot make the folder %1 for the group and the layout: %2. %3")
            .arg(failed.path, failed.reason, macro_kept);
    case ImportFailure::Kind::CannotRemove:
        return QStringLiteral("Cannot remove the older group %1: %2. Do not import it: it selects the fixtures "
                              "of earlier offsets.")
            .arg(failed.path, failed.reason);
    case ImportFailure::Kind::CannotSave:
        break;
    }
    // The arguments go in with one arg() call, which fills the markers in a single pass. With
    // chained calls, a path holding "%3" would have the reason put into it.
    return QStringLiteral("Cannot save the %1 file %2: %3. %4").arg(what, failed.path, failed.reason, macro_kept);
}

QString fixtures(int count)
{
    return count == 1 ? QStringLiteral("1 fixture") : QStringLiteral("%1 fixtures").arg(count);
}

// The failure is looked at before the count, so an older group that could not be removed is still
// warned of when there is nothing to check.
QString group_line(const ConsoleImports& imports)
{
    if (imports.group_failure)
        return failure(QStringLiteral("group"), *imports.group_failure);
    if (imports.checked == 0)
        return imports.older_group_removed
                   ? QStringLiteral("Nothing to check: no group written, and the older %1 removed.")
                         .arg(imports.group_path())
                   : QStringLiteral("Nothing to check: no group written.");
    return QStringLiteral("Group \"Brantel check\" of the %1 to check: %2. On the console: Import \"Brantel_check\" "
                          "At Group 999 (any free group number).")
        .arg(fixtures(imports.checked), imports.group_path());
}

QString layout_line(const ConsoleImports& imports)
{
    if (imports.layout_failure)
        return failure(QStringLiteral("layout"), *imports.layout_failure);
    return QStringLiteral("Layout \"Brantel offsets\" of the %1 with offsets: %2. On the console: Import "
                          "\"Brantel_offsets\" At Layout 999 (any free layout number).")
        .arg(fixtures(imports.placed), imports.layout_path());
}

// "Import "Brantel_check" At Group 999": the console's command for a file.
QString import_command(const QString& file, const QString& pool)
{
    // Four characters go whatever they are, so `file` must end in a three-letter extension:
    // "a.xml" gives "a".
    QString name = file;
    name.chop(4); // ".xml": the console imports by the name alone
    return QStringLiteral("Import \"%1\" At %2 999").arg(name, pool);
}

} // namespace

QString status_line(const RunRecord& record)
{
    if (record.end != RunEnd::Completed)
        return {};
    const ConsoleImports& imports = record.imports;
    // Failures and commands are gathered apart, so that two commands can share one sentence and
    // one folder.
    QStringList said;
    QStringList commands;
    if (imports.group_failure)
        said << failure(QStringLiteral("group"), *imports.group_failure);
    else if (imports.checked > 0)
        commands << import_command(check_group_file, QStringLiteral("Group"));
    if (imports.group_failure && imports.group_failure->kind == ImportFailure::Kind::CannotMakeFolder)
        return said.join(QLatin1Char(' '));
    if (imports.layout_failure)
        said << failure(QStringLiteral("layout"), *imports.layout_failure);
    else
        commands << import_command(offsets_layout_file, QStringLiteral("Layout"));
    // With both files written this reads "... and ... (any free numbers), from" the folder; with
    // one, "number". With none, the sentence is left out.
    if (!commands.isEmpty())
        said << QStringLiteral("On the console: %1 (any free %2), from %3.")
                    .arg(commands.join(QStringLiteral(" and ")),
                         commands.size() > 1 ? QStringLiteral("numbers") : QStringLiteral("number"), imports.folder);
    if (!imports.group_failure && imports.checked == 0)
        said << QStringLiteral("Nothing to check: no group written.");
    return said.join(QLatin1Char(' '));
}

QStringList lines(const RunRecord& record)
{
    if (record.end != RunEnd::Completed)
        return {};
    const ConsoleImports& imports = record.imports;
    // A folder that could not be made fails both alike: said once.
    if (imports.group_failure && imports.group_failure->kind == ImportFailure::Kind::CannotMakeFolder)
        return {group_line(imports)};
    return {group_line(imports), layout_line(imports)};
}

} // namespace import_texts
