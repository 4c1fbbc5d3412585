/*
 * Waits for two exports, one after the other, until each is found fresh and whole, and reports one
 * result through a callback. Starting resets the state and arms a timer; each tick searches for
 * the current file, and a whole first file moves the wait on to the second. Success, failure and
 * timeout all end in the same step, which stops the timer and hands over the result.
 */
#include "export_wait.h"

#include "run_texts.h"

#include "onpc_exports.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Indexed by file_, in step with the send times in sent_.
const QString file_names[2] = {QStringLiteral("wyg.xml"), QStringLiteral("corrected.xml")};

} // namespace

ExportWait::ExportWait()
{
    timer_.setInterval(look_every_ms);
    QObject::connect(&timer_, &QTimer::timeout, [this] { look(); });
}

void ExportWait::start(const QString& onpc_folder, const QDateTime& wyg_sent, const QDateTime& corrected_sent,
                       std::function<void(const Result&)> done)
{
    onpc_folder_ = onpc_folder;
    sent_[0] = wyg_sent;
    sent_[1] = corrected_sent;
    file_ = 0;
    wyg_folder_.clear();
    seen_path_.clear();
    seen_size_ = -1;
    done_ = std::move(done);
    clock_.start();
    // The first look on the next turn of the event loop: `done` is never
    // called from inside start().
    timer_.start(0);
}

void ExportWait::stop()
{
    timer_.stop();
    // Dropping the callback means that a stopped wait reports nothing.
    done_ = nullptr;
}

void ExportWait::look()
{
    // The first look was armed with an interval of 0; this restores the normal pace for the looks
    // after it.
    timer_.setInterval(look_every_ms);
    const QString& name = file_names[file_];
    const ExportSearch search = newest_fresh_export(onpc_folder_, name, sent_[file_]);
    if (!search.failure.isEmpty()) {
        finish({QString(), search.failure});
        return;
    }
    if (search.found) {
        const FreshExport& found = *search.found;
        // The document is checked again only when path, size or time changed; otherwise the last
        // verdict stands.
        if (found.path != seen_path_ || found.size != seen_size_ || found.modified != seen_modified_) {
            seen_path_ = found.path;
            seen_size_ = found.size;
            seen_modified_ = found.modified;
            seen_failure_ = whole_document_failure(found.path);
        }
        if (seen_failure_.isEmpty()) {
            if (file_ == 0) {
                wyg_folder_ = found.version_folder;
                file_ = 1;
                seen_path_.clear();
                // The second file gets the full time limit of its own.
                clock_.start();
                // Looks for the second file at once; file_ is now 1, so this nests only one level.
                look();
                return;
            }
            if (found.version_folder != wyg_folder_) {
                finish({QString(), run_texts::exports_in_two_versions(QDir::toNativeSeparators(wyg_folder_),
                                                                      QDir::toNativeSeparators(found.version_folder))});
                return;
            }
            finish({QDir::toNativeSeparators(found.version_folder + QStringLiteral("/importexport")), QString()});
            return;
        }
    }
    // Tested after the search, so an export found whole on the last look still counts.
    if (clock_.elapsed() < limit_ms_)
        return;
    if (!seen_path_.isEmpty()) {
        finish({QString(),
                run_texts::export_not_whole(name, QDir::toNativeSeparators(QFileInfo(seen_path_).absolutePath()),
                                            limit_ms_ / 1000, seen_failure_)});
        return;
    }
    finish({QString(), run_texts::no_export(name, onpc_exports_pattern(onpc_folder_), limit_ms_ / 1000)});
}

void ExportWait::finish(const Result& result)
{
    timer_.stop();
    // Taken out and cleared before the call, so that `done` may start a new wait without its
    // callback being wiped afterwards.
    auto done = std::move(done_);
    done_ = nullptr;
    if (done)
        done(result);
}
