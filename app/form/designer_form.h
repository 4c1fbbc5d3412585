// The window's form file "dialog.ui", which users keep beside their exports:
// whether it can make the tool's window, and why not, as values.
#pragma once

#include <QString>

// What the form's file holds: the class of its top-level widget (its
// outermost <widget> element), or why it is no form.
struct DesignerForm {
    enum class Problem : unsigned char {
        None,
        Missing,    // there is no such file
        Unreadable, // `detail`: the system's reason
        NotXml,     // at `line` and `column`, `detail`: the XML reader's own words
        OtherRoot,  // its root element is `detail`, not <ui>
        NoWidget,   // no top-level widget
    };
    Problem problem = Problem::None;
    QString top_level_class;
    QString detail;
    qint64 line = 0;
    qint64 column = 0;

    // A form the window can be built on: its top-level widget a QMainWindow.
    bool usable() const { return problem == Problem::None && top_level_class == QLatin1String("QMainWindow"); }
};

DesignerForm read_designer_form(const QString& path);

// "dialog.ui" in `folder`.
QString designer_form_path(const QString& folder);
