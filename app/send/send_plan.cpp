#include "send/send_plan.h"

#include "console_xml/value_text.h"

#include <cmath>
#include <map>
#include <tuple>
#include <utility>

namespace {

// The offset the console is to have: what it had plus the run's, rounded to
// 10 places as the run's offsets are.
double sum(double before, double offset)
{
    // Binary sums carry noise: 0.1 + 0.2 gives 0.30000000000000004, which rounds to 0.3 here.
    const double total = console_xml::decimal_round(before + offset, 10);
    return total == 0 ? 0.0 : total; // never "-0.0" on a command line
}

} // namespace

QVector<SendPlan::Fixture> fixtures_of(const QVector<MacroLine>& lines)
{
    QVector<SendPlan::Fixture> fixtures;
    std::map<FixtureAddress, int> index;
    for (int i = 0; i < lines.size(); ++i) {
        const FixtureAddress& address = lines.at(i).fixture;
        auto found = index.find(address);
        if (found == index.end()) {
            found = index.emplace(address, int(fixtures.size())).first;
            fixtures << SendPlan::Fixture{address, {-1, -1}};
        }
        // Slot 1 is pan and slot 0 tilt. If two lines name the same fixture and attribute, the
        // later takes the slot; the earlier is then never marked as read and gets no Assign.
        fixtures[found->second].offsets[lines.at(i).pan ? 1 : 0] = i;
    }
    return fixtures;
}

namespace {

// The open offsets by fixture and attribute.
using OpenByKey = std::map<std::pair<FixtureAddress, bool>, const OpenOffset*>;

// The console lists an offset with two decimals: a value the tool set there
// agrees with the listing when it shows as listed.
constexpr double listing_half_step = 0.005 + 1e-9;

// Unread, the console is taken to have had no offset: Replace sets the
// run's, and the way back goes to 0 unless an open send knew better.
// TakeBack sets each open offset to its first value.
SendPlan plan_without_reads(SendMode mode, const QVector<MacroLine>& lines, const OpenByKey& open_first)
{
    SendPlan plan;
    plan.fixtures = fixtures_of(lines);
    plan.offsets.resize(lines.size());
    for (int i = 0; i < lines.size(); ++i) {
        const MacroLine& line = lines.at(i);
        SendPlan::Offset& offset = plan.offsets[i];
        const auto first = open_first.find(std::make_pair(line.fixture, line.pan));
        offset.first = first == open_first.end() ? 0.0 : first->second->first;
        offset.target = mode == SendMode::TakeBack ? offset.first : line.offset;
        plan.assigns << (mode == SendMode::TakeBack ? restore_command(line, offset.target) : macro_command(line));
        plan.assigned << i;
    }
    if (mode == SendMode::TakeBack)
        for (int f = 0; f < plan.fixtures.size(); ++f) {
            const FixtureAddress& address = plan.fixtures.at(f).address;
            plan.checks << offset_listing_command(address.keyword(), address.number());
            plan.checked << f;
        }
    return plan;
}

} // namespace

namespace {

// What the console has of an offset it lists as `listed`: the value the tool
// set there where the listing agrees with it, else the listing's.
std::pair<double, bool> console_value(double listed, const OpenOffset* open)
{
    if (open && open->set && std::abs(*open->set - listed) <= listing_half_step)
        return {*open->set, false};
    return {listed, true};
}

// The first step of an Add: each read fixture's offsets, what take back goes
// to, and the sums.
void read_listings(SendPlan& plan, const QVector<MacroLine>& lines, const QVector<ListedOffsets>& listed,
                   const OpenByKey& open_first)
{
    for (int f = 0; f < plan.fixtures.size(); ++f) {
        const ListedOffsets& console = listed.value(f);
        if (console.outcome != ListedOffsets::Outcome::Read)
            continue;
        ++plan.read;
        if (console.pan != 0 || console.tilt != 0)
            ++plan.with_offsets;
        bool as_shown = false;
        for (const int i : plan.fixtures.at(f).offsets) {
            if (i < 0)
                continue;
            const MacroLine& line = lines.at(i);
            SendPlan::Offset& offset = plan.offsets[i];
            const auto found = open_first.find(std::make_pair(line.fixture, line.pan));
            const OpenOffset* open = found == open_first.end() ? nullptr : found->second;
            const double shown = line.pan ? console.pan : console.tilt;
            offset.read = true;
            std::tie(offset.before, offset.as_shown) = console_value(shown, open);
            offset.first = open ? open->first : shown;
            offset.target = sum(offset.before, line.offset);
            as_shown = as_shown || offset.as_shown;
        }
        if (as_shown)
            ++plan.read_as_shown;
    }
}

// The second: an Assign of each offset read, in the lines' order, then a
// List of each fixture assigned.
void assign_and_check(SendPlan& plan, const QVector<MacroLine>& lines)
{
    QVector<bool> assigned_fixture(plan.fixtures.size(), false);
    for (int f = 0; f < plan.fixtures.size(); ++f)
        for (const int i : plan.fixtures.at(f).offsets)
            if (i >= 0 && plan.offsets.at(i).read)
                assigned_fixture[f] = true;
    for (int i = 0; i < lines.size(); ++i) {
        if (!plan.offsets.at(i).read)
            continue;
        plan.assigns << macro_command(MacroLine{lines.at(i).fixture, lines.at(i).pan, plan.offsets.at(i).target});
        plan.assigned << i;
    }
    for (int f = 0; f < plan.fixtures.size(); ++f) {
        if (!assigned_fixture.at(f))
            continue;
        const FixtureAddress& address = plan.fixtures.at(f).address;
        plan.checks << offset_listing_command(address.keyword(), address.number());
        plan.checked << f;
    }
}

// The last: should the tool or the connection be lost mid-send, the restore
// macro sets what the console had before the first open send: the earlier
// sends' offsets, then this one's own.
void restore(SendPlan& plan, const QVector<MacroLine>& lines, const QVector<OpenOffset>& open,
             const OpenByKey& open_first)
{
    for (const OpenOffset& offset : open)
        plan.restore << restore_command(offset.line, offset.first);
    for (const int i : plan.assigned)
        if (open_first.find(std::make_pair(lines.at(i).fixture, lines.at(i).pan)) == open_first.end())
            plan.restore << restore_command(lines.at(i), plan.offsets.at(i).first);
}

} // namespace

SendPlan plan_send(SendMode mode, const QVector<MacroLine>& lines, const QVector<ListedOffsets>& listed,
                   const QVector<OpenOffset>& open)
{
    OpenByKey open_first;
    for (const OpenOffset& offset : open)
        open_first.emplace(std::make_pair(offset.line.fixture, offset.line.pan), &offset);
    if (mode != SendMode::Add)
        return plan_without_reads(mode, lines, open_first);
    SendPlan plan;
    plan.fixtures = fixtures_of(lines);
    plan.offsets.resize(lines.size());
    read_listings(plan, lines, listed, open_first);
    assign_and_check(plan, lines);
    restore(plan, lines, open, open_first);
    return plan;
}
