/// @file TextTrace.cpp
#include "app/TextTrace.h"

#include <cstdio>

#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/World.h"
#include "platform/engine/time/Time.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/UiQueries.h"

namespace app {

// Replaces any earlier list. Entries start as not present, so the first text found is logged even
// when it is empty.
void TextTrace::Watch(std::vector<std::string> names) {
    watched_.clear();
    for (std::string& name : names) watched_.push_back({std::move(name), {}, false});
}

// Compares each label with its entry and logs only on a change: "5" for three frames and then "6"
// gives two lines.
void TextTrace::LateUpdate() {
    for (Watched& w : watched_) {
        const engine::GameObject* widget = engine::ui::FindWidget(w.name);
        const engine::Text* label = widget ? widget->GetComponent<engine::Text>() : nullptr;
        const auto log = [&w](const std::string& what) {
            char at[48];
            std::snprintf(at, sizeof at, " at %.3f s", engine::Time::time());
            engine::Log::Info("Trace: " + w.name + " " + what + at);
        };
        // A widget without a Text component counts as missing too. Clearing `present` keeps "gone"
        // to one line per disappearance.
        if (!label) {
            if (w.present) log("gone");
            w.present = false;
            continue;
        }
        // `shown` outlives a disappearance, so `present` has to be tested as well: a label that
        // returns with its old text is logged again.
        if (w.present && label->text == w.shown) continue;
        w.present = true;
        w.shown = label->text;
        log("\"" + w.shown + "\"");
    }
}

// Without names no object is created at all. The tracer keeps its own copy of the list, so the
// caller's may go away afterwards.
void TextTrace::Install(engine::World& world, const std::vector<std::string>& names) {
    if (names.empty()) return;
    engine::GameObject* object = world.CreateObject("TextTrace");
    world.DontDestroyOnLoad(object);
    object->AddComponent<TextTrace>()->Watch(names);
}

}  // namespace app
