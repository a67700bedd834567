/// @file Animator.h
/// Plays named keyframed clips on its object and the objects below it:
/// transforms, UI values and material properties, once or looped, in game
/// time or real time.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/core/Component.h"
#include "platform/engine/render/AnimationClip.h"

namespace engine {

enum class AnimatorUpdateMode : std::uint8_t {
    /// Game time: follows the time scale (stops while the game is paused at 0).
    Normal,
    /// Real time: runs on whatever the time scale.
    UnscaledTime,
};

class Animator : public Component {
public:
    std::vector<AnimationClip> clips;
    /// Played whenever the object is shown, and at the first frame when it is
    /// set after the animator was added (empty: nothing plays by itself).
    std::string defaultClip;
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
    float speed = 1;

    /// Plays the clip `name` from `time` seconds in; an unknown name is
    /// logged and changes nothing (returns false).
    bool Play(const std::string& name, float time = 0);
    /// Stops where it is: the properties keep the values last applied.
    void Stop();
    /// Playing at all (empty name) or playing the clip `name`.
    bool IsPlaying(const std::string& name = {}) const;
    const std::string& currentClip() const { return current_; }
    /// Seconds into the current clip.
    float time() const { return time_; }

    /// Applies the clip `name` as it is at `time` seconds, without playing it.
    bool Sample(const std::string& name, float time);

    void OnEnable() override;
    void Start() override;
    void Update() override;

private:
    const AnimationClip* FindClip(const std::string& name) const;
    void Apply(const AnimationClip& clip, float time);

    std::string current_;
    float time_ = 0;
    bool playing_ = false;
};

}  // namespace engine
