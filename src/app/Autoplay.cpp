/// @file Autoplay.cpp
#include "app/Autoplay.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>
#include <optional>
#include <set>
#include <utility>

#include <nlohmann/json.hpp>

#include "board/AlreadyTilesSpawner.h"
#include "board/BoardInput.h"
#include "board/BoardTags.h"
#include "board/GroundTile.h"
#include "board/MovingTileAnimation.h"
#include "board/TileController.h"
#include "board/TilesHolder.h"
#include "board/TilesHolderSpawner.h"
#include "economy/CurrencyManager.h"
#include "level/GameManager.h"
#include "level/TargetPanelAnimation.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/Screen.h"
#include "platform/engine/core/World.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/media/MeshRenderer.h"
#include "platform/engine/media/RenderBackend.h"
#include "platform/engine/physics/Camera.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/Physics.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Rect.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/UiQueries.h"
#include "platform/sdk/AdOverlay.h"
#include "platform/sdk/AdScreen.h"
#include "powerups/PowerUps.h"
#include "scenes/BoardLayouts.h"

namespace app {
namespace {

using engine::GameObject;
using engine::Rect;
using engine::Vector2;
using engine::Vector3;

// Texts of the report -----------------------------------------------------------

constexpr std::string_view kWon = "won";
constexpr std::string_view kFailed = "failed";
constexpr std::string_view kStuck = "stuck";
constexpr std::string_view kGoalReached = "goal reached";

/// Game seconds rounded to hundredths, so the report shows what a person
/// reads and stays the same on every machine that runs the same frames.
double Hundredths(double seconds) {
    return std::round(seconds * 100.0) / 100.0;
}

std::string Lowered(std::string text) {
    const size_t start = text.find_first_not_of(' ');
    text.erase(0, start == std::string::npos ? text.size() : start);
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// The bot's picture of the board ---------------------------------------------------

/// The cells of the level's layout as the bot sees them: which are free,
/// which stacks stand where, and which cells touch.
struct Board {
    std::vector<std::vector<int>> stacks;  ///< colour ids per cell, bottom first
    std::vector<char> open;                ///< free cell: a stack may be dropped here
};

int Top(const std::vector<int>& stack) {
    return stack.empty() ? -1 : stack.back();
}

bool SingleColoured(const std::vector<int>& stack) {
    return !stack.empty() && stack.front() == stack.back();
}

int TopRun(const std::vector<int>& stack) {
    int run = 0;
    for (auto it = stack.rbegin(); it != stack.rend() && *it == stack.back(); ++it) ++run;
    return run;
}

int Runs(const std::vector<int>& stack) {
    int runs = stack.empty() ? 0 : 1;
    for (size_t k = 1; k < stack.size(); ++k) runs += stack[k] != stack[k - 1];
    return runs;
}

/// A throw as the game makes it: the giver hands over every tile of the
/// receiver's top colour, from its top down.
void Give(Board& board, int from, int to) {
    std::vector<int>& giver = board.stacks[static_cast<size_t>(from)];
    std::vector<int>& receiver = board.stacks[static_cast<size_t>(to)];
    const int colour = Top(receiver);
    for (size_t k = giver.size(); k-- > 0;) {
        if (giver[k] != colour) continue;
        receiver.push_back(colour);
        giver.erase(giver.begin() + static_cast<std::ptrdiff_t>(k));
    }
    if (giver.empty()) board.open[static_cast<size_t>(from)] = 1;
}

/// The clearings at the end of a pass without throws; returns the tiles cleared.
int ClearFullStacks(Board& board) {
    int cleared = 0;
    for (size_t c = 0; c < board.stacks.size(); ++c) {
        std::vector<int>& stack = board.stacks[c];
        if (stack.size() < static_cast<size_t>(TilesHolder::kClearLimit)) continue;
        const int same = static_cast<int>(std::count(stack.begin(), stack.end(), Top(stack)));
        if (same < TilesHolder::kClearLimit) continue;
        stack.resize(stack.size() - static_cast<size_t>(same));
        cleared += same;
        if (stack.empty()) board.open[c] = 1;
    }
    return cleared;
}

/// What a drop on `cell` leads to, the way the resolver plays it out: the
/// single check around the dropped stack, then full passes (smallest stacks
/// first) and clearings until nothing moves. Returns the tiles cleared.
int Resolve(Board& board, const std::vector<std::vector<int>>& near, int cell) {
    const std::vector<int>& dropped = board.stacks[static_cast<size_t>(cell)];
    bool threw = false;
    for (int n : near[static_cast<size_t>(cell)]) {
        const std::vector<int>& other = board.stacks[static_cast<size_t>(n)];
        if (other.empty() || Top(other) != Top(dropped)) continue;
        if (SingleColoured(dropped))
            Give(board, n, cell);
        else if (SingleColoured(other))
            Give(board, cell, n);
        else
            Give(board, n, cell);
        threw = true;
        break;
    }
    if (!threw) return 0;
    int cleared = 0;
    std::vector<int> order;
    for (int round = 0; round < 64; ++round) {
        order.clear();
        for (size_t c = 0; c < board.stacks.size(); ++c)
            if (!board.stacks[c].empty()) order.push_back(static_cast<int>(c));
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            return board.stacks[static_cast<size_t>(a)].size() <
                   board.stacks[static_cast<size_t>(b)].size();
        });
        int throws = 0;
        for (int v : order) {
            if (board.stacks[static_cast<size_t>(v)].empty()) continue;
            for (int n : near[static_cast<size_t>(v)]) {
                const std::vector<int>& donor = board.stacks[static_cast<size_t>(n)];
                if (donor.empty() || Top(donor) != Top(board.stacks[static_cast<size_t>(v)]))
                    continue;
                Give(board, n, v);
                ++throws;
                break;
            }
        }
        if (throws > 0) continue;
        const int now = ClearFullStacks(board);
        if (now == 0) break;
        cleared += now;
    }
    return cleared;
}

/// How good a board at rest is for the game to come: cleared tiles first,
/// then room to move (a board close to full costs more with every cell),
/// few colour changes inside stacks, tall top runs that are close to
/// clearing, and top runs that still have a free cell beside them.
double Value(const Board& board, const std::vector<std::vector<int>>& near, int cleared) {
    double value = 12.0 * cleared;
    int free = 0;
    for (size_t c = 0; c < board.stacks.size(); ++c) {
        if (board.open[c]) {
            ++free;
            continue;
        }
        const std::vector<int>& stack = board.stacks[c];
        if (stack.empty()) continue;
        value -= 4.0 * (Runs(stack) - 1);
        const int run = TopRun(stack);
        value += 0.12 * run * run;
        // A top run walled in by other colours can only grow by a drop on it.
        int freeNear = 0;
        for (int n : near[c]) freeNear += board.open[static_cast<size_t>(n)] != 0;
        if (freeNear == 0) value -= 1.5;
    }
    value += 5.0 * free;
    // Few free cells left: every further drop risks the level.
    const int spare = std::max(0, 5 - free);
    value -= 6.0 * spare * spare;
    return value;
}

// The offer and the level's objects as the bot reads them ---------------------------------

/// A stack on offer that can be picked up now.
struct Pickable {
    TilesHolder* stack = nullptr;
    TileController* drag = nullptr;
    std::vector<int> colours;
};

std::vector<int> ColoursOf(const TilesHolder& stack) {
    std::vector<int> colours;
    colours.reserve(stack.tiles.size());
    for (const auto& tile : stack.tiles)
        if (tile) colours.push_back(tile->colorId);
    return colours;
}

/// The stack standing on a cell, if any (a donor emptied a moment ago or a
/// hammered stack no longer counts).
TilesHolder* StackOn(const GameObject& cell) {
    for (int c = 0; c < cell.childCount(); ++c) {
        const GameObject* child = cell.GetChild(c);
        if (!child || !child->activeInHierarchy() || child->destroyPending()) continue;
        TilesHolder* stack = child->GetComponent<TilesHolder>();
        if (stack && stack->enabled() && !stack->hammered() && !stack->tiles.empty()) return stack;
    }
    return nullptr;
}

Vector2 ScreenOf(const engine::Camera& camera, Vector3 world) {
    const Vector3 s = camera.WorldToScreenPoint(world);
    return {s.x, s.y};
}

/// Where the pointer must be for the held stack's cell ray to meet the
/// middle of the cell's top, given where the press took the stack: the
/// inverse of the drag component's carry (the stack follows the pointer's
/// point at the press's depth, lifted and pushed away by its touch offset).
Vector2 HoldPoint(const engine::Camera& camera, const TileController& drag, Vector3 stackAt,
                  Vector3 rayFromStack, Vector2 press, Vector3 cellTop) {
    const float depth = camera.WorldToScreenPoint(stackAt).z;
    const Vector3 grab = camera.ScreenToWorldPoint({press.x, press.y, depth});
    const Vector3 offset = stackAt - grab;
    const Vector3 forward = camera.forward();
    const Vector3 eye = camera.transform().position();
    const float rayHeight = drag.touchOffset.y + TileController::kHoldHeight + rayFromStack.y;
    const Vector3 held = cellTop - forward * ((rayHeight - cellTop.y) / -forward.y) - rayFromStack;
    Vector3 p{held.x - offset.x - drag.touchOffset.x, 0, held.z - offset.z - drag.touchOffset.z};
    p.y = eye.y + (depth - (p.x - eye.x) * forward.x - (p.z - eye.z) * forward.z) / forward.y;
    return ScreenOf(camera, p);
}

bool Near(Vector3 a, Vector3 b, float within) {
    return Vector3::Distance(a, b) <= within;
}

// The script a replay in the window follows ------------------------------------------------

class ScriptWriter {
public:
    explicit ScriptWriter(std::string* out) : out_(out) {}
    bool on() const { return out_ != nullptr; }

    /// A pointer event the bot injects after the frame that ended at `now`:
    /// the engine applies it on the next frame, so the script times it
    /// half a frame later, safely inside that frame.
    void Event(double now, double frame, const char* action, Vector2 at) {
        if (!out_) return;
        char line[96];
        std::snprintf(line, sizeof line, "%.4f %s %.2f %.2f\n", now + frame / 2, action, at.x,
                      at.y);
        *out_ += line;
    }
    /// A moment worth a screenshot, seen in the frame that ended at `now`:
    /// a screenshot asked for a quarter frame earlier is taken of that frame.
    void Moment(std::string_view name, double now, double frame, const std::string& detail) {
        if (!out_ || taken_.count(std::string(name))) return;
        taken_.insert(std::string(name));
        char time[32];
        std::snprintf(time, sizeof time, "%.4f", now - frame / 4);
        *out_ += "# moment " + std::string(name) + " " + time + (detail.empty() ? "" : " ") +
                 detail + "\n";
    }
    bool Has(std::string_view name) const { return taken_.count(std::string(name)) != 0; }

private:
    std::string* out_;
    std::set<std::string> taken_;
};

/// The outline on screen of what a stack's tiles can cover: the hull of a
/// cylinder a little wider than the tiles, from its lowest tile's bottom to
/// its top tile's top (tiles hang a tile height below their origin).
std::vector<Vector2> CoverOf(const engine::Camera& camera, const TilesHolder& stack) {
    float bottom = std::numeric_limits<float>::max();
    float top = std::numeric_limits<float>::lowest();
    for (const auto& tile : stack.tiles) {
        if (!tile) continue;
        const float y = tile->transform().position().y;
        bottom = std::min(bottom, y - TilesHolder::kTileHeight);
        top = std::max(top, y);
    }
    std::vector<Vector2> points;
    if (bottom > top) return points;
    const Vector3 axis = stack.transform().position();
    constexpr float kRadius = 0.62f;
    for (int k = 0; k < 16; ++k) {
        const float angle = static_cast<float>(k) * 6.2831853f / 16;
        for (float y : {bottom, top})
            points.push_back(ScreenOf(camera, {axis.x + kRadius * std::cos(angle), y,
                                               axis.z + kRadius * std::sin(angle)}));
    }
    // Monotone chain: the convex hull, counter-clockwise.
    std::sort(points.begin(), points.end(),
              [](Vector2 a, Vector2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    auto turn = [](Vector2 o, Vector2 a, Vector2 b) {
        return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
    };
    std::vector<Vector2> hull(2 * points.size());
    size_t n = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        while (n >= 2 && turn(hull[n - 2], hull[n - 1], points[i]) <= 0) --n;
        hull[n++] = points[i];
    }
    for (size_t i = points.size() - 1, lower = n + 1; i-- > 0;) {
        while (n >= lower && turn(hull[n - 2], hull[n - 1], points[i]) <= 0) --n;
        hull[n++] = points[i];
    }
    hull.resize(n > 0 ? n - 1 : 0);
    return hull;
}

/// True when `p` lies inside the hull or within `margin` pixels of it.
bool Covers(const std::vector<Vector2>& hull, Vector2 p, float margin) {
    if (hull.size() < 3) return false;
    for (size_t i = 0; i < hull.size(); ++i) {
        const Vector2 a = hull[i];
        const Vector2 b = hull[(i + 1) % hull.size()];
        const Vector2 edge = b - a;
        const float length = edge.Length();
        if (length <= 0) continue;
        // Signed distance to the left of the edge (inside for a CCW hull).
        const float inside = (edge.x * (p.y - a.y) - edge.y * (p.x - a.x)) / length;
        if (inside < -margin) return false;
    }
    return true;
}

/// The colour a widget's graphic is drawn with (tints and fades included).
engine::Color DrawnColour(const GameObject& widget) {
    for (const engine::ui::DrawItem& item : engine::ui::DrawList())
        if (item.graphic && &item.graphic->gameObject() == &widget) return item.color;
    return engine::Color::clear();
}

std::string Rgb(const engine::Color& c) {
    auto byte = [](float v) {
        return static_cast<int>(std::lround(std::clamp(v, 0.f, 1.f) * 255));
    };
    return std::to_string(byte(c.r)) + " " + std::to_string(byte(c.g)) + " " +
           std::to_string(byte(c.b));
}

std::string Pixels(Vector2 at) {
    char text[48];
    std::snprintf(text, sizeof text, "%.1f %.1f", at.x, at.y);
    return text;
}

// The bot --------------------------------------------------------------------------------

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
    void ReadBoard(GameManager& gm);
    void Leave(GameManager& gm);
    void Stop(std::string why);
    void Inject(const Planned& event);
    void NoteMoments();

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
    std::vector<std::vector<int>> near_;
    std::vector<std::uint64_t> throwing_;
    struct CellStacks {
        int children = -1;
        std::vector<engine::Ref<TilesHolder>> stacks;
    };
    std::vector<CellStacks> cells_;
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

    Board board_;
};

void Bot::Stop(std::string why) {
    report_.stopped = std::move(why);
    done_ = true;
}

AutoplayReport Bot::TakeReport() {
    CloseLevel();
    report_.gameSeconds = Hundredths(Now());
    return std::move(report_);
}

void Bot::StartLevel(GameManager& gm) {
    CloseLevel();
    levelId_ = gm.InstanceId();
    if (static_cast<int>(report_.levels.size()) >= settings_.levels) {
        done_ = true;
        return;
    }
    AutoplayLevel level;
    level.level = gm.levelNo;
    const int layout = gm.alreadyTilesSpawner ? gm.alreadyTilesSpawner->tileBaseIndex : 0;
    const auto& layouts = scenes::BoardLayouts();
    if (layout >= 0 && layout < static_cast<int>(layouts.size()))
        level.layout = layouts[static_cast<size_t>(layout)].name;
    level_ = level;
    phase_ = Phase::Playing;
    levelStart_ = Now();
    throwing_.clear();
    cells_.clear();
    flightsSeen_ = 0;
    plan_.clear();
    planNext_ = 0;
    settle_ = 0;
    misses_ = 0;

    // Which cells touch: the stacks' neighbour boxes find exactly the six
    // cells one spacing away.
    near_.assign(gm.Tiles.size(), {});
    for (size_t a = 0; a < gm.Tiles.size(); ++a)
        for (size_t b = 0; b < gm.Tiles.size(); ++b)
            if (a != b && gm.Tiles[a] && gm.Tiles[b] &&
                Near(gm.Tiles[a]->transform().position(), gm.Tiles[b]->transform().position(),
                     1.2f * scenes::kCellSpacing))
                near_[a].push_back(static_cast<int>(b));
}

void Bot::CloseLevel() {
    if (!level_) return;
    if (level_->result.empty()) {
        level_->result = std::string(kStuck);
        level_->reason = "left without a result";
        level_->seconds = Hundredths(Now() - levelStart_);
    }
    report_.levels.push_back(*level_);
    if (settings_.onLevel) settings_.onLevel(*level_);
    level_.reset();
}

void Bot::Frame() {
    GameManager* gm = GameManager::instance.get();
    if (gm && gm->InstanceId() != levelId_) StartLevel(*gm);
    if (done_ || WatchAd() || !gm || !level_) return;

    Observe(*gm);
    if (script_.on()) NoteMoments();
    if (level_->result.empty()) DecideResult(*gm);

    if (planNext_ < plan_.size()) {
        Inject(plan_[planNext_++]);
        return;
    }
    if (carried_ || settle_ > 0) {
        // The release was applied on the frame that just ran; give the drop
        // a frame to take the stack out of the offer before looking again.
        if (settle_ > 0 && --settle_ > 0) return;
        if (carried_ && gm->tileHolderSpawner) {
            const auto& offered = gm->tileHolderSpawner->offeredTileHolders();
            const bool stillOffered =
                std::any_of(offered.begin(), offered.end(),
                            [&](const auto& s) { return s.get() == carried_.get(); });
            if (stillOffered) {
                ++misses_;
            } else {
                ++level_->drops;
                misses_ = 0;
            }
        }
        carried_.reset();
        target_.reset();
        return;
    }

    if (phase_ == Phase::Leaving) {
        Leave(*gm);
        return;
    }
    if (!level_->result.empty()) {
        phase_ = Phase::Leaving;
        return;
    }
    if (Now() - levelStart_ > settings_.levelTimeCap) {
        char why[64];
        std::snprintf(why, sizeof why, "no result after %.0f s", settings_.levelTimeCap);
        level_->result = std::string(kStuck);
        level_->reason = why;
        level_->seconds = Hundredths(Now() - levelStart_);
        CloseLevel();
        Stop("level " + std::to_string(gm->levelNo) + " was stuck");
        return;
    }
    if (AnswerPowerUp(*gm)) return;
    TryDrop(*gm);
}

void Bot::Observe(GameManager& gm) {
    // A merge is a stack starting to give a run; a stack being cleared
    // whole raises the same flag but is merging, not giving. Runs pass only
    // while a drop resolves, and with TouchDisable dragging is off all that
    // time: the cells need looking at only then.
    const TilesHolderSpawner* offer = gm.tileHolderSpawner.get();
    const bool resolving = !gm.TileControlEnabled || !offer || !offer->TouchDisable ||
                           !throwing_.empty() || gm.win || gm.fail;
    std::vector<std::uint64_t> now;
    if (resolving) {
        if (cells_.size() != gm.Tiles.size()) cells_.assign(gm.Tiles.size(), {});
        for (size_t k = 0; k < gm.Tiles.size(); ++k) {
            const GameObject* cell = gm.Tiles[k].get();
            if (!cell) continue;
            // The stacks of a cell change only with its children.
            CellStacks& known = cells_[k];
            const bool gone = std::any_of(known.stacks.begin(), known.stacks.end(),
                                          [](const auto& s) { return !s; });
            if (gone || known.children != cell->childCount()) {
                known.children = cell->childCount();
                known.stacks.clear();
                for (int c = 0; c < cell->childCount(); ++c)
                    if (TilesHolder* stack = cell->GetChild(c)->GetComponent<TilesHolder>())
                        known.stacks.emplace_back(stack);
            }
            for (const auto& ref : known.stacks) {
                const TilesHolder* stack = ref.get();
                if (!stack || !stack->isThrowing || stack->isMerging) continue;
                now.push_back(stack->InstanceId());
                if (std::find(throwing_.begin(), throwing_.end(), stack->InstanceId()) ==
                    throwing_.end())
                    ++level_->merges;
            }
        }
    }
    throwing_ = std::move(now);

    if (const MovingTileAnimation* flight = MovingTileAnimation::instance.get()) {
        const auto& flights = flight->flights();
        for (; flightsSeen_ < flights.size(); ++flightsSeen_) {
            level_->tilesCleared += flights[flightsSeen_].tileCount;
            flightWatch_ = true;
        }
    }
}

void Bot::DecideResult(GameManager& gm) {
    if (gm.win) {
        level_->result = std::string(kWon);
        level_->reason = std::string(kGoalReached);
    } else if (gm.fail) {
        level_->result = std::string(kFailed);
        // The panel names the reason once it opens, a second after the fail.
        level_->reason = "out of space";
    } else {
        return;
    }
    level_->seconds = Hundredths(Now() - levelStart_);
    resultAt_ = Now();
    nextTap_ = Now();
}

void Bot::Leave(GameManager& gm) {
    if (level_->result == kFailed && gm.retryPanel && gm.retryPanel->activeInHierarchy() &&
        gm.levelFailReason && !gm.levelFailReason->text.empty())
        level_->reason = Lowered(gm.levelFailReason->text);
    // The level end must lead somewhere within a minute.
    if (Now() - resultAt_ > 60) {
        Stop("the panel after level " + std::to_string(gm.levelNo) + " did not lead on");
        return;
    }
    if (Now() < nextTap_) return;
    // A player glances at the panel now and then, not every frame.
    nextTap_ = Now() + 0.25;
    static constexpr std::string_view kAfterWin[] = {"NextButton", "LeaderBoardNextButton"};
    static constexpr std::string_view kAfterFail[] = {"RestartButton"};
    const bool won = level_->result == kWon;
    // A player watches the reward's coins land and the counter count up first.
    if (const CurrencyManager* cash = CurrencyManager::Instance.get();
        won && cash && cash->coinText &&
        cash->coinText->text != std::to_string(cash->GetCurrentCash()))
        return;
    const auto* begin = won ? std::begin(kAfterWin) : std::begin(kAfterFail);
    const auto* end = won ? std::end(kAfterWin) : std::end(kAfterFail);
    for (const auto* name = begin; name != end; ++name) {
        GameObject* widget = engine::ui::FindWidget(*name);
        if (!widget) continue;
        const auto* button = widget->GetComponent<engine::Button>();
        if (!button || !button->IsInteractable()) continue;
        // Popping in: tap once it is at full size, as a player would.
        const Vector3 scale = widget->transform().lossyScale();
        if (scale.x < 0.99f || scale.y < 0.99f) continue;
        Vector2 at;
        if (!engine::ui::WidgetScreenCenter(*widget, at)) continue;
        if (script_.on()) {
            // Near its left end, clear of its label.
            const Rect rect = engine::CanvasFrameOf(*widget).rect();
            const Vector2 plain = engine::CanvasMapping::Current().CanvasToScreen(
                {rect.xMin() + 0.08f * rect.width, rect.center().y});
            script_.Moment(won ? "win" : "fail", Now(), FrameTime(),
                           Pixels(plain) + " " + Rgb(DrawnColour(*widget)));
        }
        if (!Tap(*name)) continue;
        // A tap that something else swallowed is tried again, once the
        // scene it asks for has had time to load.
        nextTap_ = Now() + 2.0;
        if (won) nextShot_ = Now() + 0.5;
        return;
    }
}

bool Bot::WatchAd() {
    if (!sdk::AdScreen::Current()) return false;
    // An interstitial goes as soon as its close button shows; a rewarded
    // video the bot asked for is watched until its reward is earned.
    if (sdk::AdScreen::CloseButtonShown() &&
        (!sdk::AdScreen::IsRewarded() || sdk::AdScreen::RewardEarned()))
        Tap(sdk::kTestAdCloseButton);
    return true;
}

bool Bot::Tap(std::string_view name) {
    GameObject* widget = engine::ui::FindWidget(name);
    if (!widget) return false;
    const auto* button = widget->GetComponent<engine::Button>();
    if (button && !button->IsInteractable()) return false;
    Vector2 at;
    if (!engine::ui::WidgetScreenCenter(*widget, at)) return false;
    script_.Event(Now(), FrameTime(), "down", at);
    script_.Event(Now(), FrameTime(), "up", at);
    engine::ui::TapWidget(*widget);
    return true;
}

bool Bot::AnswerPowerUp(GameManager& gm) {
    // Looked up by name only when the power-up bar shows one of them, so
    // the frames in between cost nothing.
    const PowerUps* powerUps = gm.PowerUpss.get();
    auto showing = [](const engine::Ref<GameObject>& object) {
        return object && object->activeInHierarchy();
    };
    if (!powerUps || !(showing(powerUps->powerUpTutorialblackBG) ||
                       showing(powerUps->hammerModePanel) || showing(powerUps->swipeModePanel))) {
        modeTries_ = 0;
        return false;
    }
    // A power-up's first level dims the board and points at its button;
    // the board takes no drop until it is tapped.
    static constexpr std::string_view kNames[] = {"Hammer", "Swipe", "Reset"};
    if (engine::ui::FindWidget("PowerUpTutorialBG")) {
        if (Now() < nextTap_) return true;
        for (std::string_view name : kNames)
            if (engine::ui::FindWidget(std::string(name) + "Pointer") &&
                Tap(std::string(name) + "Button")) {
                nextTap_ = Now() + 0.5;
                break;
            }
        return true;
    }
    // The hammer smashes the stack the board is best without; the swipe is
    // put away again (the bot's drops do not need it).
    if (engine::ui::FindWidget("HammerModePanel")) {
        if (Now() < nextTap_) return true;
        if (++modeTries_ > 2)
            Tap("HammerModePanelCancel");
        else
            SmashWorstStack(gm);
        nextTap_ = Now() + 0.5;
        return true;
    }
    if (engine::ui::FindWidget("SwipeModePanel")) {
        if (Now() >= nextTap_ && Tap("SwipeModePanelCancel")) nextTap_ = Now() + 0.5;
        return true;
    }
    modeTries_ = 0;
    return false;
}

void Bot::SmashWorstStack(GameManager& gm) {
    const engine::Camera* camera = engine::Camera::main();
    if (!camera) return;
    ReadBoard(gm);
    // Best first; the first whose press would land on it (a taller stack in
    // front may hide it) is the one tapped.
    std::vector<std::pair<double, size_t>> choices;
    for (size_t c = 0; c < board_.stacks.size(); ++c) {
        if (board_.stacks[c].empty()) continue;
        Board trial = board_;
        trial.stacks[c].clear();
        trial.open[c] = 1;
        choices.push_back({Value(trial, near_, 0), c});
    }
    std::stable_sort(choices.begin(), choices.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    for (const auto& [value, c] : choices) {
        (void)value;
        const GameObject* cell = gm.Tiles[c].get();
        const TilesHolder* stack = cell ? StackOn(*cell) : nullptr;
        if (!stack) continue;
        const Vector2 at = ScreenOf(*camera, stack->transform().position() + Vector3{0, 0.3f, 0});
        engine::RaycastHit hit;
        if (!engine::Physics::Raycast(camera->ScreenPointToRay(at), hit) ||
            &hit.collider->gameObject() != &stack->gameObject())
            continue;
        plan_ = {{Planned::Kind::Down, at}, {Planned::Kind::Up, at}};
        planNext_ = 0;
        Inject(plan_[planNext_++]);
        return;
    }
}

void Bot::Inject(const Planned& event) {
    engine::Input& input = engine_.input();
    switch (event.kind) {
        case Planned::Kind::Down:
            script_.Event(Now(), FrameTime(), "down", event.at);
            input.InjectPointerDown(event.at);
            break;
        case Planned::Kind::Move:
            script_.Event(Now(), FrameTime(), "move", event.at);
            input.InjectPointerMove(event.at);
            break;
        case Planned::Kind::Up:
            script_.Event(Now(), FrameTime(), "up", event.at);
            input.InjectPointerUp(event.at);
            settle_ = 2;
            break;
    }
}

void Bot::ReadBoard(GameManager& gm) {
    board_.stacks.assign(gm.Tiles.size(), {});
    board_.open.assign(gm.Tiles.size(), 0);
    for (size_t c = 0; c < gm.Tiles.size(); ++c) {
        const GameObject* cell = gm.Tiles[c].get();
        if (!cell || !cell->activeInHierarchy()) continue;
        board_.open[c] = cell->CompareTag(kGroundTileTag);
        if (const TilesHolder* stack = StackOn(*cell)) board_.stacks[c] = ColoursOf(*stack);
    }
}

void Bot::TryDrop(GameManager& gm) {
    if (!gm.touchActive || !gm.TileControlEnabled || gm.pause || BoardInput::Blocked()) return;
    const TilesHolderSpawner* offer = gm.tileHolderSpawner.get();
    const engine::Camera* camera = engine::Camera::main();
    if (!offer || !camera) return;

    std::vector<Pickable> pickable;
    for (const auto& ref : offer->offeredTileHolders()) {
        TilesHolder* stack = ref.get();
        if (!stack || !stack->gameObject().activeInHierarchy()) continue;
        TileController* drag = stack->gameObject().GetComponent<TileController>();
        const auto* collider = stack->gameObject().GetComponent<engine::Collider>();
        if (!drag || drag->dropped() || drag->isMouseDown || !collider || !collider->enabled())
            continue;
        // Still on its way back from a drop that missed.
        if (!Near(stack->transform().position(), drag->initialPos, 1e-3f)) continue;
        pickable.push_back({stack, drag, ColoursOf(*stack)});
    }
    if (pickable.empty()) return;

    ReadBoard(gm);
    // The best drop by what the board looks like once it comes to rest (the
    // worst when asked to lose).
    double best = -std::numeric_limits<double>::infinity();
    int bestStack = -1;
    int bestCell = -1;
    Board trial;
    for (size_t s = 0; s < pickable.size(); ++s) {
        if (pickable[s].colours.empty()) continue;
        for (size_t c = 0; c < board_.stacks.size(); ++c) {
            if (!board_.open[c]) continue;
            trial = board_;
            trial.stacks[c] = pickable[s].colours;
            trial.open[c] = 0;
            const int cleared = Resolve(trial, near_, static_cast<int>(c));
            const double value =
                settings_.lose ? -Value(trial, near_, cleared) : Value(trial, near_, cleared);
            if (value > best) {
                best = value;
                bestStack = static_cast<int>(s);
                bestCell = static_cast<int>(c);
            }
        }
    }
    if (bestStack < 0) return;
    if (misses_ >= 3) {
        Stop("drops on level " + std::to_string(gm.levelNo) + " keep missing their cell");
        return;
    }

    const Pickable& chosen = pickable[static_cast<size_t>(bestStack)];
    GameObject* cell = gm.Tiles[static_cast<size_t>(bestCell)].get();
    const Vector3 stackAt = chosen.stack->transform().position();
    const GameObject* ray = chosen.stack->gameObject().GetChild(1);
    const Vector3 rayFromStack = ray ? ray->transform().position() - stackAt : Vector3{};
    // Pressed a little above the stack's base, on its body.
    const Vector2 press = ScreenOf(*camera, stackAt + Vector3{0, 0.3f, 0});
    const Vector2 hold = HoldPoint(*camera, *chosen.drag, stackAt, rayFromStack, press,
                                   cell->transform().position() + Vector3{0, 0.06f, 0});

    // Press, carry the stack over in a few steps, let go over the cell.
    constexpr int kSteps = 6;
    plan_.clear();
    planNext_ = 0;
    plan_.push_back({Planned::Kind::Down, press});
    for (int k = 1; k <= kSteps; ++k)
        plan_.push_back(
            {Planned::Kind::Move, Vector2::Lerp(press, hold, static_cast<float>(k) / kSteps)});
    plan_.push_back({Planned::Kind::Up, hold});
    carried_ = chosen.stack;
    target_ = cell;
    Inject(plan_[planNext_++]);
}

void Bot::NoteMoments() {
    const double now = Now();
    const double frame = FrameTime();
    // The intro card once it has come down and rests in the middle.
    if (!script_.Has("intro")) {
        if (GameObject* card = engine::ui::FindWidget("TargetPanelImage")) {
            const float y = card->transform().localPosition().y;
            if (y > TargetPanelAnimation::kCardRestY + 100) introAway_ = true;
            const Rect rect = engine::CanvasFrameOf(*card).rect();
            // Low on the card, below its texts and icon.
            const Vector2 plain = engine::CanvasMapping::Current().CanvasToScreen(
                {rect.center().x, rect.yMin() + 0.12f * rect.height});
            if (introAway_ && std::abs(y - TargetPanelAnimation::kCardRestY) < 0.5f &&
                card->transform().lossyScale().x > 0.99f)
                script_.Moment("intro", now, frame, Pixels(plain) + " " + Rgb(DrawnColour(*card)));
        }
    }
    // The held stack over its highlighted cell, the frame before the release.
    if (!script_.Has("highlight") && carried_ && target_ && planNext_ + 1 == plan_.size()) {
        const TileController* drag = carried_->gameObject().GetComponent<TileController>();
        const GroundTile* ground = target_->GetComponent<GroundTile>();
        const engine::Camera* camera = engine::Camera::main();
        const auto look = ground && ground->meshRenderer
                              ? engine::MaterialLibrary::Find(ground->meshRenderer->material)
                              : std::nullopt;
        if (drag && camera && look && drag->targetPos.get() == target_.get()) {
            // A point of the cell's top that no stack, the held one included,
            // hides: the held stack hangs right in front of its cell.
            std::vector<std::vector<Vector2>> covers;
            for (const TilesHolder* stack : engine_.world().FindObjectsOfType<TilesHolder>())
                covers.push_back(CoverOf(*camera, *stack));
            const Vector3 middle = target_->transform().position() + Vector3{0, 0.125f, 0};
            for (int k = 0; k <= 12; ++k) {
                const float angle = static_cast<float>(k) * 6.2831853f / 12;
                const float r = k == 0 ? 0.f : 0.3f;
                const Vector2 at = ScreenOf(
                    *camera, middle + Vector3{r * std::cos(angle), 0, r * std::sin(angle)});
                if (std::none_of(covers.begin(), covers.end(),
                                 [&](const auto& hull) { return Covers(hull, at, 3); })) {
                    script_.Moment("highlight", now, frame, Pixels(at) + " " + Rgb(look->color));
                    break;
                }
            }
        }
    }
    // A cleared tile's image well on its way to the goal bar.
    if (flightWatch_ && !script_.Has("flight")) {
        const MovingTileAnimation* flight = MovingTileAnimation::instance.get();
        const GameObject* parent = flight ? flight->movingCashParent.get() : nullptr;
        const GameObject* image = nullptr;
        for (int c = 0; parent && !image && c < parent->childCount(); ++c)
            if (parent->GetChild(c) && parent->GetChild(c)->activeInHierarchy())
                image = parent->GetChild(c);
        Vector2 centre;
        if (image && engine::ui::WidgetScreenCenter(*image, centre)) {
            if (!flightFrom_) flightFrom_ = centre;
            if ((centre - *flightFrom_).Length() > 150)
                script_.Moment("flight", now, frame,
                               Pixels(centre) + " " + Rgb(DrawnColour(*image)));
        }
    }
    // The cash counter's first step up after the win, where it shows.
    if (level_ && level_->result == kWon && !script_.Has("countup")) {
        const CurrencyManager* cash = CurrencyManager::Instance.get();
        const engine::Text* counter = cash ? cash->coinText.get() : nullptr;
        Vector2 centre;
        if (counter && engine::ui::WidgetScreenCenter(counter->gameObject(), centre)) {
            if (!cashAtWin_)
                cashAtWin_ = counter->text;
            else if (counter->text != *cashAtWin_)
                script_.Moment("countup", now, frame, Pixels(centre));
        }
    }
    if (nextShot_ > 0 && now >= nextShot_) {
        script_.Moment("next", now, frame, "");
        nextShot_ = 0;
    }
}

}  // namespace

// Report ------------------------------------------------------------------------------

int AutoplayReport::Count(std::string_view result) const {
    return static_cast<int>(std::count_if(
        levels.begin(), levels.end(), [&](const AutoplayLevel& l) { return l.result == result; }));
}

int AutoplayReport::Drops() const {
    int n = 0;
    for (const AutoplayLevel& l : levels) n += l.drops;
    return n;
}

int AutoplayReport::Merges() const {
    int n = 0;
    for (const AutoplayLevel& l : levels) n += l.merges;
    return n;
}

int AutoplayReport::TilesCleared() const {
    int n = 0;
    for (const AutoplayLevel& l : levels) n += l.tilesCleared;
    return n;
}

std::string AutoplayReport::LevelLine(const AutoplayLevel& l) {
    char line[256];
    std::snprintf(line, sizeof line,
                  "level %-3d %-10s %-7s %-22s drops %-4d merges %-4d cleared %-5d %8.2f s",
                  l.level, l.layout.c_str(), l.result.c_str(), l.reason.c_str(), l.drops, l.merges,
                  l.tilesCleared, l.seconds);
    return line;
}

std::string AutoplayReport::Summary() const {
    char line[320];
    std::snprintf(
        line, sizeof line,
        "autoplay seed %llu: %zu levels, %d won, %d failed, %d stuck; %d drops, %d merges, "
        "%d tiles cleared, %.2f game seconds",
        static_cast<unsigned long long>(seed), levels.size(), Count(kWon), Count(kFailed),
        Count(kStuck), Drops(), Merges(), TilesCleared(), gameSeconds);
    std::string text = line;
    if (!stopped.empty()) text += " (stopped: " + stopped + ")";
    return text;
}

std::string AutoplayReport::Json() const {
    nlohmann::ordered_json doc;
    doc["seed"] = seed;
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const AutoplayLevel& l : levels) {
        nlohmann::ordered_json entry;
        entry["level"] = l.level;
        entry["layout"] = l.layout;
        entry["result"] = l.result;
        entry["reason"] = l.reason;
        entry["drops"] = l.drops;
        entry["merges"] = l.merges;
        entry["tilesCleared"] = l.tilesCleared;
        entry["seconds"] = l.seconds;
        list.push_back(std::move(entry));
    }
    doc["levels"] = std::move(list);
    nlohmann::ordered_json summary;
    summary["levels"] = levels.size();
    summary["won"] = Count(kWon);
    summary["failed"] = Count(kFailed);
    summary["stuck"] = Count(kStuck);
    summary["drops"] = Drops();
    summary["merges"] = Merges();
    summary["tilesCleared"] = TilesCleared();
    summary["gameSeconds"] = gameSeconds;
    summary["stopped"] = stopped;
    doc["summary"] = std::move(summary);
    return doc.dump(2) + "\n";
}

// Running ------------------------------------------------------------------------------

AutoplayReport PlayLevels(engine::Engine& engine, const AutoplaySettings& settings) {
    Bot bot(engine, settings);
    // However the levels go, the run ends: each level is capped, and so is
    // the time between one level's end and the next one's start.
    const double cap = (settings.levelTimeCap + 120) * (settings.levels + 1);
    while (!bot.done() && !engine.quitRequested()) {
        engine.StepFrames(1);
        bot.Frame();
        if (engine.time().time > cap) break;
    }
    AutoplayReport report = bot.TakeReport();
    report.seed = engine.options().seed;
    return report;
}

int RunAutoplay(const Options& options, std::uint64_t seed, int levels,
                const std::function<void(engine::Engine&)>& startGame) {
    engine::Log::SetConsole(false);
    engine::EngineOptions engineOptions;
    engineOptions.seed = seed;
    engine::Engine engine(engineOptions);
    engine::NullRenderBackend renderer;
    engine.SetRenderer(&renderer);
    startGame(engine);
    std::string script;
    if (!options.recordScript.empty()) {
        // The window sets its size before its first frame, after the scene
        // is built; so does the run whose script it replays.
        engine::Screen::SetSize(kScriptScreenWidth, kScriptScreenHeight);
        script = "# tilecairn autoplay seed " + std::to_string(seed) + ", window " +
                 std::to_string(kScriptScreenWidth) + "x" + std::to_string(kScriptScreenHeight) +
                 ", times in game seconds\n";
    }

    AutoplaySettings settings;
    settings.levels = levels;
    settings.lose = options.lose;
    settings.onLevel = [](const AutoplayLevel& level) {
        std::printf("%s\n", AutoplayReport::LevelLine(level).c_str());
        std::fflush(stdout);
    };
    if (!options.recordScript.empty()) settings.script = &script;

    const auto wallStart = std::chrono::steady_clock::now();
    const AutoplayReport report = PlayLevels(engine, settings);
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    std::printf("%s\n", report.Summary().c_str());
    // Wall time is the machine's, not the game's: printed, never in the report.
    std::printf("(%.2f s wall time, %.0fx real time)\n", wall,
                wall > 0 ? report.gameSeconds / wall : 0.0);

    int status = 0;
    if (!options.reportFile.empty()) {
        std::ofstream out(options.reportFile, std::ios::binary | std::ios::trunc);
        out << report.Json();
        if (!out) {
            std::fprintf(stderr, "tilecairn: cannot write the report %s\n",
                         options.reportFile.c_str());
            status = 1;
        }
    }
    if (!options.recordScript.empty()) {
        std::ofstream out(options.recordScript, std::ios::binary | std::ios::trunc);
        out << script;
        if (!out) {
            std::fprintf(stderr, "tilecairn: cannot write the script %s\n",
                         options.recordScript.c_str());
            status = 1;
        }
    }
    return status;
}

}  // namespace app
