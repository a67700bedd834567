/// @file StandIn.h
/// The framework every SDK stand-in is built on: how one call of an
/// operation answers (after what latency, with which outcome, delivered how),
/// scripted per unit and per attempt, and the hub that hands the answers to
/// the game loop at a frame fixed by the script, so a seed replays the same.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sdk {

/// What an SDK call reports back: success, or a failure with its code and message.
struct Outcome {
    bool ok = true;
    int code = 0;
    std::string message;

    static Outcome Success() { return {}; }
    static Outcome Failure(int code, std::string message) {
        return {false, code, std::move(message)};
    }
};

/// How an answer reaches the caller.
enum class Delivery {
    /// From the hub on the game loop (before the call returns when the latency is 0).
    Inline,
    /// From the hub on the game loop, never on the frame of the call.
    NextFrame,
    /// From a worker thread through the engine's dispatcher, as the real SDKs
    /// call back; the game sees it at the start of the following frame.
    WorkerThread,
};

/// One answer as scripted: the latency in real seconds, the outcome and the
/// delivery. `chance`, when set, is the probability that the attempt
/// succeeds (an ad network's fill rate); it is drawn from the stand-ins' own
/// generator, and a failure drawn so carries `failure`.
struct Attempt {
    double latency = 0;
    Outcome outcome;
    Delivery delivery = Delivery::NextFrame;
    std::optional<double> chance;
    Outcome failure = Outcome::Failure(3, "No fill");
    /// Members of the stand-in's own (what a viewer does with an ad, ...),
    /// as text: stand-ins.json members this framework does not know.
    std::map<std::string, std::string, std::less<>> details;

    /// The detail `name`, or `fallback` when it is not set.
    std::string Detail(std::string_view name, std::string_view fallback = {}) const;
};

/// The script of one operation of one stand-in ("fetch" of Remote Config,
/// "load" of an ad network, ...). The answer of attempt n (counted from 0)
/// at `unit` is the first that is set of: that unit's attempt n, that
/// unit's answer, the default attempt n, the default answer.
class OperationScript {
public:
    explicit OperationScript(Attempt fallback = {}) : fallback_(std::move(fallback)) {}

    void SetDefault(Attempt attempt) { fallback_ = std::move(attempt); }
    void SetDefaultAttempt(int n, Attempt attempt);
    void SetUnit(std::string_view unit, Attempt attempt);
    void SetUnitAttempt(std::string_view unit, int n, Attempt attempt);

    /// The next attempt at `unit`, counted; the chance, if any, is already drawn.
    Attempt Next(std::string_view unit = {});
    /// Attempts made so far at `unit`.
    int Attempts(std::string_view unit = {}) const;

    /// Reads a script from its stand-ins.json form on top of `fallback`:
    ///     {"latency": 0.5, "outcome": "success" | "failure", "code": 2,
    ///      "message": "...", "delivery": "inline" | "next-frame" | "worker",
    ///      "chance": 0.8, "<any other member>": text, number or bool,
    ///      "attempts": [ {...}, ... ],           // per attempt, every unit
    ///      "units": {"unit id": {..., "attempts": [...]}}}
    /// Members left out keep the fallback's; a member of the wrong kind is
    /// logged under `where` and ignored.
    static OperationScript FromJson(const nlohmann::json& node, std::string_view where,
                                    Attempt fallback = {});

private:
    struct Unit {
        std::optional<Attempt> any;
        std::map<int, Attempt> attempts;
    };
    Attempt fallback_;
    std::map<int, Attempt> defaultAttempts_;
    std::map<std::string, Unit, std::less<>> units_;
    std::map<std::string, int, std::less<>> counts_;
};

/// The stand-ins' own generator (splitmix64): never the game's, so adding a
/// stand-in or a scripted chance leaves the game's random sequence alone.
class StandInRandom {
public:
    explicit StandInRandom(std::uint64_t seed = 0) { Seed(seed); }
    void Seed(std::uint64_t seed);
    std::uint64_t NextU64();
    /// Uniform in [0, 1).
    double Next01();

private:
    std::uint64_t state_ = 0;
};

/// Answers waiting for their frame. Stand-ins schedule here; the hub runs
/// each answer on the game loop when its latency has passed in real
/// (unscaled) engine time, in scheduling order among those due together.
/// Answers scheduled under one engine are dropped when another takes over.
class StandInHub {
public:
    /// Schedules `answer` as `attempt` says. Inline with no latency runs at once.
    void Schedule(const Attempt& attempt, std::function<void()> answer);
    /// Runs what is due (the game loop, once a frame; StandInPump does it).
    void Pump();
    int PendingCount() const { return static_cast<int>(pending_.size()); }
    void Clear() { pending_.clear(); }

private:
    struct Pending {
        std::uint64_t engine = 0;  ///< the run id of the engine it was scheduled under
        double due = 0;
        std::uint64_t notBeforeFrame = 0;
        Delivery delivery = Delivery::NextFrame;
        std::uint64_t order = 0;
        std::function<void()> answer;
    };
    std::vector<Pending> pending_;
    std::uint64_t nextOrder_ = 0;
};

/// Process-wide state of the stand-ins: the hub, the generator and the
/// stand-in server folder of this run.
class StandIns {
public:
    static StandInHub& hub();
    static StandInRandom& random();
    /// Seeds the generator (the app passes --seed; tests their own).
    static void Seed(std::uint64_t seed);
    /// The data folder whose server/ subfolder the stand-ins read; empty: none.
    static void SetDataFolder(std::string folder);
    static const std::string& dataFolder();
    /// Back to a fresh process: no folder, seed 0, nothing pending, every
    /// stand-in's script and state forgotten (tests).
    static void Reset();
    /// Runs `fn` on every Reset (each stand-in registers its own state once).
    static void OnReset(std::function<void()> fn);
};

}  // namespace sdk
