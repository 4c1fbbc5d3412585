// The fake console as a program of its own, for the screenshots and for
// the Windows program's click under Wine: listens on loopback only.
//
// Usage: fake_console PORT_FILE COMMAND_LOG [missing fixture...]
//   writes the port it listens on into PORT_FILE, and each line it receives
//   after a login into COMMAND_LOG as it arrives; a fixture named as
//   missing ("Fixture 203") answers its Assign with Error #14. With
//   FAKE_CONSOLE_PIECE=N in the environment its replies go out in pieces of
//   1 to N bytes, with telnet option offers and stray codes.
#include "fake_console.h"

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
    for (const QString& fixture : arguments.mid(3))
        console.missing.insert(fixture);
    console.piece = qEnvironmentVariableIntValue("FAKE_CONSOLE_PIECE");
    console.offer_options = console.garbage = console.piece > 0;
    QFile log(arguments.at(2));
    if (!log.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        std::fprintf(stderr, "fake_console: cannot write %s\n", qPrintable(arguments.at(2)));
        return 1;
    }
    console.on_command = [&log](const QString& line) {
        log.write(line.toUtf8() + '\n');
        log.flush();
    };
    QSaveFile port(arguments.at(1));
    if (!port.open(QIODevice::WriteOnly) || port.write(QByteArray::number(console.port()) + '\n') < 0
        || !port.commit()) {
        std::fprintf(stderr, "fake_console: cannot write %s\n", qPrintable(arguments.at(1)));
        return 1;
    }
    return QCoreApplication::exec();
}
