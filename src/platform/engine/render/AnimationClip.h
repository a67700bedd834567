/// @file AnimationClip.h
/// Keyframed clips: curves of one number each, bound to a property of an
/// object under the animator by a child path and a property name.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/tween/Easing.h"

namespace engine {

struct Keyframe {
    float time = 0;
    float value = 0;
    /// Shape of the run from this key to the next.
    Ease ease = Ease::Linear;
};

/// Keys in time order; before the first key its value holds, after the
/// last the last value holds.
struct AnimationCurve {
    std::vector<Keyframe> keys = {};
    float Evaluate(float time) const;
    float length() const { return keys.empty() ? 0.f : keys.back().time; }
};

/// Property names a track can drive:
///  "localPosition.x|y|z", "localEulerAngles.x|y|z", "localScale.x|y|z",
///  "localScale" (all three), "anchoredPosition.x|y", "sizeDelta.x|y",
///  "color.r|g|b|a" (the object's first graphic), "fillAmount" (image),
///  "alpha" (canvas group), "active" (shown at 0.5 and above) and
///  "material.NAME" (a float property of the mesh renderer's own material,
///  or of the image's).
struct AnimationTrack {
    /// Child path below the animator's object ("" for the object itself,
    /// "Base/Flag" for a grandchild).
    std::string path;
    std::string property;
    AnimationCurve curve = {};
};

struct AnimationClip {
    std::string name;
    std::vector<AnimationTrack> tracks = {};
    bool loop = false;

    /// The time of the last key of any track.
    float length() const;
    /// Adds a track; keys are sorted by time.
    AnimationClip& Track(std::string path, std::string property, std::vector<Keyframe> keys);
};

}  // namespace engine
