/// @file RenderBackend.h
/// What the engine asks of a renderer: draw the current frame.
#pragma once

#include <cstdint>

namespace engine {

class Engine;

/// The desktop renderer draws the world and the UI canvas; the null renderer
/// used headless only counts what it was asked to draw.
class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    /// Called once per frame after LateUpdate, before end-of-frame destroys.
    virtual void RenderFrame(Engine& engine) = 0;
};

/// Headless renderer: records frames and the number of visible objects.
class NullRenderBackend final : public RenderBackend {
public:
    void RenderFrame(Engine& engine) override;
    std::uint64_t frames() const { return frames_; }
    std::uint64_t lastActiveObjects() const { return lastActiveObjects_; }

private:
    std::uint64_t frames_ = 0;
    std::uint64_t lastActiveObjects_ = 0;
};

}  // namespace engine
