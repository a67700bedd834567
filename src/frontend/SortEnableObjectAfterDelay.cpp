/// @file SortEnableObjectAfterDelay.cpp
#include "frontend/SortEnableObjectAfterDelay.h"

#include <algorithm>

namespace {

/// The delay for entry `index`: an object listed twice waits for its first
/// entry's time, and a list of times shorter than its objects means 0.
float DelayAt(const std::vector<float>& times, size_t index) {
    // The index test comes first, so a short list is not read past its end, and a negative time is
    // raised to 0.
    return index < times.size() ? std::max(times[index], 0.f) : 0.f;
}

}  // namespace

void SortEnableObjectAfterDelay::OnEnable() {
    SwitchAfter(EnableObjects, EnableTime, true);
    SwitchAfter(DisableObjects, DisableTime, false);
    for (size_t i = 0; i < PlayEnvents.size(); ++i) {
        if (!PlayEnvents[i]) continue;
        // Event and time pair up by index. An empty callback is skipped but keeps its place, so
        // the later ones still get their own times.
        Invoke(PlayEnvents[i], DelayAt(EventCallTime, i), engine::TimeMode::Realtime);
    }
}

void SortEnableObjectAfterDelay::SwitchAfter(
    const std::vector<engine::Ref<engine::GameObject>>& objects, const std::vector<float>& times,
    bool on) {
    for (size_t i = 0; i < objects.size(); ++i) {
        const engine::Ref<engine::GameObject>& object = objects[i];
        if (!object) continue;
        const auto first = static_cast<size_t>(std::find(objects.begin(), objects.end(), object) -
                                               objects.begin());
        // Only an object's first entry counts. With objects {A, B, A} and times {1, 2, 5}, index 2
        // finds first = 0 and is skipped, so A switches once, after 1 s.
        if (first != i) continue;
        Invoke(
            [object, on] {
                // The reference is tested again because the object may have been destroyed during
                // the delay.
                if (object) object->SetActive(on);
            },
            DelayAt(times, first), engine::TimeMode::Realtime);
    }
}

void SortEnableObjectAfterDelay::OnDisable() {
    if (isEnableObjectOnDisable && EnableobjectOndisable) EnableobjectOndisable->SetActive(true);
    if (isDisableOnDisable && DisableobjectOndisable) DisableobjectOndisable->SetActive(false);
}
