/// @file SpriteIcons.h
/// What an Image's sprite name looks like: rounded panels, plain shapes and
/// the game's icons (coin, hexagon, star, lock, hammer, swipe, reset, gear,
/// ad sign, arrow, hand, ...), drawn as vector shapes.
#pragma once

#include <string_view>

#include "platform/engine/core/Math.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Rect.h"

namespace desktop {

class CanvasPainter;

enum class SpriteKind {
    Plain,  ///< no sprite: a sharp rectangle
    Panel,  ///< rounded panel with a soft top light (also any unknown name)
    Circle,
    Glow,
    Shadow,
    Coin,
    Hexagon,
    Star,
    Lock,
    Hammer,
    Swipe,
    Reset,
    Gear,
    AdSign,
    Arrow,
    Hand,
    Close,
    Check,
    Plus,
    Play,
    Pause,
    Heart,
    Clock,
    Music,
    Sound,
    Vibration,
    Home,
    Gift,
    Trophy,
    Shop,
    TileSymbol,  ///< "symbolCircle" … "symbolCross": a tile colour's symbol
};

/// The kind a sprite name asks for, from the words in it ("Icon_Hammer",
/// "coinIcon", "btn-settings"); names with no known word are panels.
SpriteKind ClassifySprite(std::string_view sprite);

/// Which way an arrow sprite points, from its name (right unless it says
/// left, back, up or down), in degrees counter-clockwise from +x.
float ArrowDirection(std::string_view sprite);

/// Draws one image: its sprite in `rect` (canvas units), tinted by `color`
/// (alpha included), honouring the fill method and amount.
void DrawSprite(CanvasPainter& painter, std::string_view sprite, const engine::Rect& rect,
                const engine::Color& color, engine::FillMethod fill, float fillAmount);

}  // namespace desktop
