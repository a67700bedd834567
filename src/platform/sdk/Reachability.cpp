/// @file Reachability.cpp
#include "platform/sdk/Reachability.h"

#include <algorithm>
#include <optional>

#include "platform/engine/core/Engine.h"
#include "platform/engine/core/Log.h"
#include "platform/sdk/ServerFolder.h"
#include "platform/sdk/StandIn.h"

namespace sdk {
namespace {

// An unset timeline means the script has not been read yet; a set but empty one means it was read,
// or replaced, and holds no changes.
struct State {
    std::optional<std::vector<Reachability::Change>> timeline;
    bool flipped = false;
};
State& Shared() {
    static State state;
    return state;
}

const bool g_resetWithStandIns = [] {
    StandIns::OnReset([] { Reachability::Reset(); });
    return true;
}();

std::vector<Reachability::Change> ReadTimeline() {
    std::vector<Reachability::Change> changes;
    const nlohmann::json& script = ServerFolder::Script("reachability");
    if (script.is_null()) return changes;
    if (!script.is_array()) {
        engine::Log::Warning("Stand-ins: reachability must be an array of changes; ignored");
        return changes;
    }
    for (const nlohmann::json& change : script) {
        auto at = change.is_object() ? change.find("at") : change.end();
        auto reachable = change.is_object() ? change.find("reachable") : change.end();
        // The order of these tests matters: the iterators are dereferenced only once they are
        // known not to be the end.
        if (!change.is_object() || at == change.end() || !at->is_number() ||
            reachable == change.end() || !reachable->is_boolean()) {
            engine::Log::Warning(
                "Stand-ins: a reachability change needs \"at\" (seconds) and \"reachable\" "
                "(true or false); ignored");
            continue;
        }
        changes.push_back({at->get<double>(), reachable->get<bool>()});
    }
    // A stable sort keeps changes with equal times in script order, so the one listed last wins in
    // IsReachable.
    std::stable_sort(changes.begin(), changes.end(),
                     [](const auto& a, const auto& b) { return a.at < b.at; });
    return changes;
}

}  // namespace

// The last change that has come due decides. With true at 0 and false at 12.5, the answer is true
// at 12.4 and false from 12.5 on; before the first change it is true.
bool Reachability::IsReachable() {
    State& s = Shared();
    if (!s.timeline) s.timeline = ReadTimeline();
    const engine::Engine* running = engine::Engine::TryCurrent();
    // Without a running engine the time counts as 0, so only changes at 0 or earlier apply.
    const double now = running ? running->time().unscaledTime : 0;
    bool reachable = true;
    for (const Change& change : *s.timeline) {
        // Stopping at the first later change relies on the timeline being sorted; the small
        // tolerance absorbs rounding.
        if (change.at > now + 1e-9) break;
        reachable = change.reachable;
    }
    // Comparing with != inverts the timeline's answer exactly when flipped is set.
    return reachable != s.flipped;
}

void Reachability::SetTimeline(std::vector<Change> changes) {
    std::stable_sort(changes.begin(), changes.end(),
                     [](const auto& a, const auto& b) { return a.at < b.at; });
    // A timeline set here also keeps IsReachable from reading the script. The flip from Toggle
    // stays in force.
    Shared().timeline = std::move(changes);
}

void Reachability::Toggle() {
    Shared().flipped = !Shared().flipped;
    engine::Log::Info(std::string("Stand-ins: network ") +
                      (IsReachable() ? "reachable" : "unreachable"));
}

void Reachability::Reset() {
    Shared() = State{};
}

}  // namespace sdk
