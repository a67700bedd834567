/// @file ColourBlindMode.h
/// The player's colour-blind switch: when on, every tile top also shows a
/// symbol for its colour, so no rule depends on telling colours apart.
#pragma once

#include <string_view>

#include "platform/engine/core/Math.h"

class Tile;

/// Stored under "ColourBlindMode" (int, 0 off, 1 on), read at every scene
/// start; switching applies to every tile standing at once.
class ColourBlindMode {
public:
    static constexpr std::string_view kKey = "ColourBlindMode";
    /// The shown caption of the switch on the menu's settings and the pause panel.
    static constexpr std::string_view kCaption = "Colour-blind symbols";

    /// What the scene started with, or what was switched since.
    static bool Enabled();
    /// Reads the stored switch; the scene builders call it first.
    static void ReadAtSceneStart();
    /// Stores the switch and shows or hides the symbols of every tile now.
    static void Set(bool on);
    static void Toggle() { Set(!Enabled()); }

    /// The symbol a tile of `colorId` prints on its top: its colour id while
    /// the switch is on, none (−1) while it is off.
    static int SymbolFor(int colorId) { return Enabled() ? colorId : -1; }
    /// Brings one tile's top in line with the switch.
    static void Apply(Tile& tile);

    /// The sprite of each colour's symbol, for flat pictures of tiles (the
    /// tiles flying to the goal bar), in colour-id order.
    static constexpr std::string_view kSymbolSprites[] = {"symbolCircle", "symbolTriangle",
                                                          "symbolSquare", "symbolDiamond",
                                                          "symbolStar",   "symbolCross"};
    /// The sprite for `colorId` while the switch is on; empty otherwise.
    static std::string_view SymbolSprite(int colorId);
};
