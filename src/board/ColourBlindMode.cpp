/// @file ColourBlindMode.cpp
#include "board/ColourBlindMode.h"

#include <iterator>

#include "board/Tile.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/ProcessState.h"
#include "platform/engine/media/MeshRenderer.h"
#include "platform/prefs/PlayerPrefs.h"

namespace {

// Keeps the switch in one process-wide value, loaded from the stored preference at scene start; a
// change is stored and then pushed to the tiles of the running world.
engine::ProcessWide<bool>& Switch() {
    static engine::ProcessWide<bool> on(false);
    return on;
}

}  // namespace

bool ColourBlindMode::Enabled() {
    return Switch();
}

void ColourBlindMode::ReadAtSceneStart() {
    Switch() = engine::PlayerPrefs::GetInt(kKey, 0) != 0;
}

void ColourBlindMode::Set(bool on) {
    Switch() = on;
    engine::PlayerPrefs::SetInt(kKey, on ? 1 : 0);
    engine::PlayerPrefs::Save();
    // With no engine running there are no tiles to update, so only the switch and its stored value
    // change.
    if (engine::Engine* running = engine::Engine::TryCurrent())
        for (Tile* tile : running->world().FindObjectsOfType<Tile>()) Apply(*tile);
}

void ColourBlindMode::Apply(Tile& tile) {
    if (engine::MeshRenderer* renderer = tile.meshRenderer.get())
        renderer->topSymbol = SymbolFor(tile.colorId);
}

std::string_view ColourBlindMode::SymbolSprite(int colorId) {
    // Ids outside the table, such as -1 or 6, give an empty view instead of an out-of-range read.
    if (!Enabled() || colorId < 0 || colorId >= static_cast<int>(std::size(kSymbolSprites)))
        return {};
    return kSymbolSprites[colorId];
}
