// A send as the tool makes it, in a process of its own that its test kills
// (SIGKILL, TerminateProcess) in the middle of the Assigns: what the way back
// then holds is what a user finds on the next start.
// Usage: send_until_killed PORT WAY_BACK MACRO_FOLDER FIXTURES
#include "send/offset_sender.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() != 5) {
        std::fprintf(stderr, "usage: send_until_killed PORT WAY_BACK MACRO_FOLDER FIXTURES\n");
        return 2;
    }
    const QString host = QStringLiteral("127.0.0.1:") + arguments.at(1);
    QVector<MacroLine> lines;
    const int fixtures = arguments.at(4).toInt();
    for (int i = 1; i <= fixtures; ++i)
        lines << MacroLine{*FixtureAddress::parse(FixtureAddress::Kind::Fixture, QString::number(i), std::nullopt),
                           true, 0.125 + i % 5};
    OffsetSender sender;
    sender.keep_way_back_in(arguments.at(2));
    QObject::connect(&sender, &OffsetSender::ended, &app, &QCoreApplication::quit);
    sender.send({*parse_console_host(host), host, QStringLiteral("administrator"), QStringLiteral("admin")}, lines,
                arguments.at(3));
    return app.exec();
}
