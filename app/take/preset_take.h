// Take presets: onPC on this computer exports the reference and the
// corrected preset (or ranges of them) as wyg.xml and corrected.xml over its
// telnet remote, and the Take waits until both files are whole in onPC's
// importexport folder. It checks what the user typed before anything
// connects, and reports what became of the Take as events; it words none of
// them, and runs on the event loop.
#pragma once

#include "link/console_link.h"
#include "link/typed_console.h"
#include "take/export_wait.h"
#include "take/preset_number.h"
#include "take/take_event.h"

#include <QDateTime>
#include <QObject>
#include <QVector>

class PresetTake : public QObject {
    Q_OBJECT
public:
    explicit PresetTake(QObject* parent = nullptr);

    // Has onPC export `reference` and `corrected` as wyg.xml and
    // corrected.xml, then waits for the files. Returns true once it has
    // started; otherwise it reports why not, and nothing connects.
    bool start(const TypedConsole& typed, const QString& reference, const QString& corrected);
    // Finishes the Export line in flight, or gives up the wait for the files.
    void stop();
    bool running() const { return link_.running() || wait_.waiting(); }

    // How long each of onPC's files may take to appear whole, and how long
    // onPC may stay silent.
    void set_export_limit_ms(int ms) { wait_.set_limit_ms(ms); }
    void set_reply_timeout_ms(int ms) { link_.set_reply_timeout_ms(ms); }

signals:
    void reported(const TakeEvent& event);
    // The console answered `answered` of the two Export lines.
    void exports_answered(int answered);
    // onPC wrote both exports whole into `folder` (native form), to be run.
    void taken(const QString& folder);
    // The Take ended without both exports: what it reported of why.
    void not_taken(const QVector<TakeEvent>& why);

private:
    // The refusals of the typed presets; true where both are usable.
    bool presets_usable(const QString& reference, const QString& corrected);
    // The refusals of the typed console; its host where it is usable.
    std::optional<ConsoleHost> console_usable(const TypedConsole& typed);
    void export_answered(int index, const std::optional<QString>& error);
    void exports_ended(const ConsoleLink::Ending& ending);
    void exports_arrived(const ExportWait::Result& result);
    // Reports `why`, the end of a Take that brought no exports.
    void failed(const TakeEvent& why);
    void report(const TakeEvent& event) { emit reported(event); }

    ConsoleLink link_;
    // The Take running: its presets, the onPC folder and when each Export
    // line went out.
    PresetRange presets_[2];
    QString onpc_folder_;
    QString host_text_; // as typed, for the log
    QDateTime export_sent_[2];
    int exported_ = 0;
    QVector<TakeEvent> failures_; // what the Take running reported of its failures
    ExportWait wait_;
};
