#include "send/offset_sender.h"

#include "send/way_back_file.h"

#include <QUuid>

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

void OffsetSender::reopen(const OpenSend& open)
{
    if (running() || !open_.empty())
        return;
    open_ = open;
}

void OffsetSender::send(const Console& console, const QVector<MacroLine>& lines, const QString& macro_folder)
{
    if (running())
        return;
    offsets_.clear();
    offsets_.reserve(lines.size());
    for (const MacroLine& line : lines)
        offsets_ << Offset(line);
    macro_folder_ = macro_folder;
    start(console, SendMode::Add);
}

void OffsetSender::take_back(const QString& password)
{
    if (running() || open_.empty())
        return;
    offsets_.clear();
    for (const OpenOffset& offset : std::as_const(open_.offsets))
        offsets_ << Offset(offset.line);
    Console console{open_.console.host, open_.console.host_text, open_.console.user, password};
    start(console, SendMode::TakeBack);
}

bool OffsetSender::same_console_as_open(const ConsoleHost& host) const
{
    return open_.empty()
           || (host.port == open_.console.host.port
               && host.name.compare(open_.console.host.name, Qt::CaseInsensitive) == 0);
}

int OffsetSender::set_so_far() const
{
    return int(std::count_if(offsets_.begin(), offsets_.end(), set_as_planned));
}

QString OffsetSender::session_restore_folder() const
{
    return mode_ == SendMode::Add && !macro_folder_.isEmpty() ? macro_folder_ : open_.restore_folder;
}

void OffsetSender::stop()
{
    link_.stop();
}

void OffsetSender::start(const Console& console, SendMode mode)
{
    console_ = console;
    mode_ = mode;
    assigns_answered_ = 0;
    flight_token_.clear();
    unreadable_.reset();
    holding_back_ = false;
    keep_steps(0);
    run_lines_.clear();
    run_lines_.reserve(offsets_.size());
    for (const Offset& offset : std::as_const(offsets_))
        run_lines_ << offset.line;
    fixtures_ = fixtures_of(run_lines_);
    for (int f = 0; f < fixtures_.size(); ++f)
        for (const int i : fixtures_.at(f).offsets)
            if (i >= 0)
                offsets_[i].fixture = f;
    read_ = QVector<ListedOffsets>(fixtures_.size());

    QStringList lines;
    if (mode == SendMode::Add) {
        for (int f = 0; f < fixtures_.size(); ++f) {
            const FixtureAddress& address = fixtures_.at(f).address;
            lines << offset_listing_command(address.keyword(), address.number());
            add_step(Step::Read, f);
        }
        planned_ = int(2 * fixtures_.size() + offsets_.size());
    } else {
        lines = take_plan(plan_send(mode, run_lines_, {}, open_.offsets));
        planned_ = int(lines.size());
        // The way back of offsets sent unread, before the first of them.
        if (mode == SendMode::Replace && !keep_way_back_in_flight()) {
            holding_back_ = true;
            keep_steps(0);
            lines.clear();
            planned_ = 0;
        }
    }
    link_.start({console.host, console.user, console.password, lines});
    emit progressed(progress(0));
}

QStringList OffsetSender::take_plan(const SendPlan& planned)
{
    for (int i = 0; i < offsets_.size(); ++i) {
        const SendPlan::Offset& sum = planned.offsets.at(i);
        Offset& offset = offsets_[i];
        offset.before = sum.before;
        offset.first = sum.first;
        offset.target = sum.target;
        offset.target_text = command_value_text(sum.target);
    }
    for (const int i : planned.assigned)
        add_step(Step::Set, i);
    for (const int f : planned.checked)
        add_step(Step::Check, f);
    return planned.assigns + planned.checks;
}

void OffsetSender::line_answered(int index, const std::optional<QString>& error, const QStringList& answer)
{
    emit progressed(progress(index + 1));
    const auto [step, which] = steps_.at(index);
    switch (step) {
    case Step::Read:
        read_[which] = read_listed_offsets(answer);
        if (which == fixtures_.size() - 1)
            plan_assigns();
        return;
    case Step::Set: {
        Offset& offset = offsets_[which];
        assign_answered();
        if (!error) {
            offset.fate = Fate::Taken;
            return;
        }
        offset.fate = Fate::Refused;
        offset.console_words = *error;
        emit reported(send_event::OffsetRefused{offset.line.fixture, offset.line.pan, mode_ == SendMode::TakeBack,
                                                offset.target_text, *error});
        return;
    }
    case Step::Check:
        check(which, answer);
        return;
    }
}

void OffsetSender::add_step(Step step, int which)
{
    steps_.append({step, which});
    ++step_count_[int(step)];
}

void OffsetSender::keep_steps(int count)
{
    steps_.resize(count);
    std::fill(std::begin(step_count_), std::end(step_count_), 0);
    for (const auto& [step, which] : steps_)
        ++step_count_[int(step)];
}

ConsoleProgress OffsetSender::progress(int answered) const
{
    if (planned_ == 0 || steps_.isEmpty())
        return {};
    const Step step = steps_.at(std::min(answered, int(steps_.size()) - 1)).first;
    int first = 0; // the place of the step's first line
    for (int before = 0; before < int(step); ++before)
        first += step_count_[before];
    ConsoleProgress shown;
    switch (step) {
    case Step::Read:
        shown.phase = ConsoleProgress::Phase::Reading;
        break;
    case Step::Set:
        shown.phase =
            mode_ == SendMode::TakeBack ? ConsoleProgress::Phase::SettingBack : ConsoleProgress::Phase::Setting;
        break;
    case Step::Check:
        shown.phase = ConsoleProgress::Phase::ReadingBack;
        break;
    }
    shown.of = step_count_[int(step)];
    shown.done = std::clamp(answered - first, 0, shown.of);
    shown.lines_answered = answered;
    shown.lines_planned = planned_;
    return shown;
}

void OffsetSender::plan_assigns()
{
    // The reads are answered; the lines planned after them follow from
    // what they said.
    const int reads = int(fixtures_.size());
    if (const auto unreadable = std::find_if(
            read_.begin(), read_.end(),
            [](const ListedOffsets& listed) { return listed.outcome == ListedOffsets::Outcome::NoColumns; });
        unreadable != read_.end()) {
        // The session ends here, nothing sent; the user is asked.
        unreadable_ = *unreadable;
        planned_after_reads(0);
        return;
    }
    const SendPlan planned = plan_send(SendMode::Add, run_lines_, read_, open_.offsets);
    const QStringList lines = take_read_plan(planned);
    planned_after_reads(int(lines.size()));
    if (lines.isEmpty())
        return;
    if (!keep_way_back_before_assigns(planned)) {
        holding_back_ = true;
        keep_steps(reads);
        planned_after_reads(0);
        return;
    }
    link_.append_lines(lines);
}

void OffsetSender::planned_after_reads(int more)
{
    const int reads = int(fixtures_.size());
    planned_ = reads + more;
    emit progressed(progress(reads));
}

QStringList OffsetSender::take_read_plan(const SendPlan& planned)
{
    for (int f = 0; f < fixtures_.size(); ++f)
        if (read_.at(f).outcome != ListedOffsets::Outcome::Read)
            emit reported(send_event::OffsetsNotRead{fixtures_.at(f).address, read_.at(f)});
    QStringList lines = take_plan(planned);
    for (int i = 0; i < offsets_.size(); ++i)
        if (!planned.offsets.at(i).read) {
            offsets_[i].fate = Fate::NotRead;
            offsets_[i].why_not_read = read_.at(offsets_.at(i).fixture);
        }
    if (planned.with_offsets > 0)
        emit reported(send_event::AlreadyHaveOffsets{planned.with_offsets, planned.read});
    if (planned.read_as_shown > 0)
        emit reported(send_event::ReadAsShown{planned.read_as_shown, planned.read});
    return lines;
}

// The way back first: should the tool or the connection be lost from here
// on, the stick holds what the console had before the first open send, and
// so does the way-back file for the next start of the tool.
bool OffsetSender::keep_way_back_before_assigns(const SendPlan& planned)
{
    if (macro_folder_.isEmpty()) {
        emit reported(send_event::NoMacroFolder{});
        return false;
    }
    if (const std::optional<MacroFailure> not_written = write_restore_macro(macro_folder_, planned.restore)) {
        emit reported(send_event::RestoreNotWritten{*not_written});
        return false;
    }
    if (!keep_way_back_in_flight())
        return false;
    emit reported(send_event::RestoreWritten{macro_folder_});
    return true;
}

void OffsetSender::check(int fixture, const QStringList& answer)
{
    const ListedOffsets listed = read_listed_offsets(answer);
    // Offsets sent unread, to a console that lists none, cannot be checked.
    if (listed.outcome == ListedOffsets::Outcome::NoColumns)
        return;
    const FixtureAddress& address = fixtures_.at(fixture).address;
    if (listed.outcome != ListedOffsets::Outcome::Read) {
        emit reported(send_event::OffsetsNotRead{address, listed});
        return;
    }
    for (const int i : fixtures_.at(fixture).offsets) {
        if (i < 0 || offsets_.at(i).fate != Fate::Taken)
            continue;
        Offset& offset = offsets_[i];
        const double shown = offset.line.pan ? listed.pan : listed.tilt;
        if (std::abs(shown - offset.target) <= shown_tolerance)
            continue;
        offset.fate = Fate::ShownOtherwise;
        offset.console_words = offset.line.pan ? listed.pan_shown : listed.tilt_shown;
        emit reported(send_event::ShownOtherwise{address, offset.line.pan, offset.console_words, offset.target_text});
    }
}

void OffsetSender::session_ended(const ConsoleLink::Ending& ending)
{
    const bool whole = ending.whole();
    // An Assign that went out without an answer may have been carried out.
    if (ending.unanswered && *ending.unanswered < steps_.size() && steps_.at(*ending.unanswered).first == Step::Set)
        offsets_[steps_.at(*ending.unanswered).second].fate = Fate::Unanswered;
    if (whole && unreadable_) {
        // The question comes between two sessions, with the first closed.
        // Asked on the event loop's next turn, with the link's session over.
        asking_ = true;
        QMetaObject::invokeMethod(
            this, [this, unreadable = *unreadable_] { emit replace_asked(unreadable); }, Qt::QueuedConnection);
        return;
    }
    // The bar ends full where every line was answered; any other ending
    // empties it, rather than leave the phase it was in as if still there.
    if (!whole || holding_back_)
        emit progressed(ConsoleProgress{});
    if (whole && holding_back_)
        emit reported(send_event::NothingSentWithoutRestore{console_.host_text});
    else
        emit reported(send_event::Ended{ending, console_.host_text, tally(), mode_ == SendMode::TakeBack});
    keep_open();
    console_.password.clear();
    emit ended();
}

QVector<SessionOffset> OffsetSender::session_offsets_now() const
{
    QVector<SessionOffset> session;
    session.reserve(offsets_.size());
    for (const Offset& offset : offsets_)
        session << SessionOffset{offset.line, offset.first, offset.fate, offset.target};
    return session;
}

OpenSend OffsetSender::open_if_all_sent() const
{
    QVector<SessionOffset> session = session_offsets_now();
    for (const auto& [step, which] : steps_)
        if (step == Step::Set)
            session[which].fate = Fate::Unanswered;
    return open_after(open_, {console_.host, console_.host_text, console_.user}, mode_, session, macro_folder_);
}

SendInFlight OffsetSender::in_flight(const OpenSend& open) const
{
    SendInFlight flight{QUuid::createUuid().toString(QUuid::WithoutBraces), QVector<int>(open.offsets.size(), -1)};
    const std::map<OffsetKey, int> before = open_places(open_);
    const std::map<OffsetKey, int> places = open_places(open);
    int assign = 0;
    for (const auto& [step, which] : steps_) {
        if (step != Step::Set)
            continue;
        const OffsetKey key = offset_key(offsets_.at(which).line);
        if (before.find(key) == before.end())
            flight.assign[places.at(key)] = assign;
        ++assign;
    }
    return flight;
}

void OffsetSender::assign_answered()
{
    // Kept durably in bounded steps: a file per Assign would cost more than
    // the Assign.
    ++assigns_answered_;
    if (way_back_path_.isEmpty() || flight_token_.isEmpty() || assigns_answered_ % progress_every != 0)
        return;
    if (!write_send_progress(way_back_path_, flight_token_, assigns_answered_))
        return;
    // A progress file that stays behind would say the console heard fewer
    // Assigns than it did: without it, the way back counts every Assign of
    // the send as set, and take back sends them all. One that cannot be
    // removed either stops the send.
    flight_token_.clear();
    if (const std::optional<WayBackFailure> why = remove_send_progress(way_back_path_)) {
        emit reported(send_event::WayBackNotWritten{way_back_path_, *why});
        link_.stop();
    }
}

bool OffsetSender::keep_way_back_in_flight()
{
    const OpenSend open = open_if_all_sent();
    const SendInFlight flight = in_flight(open);
    if (!keep_way_back(open, flight))
        return false;
    // Before the first Assign: none is answered. Where this cannot be
    // written, nothing is known of how far the send gets.
    if (!way_back_path_.isEmpty() && !write_send_progress(way_back_path_, flight.token, 0))
        flight_token_ = flight.token;
    return true;
}

bool OffsetSender::keep_way_back(const OpenSend& open, const std::optional<SendInFlight>& flight)
{
    if (way_back_path_.isEmpty())
        return true;
    const std::optional<WayBackFailure> why = write_way_back(way_back_path_, open, flight);
    if (why)
        emit reported(send_event::WayBackNotWritten{way_back_path_, *why});
    return !why;
}

void OffsetSender::keep_open()
{
    open_ = open_after(open_, {console_.host, console_.host_text, console_.user}, mode_, session_offsets_now(),
                       macro_folder_);
    // What the file held before the first Assign counted every planned one
    // as set: now it holds what is open, and nothing once all is taken back.
    flight_token_.clear();
    keep_way_back(open_);
}

void OffsetSender::answer_replace(bool yes)
{
    if (!asking_)
        return;
    asking_ = false;
    if (yes) {
        start(console_, SendMode::Replace);
        return;
    }
    emit reported(send_event::NothingSentUnread{});
    emit progressed(ConsoleProgress{});
    console_.password.clear();
    emit ended();
}

SendTally OffsetSender::tally() const
{
    const auto set = int(std::count_if(offsets_.begin(), offsets_.end(), set_as_planned));
    const auto unanswered = int(std::count_if(offsets_.begin(), offsets_.end(),
                                              [](const Offset& offset) { return offset.fate == Fate::Unanswered; }));
    using SetTo = SendTally::SetTo;
    if (mode_ != SendMode::TakeBack)
        return {set, int(offsets_.size()), SetTo::Sums, unanswered};
    const bool to_zero =
        std::all_of(offsets_.begin(), offsets_.end(), [](const Offset& offset) { return offset.first == 0; });
    return {set, int(offsets_.size()), to_zero ? SetTo::Zero : SetTo::WhatTheConsoleShowed, unanswered};
}
