/// @file TextResources.cpp
#include "platform/engine/media/TextResources.h"

#include <map>
#include <mutex>

namespace engine {
namespace {

// Looks up text by name, with process-wide overrides consulted before the embedded table. One
// mutex guards the override map in all three methods.
struct Overrides {
    std::mutex mutex;
    std::map<std::string, std::optional<std::string>, std::less<>> texts;
};
Overrides& Shared() {
    static Overrides overrides;
    return overrides;
}

}  // namespace

std::optional<std::string> TextResources::Load(std::string_view name) {
    {
        Overrides& o = Shared();
        std::lock_guard lock(o.mutex);
        // A stored nullopt still counts as found, so it hides an embedded resource of that name;
        // the text is copied out while the lock is held.
        if (auto it = o.texts.find(name); it != o.texts.end()) return it->second;
    }
    for (const detail::EmbeddedText& resource : detail::EmbeddedTextResources())
        if (resource.name == name) return std::string(resource.text);
    return std::nullopt;
}

void TextResources::Override(std::string_view name, std::optional<std::string> text) {
    Overrides& o = Shared();
    std::lock_guard lock(o.mutex);
    // Overriding a name twice keeps only the later value, and passing nullopt stores an entry
    // rather than erasing one.
    o.texts.insert_or_assign(std::string(name), std::move(text));
}

void TextResources::ClearOverrides() {
    Overrides& o = Shared();
    std::lock_guard lock(o.mutex);
    o.texts.clear();
}

}  // namespace engine
