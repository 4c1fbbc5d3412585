// The window's form file "dialog.ui", which users keep beside their exports.
#pragma once

#include <QString>

// The class of the form's top-level widget (its outermost <widget> element),
// or the empty text with `failure` saying why the form cannot be used.
struct DesignerForm {
    QString top_level_class;
    QString failure;
};

DesignerForm read_designer_form(const QString& path);

// Checks "dialog.ui" in `working_directory`: the empty text when it names
// QMainWindow as its top-level class, else a one-line message for the user
// naming the file, the working directory and the reason.
QString form_failure_message(const QString& working_directory);
