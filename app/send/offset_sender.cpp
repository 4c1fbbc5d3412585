/*
 * Runs one console session at a time that adds offsets to what a console holds, replaces them, or
 * takes earlier ones back. An adding run lists the fixtures first, plans sums from the answers,
 * writes a restore macro and then queues the assignments and the listings that check them. If a
 * listing lacks an offset column, the session ends with nothing assigned, and answer_replace()
 * decides whether a second session replaces the values unread. The steps run parallel to the lines
 * given to the link, so an answer's index finds the offset or fixture it concerns. What was set
 * stays in open_, which take_back() works from.
 */
#include "offset_sender.h"

#include "send_texts.h"

#include <algorithm>

#include <cmath>

namespace {

// The console shows an offset with two decimals: a sum such as -0.195 shows
// as -0.20. Farther apart than that, it holds another value than was sent.
constexpr double shown_tolerance = 0.0051;

// An offset that the console took without an error and then showed as sent.
using Fate = OffsetSender::Fate;
const auto set_as_planned = [](const OffsetSender::Offset& offset) { return offset.set_as_planned(); };

} // namespace

OffsetSender::OffsetSender(QObject* parent) : QObject(parent)
{
    connect(&link_, &ConsoleLink::line_answered, this,
            [this](int index, const std::optional<QString>& error, const QStringList& answer) {
                line_answered(index, error, answer);
            });
    connect(&link_, &ConsoleLink::ended, this, [this](const ConsoleLink::Ending& ending) { session_ended(ending); });
}

void OffsetSender::send(const Console& console, const QVector<MacroLine>& lines, const QString& macro_folder)
{
    // A running session indexes into offsets_ through steps_, so a second send is dropped before
    // it can touch them.
    if (running())
        return;
    offsets_.clear();
    offsets_.reserve(lines.size());
    for (const MacroLine& line : lines)
        offsets_ << Offset(line);
    macro_folder_ = macro_folder;
    start(console, Mode::Add);
}

void OffsetSender::take_back(const QString& password)
{
    // With nothing open this returns without starting a session, so no ended() follows.
    if (running() || open_.offsets.isEmpty())
        return;
    offsets_ = open_.offsets;
    // Each target turns round to the value before the first open send: if the console had 5 and
    // was sent 7, the target is now 5. Fates and console words are reset so that the earlier run
    // does not count in this one.
    for (Offset& offset : offsets_) {
        offset.target = offset.first;
        offset.target_text = restored_text(offset.first);
        offset.fate = Fate::Unsent;
        offset.console_words.clear();
    }
    // open_ is kept without a password, so the caller has to supply it again.
    Console console = open_.console;
    console.password = password;
    start(console, Mode::TakeBack);
}

bool OffsetSender::same_console_as_open(const ConsoleHost& host) const
{
    // With nothing open, any host will do. Otherwise the port must be equal and the name may
    // differ in case.
    return open_.offsets.isEmpty()
           || (host.port == open_.console.host.port
               && host.name.compare(open_.console.host.name, Qt::CaseInsensitive) == 0);
}

int OffsetSender::open_index(const MacroLine& line) const
{
    // Pan and tilt of one fixture are separate keys. The result is a position in open_.offsets, or
    // -1 when this offset is not open.
    const auto found = open_.index.find(OffsetKey(line.fixture, line.pan));
    return found == open_.index.end() ? -1 : found->second;
}

void OffsetSender::stop()
{
    link_.stop();
}

void OffsetSender::start(const Console& console, Mode mode)
{
    console_ = console;
    mode_ = mode;
    // Left set, this would make a Replace session end by asking the same question again.
    unreadable_.reset();
    holding_back_ = false;
    steps_.clear();
    run_lines_.clear();
    run_lines_.reserve(offsets_.size());
    for (const Offset& offset : std::as_const(offsets_))
        run_lines_ << offset.line;
    fixtures_ = fixtures_of(run_lines_);
    // A negative entry stands for no offset in this run, so it is skipped here and in check().
    for (int f = 0; f < fixtures_.size(); ++f)
        for (const int i : fixtures_.at(f).offsets)
            if (i >= 0)
                offsets_[i].fixture = f;
    // Entries start as NotRead, the default outcome, until their listing is answered.
    read_ = QVector<ListedOffsets>(fixtures_.size());

    QStringList lines;
    switch (mode) {
    case Mode::Add:
        for (int f = 0; f < fixtures_.size(); ++f) {
            const FixtureAddress& address = fixtures_.at(f).address;
            lines << offset_listing_command(address.keyword(), address.number());
            steps_.append({Step::Read, f});
        }
        // A first estimate: a read and a check per fixture and one assignment per offset, so 3
        // fixtures with 5 offsets give 11. plan_assigns() puts in the real number once the reads
        // are answered.
        planned_ = int(2 * fixtures_.size() + offsets_.size());
        break;
    case Mode::Replace:
        for (int i = 0; i < offsets_.size(); ++i) {
            Offset& offset = offsets_[i];
            const int open = open_index(offset.line);
            // The console's value could not be read in this mode. An offset already open keeps the
            // first value known from then; any other is taken to have been 0, which is what a
            // later take-back restores.
            offset.first = open < 0 ? 0.0 : open_.offsets.at(open).first;
            offset.target = offset.line.offset;
            offset.target_text = offset_text(offset.line);
            lines << macro_command(offset.line);
            steps_.append({Step::Set, i});
        }
        planned_ = int(lines.size());
        break;
    case Mode::TakeBack:
        lines = take_back_lines();
        planned_ = int(lines.size());
        break;
    }
    link_.start({console.host, console.user, console.password, lines});
    emit progressed(0, planned_);
}

QStringList OffsetSender::take_back_lines()
{
    QStringList lines;
    for (int i = 0; i < offsets_.size(); ++i) {
        lines << restore_command(offsets_.at(i).line, offsets_.at(i).target);
        steps_.append({Step::Set, i});
    }
    // The listings follow all the assignments, since check() compares what they show with the
    // targets just set.
    for (int f = 0; f < fixtures_.size(); ++f) {
        const FixtureAddress& address = fixtures_.at(f).address;
        lines << offset_listing_command(address.keyword(), address.number());
        steps_.append({Step::Check, f});
    }
    return lines;
}

void OffsetSender::line_answered(int index, const std::optional<QString>& error, const QStringList& answer)
{
    emit progressed(index + 1, planned_);
    const auto [step, which] = steps_.at(index);
    switch (step) {
    case Step::Read:
        read_[which] = read_listed_offsets(answer);
        // Reads are queued first and in fixture order, so the answer for the last fixture means
        // that read_ is filled.
        if (which == fixtures_.size() - 1)
            plan_assigns();
        return;
    case Step::Set: {
        Offset& offset = offsets_[which];
        if (!error) {
            // Not final: a later check can turn Taken into ShownOtherwise.
            offset.fate = Fate::Taken;
            return;
        }
        offset.fate = Fate::Refused;
        offset.console_words = *error;
        const QString name = offset.line.fixture.console_name();
        emit logged(mode_ == Mode::TakeBack
                        ? send_texts::offset_not_taken_back(name, offset.line.pan, *error)
                        : send_texts::offset_not_set(name, offset.line.pan, offset.target_text, *error));
        return;
    }
    case Step::Check:
        check(which, answer);
        return;
    }
}

void OffsetSender::plan_assigns()
{
    // The reads are answered; the lines planned after them follow from
    // what they said.
    const int reads = int(fixtures_.size());
    // Resets the total to the reads already answered plus what is still to come. With 3 reads and
    // nothing more, progress stands at 3 of 3.
    auto plan = [this, reads](int more) {
        planned_ = reads + more;
        emit progressed(reads, planned_);
    };
    // One such listing stops the run for all fixtures, before any offset has been given a sum or a
    // fate.
    for (const ListedOffsets& listed : read_)
        if (listed.outcome == ListedOffsets::Outcome::NoColumns) {
            // The session ends here, nothing sent; the user is asked.
            unreadable_ = listed;
            plan(0);
            return;
        }
    QVector<OpenOffset> open;
    open.reserve(open_.offsets.size());
    for (const Offset& offset : std::as_const(open_.offsets))
        open << OpenOffset{offset.line, offset.first};
    const SendPlan planned = plan_send(run_lines_, read_, open);

    for (int f = 0; f < fixtures_.size(); ++f)
        if (read_.at(f).outcome != ListedOffsets::Outcome::Read)
            emit logged(send_texts::offsets_not_read(fixtures_.at(f).address.console_name(),
                                                     send_texts::why_not_read(read_.at(f))));
    // The plan's offsets are matched by position, which holds because run_lines_ was built from
    // offsets_ in the same order.
    for (int i = 0; i < offsets_.size(); ++i) {
        const SendPlan::Offset& sum = planned.offsets.at(i);
        Offset& offset = offsets_[i];
        offset.before = sum.before;
        offset.first = sum.first;
        offset.target = sum.target;
        offset.target_text = sum_text(sum.target);
        if (!sum.read) {
            offset.fate = Fate::NotRead;
            offset.why_not_read = read_.at(offset.fixture);
        }
    }
    if (planned.with_offsets > 0)
        emit logged(send_texts::already_have_offsets(planned.with_offsets, planned.read));
    // Assignments, then checks: the same order as the lines joined below. If the two differed,
    // answers would be booked to the wrong offset or fixture.
    for (const int i : planned.assigned)
        steps_.append({Step::Set, i});
    for (const int f : planned.checked)
        steps_.append({Step::Check, f});
    const QStringList lines = planned.assigns + planned.checks;
    plan(int(lines.size()));
    if (lines.isEmpty())
        return;

    // The way back first: should the tool or the connection be lost from
    // here on, the stick holds what the console had before the first open
    // send.
    std::optional<QString> failure;
    if (macro_folder_.isEmpty())
        failure = send_texts::no_macro_folder();
    else if (const std::optional<MacroFailure> not_written = write_restore_macro(macro_folder_, planned.restore))
        failure = send_texts::restore_not_written(*not_written);
    if (failure) {
        emit logged(*failure);
        holding_back_ = true;
        // The assignments and checks will not be sent, so their steps go too and steps_ again
        // matches the lines the link was given. holding_back_ lets session_ended() report that
        // nothing was sent.
        steps_.resize(reads);
        plan(0);
        return;
    }
    emit logged(send_texts::restore_written(macro_folder_));
    link_.append_lines(lines);
}

void OffsetSender::check(int fixture, const QStringList& answer)
{
    const ListedOffsets listed = read_listed_offsets(answer);
    // Offsets sent unread, to a console that lists none, cannot be checked.
    if (listed.outcome == ListedOffsets::Outcome::NoColumns)
        return;
    const QString name = fixtures_.at(fixture).address.console_name();
    if (listed.outcome != ListedOffsets::Outcome::Read) {
        emit logged(send_texts::offsets_not_read(name, send_texts::why_not_read(listed)));
        return;
    }
    for (const int i : fixtures_.at(fixture).offsets) {
        // Only an offset the console accepted is compared; a refused one keeps its fate and the
        // console's error.
        if (i < 0 || offsets_.at(i).fate != Fate::Taken)
            continue;
        Offset& offset = offsets_[i];
        const double shown = offset.line.pan ? listed.pan : listed.tilt;
        // A target of 12.345 shown as 12.35 is 0.005 away and passes; shown as 12.36 it is 0.015
        // away and is reported. The limit lies just above half of the last decimal, which leaves
        // room for floating-point error.
        if (std::abs(shown - offset.target) <= shown_tolerance)
            continue;
        offset.fate = Fate::ShownOtherwise;
        offset.console_words = offset.line.pan ? listed.pan_shown : listed.tilt_shown;
        emit logged(send_texts::console_shows(
            name, offset.line.pan, offset.line.pan ? listed.pan_shown : listed.tilt_shown, offset.target_text));
    }
}

void OffsetSender::session_ended(const ConsoleLink::Ending& ending)
{
    const bool whole = ending.whole();
    if (whole && unreadable_) {
        // The question comes between two sessions, with the first closed.
        // Asked on the event loop's next turn, with the link's session over.
        asking_ = true;
        // The text is made now and captured by value, so it does not depend on unreadable_ later.
        // Returning here leaves the password in console_, which the Replace session needs, and
        // holds back ended() until the question is answered.
        QMetaObject::invokeMethod(
            this,
            [this, why = send_texts::why_not_read(*unreadable_)] {
                emit replace_asked(send_texts::replace_unread_question(why));
            },
            Qt::QueuedConnection);
        return;
    }
    const QString& host = console_.host_text;
    if (whole && holding_back_)
        emit logged(send_texts::nothing_sent_without_restore(host));
    else if (whole)
        emit logged(mode_ == Mode::TakeBack ? send_texts::taken_back(host, tally()) : send_texts::sent(host, tally()));
    else
        emit logged(send_texts::ending(ending, host, tally()));
    // Runs after broken sessions too, so offsets set before the break can still be taken back. It
    // comes before ended(), so that a receiver finds open_ up to date.
    keep_open();
    console_.password.clear();
    emit ended();
}

void OffsetSender::keep_open()
{
    if (mode_ == Mode::TakeBack) {
        // What was set back is closed; what was not stays to be taken back.
        open_.offsets.clear();
        open_.index.clear();
        for (Offset offset : std::as_const(offsets_)) {
            if (set_as_planned(offset))
                continue;
            offset.fate = Fate::Unsent;
            offset.console_words.clear();
            // The size before the append is the position the offset is about to get.
            open_.index[OffsetKey(offset.line.fixture, offset.line.pan)] = int(open_.offsets.size());
            open_.offsets << offset;
        }
        // With nothing left to take back, the console, the restore folder and the added mark are
        // dropped as well.
        if (open_.offsets.isEmpty())
            open_ = OpenSend();
        return;
    }
    // A send that set nothing leaves the open send as it was.
    if (std::none_of(offsets_.begin(), offsets_.end(), set_as_planned))
        return;
    Console console = console_;
    console.password.clear();
    open_.console = console;
    for (const Offset& offset : std::as_const(offsets_)) {
        // An offset already open keeps its entry, and with it the oldest value. If the console had
        // 2 and two sends made it 5 and then 8, taking back restores 2.
        if (!set_as_planned(offset) || open_index(offset.line) >= 0)
            continue;
        open_.index[OffsetKey(offset.line.fixture, offset.line.pan)] = int(open_.offsets.size());
        open_.offsets << offset;
    }
    // Offsets sent unread replaced the console's: sent again, they replace
    // them again, and add nothing; no restore macro was written for them.
    if (mode_ == Mode::Add) {
        open_.added = true;
        open_.restore_folder = macro_folder_;
    }
}

void OffsetSender::answer_replace(bool yes)
{
    if (!asking_)
        return;
    asking_ = false;
    if (yes) {
        // Goes on with the offsets_ and the console_, password included, left from the session
        // that could not read.
        start(console_, Mode::Replace);
        return;
    }
    emit logged(send_texts::nothing_sent_unread());
    // A refusal ends the run here without keep_open(), so earlier open offsets stay as they were.
    console_.password.clear();
    emit ended();
}

QString OffsetSender::tally() const
{
    const auto set = int(std::count_if(offsets_.begin(), offsets_.end(), set_as_planned));
    using send_texts::SetTo;
    if (mode_ != Mode::TakeBack)
        return send_texts::offsets_tally(set, int(offsets_.size()), SetTo::Sums);
    // Looks at the whole run, not just the offsets that were set: a single first value other than
    // 0 changes the wording.
    const bool to_zero =
        std::all_of(offsets_.begin(), offsets_.end(), [](const Offset& offset) { return offset.first == 0; });
    return send_texts::offsets_tally(set, int(offsets_.size()), to_zero ? SetTo::Zero : SetTo::WhatTheConsoleHad);
}
