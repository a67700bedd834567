/// @file Bot.h
/// The bot as a player: it watches each frame the engine ran, reads the
/// board and the offer, presses, carries and releases stacks through the
/// engine's pointer input, answers the power-up prompts, taps the level-end
/// panels by name, and keeps the report of every level it played.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/Autoplay.h"
#include "app/BotBoard.h"
#include "app/BotServices.h"
#include "app/ScriptWriter.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/core/Object.h"

class GameManager;
class MonumentManager;
class TilesHolder;

namespace app {

using engine::GameObject;

class Bot {
public:
    Bot(engine::Engine& engine, const AutoplaySettings& settings)
        : engine_(engine), settings_(settings), script_(settings.script) {}

    /// Looks at the frame that just ran and injects what the player does next.
    void Frame();
    bool done() const { return done_; }
    AutoplayReport TakeReport();

private:
    enum class Phase { Playing, Leaving };
    struct Planned {
        enum class Kind { Down, Move, Up } kind;
        Vector2 at;
    };

    double Now() const { return engine_.time().time; }
    double FrameTime() const { return engine_.options().fixedFrameTime; }

    void StartLevel(GameManager& gm);
    void CloseLevel();
    void Observe(GameManager& gm);
    struct Throwing;
    /// The stacks on the cells that are throwing, in cell order.
    void WalkCells(GameManager& gm, std::vector<Throwing>& found);
    void DecideResult(GameManager& gm);
    void TryDrop(GameManager& gm);
    /// Answers a power-up's first-use prompt and the mode it opens; true
    /// while one needs the bot.
    bool AnswerPowerUp(GameManager& gm);
    void SmashWorstStack(GameManager& gm);
    /// Queues a press and release on the named widget, as TapWidget does.
    bool Tap(std::string_view name);
    /// A full-screen ad is up: true while it is, closing it when a player may.
    bool WatchAd();
    /// On the monument panel: taps the pulsing upgrade button, then the next button.
    void AnswerMonument(const MonumentManager& monuments);
    void ReadBoard(GameManager& gm);
    void Leave(GameManager& gm);
    void Stop(std::string why);
    void Inject(const Planned& event);
    void NoteMoments();
    /// Answers what stands before or over the game (the covering dialogs'
    /// one pass, then the menu's pop-ups and Play). True when it acted.
    bool AnswerSystem();
    /// Taps the close button of a pop-up the menu opened by itself; true when it did.
    bool CloseMenuPopUp();
    /// Takes the day the daily bonus panel offers when it opens; true when it tapped.
    bool ClaimDailyBonus();

    engine::Engine& engine_;
    AutoplaySettings settings_;
    ScriptWriter script_;
    AutoplayReport report_;
    bool done_ = false;

    // The level being played.
    std::uint64_t levelId_ = 0;
    std::optional<AutoplayLevel> level_;
    Phase phase_ = Phase::Playing;
    double levelStart_ = 0;
    double resultAt_ = 0;
    double nextTap_ = 0;
    BotNeighbours near_;
    std::vector<std::uint64_t> throwing_;
    std::vector<std::uint64_t> throwingNext_;  ///< Observe's spare list
    struct CellStacks {
        int children = -1;
        std::vector<engine::Ref<TilesHolder>> stacks;
    };
    std::vector<CellStacks> cells_;
    /// A stack found throwing on the cells; `giving` unless it is being
    /// cleared whole.
    struct Throwing {
        engine::Ref<TilesHolder> stack;
        std::uint64_t id = 0;
        bool giving = false;
    };
    /// What the last walk over the cells found, kept while the frames after
    /// it look too and no busy flag has changed since (`flagsAtWalk_`).
    std::vector<Throwing> found_;
    std::vector<Throwing> foundCheck_;  ///< a check's own walk (debug builds)
    bool walkKept_ = false;
    std::uint64_t flagsAtWalk_ = 0;
    /// A stack on the board may be throwing: the last look found one, or the
    /// resolver was busy at the end of a frame since.
    bool mayThrow_ = true;
    size_t flightsSeen_ = 0;

    // The drag in progress.
    std::vector<Planned> plan_;
    size_t planNext_ = 0;
    engine::Ref<TilesHolder> carried_;
    engine::Ref<GameObject> target_;
    int settle_ = 0;
    int misses_ = 0;
    int modeTries_ = 0;

    // What the window replay wants pictures of.
    bool introAway_ = false;
    bool flightWatch_ = false;
    std::optional<Vector2> flightFrom_;
    double nextShot_ = 0;
    /// What the cash counter showed when the level was won.
    std::optional<std::string> cashAtWin_;

    BotBoard board_;
    CoveringWatch covering_;

    // Before the levels: the splash, the consent form and the menu.
    double menuSeen_ = -1;
    bool menuTapped_ = false;
    bool dailyClaimed_ = false;
};

}  // namespace app
