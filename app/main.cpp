// Start-up: the window's base class comes from the form "dialog.ui" that users
// keep in the working directory beside their exports; without a usable form
// the tool says why and ends with exit code 1.
#include "control/offset_control.h"
#include "form/designer_form.h"
#include "window/appearance.h"
#include "window/dialog.h"
#include "words/window_texts.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>

#include <iostream>

int main(int argc, char* argv[])
{
    enable_display_scaling();
    follow_windows_dark_mode();
    // Where the console panel remembers its host and user, and the window
    // its appearance.
    QCoreApplication::setOrganizationName(QStringLiteral("Telvanor"));
    QCoreApplication::setApplicationName(QStringLiteral("Brantel"));
    // The tool is started beside the exports: the one time it asks where.
    const QString tool_folder = QDir::currentPath();
    const QString failure =
        window_texts::form_failure(tool_folder, read_designer_form(designer_form_path(tool_folder)));
    if (!failure.isEmpty()) {
        std::cerr << failure.toLocal8Bit().constData() << std::endl;
        // A user who double-clicked the program has no console to read.
        QApplication application(argc, argv);
        apply_appearance(kept_appearance());
        QMessageBox::critical(nullptr, window_texts::title, failure);
        return 1;
    }

    QApplication application(argc, argv);
    OffsetControl control(tool_folder);
    MyApp window(control);
    window.show();
    return application.exec();
}
