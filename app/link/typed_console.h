// What the user typed to reach a console (its host, user and password), and
// the two reasons that stop any session before it connects: a host that is
// none, and a user name or password that the Login line cannot carry. The
// send and the Take refuse alike, each in its own order of checks.
#pragma once

#include "link/console_link.h"

#include <QString>

struct TypedConsole {
    QString host;
    QString user;
    QString password;
};

namespace typed_refusal {

// `typed` is what the user typed, trimmed.
struct NoConsoleHost {
    QString typed;
};
struct CredentialRefused {
    ConsoleLink::Credential credential = ConsoleLink::Credential::User;
};

} // namespace typed_refusal
