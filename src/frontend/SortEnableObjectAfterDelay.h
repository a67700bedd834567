/// @file SortEnableObjectAfterDelay.h
/// A timed switcher: when its object is enabled it switches objects on and
/// off and fires events, each after its own delay in real time; when it is
/// disabled it may switch one object on and one off.
#pragma once

#include <functional>
#include <vector>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Object.h"

class SortEnableObjectAfterDelay : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> EnableObjects;
    /// Seconds per object of EnableObjects; a missing time is 0.
    std::vector<float> EnableTime;
    std::vector<engine::Ref<engine::GameObject>> DisableObjects;
    std::vector<float> DisableTime;
    std::vector<float> EventCallTime;
    std::vector<std::function<void()>> PlayEnvents;
    bool isEnableObjectOnDisable = false;
    engine::Ref<engine::GameObject> EnableobjectOndisable;
    bool isDisableOnDisable = false;
    engine::Ref<engine::GameObject> DisableobjectOndisable;

    void OnEnable() override;
    void OnDisable() override;

private:
    void SwitchAfter(const std::vector<engine::Ref<engine::GameObject>>& objects,
                     const std::vector<float>& times, bool on);
};
