/// @file GameFixture.h
/// A headless engine running the real "Game" scene at a chosen level and
/// seed, with helpers that set stacks on the board, drop a stack on a cell
/// through the drag component's own drop, and drive the pointer the way a
/// player drags an offered stack.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "analytics/ByteBrewController.h"
#include "analytics/FirebaseManager.h"
#include "board/AlreadyTilesSpawner.h"
#include "board/BoardTags.h"
#include "board/GroundTile.h"
#include "board/Tile.h"
#include "board/TileController.h"
#include "board/TilesHolder.h"
#include "board/TilesHolderChecker.h"
#include "board/TilesHolderSpawner.h"
#include "economy/Preferences.h"
#include "level/DevMode.h"
#include "level/GameManager.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/Prefab.h"
#include "platform/engine/core/ProcessState.h"
#include "platform/engine/core/World.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/media/TextResources.h"
#include "platform/engine/physics/Camera.h"
#include "platform/engine/time/Time.h"
#include "platform/engine/tween/Tween.h"
#include "platform/prefs/PlayerPrefs.h"
#include "scenes/BoardLayouts.h"
#include "scenes/GameScene.h"
#include "scenes/GameTemplates.h"
#include "scenes/Scenes.h"
#include "services/Corvanta.h"
#include "support/Analytics.h"

namespace fixture {

inline constexpr int Y = 0, B = 1, G = 2, R = 3, P = 4, W = 5;
/// One frame of the game's fixed step.
inline constexpr double kFrame = 1.0 / 60.0;
/// The board's centre cell and its neighbour to the right.
inline constexpr scenes::Hex kCentre{0, 0}, kRight{1, 0};

/// Every log line with the real and game time at which it was written.
class TimedLog {
public:
    struct Line {
        double real;
        double game;
        std::string text;
    };
    TimedLog() {
        sink_ = engine::Log::AddSink([this](const engine::LogEntry& e) {
            const engine::Engine* running = engine::Engine::TryCurrent();
            lines_.push_back({running ? running->time().unscaledTime : 0,
                              running ? running->time().time : 0, e.text});
        });
    }
    ~TimedLog() { engine::Log::RemoveSink(sink_); }
    TimedLog(const TimedLog&) = delete;
    TimedLog& operator=(const TimedLog&) = delete;

    int Count(std::string_view text) const {
        int n = 0;
        for (const Line& l : lines_) n += l.text == text;
        return n;
    }
    bool Contains(std::string_view text) const { return Count(text) > 0; }
    /// Real time of the first line `text` at or after `from`; −1 when none.
    double RealTimeOf(std::string_view text, double from = 0) const {
        for (const Line& l : lines_)
            if (l.text == text && l.real >= from) return l.real;
        return -1;
    }
    void Clear() { lines_.clear(); }

private:
    int sink_;
    std::vector<Line> lines_;
};

class GameFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetConsole(false);
        engine::ProcessState::ResetAll();
        engine::TextResources::ClearOverrides();
        // The power-up bar's one-time pointers take the board's input at the
        // end of the intro; board tests start with them already seen.
        for (const IntPrefKey& seen :
             {Preferences::kHammerPref, Preferences::kSwipePref, Preferences::kResetPref})
            Preferences::Set(seen, 1);
    }
    void TearDown() override {
        engine_.reset();
        engine::ProcessState::ResetAll();
        engine::TextResources::ClearOverrides();
    }

    /// Loads "Game" with the stored level `level` and the generator seeded.
    void StartLevel(int level, std::uint64_t seed = 1) {
        engine_.reset();
        log_.Clear();
        timed_.Clear();
        engine::PlayerPrefs::SetInt(Preferences::kCurrentLevel.name, level);
        engine::ProcessState::ResetAll();
        engine::EngineOptions options;
        options.seed = seed;
        engine_ = std::make_unique<engine::Engine>(options);
        RegisterGameScenes(engine_->scenes());
        ASSERT_TRUE(engine_->scenes().LoadSceneImmediate(GameManager::kGameSceneName));
        ASSERT_TRUE(GameManager::instance);
    }

    engine::Engine& engine() { return *engine_; }
    GameManager& gm() { return *GameManager::instance; }
    TilesHolderChecker& checker() { return *gm().tileHolderChecker; }
    support::RecorderView& analytics() { return support::GameplayEvents(); }
    void Advance(double realSeconds) { engine_->Advance(realSeconds); }
    void Frames(int n) { engine_->StepFrames(n); }
    double Now() const { return engine_->time().unscaledTime; }
    /// Runs frames until real time reaches `realTime`.
    void AdvanceTo(double realTime) {
        while (engine_->time().unscaledTime + 1e-9 < realTime) engine_->StepFrames(1);
    }

    int LayoutIndex() { return gm().alreadyTilesSpawner->tileBaseIndex; }
    const scenes::BoardLayout& Layout() {
        return scenes::BoardLayouts()[static_cast<size_t>(LayoutIndex())];
    }
    engine::GameObject* Cell(scenes::Hex h) {
        const int index = Layout().IndexOf(h);
        EXPECT_GE(index, 0) << "no cell " << h.q << "," << h.r;
        return index < 0 ? nullptr : gm().Tiles[static_cast<size_t>(index)].get();
    }

    /// Lets the pre-placed stacks appear, then removes every stack so a
    /// test starts from an empty board.
    void ClearBoard() {
        Advance(0.2);
        for (TilesHolder* stack : engine_->world().FindObjectsOfType<TilesHolder>(true)) {
            if (stack->groundTile) stack->groundTile->SetTag(std::string(kGroundTileTag));
            engine::Destroy(&stack->gameObject());
        }
        Frames(1);
    }

    /// Adds tiles of the given colours bottom first, as filling a stack does.
    static void AddTiles(TilesHolder& stack, const std::vector<int>& colours) {
        for (int c : colours) {
            engine::GameObject* tile =
                engine::Instantiate(stack.tilesPrefabs[static_cast<size_t>(c)],
                                    stack.spawnPoint->transform().position(), engine::Quaternion{},
                                    &stack.gameObject());
            stack.tiles.emplace_back(tile->GetComponent<Tile>());
            stack.IncreaseYSpawnPointYPos();
        }
        if (!stack.tiles.empty()) stack.colorId = stack.tiles.front()->colorId;
    }
    static std::vector<int> Run(int colour, int count) { return std::vector<int>(count, colour); }
    static std::vector<int> Runs(int c1, int n1, int c2, int n2) {
        auto v = Run(c1, n1);
        auto top = Run(c2, n2);
        v.insert(v.end(), top.begin(), top.end());
        return v;
    }
    static std::vector<int> Colours(const TilesHolder& stack) {
        std::vector<int> out;
        for (const auto& t : stack.tiles) out.push_back(t ? t->colorId : -1);
        return out;
    }

    /// A stack standing on cell `h`, as the pre-placed spawner leaves one.
    TilesHolder* Place(scenes::Hex h, const std::vector<int>& colours) {
        engine::GameObject* cell = Cell(h);
        engine::GameObject* object = engine::Instantiate(
            scenes::StackTemplate(), cell->transform().position() + engine::Vector3{0, 0.25f, 0},
            engine::Quaternion{}, cell);
        auto* stack = object->GetComponent<TilesHolder>();
        stack->groundTile = cell;
        AddTiles(*stack, colours);
        object->SetLayer(kPlacedStackLayer);
        cell->SetTag(engine::kUntagged);
        return stack;
    }

    /// A stack beside the board, switched off as the offer leaves it.
    TilesHolder* Offer(const std::vector<int>& colours) {
        engine::GameObject* object = engine::Instantiate(
            scenes::StackTemplate(), engine::Vector3{0, 0.25f, -5}, engine::Quaternion{}, nullptr);
        auto* stack = object->GetComponent<TilesHolder>();
        AddTiles(*stack, colours);
        stack->SetEnabled(false);
        return stack;
    }

    /// A release over free cell `h`, without carrying the stack there: the
    /// stack's drag component (given one if the offer has not yet) drops it,
    /// so it lands, leaves the offer and starts its single check 0.4 s later
    /// (drop move 0.25 s + 0.15 s, real time) exactly as a player's drop.
    void Drop(TilesHolder* stack, scenes::Hex h) {
        TileController* drag = DragOf(stack);
        if (!drag) drag = stack->gameObject().AddComponent<TileController>();
        drag->Drop(*Cell(h));
        dropTime_ = Now();
    }
    double dropTime() const { return dropTime_; }

    // Playing with the pointer -------------------------------------------------

    TilesHolderSpawner& offer() { return *gm().tileHolderSpawner; }
    /// The `k`-th stack still on offer, in spawn-point order.
    TilesHolder* Offered(size_t k) { return offer().offeredTileHolders().at(k).get(); }
    static TileController* DragOf(const TilesHolder* stack) {
        return stack ? stack->gameObject().GetComponent<TileController>() : nullptr;
    }
    static engine::Vector2 ScreenOf(engine::Vector3 world) {
        const engine::Vector3 s = engine::Camera::main()->WorldToScreenPoint(world);
        return {s.x, s.y};
    }

    /// Lets the level's intro run out, so the board takes input; a level
    /// without an intro gets its board opened at once.
    void OpenBoard() {
        const double end = Now() + 12;
        while (!gm().touchActive && Now() < end) Frames(1);
        gm().touchActive = true;
        Frames(1);
    }
    /// Removes the stacks standing on cells; the offer keeps its stacks.
    void EmptyCells() {
        for (TilesHolder* stack : engine_->world().FindObjectsOfType<TilesHolder>(true)) {
            const engine::GameObject* parent = stack->gameObject().parent();
            if (!parent || !parent->GetComponent<GroundTile>()) continue;
            if (stack->groundTile) stack->groundTile->SetTag(std::string(kGroundTileTag));
            engine::Destroy(&stack->gameObject());
        }
        Frames(1);
    }
    /// Gives a stack exactly these tiles, bottom first.
    static void Refill(TilesHolder& stack, const std::vector<int>& colours) {
        for (const auto& tile : stack.tiles)
            if (tile) engine::Destroy(&tile->gameObject());
        stack.tiles.clear();
        stack.yIncVal = TilesHolder::kTileHeight;
        stack.DecreaseYSpawnPointYPos();
        AddTiles(stack, colours);
    }

    /// Presses the pointer on a stack's body.
    void PressOn(const TilesHolder* stack) {
        engine().input().InjectPointerDown(
            ScreenOf(stack->transform().position() + engine::Vector3{0, 0.3f, 0}));
        Frames(1);
    }
    void MovePointer(engine::Vector2 at) {
        engine().input().InjectPointerMove(at);
        Frames(1);
    }
    /// Releases where the pointer is; returns the real time of the release.
    double ReleasePointer() {
        engine().input().InjectPointerUp(engine().input().pointerPosition());
        Frames(1);
        return Now() - 1.0 / 60.0;
    }
    /// Where the pointer must be for the held stack's cell ray to meet the
    /// middle of `cell` (read off the press the component took).
    static engine::Vector2 HoldOver(const TileController& drag, const engine::GameObject& cell) {
        return HoldOver(drag, cell.transform().position() + engine::Vector3{0, 0.06f, 0});
    }
    /// Where the pointer must be for the held stack's cell ray to pass
    /// through the world point `middle`.
    static engine::Vector2 HoldOver(const TileController& drag, engine::Vector3 middle) {
        const engine::Vector3 rayFromStack =
            drag.raypos->transform().position() - drag.transform().position();
        return drag.PointerToCarryOver(*engine::Camera::main(), drag.mZCoord, drag.mOffset,
                                       rayFromStack, middle);
    }
    /// A player's drop: press the stack, carry it over cell `h`, release.
    /// Returns the real time of the release.
    double DragOnto(TilesHolder* stack, scenes::Hex h) {
        PressOn(stack);
        const TileController* drag = DragOf(stack);
        EXPECT_TRUE(drag && drag->isMouseDown) << "the press picks the stack up";
        if (drag) MovePointer(HoldOver(*drag, *Cell(h)));
        return ReleasePointer();
    }
    /// Runs until dragging is allowed again (or `limit` real seconds).
    void UntilTileControl(double limit = 15) {
        const double end = Now() + limit;
        while (!gm().TileControlEnabled && Now() < end) Frames(1);
    }

    /// Runs until no pass, throw or clearing is left (or `limit` seconds).
    void Settle(double limit = 15) {
        const double end = Now() + limit;
        while (Now() < end) Frames(1);
    }

    engine::ScopedMemoryPrefs prefs_;
    engine::LogCapture log_;
    TimedLog timed_;

private:
    double dropTime_ = 0;
    std::unique_ptr<engine::Engine> engine_;
};

}  // namespace fixture
