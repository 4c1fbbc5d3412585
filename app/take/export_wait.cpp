#include "take/export_wait.h"

#include "take/onpc_exports.h"

#include <QDir>
#include <QFileInfo>

namespace {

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
    seen_failure_.reset();
    done_ = std::move(done);
    clock_.start();
    // The first look on the next turn of the event loop: `done` is never
    // called from inside start().
    timer_.start(0);
}

void ExportWait::stop()
{
    timer_.stop();
    done_ = nullptr;
}

void ExportWait::look()
{
    timer_.setInterval(look_every_ms);
    const ExportSearch search = newest_fresh_export(onpc_folder_, file_names[file_], sent_[file_]);
    if (search.failure) {
        Result result = result_of(Result::Kind::CannotLookInto);
        result.folder = search.failure->folder;
        result.reason = search.failure->reason;
        finish(result);
        return;
    }
    const bool last_look = clock_.elapsed() >= limit_ms_;
    if (search.found && is_whole(*search.found, last_look)) {
        whole(*search.found);
        return;
    }
    if (last_look)
        finish(not_in_time());
}

ExportWait::Result ExportWait::result_of(Result::Kind kind) const
{
    Result result;
    result.kind = kind;
    result.file = file_names[file_];
    result.seconds = limit_ms_ / 1000;
    return result;
}

// wyg.xml is whole: corrected.xml is looked for at once, with a wait of its
// own. corrected.xml is whole: the wait is over, in the same version's
// folder or not.
void ExportWait::whole(const FreshExport& found)
{
    if (file_ == 0) {
        wyg_folder_ = found.version_folder;
        file_ = 1;
        seen_path_.clear();
        clock_.start();
        look();
        return;
    }
    if (found.version_folder != wyg_folder_) {
        Result result = result_of(Result::Kind::TwoVersions);
        result.folder = QDir::toNativeSeparators(wyg_folder_);
        result.other_folder = QDir::toNativeSeparators(found.version_folder);
        finish(result);
        return;
    }
    Result result = result_of(Result::Kind::Arrived);
    result.folder = QDir::toNativeSeparators(found.version_folder + QStringLiteral("/importexport"));
    finish(result);
}

// The time is up: the file seen was not whole, or none appeared.
ExportWait::Result ExportWait::not_in_time() const
{
    if (!seen_path_.isEmpty() && seen_failure_) {
        Result result = result_of(Result::Kind::NotWhole);
        result.folder = QDir::toNativeSeparators(QFileInfo(seen_path_).absolutePath());
        result.not_whole = *seen_failure_;
        return result;
    }
    Result result = result_of(Result::Kind::NoExport);
    result.folder = onpc_exports_pattern(onpc_folder_);
    return result;
}

// An export that ends as onPC ends one is whole at once, unparsed: the run
// parses it. Another file (an export from elsewhere, a root in another
// form) is parsed whole once it has stayed the same between two looks, and
// again only once it changes; at the wait's last look, as it is, so that a
// file that kept changing is refused with its reason.
bool ExportWait::is_whole(const FreshExport& found, bool last_look)
{
    const bool same = found.path == seen_path_ && found.size == seen_size_ && found.modified == seen_modified_;
    if (!same) {
        seen_path_ = found.path;
        seen_size_ = found.size;
        seen_modified_ = found.modified;
        seen_failure_.reset();
        seen_parsed_ = false;
    }
    if (ends_as_an_export(found.path))
        return true;
    if ((same || last_look) && !seen_parsed_) {
        seen_failure_ = whole_document_failure(found.path);
        seen_parsed_ = true;
    }
    return seen_parsed_ && !seen_failure_;
}

void ExportWait::finish(const Result& result)
{
    timer_.stop();
    auto done = std::move(done_);
    done_ = nullptr;
    if (done)
        done(result);
}
