// grandMA2 onPC's folder for a test, with one version folder of the test's
// own. On Linux onPC runs under Wine, and the test gives it a Wine prefix of
// its own (WINEPREFIX); on Windows it is the system's ProgramData, where only
// the test's version folder is made and removed again.
#pragma once

#include "take/onpc_folder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#ifdef Q_OS_WIN
struct OwnWinePrefix {};
#else
// WINEPREFIX names a fresh folder for the life of the object.
class OwnWinePrefix {
public:
    OwnWinePrefix() : previous_(qgetenv("WINEPREFIX")) { qputenv("WINEPREFIX", QFile::encodeName(prefix_.path())); }
    ~OwnWinePrefix()
    {
        if (previous_.isNull())
            qunsetenv("WINEPREFIX");
        else
            qputenv("WINEPREFIX", previous_);
    }
    OwnWinePrefix(const OwnWinePrefix&) = delete;
    OwnWinePrefix& operator=(const OwnWinePrefix&) = delete;

private:
    QTemporaryDir prefix_;
    QByteArray previous_;
};
#endif

class OnpcFolder {
public:
    // with_version: whether onPC's folder holds the test's version folder
    // with its importexport; without, not even onPC's folder exists (Linux).
    explicit OnpcFolder(bool with_version = true)
    {
        if (with_version)
            QDir().mkpath(importexport());
    }
    ~OnpcFolder() { QDir(version()).removeRecursively(); }
    OnpcFolder(const OnpcFolder&) = delete;
    OnpcFolder& operator=(const OnpcFolder&) = delete;

    // ".../MA Lighting Technologies/grandma"
    QString root() const { return root_; }
    QString version() const { return root_ + QStringLiteral("/gma2_V_9.9.99-test"); }
    QString importexport() const { return version() + QStringLiteral("/importexport"); }
    QString macros() const { return version() + QStringLiteral("/macros"); }

private:
    OwnWinePrefix prefix_;
    QString root_ = onpc_folder();
};
