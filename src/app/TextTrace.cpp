/// @file TextTrace.cpp
#include "app/TextTrace.h"

#include <cstdio>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Text.h"
#include "platform/engine/UiQueries.h"
#include "platform/engine/World.h"

namespace app {

void TextTrace::Watch(std::vector<std::string> names) {
    watched_.clear();
    for (std::string& name : names) watched_.push_back({std::move(name), {}, false});
}

void TextTrace::LateUpdate() {
    for (Watched& w : watched_) {
        const engine::GameObject* widget = engine::ui::FindWidget(w.name);
        const engine::Text* label = widget ? widget->GetComponent<engine::Text>() : nullptr;
        char at[48];
        std::snprintf(at, sizeof at, " at %.3f s", engine::Time::time());
        if (!label) {
            if (w.present) engine::Log::Info("Trace: " + w.name + " gone" + at);
            w.present = false;
            continue;
        }
        if (w.present && label->text == w.shown) continue;
        w.present = true;
        w.shown = label->text;
        engine::Log::Info("Trace: " + w.name + " \"" + w.shown + "\"" + at);
    }
}

void TextTrace::Install(engine::World& world, const std::vector<std::string>& names) {
    if (names.empty()) return;
    engine::GameObject* object = world.CreateObject("TextTrace");
    world.DontDestroyOnLoad(object);
    object->AddComponent<TextTrace>()->Watch(names);
}

}  // namespace app
