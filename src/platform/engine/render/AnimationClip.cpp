/// @file AnimationClip.cpp
#include "platform/engine/render/AnimationClip.h"

#include <algorithm>

namespace engine {

// Samples keyframe curves by easing between the two keys around a time, and builds clips whose
// keys are sorted as they are added, which the forward scan in Evaluate relies on.
float AnimationCurve::Evaluate(float time) const {
    if (keys.empty()) return 0;
    if (time <= keys.front().time) return keys.front().value;
    for (std::size_t k = 1; k < keys.size(); ++k) {
        const Keyframe& to = keys[k];
        if (time > to.time) continue;
        const Keyframe& from = keys[k - 1];
        const float span = to.time - from.time;
        // Keys at 1 s and 3 s sampled at 1.5 s give t = 0.25, which the earlier key's ease then
        // shapes.
        const float t = span > 0 ? (time - from.time) / span : 1.f;
        return from.value + (to.value - from.value) * engine::Evaluate(from.ease, t);
    }
    return keys.back().value;
}

float AnimationClip::length() const {
    float longest = 0;
    for (const AnimationTrack& t : tracks) longest = std::max(longest, t.curve.length());
    return longest;
}

AnimationClip& AnimationClip::Track(std::string path, std::string property,
                                    std::vector<Keyframe> keys) {
    // Stable, so keys sharing a time keep the order given: the first ends the run before it, the
    // last starts the run after, which makes a jump.
    std::stable_sort(keys.begin(), keys.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    tracks.push_back({std::move(path), std::move(property), {std::move(keys)}});
    return *this;
}

}  // namespace engine
