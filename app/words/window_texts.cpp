/*
 * Puts together the window's sentences that are built from values, and the picture's longer note.
 * The functions keep no state: each returns a finished text made from its arguments. Offsets pass
 * through number(), so a dot and its single presets show degrees in the same form. For a form that
 * cannot be used, form_failure() writes the sentence around the clause that form_problem() picks.
 */
#include "words/window_texts.h"

#include "console_xml/value_text.h"

#include <QDir>

namespace {

QString number(double value)
{
    return QString::fromStdString(console_xml::value_text(value));
}

// Why the form is not one the window can be built on.
QString form_problem(const DesignerForm& form)
{
    using Problem = DesignerForm::Problem;
    // There is no default case, so a compiler can warn when a Problem is added without words. None
    // leaves the switch: the form was read, but its top-level widget has the wrong class, which
    // the last return names.
    switch (form.problem) {
    case Problem::Missing:
        return QStringLiteral("it does not exist");
    case Problem::Unreadable:
        return QStringLiteral("it cannot be read (%1)").arg(form.detail);
    case Problem::NotXml:
        return QStringLiteral("it is not a Qt Designer form (line %1, column %2: %3)")
            .arg(QString::number(form.line), QString::number(form.column), form.detail);
    case Problem::OtherRoot:
        return QStringLiteral("it is not a Qt Designer form (its root element is <%1>, not <ui>)").arg(form.detail);
    case Problem::NoWidget:
        return QStringLiteral("it is not a Qt Designer form (it has no top-level widget)");
    case Problem::None:
        break;
    }
    return QStringLiteral("its top-level widget is a %1, and this window needs a QMainWindow")
        .arg(form.top_level_class.isEmpty() ? QStringLiteral("widget without class") : form.top_level_class);
}

} // namespace

namespace window_texts {

QString appearance_shown(const QString& choice)
{
    return QStringLiteral("Appearance: %1").arg(choice);
}

QString picture_waiting()
{
    return QStringLiteral("After a run, every fixture's offset appears here as a point: pan offset across, tilt "
                          "offset up, in degrees. Fixtures the report asks you to check stand out in orange.");
}

QString dot_offsets(const FixtureAddress& fixture, double pan, double tilt)
{
    return QStringLiteral("%1: pan offset %2, tilt offset %3").arg(fixture.console_name(), number(pan), number(tilt));
}

QString dot_preset_offsets(int preset, int presets, double pan, double tilt)
{
    return QStringLiteral("preset %1 of %2: pan offset %3, tilt offset %4")
        .arg(QString::number(preset), QString::number(presets), number(pan), number(tilt));
}

QString dots_not_named(qsizetype more)
{
    return QStringLiteral("and %1 more").arg(more);
}

QString flagged_not_named(int unnamed, bool beside)
{
    // `beside` adds "more", which makes sense just where the picture names other flagged fixtures.
    return (beside ? QStringLiteral("%1 more flagged, named in the report")
                   : QStringLiteral("%1 flagged, named in the report"))
        .arg(unnamed);
}

QString form_failure(const QString& folder, const DesignerForm& form)
{
    if (form.usable())
        return QString();
    // Both texts go into one arg() call, which fills the places in a single pass. With chained
    // calls a folder named "a%2" would have its own %2 replaced by the problem.
    return QStringLiteral("Cannot start: the form dialog.ui in the working directory %1 cannot be used: %2. "
                          "Put the dialog.ui that comes with the tool beside wyg.xml and corrected.xml.")
        .arg(QDir::toNativeSeparators(folder), form_problem(form));
}

} // namespace window_texts
