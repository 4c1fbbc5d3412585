// The fake console as a program of its own, for the screenshots and for
// the Windows program's click under Wine: listens on loopback only.
//
// Usage: fake_console PORT_FILE COMMAND_LOG [missing fixture | PRESET=FILE...]
//   writes the port it listens on into PORT_FILE, and each line it receives
//   after a login into COMMAND_LOG as it arrives; a fixture named as
//   missing ("Fixture 203") answers its Assign with Error #14. With
//   FAKE_CONSOLE_PIECE=N in the environment its replies go out in pieces of
//   1 to N bytes, with telnet option offers and stray codes.
//   "2.1=wyg.xml" gives the show preset 2.1, whose Export writes that file's
//   bytes into FAKE_CONSOLE_EXPORT_FOLDER, half before its prompt and the
//   rest FAKE_CONSOLE_EXPORT_REST_MS milliseconds after it when that is set.
//   FAKE_CONSOLE_OFFSETS names a file of offsets the show's fixtures hold at
//   the start, a line "Fixture 101.1 PAN TILT" each; FAKE_CONSOLE_STATE a
//   file that holds every fixture's offsets in that form after each command.
//   FAKE_CONSOLE_LAYOUT=1 lists fixtures in another version's columns, 2
//   without offset columns. FAKE_CONSOLE_IGNORES names sub-fixtures
//   ("Fixture 101.1,Channel 31.1") that take an Assign and keep their
//   offsets. FAKE_CONSOLE_MISBEHAVES=drop|silent|flood|telnet-off, with
//   FAKE_CONSOLE_AT=N, strikes at line N after the login (drop: in the middle
//   of its answer). FAKE_CONSOLE_RESTORE names the restore macro that must
//   be on the disk before any Assign: an Assign that comes first is logged
//   as "ASSIGN BEFORE <file>".
#include "link/tests/fake_console.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>

#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() < 3) {
        std::fprintf(stderr, "usage: fake_console PORT_FILE COMMAND_LOG [missing fixture...]\n");
        return 2;
    }
    FakeConsole console;
    if (!console.listening()) {
        std::fprintf(stderr, "fake_console: cannot listen on 127.0.0.1\n");
        return 1;
    }
    for (const QString& argument : arguments.mid(3)) {
        const qsizetype equals = argument.indexOf(QLatin1Char('='));
        if (equals < 0) {
            console.missing.insert(argument);
            continue;
        }
        QFile preset(argument.mid(equals + 1));
        if (!preset.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "fake_console: cannot read %s\n", qPrintable(preset.fileName()));
            return 1;
        }
        console.presets.insert(argument.left(equals), preset.readAll());
    }
    console.export_folder = qEnvironmentVariable("FAKE_CONSOLE_EXPORT_FOLDER");
    if (qEnvironmentVariableIsSet("FAKE_CONSOLE_EXPORT_REST_MS"))
        console.export_rest_after_ms = qEnvironmentVariableIntValue("FAKE_CONSOLE_EXPORT_REST_MS");
    if (qEnvironmentVariableIsSet("FAKE_CONSOLE_OFFSETS")) {
        QFile held(qEnvironmentVariable("FAKE_CONSOLE_OFFSETS"));
        if (!held.open(QIODevice::ReadOnly | QIODevice::Text)) {
            std::fprintf(stderr, "fake_console: cannot read %s\n", qPrintable(held.fileName()));
            return 1;
        }
        while (!held.atEnd()) {
            const QStringList words = QString::fromUtf8(held.readLine()).split(QLatin1Char(' '), Qt::SkipEmptyParts);
            // The offsets belong to a sub-fixture: "Fixture 101" without its
            // ".1" would be a fixture that no List or Assign ever reaches.
            if (words.size() != 4 || !words.at(1).contains(QLatin1Char('.'))) {
                std::fprintf(stderr, "fake_console: %s: not \"Fixture 101.1 PAN TILT\"\n", qPrintable(held.fileName()));
                return 1;
            }
            console.offsets[words.at(0) + QLatin1Char(' ') + words.at(1)] = {words.at(2).toDouble(),
                                                                             words.at(3).toDouble()};
        }
    }
    const QString state_file = qEnvironmentVariable("FAKE_CONSOLE_STATE");
    console.piece = qEnvironmentVariableIntValue("FAKE_CONSOLE_PIECE");
    console.layout = qEnvironmentVariableIntValue("FAKE_CONSOLE_LAYOUT");
    for (const QString& name : qEnvironmentVariable("FAKE_CONSOLE_IGNORES").split(QLatin1Char(','), Qt::SkipEmptyParts))
        console.ignores_assign.insert(name.trimmed());
    const QMap<QString, FakeConsole::Behaviour> misbehaviours = {
        {QStringLiteral("drop"), FakeConsole::Behaviour::DropAtLine},
        {QStringLiteral("silent"), FakeConsole::Behaviour::NoPromptAfterLine},
        {QStringLiteral("flood"), FakeConsole::Behaviour::FloodAtLine},
        {QStringLiteral("telnet-off"), FakeConsole::Behaviour::TelnetOff}};
    if (qEnvironmentVariableIsSet("FAKE_CONSOLE_MISBEHAVES")) {
        const QString name = qEnvironmentVariable("FAKE_CONSOLE_MISBEHAVES");
        if (!misbehaviours.contains(name)) {
            std::fprintf(stderr, "fake_console: FAKE_CONSOLE_MISBEHAVES is drop, silent, flood or telnet-off\n");
            return 2;
        }
        console.behaviour = misbehaviours.value(name);
        console.at = qEnvironmentVariableIntValue("FAKE_CONSOLE_AT");
    }
    const QString restore = qEnvironmentVariable("FAKE_CONSOLE_RESTORE");
    console.offer_options = console.garbage = console.piece > 0;
    QFile log(arguments.at(2));
    if (!log.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        std::fprintf(stderr, "fake_console: cannot write %s\n", qPrintable(arguments.at(2)));
        return 1;
    }
    // The state is written once the command has been answered, on the
    // event loop's next turn.
    console.on_command = [&log, &console, &state_file, &restore](const QString& line) {
        if (!restore.isEmpty() && line.startsWith(QLatin1String("Assign ")) && !QFile::exists(restore))
            log.write("ASSIGN BEFORE " + restore.toUtf8() + '\n');
        log.write(line.toUtf8() + '\n');
        log.flush();
        if (state_file.isEmpty())
            return;
        QMetaObject::invokeMethod(
            &console,
            [&console, &state_file] {
                QSaveFile state(state_file);
                QByteArray text;
                for (auto held = console.offsets.cbegin(); held != console.offsets.cend(); ++held)
                    text += held.key().toUtf8() + ' ' + QByteArray::number(held.value().pan, 'g', 17) + ' '
                            + QByteArray::number(held.value().tilt, 'g', 17) + '\n';
                if (!state.open(QIODevice::WriteOnly) || state.write(text) < 0 || !state.commit())
                    std::fprintf(stderr, "fake_console: cannot write %s\n", qPrintable(state_file));
            },
            Qt::QueuedConnection);
    };
    QSaveFile port(arguments.at(1));
    if (!port.open(QIODevice::WriteOnly) || port.write(QByteArray::number(console.port()) + '\n') < 0
        || !port.commit()) {
        std::fprintf(stderr, "fake_console: cannot write %s\n", qPrintable(arguments.at(1)));
        return 1;
    }
    return QCoreApplication::exec();
}
