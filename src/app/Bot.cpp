/// @file Bot.cpp
#include "app/Bot.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdio>
#include <utility>

#include "app/BotLoser.h"
#include "app/BotPlanner.h"
#include "app/BotServices.h"
#include "board/AlreadyTilesSpawner.h"
#include "board/BoardTags.h"
#include "board/GroundTile.h"
#include "board/MovingTileAnimation.h"
#include "board/TileController.h"
#include "board/TilesHolder.h"
#include "board/TilesHolderChecker.h"
#include "board/TilesHolderSpawner.h"
#include "economy/CurrencyManager.h"
#include "frontend/MainMenuController.h"
#include "level/BoardInput.h"
#include "level/GameManager.h"
#include "level/TargetPanelAnimation.h"
#include "meta/MonumentManager.h"
#include "platform/engine/core/World.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/media/MeshRenderer.h"
#include "platform/engine/physics/Camera.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/Physics.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Rect.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/UiQueries.h"
#include "platform/sdk/AdOverlay.h"
#include "platform/sdk/AdScreen.h"
#include "powerups/PowerUps.h"
#include "scenes/BoardLayouts.h"
#include "scenes/DailyBonusPanel.h"
#include "scenes/LevelPanels.h"
#include "scenes/MainMenuScene.h"

namespace app {
namespace {

using engine::Rect;

std::string Lowered(std::string text) {
    const size_t start = text.find_first_not_of(' ');
    text.erase(0, start == std::string::npos ? text.size() : start);
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// The offer and the level's objects as the bot reads them ---------------------------------

/// A stack on offer that can be picked up now.
struct Pickable {
    TilesHolder* stack = nullptr;
    TileController* drag = nullptr;
    std::vector<int> colours;
};

/// Where the pointer must be for the held stack's cell ray to meet the
/// middle of the cell's top, given where the press took the stack: the
/// inverse of the drag component's carry (the stack follows the pointer's
/// point at the press's depth, lifted and pushed away by its touch offset).
Vector2 HoldPoint(const engine::Camera& camera, const TileController& drag, Vector3 stackAt,
                  Vector3 rayFromStack, Vector2 press, Vector3 cellTop) {
    const float depth = camera.WorldToScreenPoint(stackAt).z;
    const Vector3 grab = camera.ScreenToWorldPoint({press.x, press.y, depth});
    return drag.PointerToCarryOver(camera, depth, stackAt - grab, rayFromStack, cellTop);
}

bool Near(Vector3 a, Vector3 b, float within) {
    return Vector3::Distance(a, b) <= within;
}

}  // namespace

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
    found_.clear();
    walkKept_ = false;
    mayThrow_ = true;
    flightsSeen_ = 0;
    plan_.clear();
    planNext_ = 0;
    settle_ = 0;
    misses_ = 0;

    near_ = BotBoard::NeighboursOf(gm);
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

bool Bot::AnswerSystem() {
    if (const ServicesAnswer answer = AnswerCoveringDialogs(covering_); answer.busy) {
        const bool tapped = !answer.tap.empty() && Tap(answer.tap);
        return answer.heldByTap ? tapped : true;
    }
    if (engine_.scenes().activeScene().name != MainMenuController::kMainMenuSceneName) {
        menuSeen_ = -1;
        menuTapped_ = false;
        dailyClaimed_ = false;
        return false;
    }
    if (ClaimDailyBonus()) return true;
    // A pop-up the menu opened by itself is closed first, as a player would.
    if (CloseMenuPopUp()) return true;
    // The menu may start the level by itself; a player who sees it stay
    // taps Play.
    if (menuSeen_ < 0) menuSeen_ = engine_.time().unscaledTime;
    if (!menuTapped_ && engine_.time().unscaledTime - menuSeen_ >= 2 && WidgetShows("PlayButton") &&
        !WidgetShows("LoadingScreen")) {
        menuTapped_ = true;
        return Tap("PlayButton");
    }
    return false;
}

bool Bot::ClaimDailyBonus() {
    // The daily bonus opens by itself: the bot takes the day it offers
    // once; the pop-ups' close buttons do the rest.
    if (dailyClaimed_ || !WidgetShows(scenes::kDailyBonusPanelName)) return false;
    dailyClaimed_ = true;
    return Tap(scenes::kDailyClaimButtonName);
}

bool Bot::CloseMenuPopUp() {
    GameObject* popUps = engine::ui::FindWidget(scenes::kMenuPopUpsName);
    if (!popUps || !popUps->activeInHierarchy()) return false;
    for (int k = 0; k < popUps->childCount(); ++k) {
        GameObject* popUp = popUps->GetChild(k);
        if (!popUp->activeInHierarchy()) continue;
        for (engine::Button* button : popUp->GetComponentsInChildren<engine::Button>()) {
            GameObject& object = button->gameObject();
            if (object.activeInHierarchy() && button->IsInteractable() &&
                object.name().find("Close") != std::string::npos)
                return Tap(object.name());
        }
    }
    return false;
}

void Bot::Frame() {
    if (AnswerSystem()) return;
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
    // A stack starts throwing only inside the resolver's check or pass,
    // which still runs when the frame ends: once the resolver is at rest and
    // a look has found no stack throwing (giving or cleared whole), none is
    // until it is busy again.
    const TilesHolderChecker* checker = gm.tileHolderChecker.get();
    const bool atRest = checker && checker->Settled();
    const bool look = resolving && (mayThrow_ || !atRest);
    // This frame's throwing stacks go into the spare list, which then
    // becomes the list: no allocation once both have grown.
    std::vector<std::uint64_t>& now = throwingNext_;
    now.clear();
    if (look) {
        // Every flag the walk reads counts its changes, and a stack starts
        // throwing only on a cell, moves only from cell to cell and leaves
        // the cells only when it is destroyed: while no flag has changed
        // since the last walk, a walk would find the stacks it found, less
        // those destroyed since.
        const bool kept = walkKept_ && flagsAtWalk_ == TilesHolder::BusyChanges() &&
                          cells_.size() == gm.Tiles.size();
        if (kept) {
            std::erase_if(found_, [](const Throwing& t) { return !t.stack; });
#ifndef NDEBUG
            WalkCells(gm, foundCheck_);
            const auto byId = [](const Throwing& a, const Throwing& b) { return a.id < b.id; };
            std::sort(foundCheck_.begin(), foundCheck_.end(), byId);
            std::vector<Throwing> sorted = found_;
            std::sort(sorted.begin(), sorted.end(), byId);
            assert(std::equal(sorted.begin(), sorted.end(), foundCheck_.begin(), foundCheck_.end(),
                              [](const Throwing& a, const Throwing& b) {
                                  return a.id == b.id && a.giving == b.giving;
                              }));
#endif
        } else {
            WalkCells(gm, found_);
            flagsAtWalk_ = TilesHolder::BusyChanges();
        }
        walkKept_ = true;
        for (const Throwing& t : found_) {
            if (!t.giving) continue;
            now.push_back(t.id);
            if (std::find(throwing_.begin(), throwing_.end(), t.id) == throwing_.end())
                ++level_->merges;
        }
    } else {
        walkKept_ = false;
    }
    const bool throwingSeen = look && !found_.empty();
    throwing_.swap(now);
    mayThrow_ = !atRest || (look ? throwingSeen : mayThrow_);

    if (const MovingTileAnimation* flight = MovingTileAnimation::instance.get()) {
        const auto& flights = flight->flights();
        for (; flightsSeen_ < flights.size(); ++flightsSeen_) {
            level_->tilesCleared += flights[flightsSeen_].tileCount;
            flightWatch_ = true;
        }
    }
}

void Bot::WalkCells(GameManager& gm, std::vector<Throwing>& found) {
    found.clear();
    const size_t cells = gm.Tiles.size();
    if (cells_.size() != cells) cells_.assign(cells, {});
    for (size_t k = 0; k < cells; ++k) {
        const GameObject* cell = gm.Tiles[k].get();
        if (!cell) continue;
        // The stacks of a cell change only with its children.
        CellStacks& known = cells_[k];
        const int children = cell->childCount();
        bool stale = known.children != children;
        for (size_t s = 0; !stale && s < known.stacks.size(); ++s) stale = !known.stacks[s];
        if (stale) {
            known.children = children;
            known.stacks.clear();
            for (int c = 0; c < children; ++c)
                if (TilesHolder* stack = cell->GetChild(c)->GetComponent<TilesHolder>())
                    known.stacks.emplace_back(stack);
        }
        for (const auto& ref : known.stacks) {
            const TilesHolder* stack = ref.get();
            if (stack && stack->isThrowing)
                found.push_back({ref, stack->InstanceId(), !stack->isMerging});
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
    // The remote remove-ads offer covers the panel: it goes first, once its
    // close button shows.
    if (gm.RemoveAdsPanel && gm.RemoveAdsPanel->activeInHierarchy()) {
        if (Tap(scenes::kRemoveAdsCloseButton)) ++level_->offersClosed;
        return;
    }
    if (const MonumentManager* monuments = MonumentManager::Instance.get();
        monuments && monuments->PanelShown()) {
        AnswerMonument(*monuments);
        return;
    }
    static constexpr std::string_view kAfterWin[] = {"NextButton", "RematchButton"};
    static constexpr std::string_view kAfterFail[] = {"RestartButton"};
    const bool won = level_->result == kWon;
    // A player watches the reward's coins land and the counter count up first.
    if (won && !gm.levelEndLatch.basePaid()) return;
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

void Bot::AnswerMonument(const MonumentManager& monuments) {
    // The pulsing button is the one upgrade on offer; once the new look has
    // settled the next button pulses in its place.
    if (const GameObject* upgrade = monuments.upgradePopBtn.get()) {
        const auto* button = upgrade->GetComponent<engine::Button>();
        if (button && button->IsInteractable() && upgrade->activeInHierarchy()) {
            Tap(upgrade->name());
            return;
        }
    }
    const GameObject* next = monuments.monumentDialogue.nextButton.get();
    if (next && next->activeInHierarchy() && Tap(next->name())) nextTap_ = Now() + 2.0;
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
    // Scripts run on game time plus the time spent paused (under an ad).
    const double now = engine_.time().scriptTime();
    script_.Event(now, FrameTime(), "down", at);
    script_.Event(now, FrameTime(), "up", at);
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
    for (const size_t c : BotPlanner::SmashOrder(board_, near_)) {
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
    board_.ReadFrom(gm);
}

void Bot::TryDrop(GameManager& gm) {
    if (!gm.touchActive || !gm.TileControlEnabled || gm.pause || BoardInput::Blocked()) return;
    const TilesHolderSpawner* offer = gm.tileHolderSpawner.get();
    if (!offer) return;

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
    // Looked for (a walk over the world) only once there is something to carry.
    const engine::Camera* camera = engine::Camera::main();
    if (!camera) return;
    // Losing needs every drop to count, so the board is read only at rest.
    if (settings_.lose) {
        if (gm.tileHolderChecker && !gm.tileHolderChecker->Settled()) return;
        const auto stacks = engine_.world().FindObjectsOfType<TilesHolder>();
        if (std::any_of(stacks.begin(), stacks.end(),
                        [](const TilesHolder* stack) { return stack->IsBusy(); }))
            return;
        // A stack dropped a moment ago is checked a little after it lands.
        const auto drags = engine_.world().FindObjectsOfType<TileController>();
        if (std::any_of(drags.begin(), drags.end(),
                        [](const TileController* drag) { return drag->dropped(); }))
            return;
    }

    ReadBoard(gm);
    // The best drop by what the board looks like once it comes to rest (the
    // one that brings the fail panel soonest when asked to lose).
    BotPlanner::Offer offered;
    for (const Pickable& p : pickable) {
        offered.colours.push_back(p.colours);
        offered.born.push_back(p.stack->gameObject().InstanceId());
    }
    // The goal a player reads off the level's card, less the tiles seen cleared.
    const BotPlanner::Drop drop =
        settings_.lose
            ? BotLoser::BestDrop(board_, near_, offered, gm.levelTarget - level_->tilesCleared)
            : ChooseDrop(settings_.skill, board_, near_, offered, settings_.skillRandom);
    const int bestStack = drop.stack;
    const int bestCell = drop.cell;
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

}  // namespace app
