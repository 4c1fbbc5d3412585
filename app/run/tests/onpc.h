// grandMA2 onPC's folder for a test, with one version folder of the test's
// own. On Linux onPC runs under Wine, and the test gives it a Wine prefix of
// its own (WINEPREFIX); on Windows it is the system's ProgramData, where only
// the test's version folder is made and removed again.
#pragma once

#include "platform.h"

#include <QDir>
#include <QTemporaryDir>

class OnpcFolder {
public:
    // with_version: whether onPC's folder holds the test's version folder
    // with its importexport; without, not even onPC's folder exists (Linux).
    explicit OnpcFolder(bool with_version = true)
    {
#ifndef Q_OS_WIN
        previous_prefix_ = qgetenv("WINEPREFIX");
        qputenv("WINEPREFIX", QFile::encodeName(prefix_.path()));
#endif
        root_ = platform::onpc_folder();
        if (with_version)
            QDir().mkpath(importexport());
    }
    ~OnpcFolder()
    {
        QDir(version()).removeRecursively();
#ifndef Q_OS_WIN
        if (previous_prefix_.isNull())
            qunsetenv("WINEPREFIX");
        else
            qputenv("WINEPREFIX", previous_prefix_);
#endif
    }
    OnpcFolder(const OnpcFolder&) = delete;
    OnpcFolder& operator=(const OnpcFolder&) = delete;

    // ".../MA Lighting Technologies/grandma"
    QString root() const { return root_; }
    QString version() const { return root_ + QStringLiteral("/gma2_V_9.9.99-test"); }
    QString importexport() const { return version() + QStringLiteral("/importexport"); }
    QString macros() const { return version() + QStringLiteral("/macros"); }

private:
#ifndef Q_OS_WIN
    QTemporaryDir prefix_;
    QByteArray previous_prefix_;
#endif
    QString root_;
};
