/// @file ProcessState.h
/// The one list of state that lives for the whole process (plain single
/// instances, shared flags, remote values), so a run can start it afresh.
#pragma once

#include <functional>
#include <string_view>
#include <utility>

namespace engine {

/// Every piece of process-wide game state registers how to put itself back
/// to its starting value. The outermost engine resets them all when it ends,
/// so the next engine of the same process (the next test, the next run of a
/// tool) starts as a freshly launched game would; test fixtures reset them
/// before they build their engine as well.
class ProcessState {
public:
    using Reset = std::function<void()>;

    /// Adds `reset` under `owner` (a class name, for diagnostics); returns
    /// true so it can initialise a static at namespace scope.
    static bool Register(std::string_view owner, Reset reset);
    /// Runs every registered reset, in registration order.
    static void ResetAll();
    /// How many entries are registered.
    static int Count();
};

/// A process-wide value that the registry puts back to its starting value.
/// Reads and writes like the plain value it holds.
template <class T>
class ProcessWide {
public:
    explicit ProcessWide(T initial) : initial_(initial), value_(std::move(initial)) {
        ProcessState::Register("ProcessWide", [this] { value_ = initial_; });
    }
    ProcessWide(const ProcessWide&) = delete;
    ProcessWide& operator=(const ProcessWide&) = delete;

    ProcessWide& operator=(T value) {
        value_ = std::move(value);
        return *this;
    }
    operator const T&() const { return value_; }  // NOLINT: reads like the value
    const T& get() const { return value_; }

private:
    const T initial_;
    T value_;
};

}  // namespace engine
