/// @file StandIn.cpp
#include "platform/sdk/StandIn.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <thread>

#include "platform/engine/core/Engine.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/ProcessState.h"
#include "platform/engine/time/Dispatcher.h"

namespace sdk {
namespace {

/// Reports a member of stand-ins.json that cannot be used; the script keeps
/// what it had.
void Unusable(std::string_view where, std::string_view member, std::string_view expected) {
    engine::Log::Warning("Stand-ins: " + std::string(where) + "." + std::string(member) +
                         " must be " + std::string(expected) + "; ignored");
}

// Names must match exactly, including case; the caller reports anything else.
std::optional<Delivery> DeliveryFromName(std::string_view name) {
    if (name == "inline") return Delivery::Inline;
    if (name == "next-frame") return Delivery::NextFrame;
    if (name == "worker") return Delivery::WorkerThread;
    return std::nullopt;
}

/// One attempt's members on top of `base`.
Attempt ReadAttempt(const nlohmann::json& node, std::string_view where, Attempt base) {
    // Only members that are present and usable replace what base holds, which is how attempts and
    // units inherit from the level above.
    if (!node.is_object()) {
        Unusable(where, "(answer)", "an object");
        return base;
    }
    auto number = [&](const char* member, auto apply) {
        auto it = node.find(member);
        if (it == node.end()) return;
        // Refusing negative numbers keeps a latency from putting an answer's due time before its
        // call.
        if (!it->is_number() || it->template get<double>() < 0)
            return Unusable(where, member, "a number of at least 0");
        apply(it->template get<double>());
    };
    number("latency", [&](double v) { base.latency = v; });
    number("chance", [&](double v) {
        if (v > 1) return Unusable(where, "chance", "between 0 and 1");
        base.chance = v;
    });
    // The outcome is applied before code and message because it replaces the whole Outcome. With a
    // succeeding base, {"outcome": "failure", "code": 3} first becomes code 1 with "Failed", and
    // then the code becomes 3. A base that already fails keeps its own code and message.
    if (auto it = node.find("outcome"); it != node.end()) {
        if (it->is_string() && *it == "success")
            base.outcome = Outcome::Success();
        else if (it->is_string() && *it == "failure")
            base.outcome = Outcome::Failure(base.outcome.ok ? 1 : base.outcome.code,
                                            base.outcome.ok ? "Failed" : base.outcome.message);
        else
            Unusable(where, "outcome", "\"success\" or \"failure\"");
    }
    if (auto it = node.find("code"); it != node.end()) {
        if (it->is_number_integer()) {
            // The code goes to both places because Next uses failure when a chance draw is lost. A
            // code alone does not turn a success into a failure.
            base.outcome.code = it->get<int>();
            base.failure.code = base.outcome.code;
        } else {
            Unusable(where, "code", "a whole number");
        }
    }
    if (auto it = node.find("message"); it != node.end()) {
        if (it->is_string()) {
            base.outcome.message = it->get<std::string>();
            base.failure.message = base.outcome.message;
        } else {
            Unusable(where, "message", "text");
        }
    }
    // A new member read by this parser must be listed here too, or it would also end up in
    // details.
    static constexpr std::string_view kKnown[] = {"latency", "chance",   "outcome",  "code",
                                                  "message", "delivery", "attempts", "units"};
    for (auto it = node.begin(); it != node.end(); ++it) {
        if (std::find(std::begin(kKnown), std::end(kKnown), it.key()) != std::end(kKnown)) continue;
        // Details are held as text: 5 becomes "5" and true becomes "true". Null, arrays and
        // objects are reported and skipped.
        if (it->is_string())
            base.details[it.key()] = it->get<std::string>();
        else if (it->is_number() || it->is_boolean())
            base.details[it.key()] = it->dump();
        else
            Unusable(where, it.key(), "text, a number or true/false");
    }
    if (auto it = node.find("delivery"); it != node.end()) {
        std::optional<Delivery> delivery =
            it->is_string() ? DeliveryFromName(it->get<std::string>()) : std::nullopt;
        if (delivery)
            base.delivery = *delivery;
        else
            Unusable(where, "delivery", "\"inline\", \"next-frame\" or \"worker\"");
    }
    return base;
}

/// The "attempts" array of `node`, each on top of `base`.
template <class Store>
void ReadAttempts(const nlohmann::json& node, std::string_view where, const Attempt& base,
                  Store store) {
    auto it = node.find("attempts");
    if (it == node.end()) return;
    if (!it->is_array()) return Unusable(where, "attempts", "an array");
    // The array index is the attempt number, counted from 0. Each entry builds on base, not on the
    // entry before it, and one that is not an object is reported and stored as a copy of base.
    for (size_t n = 0; n < it->size(); ++n)
        store(static_cast<int>(n),
              ReadAttempt((*it)[n], std::string(where) + ".attempts[" + std::to_string(n) + "]",
                          base));
}

}  // namespace

std::string Attempt::Detail(std::string_view name, std::string_view fallback) const {
    // A detail that is present but empty is returned as empty; the fallback is only for a missing
    // name.
    auto it = details.find(name);
    return it == details.end() ? std::string(fallback) : it->second;
}

// OperationScript --------------------------------------------------------------------

void OperationScript::SetDefaultAttempt(int n, Attempt attempt) {
    defaultAttempts_[n] = std::move(attempt);
}

void OperationScript::SetUnit(std::string_view unit, Attempt attempt) {
    // This sets only the answer for attempts without an entry of their own, so it may be called
    // before or after SetUnitAttempt.
    units_[std::string(unit)].any = std::move(attempt);
}

void OperationScript::SetUnitAttempt(std::string_view unit, int n, Attempt attempt) {
    units_[std::string(unit)].attempts[n] = std::move(attempt);
}

// The most specific answer wins: the unit's entry for this attempt, then the unit's general one,
// then the default entry for this attempt, then the fallback. With only a default entry for
// attempt 0, the first call gets that entry and the second gets the fallback.
Attempt OperationScript::Next(std::string_view unit) {
    auto count = counts_.find(unit);
    if (count == counts_.end()) count = counts_.emplace(std::string(unit), 0).first;
    // Attempts are counted per unit from 0, whether or not the unit has a script.
    const int n = count->second++;

    // Each match replaces the whole attempt; nothing is merged here, as FromJson has already
    // applied the inheritance.
    Attempt attempt = fallback_;
    if (auto d = defaultAttempts_.find(n); d != defaultAttempts_.end()) attempt = d->second;
    if (auto u = units_.find(unit); u != units_.end()) {
        if (auto a = u->second.attempts.find(n); a != u->second.attempts.end())
            attempt = a->second;
        else if (u->second.any)
            attempt = *u->second.any;
    }
    // A chance takes precedence over a scripted outcome, whatever that outcome says.
    if (attempt.chance) {
        // Only a real chance draws, so a script of certain answers never
        // moves the stand-ins' generator.
        const double chance = *attempt.chance;
        // With a chance of 0.25, a draw of 0.24 succeeds and a draw of 0.25 fails.
        const bool success = chance >= 1 || (chance > 0 && StandIns::random().Next01() < chance);
        attempt.outcome = success ? Outcome::Success() : attempt.failure;
        // The returned attempt is already decided, so callers need only its outcome.
        attempt.chance.reset();
    }
    return attempt;
}

int OperationScript::Attempts(std::string_view unit) const {
    // Looking up with find means that asking about an unknown unit does not create a counter for
    // it.
    auto it = counts_.find(unit);
    return it == counts_.end() ? 0 : it->second;
}

OperationScript OperationScript::FromJson(const nlohmann::json& node, std::string_view where,
                                          Attempt fallback) {
    if (!node.is_object()) {
        Unusable(where, "(script)", "an object");
        return OperationScript(std::move(fallback));
    }
    // Values pass down in levels: fallback, script, then its attempts or units, then a unit's own
    // attempts. If the script has latency 1 and a unit has latency 2, that unit's attempts take 2
    // unless they set their own, and other units keep 1.
    const Attempt base = ReadAttempt(node, where, fallback);
    OperationScript script(base);
    ReadAttempts(node, where, base,
                 [&](int n, Attempt a) { script.SetDefaultAttempt(n, std::move(a)); });
    auto units = node.find("units");
    if (units == node.end()) return script;
    if (!units->is_object()) {
        Unusable(where, "units", "an object of unit ids");
        return script;
    }
    for (auto it = units->begin(); it != units->end(); ++it) {
        const std::string unitWhere = std::string(where) + ".units." + it.key();
        const Attempt unitBase = ReadAttempt(it.value(), unitWhere, base);
        // Each listed unit gets a general answer, so the script's top-level attempts no longer
        // apply to it. A unit that is not an object has been reported by ReadAttempt and answers
        // like the script's base.
        script.SetUnit(it.key(), unitBase);
        if (it.value().is_object())
            ReadAttempts(it.value(), unitWhere, unitBase, [&](int n, Attempt a) {
                script.SetUnitAttempt(it.key(), n, std::move(a));
            });
    }
    return script;
}

// StandInRandom ----------------------------------------------------------------------

void StandInRandom::Seed(std::uint64_t seed) {
    // A fixed offset keeps the stand-ins' sequence apart from anything else
    // seeded with the same number.
    state_ = seed ^ 0x5DEECE66D1A4F3B7ULL;
}

// This is the SplitMix64 generator: the state moves by a fixed step and the result is a mix of it.
// Unsigned overflow wraps by design, and changing a constant or shift changes the sequence for
// every seed.
std::uint64_t StandInRandom::NextU64() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

double StandInRandom::Next01() {
    // The top 53 bits fit a double exactly. Scaled by 2^-53 they give 0 up to just below 1, never
    // 1 itself.
    return static_cast<double>(NextU64() >> 11) * 0x1.0p-53;
}

// StandInHub -------------------------------------------------------------------------

void StandInHub::Schedule(const Attempt& attempt, std::function<void()> answer) {
    engine::Engine* running = engine::Engine::TryCurrent();
    // An inline answer without latency runs before Schedule returns, so the caller's state must be
    // ready for it. An inline answer with latency is queued like the others.
    if (attempt.delivery == Delivery::Inline && attempt.latency <= 0) {
        answer();
        return;
    }
    Pending p;
    // The run id ties the answer to this engine run; Pump discards it under a different one.
    p.engine = running ? running->runId() : 0;
    p.delivery = attempt.delivery;
    p.order = nextOrder_++;
    p.answer = std::move(answer);
    if (running) {
        // Due times use unscaled time, so slowing or pausing the game's scaled time does not delay
        // answers. A next-frame answer asked for on frame 10 waits for frame 11 even with latency
        // 0.
        p.due = running->time().unscaledTime + attempt.latency;
        // A next-frame answer never lands on the frame of its call; a worker
        // may be handed its answer on that frame, and then lands on the next.
        p.notBeforeFrame =
            running->time().frameCount + (attempt.delivery == Delivery::NextFrame ? 1 : 0);
    }
    pending_.push_back(std::move(p));
}

void StandInHub::Pump() {
    // Most frames nothing waits for an answer.
    if (pending_.empty()) return;
    engine::Engine* running = engine::Engine::TryCurrent();
    if (!running) return;
    const double now = running->time().unscaledTime;
    const std::uint64_t frame = running->time().frameCount;
    std::erase_if(pending_, [&](const Pending& p) { return p.engine != running->runId(); });

    // Due answers move to their own list before they run, because an answer may call Schedule and
    // grow pending_. Such a new entry is looked at in the next Pump.
    std::vector<Pending> due;
    auto ready = [&](const Pending& p) { return p.due <= now + 1e-9 && p.notBeforeFrame <= frame; };
    for (Pending& p : pending_)
        if (ready(p)) due.push_back(std::move(p));
    // A moved-from std::function is not guaranteed to be empty, so the entries taken are
    // recognised by ready(p) as well; their times are unchanged by the move.
    std::erase_if(pending_, [&](const Pending& p) { return !p.answer || ready(p); });
    // Answers due in the same Pump run in call order, not by due time: one with latency 0.4
    // scheduled first runs before one with 0.1 scheduled second.
    std::sort(due.begin(), due.end(),
              [](const Pending& a, const Pending& b) { return a.order < b.order; });

    for (Pending& p : due) {
        if (p.delivery != Delivery::WorkerThread) {
            p.answer();
            continue;
        }
        // The answer crosses a real thread boundary, as an SDK callback
        // does; the hub waits for the hand-over so the frame on which the
        // game sees it (the next one) is the same on every run.
        std::thread worker([answer = std::move(p.answer)]() mutable {
            engine::MainThreadDispatcher::Post(std::move(answer));
        });
        // A std::thread destroyed while still joinable ends the process, so the join is needed for
        // that reason too.
        worker.join();
    }
}

// StandIns ---------------------------------------------------------------------------

namespace {
struct State {
    StandInHub hub;
    StandInRandom random;
    std::string dataFolder;
    std::vector<std::function<void()>> onReset;
};
// The state is built on first access because other files call OnReset from static initializers,
// whose order across files is not fixed. The second static hooks Reset into ProcessState once.
State& Shared() {
    static State state;
    static const bool registered =
        engine::ProcessState::Register("StandIns", [] { StandIns::Reset(); });
    (void)registered;
    return state;
}
}  // namespace

StandInHub& StandIns::hub() {
    return Shared().hub;
}
StandInRandom& StandIns::random() {
    return Shared().random;
}
void StandIns::Seed(std::uint64_t seed) {
    Shared().random.Seed(seed);
}
void StandIns::SetDataFolder(std::string folder) {
    Shared().dataFolder = std::move(folder);
}
const std::string& StandIns::dataFolder() {
    return Shared().dataFolder;
}
// The queue is emptied first, so no earlier answer can arrive after the reset. Callbacks run last
// and already see an empty data folder. Their list is kept, since they register only once per
// process.
void StandIns::Reset() {
    State& s = Shared();
    s.hub.Clear();
    // The fixed seed gives the same sequence of draws after every reset.
    s.random.Seed(0);
    s.dataFolder.clear();
    for (auto& fn : s.onReset) fn();
}
void StandIns::OnReset(std::function<void()> fn) {
    // Callbacks must not rely on each other's order, which follows static initialization. Nor may
    // one call OnReset itself, since that would grow the list while Reset walks it.
    Shared().onReset.push_back(std::move(fn));
}

}  // namespace sdk
