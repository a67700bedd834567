/// @file CanvasGroup.cpp
#include "platform/engine/ui/CanvasGroup.h"

#include "platform/engine/core/GameObject.h"

namespace engine {
namespace {

/// Calls `visit` for each enabled group that applies to `object`, nearest
/// first; stops early when `visit` returns false or at ignoreParentGroups.
template <class Visit>
void ForEachGroup(const GameObject& object, Visit visit) {
    for (const GameObject* o = &object; o; o = o->parent()) {
        bool stop = false;
        for (const CanvasGroup* g : o->GetComponents<CanvasGroup>()) {
            if (!g->enabled()) continue;
            if (!visit(*g)) return;
            stop = stop || g->ignoreParentGroups;
        }
        if (stop) return;
    }
}

}  // namespace

float GroupAlpha(const GameObject& object) {
    float alpha = 1;
    ForEachGroup(object, [&](const CanvasGroup& g) {
        alpha *= mathf::Clamp01(g.alpha);
        return true;
    });
    return alpha;
}

bool GroupsAllowInteraction(const GameObject& object) {
    bool allowed = true;
    ForEachGroup(object, [&](const CanvasGroup& g) { return allowed = g.interactable; });
    return allowed;
}

bool GroupsBlockRaycasts(const GameObject& object) {
    bool blocks = true;
    ForEachGroup(object, [&](const CanvasGroup& g) { return blocks = g.blocksRaycasts; });
    return blocks;
}

}  // namespace engine
