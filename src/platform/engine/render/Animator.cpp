/// @file Animator.cpp
#include "platform/engine/render/Animator.h"

#include <cmath>
#include <string_view>

#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/Transform.h"
#include "platform/engine/media/MeshRenderer.h"
#include "platform/engine/time/Time.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"

namespace engine {
namespace {

// Plays clips by moving a clock and writing the sampled numbers into objects. Update advances the
// time, wraps or ends it, and Apply evaluates the tracks and hands each value to ApplyProperty,
// which picks the target by property name. The current clip is remembered by name and looked up
// again in each Update, so the clip list may change between frames. Sample takes the same Apply
// path but leaves the clock and the playing state alone.
constexpr std::string_view kMaterialPrefix = "material.";

/// Index of the axis a ".x" / ".y" / ".z" (or ".r" ... ".a") suffix names, or -1.
int Axis(std::string_view property, std::string_view base) {
    // The size test runs first, so the index of the dot is in range. "localPosition.y" against
    // "localPosition" passes and gives 1; plain "localScale" is two characters short of its base
    // plus suffix and gives -1.
    if (property.size() != base.size() + 2 || property.substr(0, base.size()) != base ||
        property[base.size()] != '.')
        return -1;
    // Both letter sets share the indexes, so each caller bounds the result to the axes its
    // property has; 3 is accepted by the colour branch only.
    switch (property.back()) {
        case 'x':
        case 'r':
            return 0;
        case 'y':
        case 'g':
            return 1;
        case 'z':
        case 'b':
            return 2;
        case 'a':
            return 3;
        default:
            return -1;
    }
}

// Any axis other than 0 or 1 writes z, so the range must be checked before the call.
void SetAxis(Vector3& v, int axis, float value) {
    (axis == 0 ? v.x : axis == 1 ? v.y : v.z) = value;
}

/// Sets one animated property; false when the target has nothing of that name.
bool ApplyProperty(GameObject& target, const std::string& property, float value) {
    Transform& t = target.transform();
    if (property == "active") {
        target.SetActive(value >= 0.5f);
        return true;
    }
    if (property == "localScale") {
        t.SetLocalScale({value, value, value});
        return true;
    }
    struct VectorProperty {
        std::string_view name;
        Vector3 (Transform::*get)() const;
        void (Transform::*set)(Vector3);
    };
    static constexpr VectorProperty kTransformProperties[] = {
        {"localPosition", &Transform::localPosition, &Transform::SetLocalPosition},
        {"localScale", &Transform::localScale, &Transform::SetLocalScale},
        {"localEulerAngles", &Transform::localEulerAngles, &Transform::SetLocalEulerAngles},
    };
    for (const VectorProperty& p : kTransformProperties)
        if (int axis = Axis(property, p.name); axis >= 0 && axis < 3) {
            // A track drives one component, while the setter takes a whole vector, so the current
            // one is read back and the other two components go along with it.
            Vector3 v = (t.*p.get)();
            SetAxis(v, axis, value);
            (t.*p.set)(v);
            return true;
        }
    if (int axis = Axis(property, "anchoredPosition"); axis >= 0 && axis < 2) {
        RectTransform& r = RectTransform::Of(target);
        Vector2 p = r.anchoredPosition();
        (axis == 0 ? p.x : p.y) = value;
        r.SetAnchoredPosition(p);
        return true;
    }
    if (int axis = Axis(property, "sizeDelta"); axis >= 0 && axis < 2) {
        RectTransform& r = RectTransform::Of(target);
        Vector2 s = r.sizeDelta();
        (axis == 0 ? s.x : s.y) = value;
        r.SetSizeDelta(s);
        return true;
    }
    if (int channel = Axis(property, "color"); channel >= 0) {
        auto* g = target.GetComponent<Graphic>();
        if (!g) return false;
        // The pointers stand in the order of the indexes from Axis: r 0, g 1, b 2, a 3.
        float* c[] = {&g->color.r, &g->color.g, &g->color.b, &g->color.a};
        *c[channel] = value;
        return true;
    }
    if (property == "fillAmount") {
        auto* image = target.GetComponent<Image>();
        if (image) image->fillAmount = value;
        return image != nullptr;
    }
    if (property == "alpha") {
        auto* group = target.GetComponent<CanvasGroup>();
        if (group) group->alpha = value;
        return group != nullptr;
    }
    if (property.starts_with(kMaterialPrefix)) {
        const std::string name = property.substr(kMaterialPrefix.size());
        // A mesh renderer takes precedence: the image is tried only when the object has none.
        if (auto* mesh = target.GetComponent<MeshRenderer>()) {
            mesh->MaterialInstance().SetFloat(name, value);
            return true;
        }
        if (auto* image = target.GetComponent<Image>()) {
            // Instance copies the shared material on first use, so the value stays with this image
            // and does not reach others using the same material name.
            image->material.Instance().SetFloat(name, value);
            return true;
        }
    }
    return false;
}

}  // namespace

const AnimationClip* Animator::FindClip(const std::string& name) const {
    // Among clips of the same name the first wins. The result points into the clips vector, so it
    // must not be kept across a change to that list.
    for (const AnimationClip& clip : clips)
        if (clip.name == name) return &clip;
    return nullptr;
}

bool Animator::Play(const std::string& name, float time) {
    const AnimationClip* clip = FindClip(name);
    if (!clip) {
        Log::Warning("Animator: no clip named " + name + " on " + gameObject().name());
        return false;
    }
    current_ = name;
    // Only the start is clamped. A time past the end shows the last values now, and the next
    // Update wraps or ends it.
    time_ = std::max(0.f, time);
    playing_ = true;
    // Applied at once, so the starting pose shows without waiting for the next Update.
    Apply(*clip, time_);
    return true;
}

void Animator::Stop() {
    playing_ = false;
}

bool Animator::IsPlaying(const std::string& name) const {
    return playing_ && (name.empty() || name == current_);
}

bool Animator::Sample(const std::string& name, float time) {
    const AnimationClip* clip = FindClip(name);
    if (!clip) return false;
    // The time goes in unclamped, since the curves hold their end values outside their keys.
    Apply(*clip, time);
    return true;
}

void Animator::OnEnable() {
    if (!defaultClip.empty()) Play(defaultClip);
}

void Animator::Start() {
    // The playing check keeps a clip already started, by OnEnable or by game code, from being
    // restarted at 0.
    if (!playing_ && !defaultClip.empty()) Play(defaultClip);
}

void Animator::Update() {
    if (!playing_) return;
    const AnimationClip* clip = FindClip(current_);
    // The clip was removed or renamed while it played, so playback ends and the last applied
    // values stay.
    if (!clip) {
        playing_ = false;
        return;
    }
    const float dt = updateMode == AnimatorUpdateMode::UnscaledTime ? Time::unscaledDeltaTime()
                                                                    : Time::deltaTime();
    time_ += dt * speed;
    const float length = clip->length();
    if (time_ >= length) {
        if (clip->loop && length > 0) {
            // The remainder is kept so that loops do not lose time: 2.25 s in a 2 s clip goes on
            // at 0.25 s. The length check above keeps a zero out of fmod, which would give NaN.
            time_ = std::fmod(time_, length);
        } else {
            // Clamped before the Apply below, so the clip comes to rest on its values at the end.
            // A looping clip of zero length ends here too.
            time_ = length;
            playing_ = false;
        }
    }
    Apply(*clip, time_);
}

void Animator::Apply(const AnimationClip& clip, float time) {
    // Tracks go in list order, so of two driving the same property the later one stands.
    for (const AnimationTrack& track : clip.tracks) {
        GameObject* target =
            track.path.empty() ? &gameObject() : gameObject().FindChild(track.path);
        // A track whose object or property is missing is skipped: the
        // rest of the clip still plays.
        if (target) ApplyProperty(*target, track.property, track.curve.Evaluate(time));
    }
}

}  // namespace engine
