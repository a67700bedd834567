/// @file IslandSystemManager.cpp
#include "meta/IslandSystemManager.h"

#include <algorithm>
#include <climits>
#include <cstdio>

#include "analytics/ByteBrewController.h"
#include "economy/Preferences.h"
#include "frontend/SoundController.h"
#include "meta/FillButton.h"
#include "meta/RenderTextureFromUiButton.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/Random.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/tween/UiTweens.h"
#include "platform/prefs/PlayerPrefs.h"
#include "services/Corvanta.h"

namespace {

using engine::GameObject;
using engine::Ref;
using engine::Vector3;

void SoundPop() {
    if (SoundController::instance) SoundController::instance->PopSound();
}

void Show(const Ref<GameObject>& object, bool on) {
    if (object) object->SetActive(on);
}

}  // namespace

// Shared state --------------------------------------------------------------------------

int IslandSystemManager::CurrentIslandGettingUnlocked() {
    // A negative stored index reads as 0. Once a live screen has counted its usable islands, the
    // index also stops at the last of them: 5 stored with 3 usable islands gives 2. Before Awake
    // has counted, or with no screen alive, only the lower bound applies.
    const int stored = std::max(Preferences::Get(Preferences::kCurrentIsland), 0);
    if (instance && instance->usableIslands_ > 0)
        return std::min(stored, instance->usableIslands_ - 1);
    return stored;
}

void IslandSystemManager::CurrentIslandGettingUnlocked(int index) {
    Preferences::Set(Preferences::kCurrentIsland, index);
}

int IslandSystemManager::Currency() {
    return std::max(Preferences::Get(Preferences::kCurrency), 0);
}

void IslandSystemManager::Currency(int value) {
    Preferences::Set(Preferences::kCurrency, value);
}

int IslandSystemManager::LastCurrency() {
    return std::max(Preferences::Get(Preferences::kLastCurrency), 0);
}

void IslandSystemManager::LastCurrency(int value) {
    Preferences::Set(Preferences::kLastCurrency, value);
}

bool IslandSystemManager::HasToShowUnlocking() {
    return Preferences::Get(Preferences::kHasToShowUnlocking) == 1;
}

void IslandSystemManager::HasToShowUnlocking(bool value) {
    Preferences::Set(Preferences::kHasToShowUnlocking, value ? 1 : 0);
}

void IslandSystemManager::PayForWonLevel(int levelTarget) {
    // The sum is made in 64 bits because two large ints could overflow before the cap is applied:
    // 2147483640 plus 10 is stored as 2147483647. A negative target adds nothing, yet the
    // unlocking flag is still raised.
    const long long sum = static_cast<long long>(Currency()) + std::max(levelTarget, 0);
    Currency(static_cast<int>(std::min<long long>(sum, INT_MAX)));
    HasToShowUnlocking(true);
}

// Scene ---------------------------------------------------------------------------------

void IslandSystemManager::Awake() {
    if (!instance.Claim(this, engine::LaterCopy::LeftAlone, engine::Lifetime::Scene)) return;
    // An island out of its place would read and write another island's
    // progress: it is left out, with a line for the designer.
    std::vector<Ref<Island>> usable;
    for (const Ref<Island>& island : islands) {
        if (!island) continue;
        // The expected id is the number of islands kept so far, so a skipped island does not use
        // up a place: ids 0, 2, 1 keep 0 and 1 and drop the 2. Empty references are passed over in
        // the same way, without a log line.
        if (island->id != static_cast<int>(usable.size())) {
            engine::Log::Info("Island \"" + island->islandName + "\" has id " +
                              std::to_string(island->id) + " at place " +
                              std::to_string(usable.size()) + ": skipped");
            island->gameObject().SetActive(false);
            continue;
        }
        usable.push_back(island);
    }
    islands = std::move(usable);
    // From here on CurrentIslandGettingUnlocked limits the stored index to this count, so it has
    // to match the filtered list and not the list set in the scene.
    usableIslands_ = static_cast<int>(islands.size());
}

void IslandSystemManager::OnDestroy() {
    instance.Release(this);
}

// Places the islands first, because the camera move reads their positions, then sets up their
// objects. It ends in menu mode, so a mode chosen before this runs would be replaced.
void IslandSystemManager::Start() {
    ArrangeIslandPosition();
    for (const Ref<Island>& island : islands) island->SetObjects();
    ChangeMode(IslandSystemModes::MenuMode, true);
}

// Returns null for an index outside the list, which also covers an empty list. The pointer is
// borrowed from the list's reference and is not owned by the caller.
Island* IslandSystemManager::IslandAt(int index) const {
    if (index < 0 || index >= static_cast<int>(islands.size())) return nullptr;
    return islands[static_cast<size_t>(index)].get();
}

void IslandSystemManager::ArrangeIslandPosition() {
    // With the default gap of 20, island 2 stands at x = 40 in its parent's space.
    for (size_t k = 0; k < islands.size(); ++k)
        islands[k]->transform().SetLocalPosition({islandXPositonGap * static_cast<float>(k), 0, 0});
    if (Island* current = IslandAt(CurrentIslandGettingUnlocked())) current->StartIslandBaseAnim();
    MoveCamToIsland(CurrentIslandGettingUnlocked());
}

// Modes ---------------------------------------------------------------------------------

void IslandSystemManager::FadeGroup(engine::CanvasGroup* group, bool show, float time) {
    if (!group) return;
    // Ends the fade already running on this group, so that quick mode changes do not leave two
    // fades pulling its alpha in opposite directions.
    engine::Tweens::Kill(*group);
    // Input comes on at the start of a fade-in but goes off only when a fade-out has completed.
    if (show) {
        group->interactable = true;
        group->blocksRaycasts = true;
    }
    auto fade = engine::DOFade(*group, show ? 1.f : 0.f, time);
    if (!show)
        fade.OnComplete([g = Ref<engine::CanvasGroup>(group)] {
            if (!g) return;
            g->interactable = false;
            g->blocksRaycasts = false;
        });
    // A change without transition is finished inside this call, so the completion that turns a
    // hidden group's input off does not wait for a later frame.
    if (time <= 0) fade.Complete();
}

// Each group is compared with the one requested mode, so one fades in while the other two fade
// out. Unlocking mode also brings the camera to the island being built and refreshes the fill
// button, since the player may have been looking at another island and the currency may have
// changed.
void IslandSystemManager::ChangeMode(IslandSystemModes mode, bool withTransition) {
    IslandSystemMode = mode;
    const float time = withTransition ? kFadeTime : 0.f;
    FadeGroup(menuGroup.get(), mode == IslandSystemModes::MenuMode, time);
    FadeGroup(viewGroup.get(), mode == IslandSystemModes::ViewingMode, time);
    FadeGroup(unlockGroup.get(), mode == IslandSystemModes::UnlockingMode, time);
    if (mode == IslandSystemModes::UnlockingMode) {
        MoveCamToIsland(CurrentIslandGettingUnlocked());
        UpdateFillButtonUi();
    }
}

void IslandSystemManager::OpenUnlockMode() {
    ChangeMode(IslandSystemModes::UnlockingMode, true);
}

void IslandSystemManager::CloseViewModeButton() {
    ChangeMode(IslandSystemModes::MenuMode, true);
    MoveCamToIsland(CurrentIslandGettingUnlocked());
}

void IslandSystemManager::OpenViewMode() {}

// Camera --------------------------------------------------------------------------------

void IslandSystemManager::MoveCamToIsland(int islandIndex) {
    Island* island = IslandAt(islandIndex);
    if (!island) return;
    // The first title appears only for an unlocked island, while the second one shows the name of
    // a locked island too.
    if (island->IsUnlocked()) {
        Show(islandTitle, true);
        if (islandNameText) islandNameText->text = island->islandName;
    } else {
        Show(islandTitle, false);
    }
    Show(islandTitleV, true);
    if (islandNameTextV) islandNameTextV->text = island->islandName;

    // The old island has to be stopped before the index is overwritten, because the index is the
    // only record of which base is rocking. When the same island is shown again, its animation is
    // stopped and restarted.
    if (Island* shown = IslandAt(currentIslandShowingIndex)) shown->StopIslandBaseAnim();
    currentIslandShowingIndex = islandIndex;
    island->StartIslandBaseAnim();

    if (islandCam) {
        engine::Transform& cam = islandCam->transform();
        // Drops an earlier journey so that two moves do not steer the camera at once when the
        // player taps through islands quickly.
        engine::DOKill(cam);
        engine::DOMove(cam, island->transform().position() + camOffset, camMoveDuration)
            .SetEase(camEase)
            .OnComplete([self = Ref<IslandSystemManager>(this)] {
                if (self && self->SetPositionScript) self->SetPositionScript->ButtonClick();
            });
    }

    // This leaves out only the colour blend; the title, base animation and camera move above have
    // already been handled. Three colours are needed because entries 0, 1 and 2 are read below.
    if (!isUsed_Gradient || !bgImage || island->bgGradient.size() < 3) return;
    engine::Material& bg = bgImage->material.Instance();
    // The blend starts from the colours now on screen, not from the previous island's own set, so
    // one interrupted halfway carries on without a jump.
    const engine::Color from[3] = {bg.GetColor(engine::shaderprops::kTopColor),
                                   bg.GetColor(engine::shaderprops::kMidColor),
                                   bg.GetColor(engine::shaderprops::kBottomColor)};
    const engine::Color to[3] = {island->bgGradient[0], island->bgGradient[1],
                                 island->bgGradient[2]};
    engine::Tweens::Kill(*bgImage);
    engine::Tweens::Value(*bgImage, 0.f, 1.f, kGradientTime,
                          [image = Ref<engine::Image>(bgImage), from, to](float t) {
                              if (!image) return;
                              const float f = std::clamp(t, 0.f, 1.f);
                              engine::Material& m = image->material.Instance();
                              const char* names[3] = {engine::shaderprops::kTopColor,
                                                      engine::shaderprops::kMidColor,
                                                      engine::shaderprops::kBottomColor};
                              for (int k = 0; k < 3; ++k)
                                  m.SetColor(names[k], engine::Color::Lerp(from[k], to[k], f));
                          });
}

void IslandSystemManager::LeftButton() {
    if (currentIslandShowingIndex <= 0) return;
    if (Island* shown = IslandAt(currentIslandShowingIndex)) shown->StopIslandBaseAnim();
    MoveCamToIsland(currentIslandShowingIndex - 1);
}

void IslandSystemManager::RightButton() {
    // The size becomes an int before 1 is taken off, so an empty list gives -1 and the method
    // returns instead of wrapping to a huge unsigned number.
    if (currentIslandShowingIndex >= static_cast<int>(islands.size()) - 1) return;
    if (Island* shown = IslandAt(currentIslandShowingIndex)) shown->StopIslandBaseAnim();
    MoveCamToIsland(currentIslandShowingIndex + 1);
}

// Currency ------------------------------------------------------------------------------

void IslandSystemManager::AddCurrency() {
    // The amount may be negative; the result is held between 0 and the largest int. LastCurrency
    // then takes the same value, which makes the button's fill start full and shrink as units are
    // spent.
    const long long sum = static_cast<long long>(Currency()) + CurrencytoAdd;
    Currency(static_cast<int>(std::clamp<long long>(sum, 0, INT_MAX)));
    LastCurrency(Currency());
    if (!fillButtonText) return;
    engine::Log::Info(std::string(kCurrencyLog) + std::to_string(Currency()));
    UpdateFillButtonUi();
}

void IslandSystemManager::UpdateFillButtonUi() {
    const int currency = Currency();
    const int last = LastCurrency();
    // Before the developer's button has ever set a denominator the button
    // shows the count over a full fill.
    if (fillButtonImage)
        fillButtonImage->fillAmount =
            last > 0 ? std::clamp(static_cast<float>(currency) / static_cast<float>(last), 0.f, 1.f)
                     : 1.f;
    if (fillButtonText) fillButtonText->text = std::to_string(currency);
}

// The tick ------------------------------------------------------------------------------

void IslandSystemManager::ReleaseFillButton() {
    if (fillbutton) fillbutton->IsPressed = false;
}

void IslandSystemManager::WriteTick(int currency, Island& island, int objIndex, float amount) {
    // One store batch for the two: the unit spent and the unit received
    // land together or not at all.
    engine::PrefsBatch batch;
    // Both arguments are final values worked out by the caller, not differences to be added.
    Currency(currency);
    island.SetObjectReceivedAmount(objIndex, amount);
    batch.Commit();
}

// One tick of the held button. It either closes unlocking mode because the currency is gone, adds
// a unit to the current object, or completes that object and moves on to the next object or
// island. The indexes come from the store at each tick, so progress written by one tick is what
// the next one works on.
void IslandSystemManager::FillButton() {
    Island* island = IslandAt(CurrentIslandGettingUnlocked());
    if (!island || island->islandObjects.empty()) return;
    const int objIndex = island->ObjIndexGettingUnlocked();
    // The index is used unchecked, which relies on the island keeping it within its objects; the
    // empty list was ruled out above.
    IslandObj& obj = island->islandObjects[static_cast<size_t>(objIndex)];
    if (Currency() <= 0) {
        if (IslandSystemMode != IslandSystemModes::UnlockingMode) return;
        ChangeMode(IslandSystemModes::MenuMode, true);
        ReleaseFillButton();
        HasToShowUnlocking(false);
        Show(obj.countImg, false);
        if (SoundController::instance) SoundController::instance->ClickSound();
        return;
    }
    SoundPop();
    const float required = obj.totalCountRequired;
    const float received = island->GetObjectReceivedAmount(objIndex);

    // Ticks repeat while the button is held, so the squash starts only when no earlier one is
    // held. Otherwise orgSize would record a half-squashed scale and the object would later be
    // restored to the wrong size.
    if (!squish && !squash && obj.meshRenderer) {
        engine::Transform& t = obj.meshRenderer->transform();
        orgSize = t.localScale();
        squishTarget_ = &obj.meshRenderer->gameObject();
        squish = engine::DOScaleX(t, kSquishScale * orgSize.x, kSquishTime)
                     .SetLoops(-1, engine::LoopType::Yoyo);
        // The height starts one squish time after the width, so one shrinks while the other grows
        // back. An object of width 2 swings between 2 and 1.6.
        squash = engine::DOScaleY(t, kSquishScale * orgSize.y, kSquishTime)
                     .SetDelay(kSquishTime)
                     .SetLoops(-1, engine::LoopType::Yoyo);
    }
    ThrowFruit(obj);

    const float total = island->GetTotalFillAmount();
    if (totalIslandFillImage) totalIslandFillImage->fillAmount = total;
    if (totalFillText) totalFillText->text = Island::PercentText(total);

    const float next = received + 1;
    // With 10 required and 8 received, next is 9: the fill becomes 0.9 and one unit is paid. With
    // 9 received, next is 10 and the code falls through to the completion below.
    if (required > next) {
        obj.SetFillAmount(next / required);
        const int currency = Currency() - 1;
        WriteTick(currency, *island, objIndex, next);
        Show(obj.countImg, true);
        UpdateFillButtonUi();
        if (currency == 0) {
            ReleaseFillButton();
            if (fillbutton) fillbutton->gameObject().SetActive(false);
            Show(nextButton, true);
        }
        return;
    }

    // Full: the completing tick is free.
    obj.SetFillAmount(1);
    // Stores the required amount instead of next, which may be larger: with 9.5 required and 9
    // received, next would be 10 and the share would pass 1.
    island->SetObjectReceivedAmount(objIndex, required);
    island->SetObjUnlocked(objIndex);
    const bool lastObject = objIndex + 1 >= static_cast<int>(island->islandObjects.size());
    const int islandIndex = CurrentIslandGettingUnlocked();
    const bool lastIsland = islandIndex + 1 >= static_cast<int>(islands.size());
    if (!lastObject) {
        // The squash ends before the next object pops in, which frees the tween handles for that
        // object. Releasing the button makes the player press again for each new object.
        StopSquishTween();
        Show(obj.countImg, false);
        island->ObjIndexGettingUnlocked(objIndex + 1);
        ReleaseFillButton();
        island->PopIn(objIndex + 1);
        return;
    }
    if (lastIsland) return;  // everything is built
    StopSquishTween();
    Show(obj.countImg, false);
    const int n = islandIndex + 1;
    CurrentIslandGettingUnlocked(n);
    // The index is valid here because the last island has already returned above, so the pointer
    // needs no null check.
    Island* unlocked = IslandAt(n);
    unlocked->IsUnlocked(true);
    // The number logged is the index of the newly opened island, which equals the finished
    // island's place counted from 1: finishing island 0 sends 1.
    if (Corvanta* services = Corvanta::Instance())
        services->logEvent(std::string(kIslandCompleteEvent) + std::to_string(n));
    if (ByteBrewController::Instance) ByteBrewController::Instance->LogIslandComplete(n);
    ReleaseFillButton();
    if (SoundController::instance) SoundController::instance->WinSound();
    island->PlayConffetti();
    // The camera stays on the finished island for a second while its confetti plays. Real time is
    // used, so a changed game time scale does not stretch the wait.
    Invoke(
        [self = Ref<IslandSystemManager>(this), n] {
            if (self) self->MoveCamToIsland(n);
        },
        kCamAfterIslandComplete, engine::TimeMode::Realtime);
    // Comes after the unlocked state has been stored, because islands read their progress from the
    // store when asked.
    unlocked->SetObjects();
    island->StopIslandBaseAnim();
    unlocked->StartIslandBaseAnim();
    if (totalFillText) totalFillText->text = "0%";
    if (totalIslandFillImage) totalIslandFillImage->fillAmount = 0;
}

void IslandSystemManager::StopSquishTween() {
    if (!squish.IsActive() || !squash.IsActive()) return;
    squish.Kill();
    squash.Kill();
    // FillButton starts a new squash only when both handles are empty, so killing the tweens
    // without clearing them would not be enough.
    squish = {};
    squash = {};
    // Back to the size of the object that was squashing, even when the
    // tick that finished it has already handed the build on to the next.
    if (squishTarget_) squishTarget_->transform().SetLocalScale(orgSize);
}

// Reuses a fruit that has landed, or creates one from a random prefab when none is waiting. A
// fruit joins the queue only on landing, so one still in flight is not picked again.
void IslandSystemManager::ThrowFruit(const IslandObj& target) {
    GameObject* fruit = nullptr;
    // Entries whose object no longer exists are discarded until a live one turns up or the queue
    // is empty.
    while (!fruitsQue.empty() && !fruit) {
        fruit = fruitsQue.front().get();
        fruitsQue.pop_front();
    }
    if (!fruit) {
        if (fruitsPrefabs.empty()) return;
        const int pick = engine::Random::Range(0, static_cast<int>(fruitsPrefabs.size()));
        fruit =
            engine::Instantiate(fruitsPrefabs[static_cast<size_t>(pick)], fruitsTransform.get());
    }
    if (!fruit || !fruitStartPos || !target.meshRenderer) return;
    const engine::Transform& start = fruitStartPos->transform();
    fruit->transform().SetPosition(start.position() +
                                   start.right() * engine::Random::Range(-0.02f, 0.02f));
    fruit->SetActive(true);
    const Vector3 spin{engine::Random::Range(0.f, 600.f), engine::Random::Range(0.f, 600.f),
                       engine::Random::Range(0.f, 600.f)};
    engine::DORotate(fruit->transform(), spin, kFruitFlight, engine::RotateMode::FastBeyond360);
    // The target position is read once at the throw, so the fruit does not follow the object if it
    // moves during the flight.
    engine::DOJump(fruit->transform(), target.meshRenderer->transform().position(),
                   engine::Random::Range(0.06f, 0.09f), 1, kFruitFlight)
        .SetEase(engine::Ease::InFlash)
        .OnComplete([self = Ref<IslandSystemManager>(this), f = Ref<GameObject>(fruit)] {
            if (!f) return;
            f->SetActive(false);
            if (self) self->fruitsQue.push_back(f);
        });
}
