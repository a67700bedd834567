/// @file PowerUpsFixture.h
/// The real "Game" scene with helpers for the power-ups: open a level's
/// board, tap widgets and board points through the engine's input, find
/// cells of the chosen layout in a given arrangement, and carry a board
/// stack in the swipe mode.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "board/GameFixture.h"
#include "economy/CurrencyManager.h"
#include "platform/engine/media/Audio.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/UiQueries.h"
#include "platform/prefs/PlayerPrefs.h"
#include "powerups/PowerUps.h"
#include "powerups/SwipePowerUpScript.h"

namespace fixture {

class PowerUpsFixture : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        engine::Audio::Reset();
    }

    PowerUps& pu() { return *PowerUps::instance; }
    static int Stored(std::string_view key, int fallback = -99) {
        return engine::PlayerPrefs::GetInt(key, fallback);
    }
    std::string Badge(int n) {
        return pu().powerUpsData.at(static_cast<size_t>(n)).CountText->text;
    }
    int Cash() { return CurrencyManager::Instance->currentCash; }

    /// Level `level` with the intro over and the starting stacks removed.
    void PlayLevel(int level, std::uint64_t seed = 1) {
        StartLevel(level, seed);
        OpenBoard();
        EmptyCells();
    }

    /// A player's tap on a widget, delivered on the next frame.
    void Tap(std::string_view widget) {
        ASSERT_EQ(engine::ui::TapWidget(widget), engine::ui::UiActionResult::Done) << widget;
        Frames(1);
    }
    bool Shown(std::string_view widget) { return engine::ui::FindWidget(widget) != nullptr; }
    engine::Button* ButtonNamed(std::string_view widget) {
        engine::GameObject* object = engine::ui::FindWidget(widget);
        return object ? object->GetComponent<engine::Button>() : nullptr;
    }

    /// A press and a release at a screen point, a frame apart.
    void TapScreen(engine::Vector2 at) {
        engine().input().InjectPointerDown(at);
        Frames(1);
        engine().input().InjectPointerUp(at);
        Frames(1);
    }
    static engine::Vector2 ScreenOfStack(const TilesHolder& stack) {
        return ScreenOf(stack.transform().position() + engine::Vector3{0, 0.3f, 0});
    }
    engine::Vector2 ScreenOfCell(scenes::Hex h) {
        return ScreenOf(Cell(h)->transform().position());
    }

    /// The first cells of the layout shaped like `offsets` (relative to the
    /// first), none of them lockable, so no level's locks get in the way.
    std::vector<scenes::Hex> CellsLike(const std::vector<scenes::Hex>& offsets) {
        const scenes::BoardLayout& layout = Layout();
        for (scenes::Hex base : layout.cells) {
            std::vector<scenes::Hex> found;
            for (scenes::Hex o : offsets) {
                const scenes::Hex h{base.q + o.q, base.r + o.r};
                if (layout.IndexOf(h) < 0 || h == layout.lock1 || h == layout.lock2) break;
                found.push_back(h);
            }
            if (found.size() == offsets.size()) return found;
        }
        ADD_FAILURE() << "layout " << layout.name << " has no such cells";
        return std::vector<scenes::Hex>(offsets.size());
    }

    static SwipePowerUpScript* SwipeOf(const TilesHolder* stack) {
        return stack ? stack->gameObject().GetComponent<SwipePowerUpScript>() : nullptr;
    }
    /// Where the pointer must be for the held stack to float right above
    /// `cell` (read off the press the swipe component took).
    static engine::Vector2 SwipeOver(const SwipePowerUpScript& swipe,
                                     const engine::GameObject& cell) {
        return SwipeOver(swipe.mOffset, swipe.mZCoord, cell);
    }
    /// The same for a press that left `offset` and `depth`.
    static engine::Vector2 SwipeOver(engine::Vector3 offset, float depth,
                                     const engine::GameObject& cell) {
        const engine::Camera& camera = *engine::Camera::main();
        const engine::Vector3 forward = camera.forward();
        const engine::Vector3 eye = camera.transform().position();
        const engine::Vector3 at = cell.transform().position();
        engine::Vector3 p{at.x - offset.x, 0, at.z - offset.z};
        // The pointer's world point lies at the press's depth in front of the camera.
        p.y = eye.y + (depth - (p.x - eye.x) * forward.x - (p.z - eye.z) * forward.z) / forward.y;
        return ScreenOf(p);
    }
    /// Presses a board stack in the swipe mode and carries it over cell `h`.
    void HoldOver(TilesHolder* stack, scenes::Hex h) {
        PressOn(stack);
        const SwipePowerUpScript* swipe = SwipeOf(stack);
        ASSERT_TRUE(swipe && swipe->isMouseDown) << "the press picks the stack up";
        MovePointer(SwipeOver(*swipe, *Cell(h)));
        Frames(1);
    }
    void MoveHeldOver(TilesHolder* stack, scenes::Hex h) {
        MovePointer(SwipeOver(*SwipeOf(stack), *Cell(h)));
        Frames(1);
    }

    std::string CellMaterial(scenes::Hex h) {
        return Cell(h)->GetComponent<GroundTile>()->meshRenderer->material;
    }
    static bool Transparent(const TilesHolder& stack) {
        for (const auto& tile : stack.tiles)
            if (!tile || tile->meshRenderer->material != tile->transparentMaterial) return false;
        return !stack.tiles.empty();
    }
    static bool Near(engine::Vector3 a, engine::Vector3 b, float tolerance = 1e-3f) {
        return (a - b).Length() <= tolerance;
    }
    engine::Vector3 RestingOn(scenes::Hex h) {
        return Cell(h)->transform().position() + engine::Vector3{0, 0.25f, 0};
    }
};

}  // namespace fixture
