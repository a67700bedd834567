/// @file Input.h
/// Pointer and keyboard input (placeholder until the input layer lands).
#pragma once

namespace engine {

class Engine;

class Input {
public:
    explicit Input(Engine& engine) : engine_(engine) {}
    /// Engine frame hook: turns this frame's raw events into pointer hooks.
    void ProcessFrame();

private:
    Engine& engine_;
};

}  // namespace engine
