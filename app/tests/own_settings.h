// A settings place of the test's own, for the life of the object: the
// console panel remembers its host, user and presets, and a test must
// neither read the user's nor leave its own behind. Settings go into an INI
// file in a fresh folder on every system (on Windows too, instead of the
// registry), and QStandardPaths answers with its test folders.
#pragma once

#include <QDir>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

class OwnSettings {
public:
    OwnSettings()
    {
        QStandardPaths::setTestModeEnabled(true);
        QSettings::setDefaultFormat(QSettings::IniFormat);
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder_.path());
    }
    OwnSettings(const OwnSettings&) = delete;
    OwnSettings& operator=(const OwnSettings&) = delete;

    QString path() const { return folder_.path(); }
    // Everything kept so far is gone, as on a machine the tool never ran
    // on: the settings and what sends left open to take back.
    void forget() const
    {
        QSettings().clear();
        QDir(folder_.path()).removeRecursively();
        QDir().mkpath(folder_.path());
    }

private:
    QTemporaryDir folder_;
};
