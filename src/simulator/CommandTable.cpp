/*
 * Keeps the commands in titled groups and serves dispatch, usage errors and the help listing from
 * that one list. Adding fills the groups in order, a linear search by exact name finds a handler
 * or its usages, and printing walks the same groups, so help follows the order of registration.
 */
#include "simulator/CommandTable.h"

#include <algorithm>
#include <ostream>

namespace lumeno::simulator {

void CommandTable::beginGroup(std::string title)
{
    groups.push_back({std::move(title), {}});
}

void CommandTable::add(std::string name, std::vector<Usage> usage, Handler handler)
{
    // back() needs at least one group, so a command added before any title opens a default group.
    if (groups.empty()) {
        beginGroup("Commands");
    }
    groups.back().entries.push_back({std::move(name), std::move(usage), std::move(handler)});
}

const CommandTable::Entry* CommandTable::entry(std::string_view name) const
{
    for (const Group& group : groups) {
        for (const Entry& candidate : group.entries) {
            if (candidate.name == name) {
                // This points into a group's vector, so a later add can invalidate it. With
                // duplicate names the first one added wins.
                return &candidate;
            }
        }
    }
    return nullptr;
}

const CommandTable::Handler* CommandTable::find(std::string_view name) const
{
    const Entry* found = entry(name);
    return found ? &found->handler : nullptr;
}

CommandError CommandTable::usageError(std::string_view name) const
{
    const Entry* found = entry(name);
    if (!found || found->usage.empty()) {
        return {"wrong arguments for " + std::string(name)};
    }
    std::string reason = "usage: ";
    for (std::size_t i = 0; i < found->usage.size(); ++i) {
        // Usages "a" and "b" come out as "usage: a | b".
        reason += (i == 0 ? "" : " | ") + found->usage[i].synopsis;
    }
    return {reason};
}

void CommandTable::printHelp(std::ostream& out) const
{
    std::size_t width = 0;
    for (const Group& group : groups) {
        for (const Entry& e : group.entries) {
            for (const Usage& usage : e.usage) {
                width = std::max(width, usage.synopsis.size());
            }
        }
    }
    for (const Group& group : groups) {
        out << group.title << ":\n";
        for (const Entry& e : group.entries) {
            for (const Usage& usage : e.usage) {
                // With a widest synopsis of 10, one of 4 gets 8 blanks, so the effects line up in
                // one column across all groups.
                out << "  " << usage.synopsis << std::string(width - usage.synopsis.size() + 2, ' ') << usage.effect
                    << '\n';
            }
        }
    }
}

} // namespace lumeno::simulator
