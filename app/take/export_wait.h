// Waits for the two exports that onPC was told to write: "wyg.xml", then
// "corrected.xml", each written after its Export line went out, whole, and
// both in the same version's importexport folder. It looks at the files'
// ends, not their whole text: the run that follows parses each file once.
#pragma once

#include <QDateTime>
#include <QElapsedTimer>
#include <QString>
#include <QTimer>

#include "take/onpc_exports.h"

#include <functional>
#include <optional>

class ExportWait {
public:
    // How long each file may take to appear whole, and how often to look.
    static constexpr int default_limit_ms = 10'000;
    static constexpr int look_every_ms = 100;

    // How the wait ended.
    struct Result {
        enum class Kind : unsigned char {
            Arrived,        // both files are whole in `folder`, the importexport folder
            CannotLookInto, // `folder` could not be looked into, for `reason`
            TwoVersions,    // wyg.xml came into `folder`, corrected.xml into `other_folder`
            NotWhole,       // `file` in `folder` was not whole within `seconds`: `not_whole`
            NoExport,       // no `file` appeared in `folder` (a pattern) within `seconds`
        };
        Kind kind = Kind::NoExport;
        // Native form.
        QString folder;
        QString other_folder;
        QString file;
        int seconds = 0;
        QString reason;
        NotWhole not_whole;
    };

    ExportWait();

    // Starts looking in `onpc_folder` for wyg.xml written at or after
    // `wyg_sent` and corrected.xml written at or after `corrected_sent`;
    // calls `done` once, from the event loop, unless stopped first.
    void start(const QString& onpc_folder, const QDateTime& wyg_sent, const QDateTime& corrected_sent,
               std::function<void(const Result&)> done);
    void stop();
    bool waiting() const { return timer_.isActive(); }
    // Whole seconds, as the failure names them.
    void set_limit_ms(int ms) { limit_ms_ = ms; }
    // Why the file looked at last is not whole yet, once it has been read
    // whole and found wanting; none before that, or once it is whole.
    const std::optional<NotWhole>& not_whole_yet() const { return seen_failure_; }

private:
    void look();
    Result result_of(Result::Kind kind) const;
    void whole(const FreshExport& found);
    Result not_in_time() const;
    bool is_whole(const FreshExport& found, bool last_look);
    void finish(const Result& result);

    QTimer timer_;
    int limit_ms_ = default_limit_ms;
    QElapsedTimer clock_; // since the wait for the current file began
    QString onpc_folder_;
    QDateTime sent_[2];
    int file_ = 0; // 0: wyg.xml, 1: corrected.xml
    QString wyg_folder_;
    // The last file seen, as it was at the last look; whether it was parsed
    // as it is, and why it is not whole.
    QString seen_path_;
    QDateTime seen_modified_;
    qint64 seen_size_ = -1;
    bool seen_parsed_ = false;
    std::optional<NotWhole> seen_failure_;
    std::function<void(const Result&)> done_;
};
