/// @file MultiplayerHandler.cpp
#include "economy/MultiplayerHandler.h"

#include <algorithm>
#include <numeric>

#include "economy/LevelCompleteAnimation.h"
#include "economy/MovingCash.h"
#include "economy/PanelHelpers.h"
#include "economy/Preferences.h"
#include "economy/ProfileData.h"
#include "frontend/MainMenuController.h"
#include "frontend/SoundController.h"
#include "level/GameManager.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/Transform.h"
#include "platform/engine/time/Time.h"
#include "platform/engine/tween/Tween.h"
#include "platform/engine/tween/TweenTransform.h"
#include "platform/engine/tween/UiTweens.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/sdk/Reachability.h"

using engine::Ease;

namespace {

/// Where `object`'s pivot lies in `parent`'s local space.
engine::Vector3 PositionIn(const engine::GameObject& object, const engine::GameObject& parent) {
    // The origin of a canvas frame is the object's pivot in canvas space, so going through the
    // canvas works even when the two objects sit in different branches of the hierarchy. The
    // result fits SetLocalPosition only on a direct child of `parent`, which is where
    // InstantiateItem puts the copy.
    const engine::Vector2 at =
        engine::CanvasFrameOf(parent).CanvasToLocal(engine::CanvasFrameOf(object).origin);
    return {at.x, at.y, 0};
}

void Pop(engine::GameObject& object, float to, float seconds, Ease ease) {
    engine::DOScale(object.transform(), to, seconds).SetEase(ease);
}

}  // namespace

// WinLosePanel ----------------------------------------------------------------

const ProfileDatabase& WinLosePanel::database() const {
    // The function returns a reference, so the fallback has to outlive the call; as a static it is
    // built once and kept.
    static const ProfileDatabase builtIn = ProfileDatabase::BuiltIn();
    return ProfileData::instance ? ProfileData::instance->profileDatabase : builtIn;
}

// `left` holds the indices not yet used in this round. With 5 names and 7 rows, the first five
// draws differ, then `left` is refilled and the last two may repeat earlier names. The result has
// exactly `rows` entries, so callers can index it by row.
std::vector<std::string> WinLosePanel::DrawNames(size_t rows) const {
    const std::vector<std::string>& names = database().names;
    std::vector<std::string> drawn;
    // With no names a refill would leave `left` empty and nothing to pick from, so the rows get
    // blank names instead.
    if (names.empty()) {
        drawn.assign(rows, "");
        return drawn;
    }
    engine::RandomStream& random = ProfileData::Random();
    std::vector<size_t> left;
    while (drawn.size() < rows) {
        if (left.empty()) {
            left.resize(names.size());
            std::iota(left.begin(), left.end(), size_t{0});
        }
        const auto pick = static_cast<size_t>(random.Range(0, static_cast<int>(left.size())));
        drawn.push_back(names[left[pick]]);
        left.erase(left.begin() + static_cast<std::ptrdiff_t>(pick));
    }
    return drawn;
}

// Resets the board to its hidden starting state and then fills it. The tabs shrink to nothing and
// refuse presses until the settle step of ResultSequence brings them back. It also fixes
// `worldPlayerItem` and `destinationRow_`, which that sequence reads, so it has to run first.
void WinLosePanel::SetUpLeaderBoards(bool _youwon) {
    if (leaderBoardBg) {
        leaderBoardBg->SetActive(false);
        leaderBoardBg->transform().SetLocalScale(engine::Vector3::one() *
                                                 MultiplayerHandler::kBoardStartScale);
    }
    if (worldLeaderBoardScroll) worldLeaderBoardScroll->gameObject().SetActive(true);
    if (localLeaderBoardScroll) localLeaderBoardScroll->gameObject().SetActive(false);
    for (const auto& tab : {worldButton, localButton}) {
        if (!tab) continue;
        tab->interactable = false;
        tab->transform().SetLocalScale(engine::Vector3::zero());
    }
    if (worldButton)
        selectedButton.ApplyTo(worldButton->gameObject().GetComponent<engine::Image>());
    if (localButton)
        unselectedButton.ApplyTo(localButton->gameObject().GetComponent<engine::Image>());

    // With 10 rows and rank 5500, a win gives offset 3 - 10 = -7: the board shows 5493 to 5502 and
    // the player is at index 7. A loss gives offset -2: the board shows 5498 to 5507 and the
    // player is at index 2.
    const int rows = static_cast<int>(worldLeaderBoardItems.size());
    const int rank = ProfileData::PlayerRank();
    const int offset =
        _youwon ? MultiplayerHandler::kPlayerRowFromEnd - rows : -MultiplayerHandler::kTopPlayerRow;
    // Near the top of the world the board starts at rank 1 and the player's
    // row moves up with it.
    const int first = std::max(rank + offset, ProfileData::kLowestRank);
    playerRow_ = rank - first;
    const std::vector<std::string> names = DrawNames(worldLeaderBoardItems.size());
    // Cleared first because the player's row may be an empty reference, and a row from an earlier
    // result must not be lifted in its place.
    worldPlayerItem = nullptr;
    for (int i = 0; i < rows; ++i) {
        LeaderBoardItem* row = worldLeaderBoardItems[static_cast<size_t>(i)].get();
        if (!row) continue;
        if (first + i == rank) {
            row->SetUp(ProfileData::PlayerName(), "", rank,
                       _youwon ? playerLeaderBoardWinBg : playerLeaderBoardLoseBg);
            worldPlayerItem = row;
        } else {
            row->SetUp(names[static_cast<size_t>(i)], "", first + i, otherLeaderBoardBg);
        }
        if (row->arrowImg) row->arrowImg->gameObject().SetActive(false);
    }
    // Each result moves the rank by N − 5 places: a win climbs to the third
    // row (or as far as rank 1 near the top), a loss falls to the third row
    // from the bottom.
    const int places = rows - MultiplayerHandler::kRowsNotPassed;
    // Continuing with 10 rows, places is 5. A win goes from 5500 to 5495, index 2 on a board
    // starting at 5493; a loss goes to 5505, index 7 on a board starting at 5498.
    const int destination =
        _youwon ? std::max(rank - places, ProfileData::kLowestRank) : rank + places;
    // Keeps the index inside the board, since ResultSequence uses it without a check. The inner
    // max keeps the upper bound from dropping below 0, which std::clamp does not allow.
    destinationRow_ = std::clamp(destination - first, 0, std::max(rows - 1, 0));
}

// Reads the stored rank, so it must run after ResultSequence has stored the new one, and it takes
// the player's background from `won`, which ShowWinFailPanel sets. Rank 5495 gives half 2747 and a
// board starting at 2745, with the player at index 2. Near the top, rank 4 gives half 2 and a
// start of 1, so the player is at index 1.
void WinLosePanel::SetUpLocalLeaderBoard() {
    const int rank = ProfileData::PlayerRank();
    const int half = std::max(rank / 2, ProfileData::kLowestRank);
    const int first = std::max(half - MultiplayerHandler::kTopPlayerRow, ProfileData::kLowestRank);
    const std::vector<std::string> names = DrawNames(localLeaderBoardItems.size());
    for (size_t i = 0; i < localLeaderBoardItems.size(); ++i) {
        LeaderBoardItem* row = localLeaderBoardItems[i].get();
        if (!row) continue;
        const int at = first + static_cast<int>(i);
        if (at == half)
            row->SetUp(ProfileData::PlayerName(), "", at,
                       won ? playerLeaderBoardWinBg : playerLeaderBoardLoseBg);
        else
            row->SetUp(names[i], "", at, otherLeaderBoardBg);
        if (row->arrowImg) row->arrowImg->gameObject().SetActive(false);
    }
}

// Does nothing until the handler's Awake has set `owner_`. The early return for an empty world
// board also protects ResultSequence, which indexes that list directly.
void WinLosePanel::ShowWinFailPanel(bool youWon) {
    if (!owner_) return;
    owner_->opponentProgressTween.Kill();
    if (worldLeaderBoardItems.empty()) {
        // No board to show: the level's reward is still the player's.
        engine::Log::Warning(MultiplayerHandler::kRefusedLog);
        if (youWon) owner_->Settled(true);
        return;
    }
    Preferences::Set(Preferences::kMultiplayerPlayed, 1);
    won = youWon;
    SetUpLeaderBoards(youWon);
    // A second result replaces the first: its sequence is stopped and its lifted copy destroyed,
    // so two climbs never drive the same board.
    if (owner_->result_) owner_->StopSequence(owner_->result_);
    if (moving_) engine::Destroy(&moving_->gameObject());
    owner_->result_ = owner_->StartSequence(owner_->ResultSequence(youWon));
}

// MultiplayerHandler ---------------------------------------------------------

void MultiplayerHandler::Awake() {
    instance.Claim(this, engine::LaterCopy::LeftAlone, engine::Lifetime::Scene);
    // The panel is a plain member with no way to run sequences itself, so it reaches them through
    // this pointer. The handler contains the panel, so the pointer lasts as long as the panel
    // does.
    winLosePanelUi.owner_ = this;
}

void MultiplayerHandler::OnDestroy() {
    instance.Release(this);
}

void MultiplayerHandler::ShowLeaderBoard(bool won) {
    winLosePanelUi.ShowWinFailPanel(won);
}

// The step constants are times from the call, so each wait is the difference between two of them:
// 0.5 s, then 1 s three times, reaching the settle step at 3.5 s. A win scrolls from 0 (the
// bottom, where the player starts) to 1, a loss the other way.
engine::Sequence MultiplayerHandler::ResultSequence(bool won) {
    WinLosePanel& ui = winLosePanelUi;
    const float start = won ? 0.f : 1.f;
    const float end = won ? 1.f : 0.f;
    auto scrollTo = [this](float y) {
        if (winLosePanelUi.worldLeaderBoardScroll)
            winLosePanelUi.worldLeaderBoardScroll->SetVerticalNormalizedPosition(y);
    };

    co_await engine::Wait(kBoardIn);
    scrollTo(start);
    if (ui.leaderBoardBg) {
        ui.leaderBoardBg->SetActive(true);
        engine::DOScale(ui.leaderBoardBg->transform(), 1, kStepSeconds)
            .OnComplete([scrollTo, start] { scrollTo(start); });
    }

    co_await engine::Wait(kPlayerLifted - kBoardIn);
    scrollTo(start);
    // Read before the new rank is stored below, because the counter has to start from the old one.
    const int rank = ProfileData::PlayerRank();
    // The copy rides above the list, not in it: the list clips its rows,
    // and the lifted copy is wider than they are.
    engine::GameObject* list = ui.leaderBoardBg ? ui.leaderBoardBg.get()
                               : ui.worldLeaderBoardScroll
                                   ? &ui.worldLeaderBoardScroll->gameObject()
                                   : nullptr;
    // Without a player row or something to hang it on there is no copy; the later steps test
    // `moving_` and the result settles without the climb.
    if (ui.worldPlayerItem && list) {
        LeaderBoardItem* copy = InstantiateItem(*ui.worldPlayerItem, *list);
        copy->transform().SetLocalPosition(PositionIn(ui.worldPlayerItem->gameObject(), *list));
        engine::DOScale(copy->transform(), kLiftedScale, kStepSeconds);
        ui.moving_ = copy;
        // The row left behind now looks like any other player's, so only the lifted copy stands
        // out.
        ui.worldPlayerItem->SetBackground(ui.otherLeaderBoardBg);
    }

    co_await engine::Wait(kCountStart - kPlayerLifted);
    // The new rank is taken from the row the copy will land on, so the stored number and the one
    // on the board agree. An empty row reference leaves the rank as it was. It is stored before
    // the count runs, so leaving during the climb does not undo the result.
    const LeaderBoardItem* destination =
        ui.worldLeaderBoardItems[static_cast<size_t>(ui.destinationRow_)].get();
    const int finalRank = destination ? destination->rank() : rank;
    ProfileData::PlayerRank(finalRank);
    if (LeaderBoardItem* copy = ui.moving_.get()) {
        // The tween callbacks run later, when a new result may already have destroyed the copy, so
        // they hold a Ref and test it on each call.
        engine::Ref<LeaderBoardItem> counted(copy);
        if (copy->arrowImg) {
            copy->arrowImg->gameObject().SetActive(true);
            (won ? ui.greenArrow : ui.redArrow).ApplyTo(*copy->arrowImg);
        }
        engine::Tweens::Value(*copy, rank, finalRank, kCountSeconds, [counted](int shown) {
            if (counted && counted->rankText) counted->rankText->text = WithThousands(shown);
        }).OnComplete([counted] {
            if (counted && counted->arrowImg) counted->arrowImg->gameObject().SetActive(false);
        });
    }
    if (ui.worldLeaderBoardScroll) {
        scrollTo(start);
        if (ui.scrollingSound) {
            ui.scrollingSound->volume = kScrollingVolume;
            ui.scrollingSound->Play();
        }
        engine::Ref<AudioSource> sound = ui.scrollingSound;
        // The scroll and the rank count both take kCountSeconds, 1 s, which is also the gap to the
        // settle step, so the list comes to rest as the copy starts down.
        engine::DOVerticalNormalizedPos(*ui.worldLeaderBoardScroll, end, kCountSeconds)
            .OnComplete([sound] {
                if (sound) sound->Stop();
            });
    }

    co_await engine::Wait(kSettle - kCountStart);
    if (LeaderBoardItem* copy = ui.moving_.get()) {
        engine::DOScale(copy->transform(), 1, kStepSeconds);
        engine::Vector3 to = copy->transform().localPosition();
        // Measured only now because the scroll has moved the rows; an earlier position would be
        // where the destination was before the climb. With no destination row the copy moves to
        // where it already is, and the tween's completion still calls Settled.
        if (destination && list) to = PositionIn(destination->gameObject(), *list);
        engine::Ref<MultiplayerHandler> self(this);
        engine::DOLocalMove(copy->transform(), to, kStepSeconds).OnComplete([self, won] {
            if (self) self->Settled(won);
        });
    } else {
        // With no copy there is no move to wait for, so this comes at 3.5 s instead of about 4 s.
        Settled(won);
    }
    // Filled before the tabs below become pressable, so the local board cannot be opened with old
    // rows.
    ui.SetUpLocalLeaderBoard();
    for (const auto& tab : {ui.worldButton, ui.localButton}) {
        if (!tab) continue;
        Pop(tab->gameObject(), 1, kStepSeconds, Ease::OutBack);
        tab->interactable = true;
    }
    for (const auto& button : {ui.RematchButton, ui.HomeButton})
        if (button) Pop(*button, 1, kStepSeconds, Ease::OutBack);
}

// Reached from the end of the copy's move, from the sequence when there is no copy, or straight
// from ShowWinFailPanel when the board has no rows. `gm` may be null on each path, so both
// branches test it.
void MultiplayerHandler::Settled(bool won) {
    GameManager* gm = GameManager::instance.get();
    if (!won) {
        if (gm) {
            panel::Show(gm->levelFailButton1, true);
            panel::Show(gm->levelFailButton2, true);
        }
        panel::PopSound();
        Invoke(panel::PopSound, kSecondSoundDelay, engine::TimeMode::Realtime);
        return;
    }
    // Rematch or Home pressed before the row settled has paid the reward.
    if (gm && !gm->levelEndLatch.IsOpen(LevelEndStep::Leave)) return;
    if (SoundController::instance) SoundController::instance->CashScatteringSound();
    LevelCompleteAnimation::PayOwedBaseReward(gm ? gm->movingCash.get() : nullptr);
}

void MultiplayerHandler::ShowTab(bool local) {
    WinLosePanel& ui = winLosePanelUi;
    if (ui.localLeaderBoardScroll) ui.localLeaderBoardScroll->gameObject().SetActive(local);
    if (ui.worldLeaderBoardScroll) ui.worldLeaderBoardScroll->gameObject().SetActive(!local);
    if (ui.localButton)
        (local ? ui.selectedButton : ui.unselectedButton)
            .ApplyTo(ui.localButton->gameObject().GetComponent<engine::Image>());
    if (ui.worldButton)
        (local ? ui.unselectedButton : ui.selectedButton)
            .ApplyTo(ui.worldButton->gameObject().GetComponent<engine::Image>());
}

void MultiplayerHandler::Local() {
    ShowTab(true);
}

void MultiplayerHandler::Global() {
    ShowTab(false);
}

void MultiplayerHandler::HomeButton() {
    GameManager* gm = GameManager::instance.get();
    // A press after leaving has begun stops here, before any sound or payment.
    if (gm && !gm->levelEndLatch.IsOpen(LevelEndStep::Leave)) return;
    if (SoundController::instance) SoundController::instance->ClickSound();
    // The reward is the player's whenever they leave: credited before the
    // scene goes, and only once.
    LevelCompleteAnimation::PayOwedBaseReward(nullptr);
    // Taking the step marks the level as being left, which is what the IsOpen tests in Settled and
    // RematchButton look at.
    if (gm && !gm->levelEndLatch.Take(LevelEndStep::Leave)) return;
    if (result_) StopSequence(result_);
    if (gm) Preferences::Instance().CurrentLevel(Preferences::Instance().CurrentLevel() + 1);
    engine::Time::SetTimeScale(1);
    // Tweens already started carry their own callbacks, and the copy's move would still call
    // Settled after the sequence has stopped.
    engine::Tweens::KillAll();
    engine::Engine::Current().scenes().LoadSceneAsync(MainMenuController::kMainMenuSceneName);
}

// Unlike HomeButton this needs a GameManager, because its Next does the leaving. The reward is
// paid first and the sequence stopped, so the climb does not go on into the next level.
void MultiplayerHandler::RematchButton() {
    GameManager* gm = GameManager::instance.get();
    if (!gm || !gm->levelEndLatch.IsOpen(LevelEndStep::Leave)) return;
    LevelCompleteAnimation::PayOwedBaseReward(nullptr);
    if (result_) StopSequence(result_);
    gm->Next();
}

void MultiplayerHandler::RetryButton() {
    // While offline the dialog stays up and the time scale is left alone.
    if (!sdk::Reachability::IsReachable()) return;
    engine::Time::SetTimeScale(1);
    panel::Show(NoInterNetDialog, false);
}

// Builds the copy from the prefab and carries over the name, rank and background that the row
// shows now. Parts the row lacks fall back to an empty name or a default picture. The caller gets
// a plain pointer; ShowWinFailPanel destroys the object when the next result comes.
LeaderBoardItem* MultiplayerHandler::InstantiateItem(const LeaderBoardItem& item,
                                                     engine::GameObject& parent) {
    engine::GameObject* object = engine::Instantiate(itemPrefab, &parent);
    auto* copy = object->GetComponent<LeaderBoardItem>();
    if (!copy) copy = object->AddComponent<LeaderBoardItem>();
    // The prefab's own size need not match a row on the board, so the row's size is applied.
    engine::RectTransform::Of(*object).SetSizeDelta(
        engine::RectTransform::Of(item.gameObject()).sizeDelta());
    UiPicture bg;
    if (item.bgImg) bg = {item.bgImg->sprite, item.bgImg->color};
    copy->SetUp(item.nameText ? item.nameText->text : "", "", item.rank(), bg);
    return copy;
}

std::string MultiplayerHandler::WithThousands(int value) {
    // Widened before negating, because the lowest int has no positive counterpart in an int.
    std::string digits = std::to_string(value < 0 ? -static_cast<long long>(value) : value);
    // Works from the right so that an insertion does not shift the positions still to come:
    // 1234567 becomes 1234,567 and then 1,234,567. Three digits or fewer never enter the loop.
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3)
        digits.insert(static_cast<size_t>(at), ",");
    return value < 0 ? "-" + digits : digits;
}
