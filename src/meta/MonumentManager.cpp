/// @file MonumentManager.cpp
#include "meta/MonumentManager.h"

#include <algorithm>

#include "frontend/AudioSource.h"
#include "level/GameManager.h"
#include "meta/MonumentProgress.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/tween/Tween.h"
#include "platform/prefs/PlayerPrefs.h"

namespace {

using engine::GameObject;
using engine::Ref;

void Show(const Ref<GameObject>& object, bool on) {
    if (object) object->SetActive(on);
}

// Looks at the object's own switch, not its parents', so a marker still counts as on while the
// panel around it is hidden.
bool Shown(const Ref<GameObject>& object) {
    return object && object->activeSelf();
}

/// Pulses `object` from its scale to `to` and back, endlessly.
void Pulse(GameObject& object, float to, float seconds) {
    // The pulse has no end of its own, so it runs until the object's tweens are killed. It swings
    // from the scale the object has at this moment.
    engine::DOScale(object.transform(), to, seconds)
        .SetEase(engine::Ease::OutBack)
        .SetLoops(-1, engine::LoopType::Yoyo);
}

}  // namespace

void MonumentManager::Awake() {
    if (!Instance.Claim(this, engine::LaterCopy::Destroyed, engine::Lifetime::Scene)) return;
}

void MonumentManager::OnDestroy() {
    Instance.Release(this);
}

void MonumentManager::OnEnable() {
    // When the clearing switch is on, the saved list is deleted before it can be read, so the
    // monuments keep the counts they already hold. The looks are restored last, from whatever
    // counts result.
    ClearSpecificPlayerPref(ProgressKey);
    LoadProgress();
    RestoreUpgrades();
}

void MonumentManager::Start() {
    LoadProgress();
    for (Monuments& group : monuments) {
        // Setup turns each button off and replaces its listener; the activation after it opens
        // those that may be used. In the opposite order setup would close them again.
        for (Monument& monument : group.monument) SetupMonument(monument);
        ActivateUpgradeButtons(group);
    }
    ClearSpecificPlayerPref(ProgressKey);
}

void MonumentManager::ClearSpecificPlayerPref(std::string_view key) {
    // Nothing is deleted unless this switch is on, so the calls in OnEnable and Start normally
    // leave the saved list alone.
    if (!keyMonumnetProgressKey) return;
    if (engine::PlayerPrefs::HasKey(key)) {
        engine::PlayerPrefs::DeleteKey(key);
        engine::Log::Info("Deleted PlayerPref key: " + std::string(key));
    } else {
        engine::Log::Info("PlayerPref key not found: " + std::string(key));
    }
}

// Saved list ------------------------------------------------------------------------

void MonumentManager::LoadProgress() {
    if (!engine::PlayerPrefs::HasKey(ProgressKey)) return;
    const std::vector<int> counts =
        ReadMonumentProgress(engine::PlayerPrefs::GetString(ProgressKey));
    // The saved list is flat, in group order and then monument order. With groups of two and one
    // monuments, the list 3, 1, 2 gives 3 and 1 to the first group and 2 to the second. A short
    // list leaves the remaining counts as they were, and extra entries are ignored.
    size_t next = 0;
    for (Monuments& group : monuments)
        for (Monument& monument : group.monument)
            if (next < counts.size()) monument.numberOfUpgrades = counts[next++];
}

void MonumentManager::SaveProgress() {
    std::vector<int> counts;
    progressDataGlobal.clear();
    // Must walk in the same order as LoadProgress, since the list holds no names. Reordering
    // groups or monuments would hand saved counts to the wrong ones.
    for (const Monuments& group : monuments)
        for (const Monument& monument : group.monument) {
            counts.push_back(monument.numberOfUpgrades);
            progressDataGlobal.push_back(std::to_string(monument.numberOfUpgrades));
        }
    engine::PlayerPrefs::SetString(ProgressKey, WriteMonumentProgress(counts));
    engine::PlayerPrefs::Save();
}

void MonumentManager::RestoreUpgrades() {
    for (Monuments& group : monuments)
        for (Monument& monument : group.monument) {
            const int count = monument.numberOfUpgrades;
            Show(monument.lockedStatute, false);
            // A count of 2 turns on markers 0 and 1 and, after the loop, shows only variation 1,
            // the look of the second upgrade.
            for (size_t k = 0; k < monument.upgradeBtnFillStates.size(); ++k) {
                Show(monument.upgradeBtnFillStates[k], static_cast<int>(k) < count);
                if (k < monument.upgradeVariations.size())
                    Show(monument.upgradeVariations[k], false);
            }
            // Keeps count - 1 a valid index: with a count of 0, or one beyond the available looks,
            // no variation is shown.
            if (count >= 1 && count <= static_cast<int>(monument.upgradeVariations.size()))
                Show(monument.upgradeVariations[static_cast<size_t>(count - 1)], true);
        }
}

// Buttons -----------------------------------------------------------------------------

void MonumentManager::SetupMonument(Monument& monument) {
    engine::Button* button = monument.upgradeMonumentButton.get();
    if (!button) return;
    button->interactable = false;
    // Clears earlier listeners so that a repeated setup does not make one tap call the upgrade
    // twice.
    button->onClick.RemoveAllListeners();
    // The listener keeps its own copy of the record, whose count stays as it was at setup. Upgrade
    // therefore finds the live monument by name before changing anything.
    button->onClick.AddListener([self = Ref<MonumentManager>(this), record = monument] {
        if (self) self->UpgradeMonument(record);
    });
}

void MonumentManager::ActivateUpgradeButtons(Monuments& group) {
    for (Monument& monument : group.monument) {
        const int count = monument.numberOfUpgrades;
        // The locked statue stands in for a monument without upgrades, and also for a count above
        // the maximum.
        Show(monument.lockedStatute, count < 1 || count > kMonumentMaxUpgrades);
        engine::Button* button = monument.upgradeMonumentButton.get();
        if (!button) continue;
        if (CheckMonumnetUpgradeBtnStatus(monument)) {
            button->interactable = true;
            PopUpgradeButton(&button->gameObject(), true);
        } else {
            button->interactable = false;
        }
    }
}

// The first monument is open while its count is below the maximum. The second also needs 3
// upgrades on the first, and the third needs 3 on the second: with counts 3, 1, 0 the second can
// be open, but the third stays closed.
bool MonumentManager::CheckMonumnetUpgradeBtnStatus(const Monument& monument) const {
    if (monuments.empty()) return false;
    const std::vector<Monument>& group = monuments.front().monument;
    // Looks up the earlier monument by its place in the first group, while the checks below go by
    // name, so the list order has to match the name order. A missing entry counts as 0.
    auto countOf = [&group](size_t k) { return k < group.size() ? group[k].numberOfUpgrades : 0; };
    const int n = monument.numberOfUpgrades;
    const bool open = n >= 0 && n < kMonumentMaxUpgrades;
    if (monument.monumentName == kMonumentNames[0]) return open;
    if (monument.monumentName == kMonumentNames[1]) return countOf(0) >= 3 && open;
    if (monument.monumentName == kMonumentNames[2]) return countOf(1) >= 3 && open;
    return false;
}

void MonumentManager::PopUpgradeButton(GameObject* popBtn, bool shouldPop) {
    if (!popBtn) return;
    if (shouldPop) {
        // Remembered so that ShowNextButton can end the pulse without being told which button it
        // was.
        upgradePopBtn = popBtn;
        Pulse(*popBtn, 1.05f, kPulseTime);
    } else {
        engine::DOKill(popBtn->transform());
        // Killing the pulse leaves the button at whatever size it had reached, so the scale is set
        // back to 1.
        popBtn->transform().SetLocalScale(engine::Vector3::one());
    }
}

// Searches the first group only and returns the first match. The pointer leads into the vector, so
// it must not be kept across a change to that list.
Monument* MonumentManager::MonumentNamed(std::string_view name) {
    if (monuments.empty()) return nullptr;
    for (Monument& monument : monuments.front().monument)
        if (monument.monumentName == name) return &monument;
    return nullptr;
}

bool MonumentManager::PanelShown() const {
    return !monuments.empty() && monuments.front().monumentPanel &&
           monuments.front().monumentPanel->activeInHierarchy();
}

// The panel ---------------------------------------------------------------------------

void MonumentManager::OpenMonumnet(int levelNo) {
    engine::Log::Info(std::string(kOpenLog) + std::to_string(levelNo));
    if (monuments.empty()) return;
    Show(monuments.front().monumentPanel, true);
    Show(monumentDialogue.nextButton, false);
    // Each opening of the panel allows one upgrade; UpgradeMonument sets this flag on the first
    // accepted tap.
    upgradeTaken_ = false;
    // With every monument complete there is nothing to tap: the way on
    // shows at once, so the level can always be left.
    const auto& group = monuments.front().monument;
    const bool anyOpen = std::any_of(group.begin(), group.end(), [this](const Monument& m) {
        return CheckMonumnetUpgradeBtnStatus(m);
    });
    if (!anyOpen) {
        ShowNextButton();
        return;
    }
    ShowDialogue(std::string(kTapToUpgradeLine));
}

void MonumentManager::CloseMonumnet() {
    if (!monuments.empty()) Show(monuments.front().monumentPanel, false);
    HideDialogue();
    if (GameManager::instance) GameManager::instance->NextAfterUpgradeAnimation();
}

void MonumentManager::OpenNextScreen() {
    for (Monuments& group : monuments) {
        Show(group.monumentPanel, false);
        Show(group.nextScreenPanel, true);
    }
}

// Dialogue ----------------------------------------------------------------------------

void MonumentManager::ShowDialogue(std::string text) {
    dialogueText = std::move(text);
    // Two typing sequences would add their letters to the same text in turn and mix the lines, so
    // the old one stops first.
    if (typing_) StopSequence(typing_);
    typing_ = StartSequence(TypeDialogue());
}

engine::Sequence MonumentManager::TypeDialogue() {
    MonumentDialogue& d = monumentDialogue;
    Show(d.dialoguePanel, true);
    if (d.text) d.text->text.clear();
    engine::Tween pop;
    for (const Ref<GameObject>& part : {d.dialogue, d.character})
        if (part) {
            engine::DOKill(part->transform());
            part->transform().SetLocalScale(engine::Vector3::zero());
            pop = engine::DOScale(part->transform(), 1, kDialoguePopTime)
                      .SetEase(engine::Ease::OutBack);
        }
    // Both parts start together and take the same time, so waiting for the last tween covers both.
    // With neither part present there is no tween and typing begins at once.
    if (pop) co_await pop.WaitForCompletion();
    // Typing works on a copy, so the loop does not depend on dialogueText staying the same during
    // its waits.
    const std::string line = dialogueText;
    for (char c : line) {
        if (d.text) d.text->text += c;
        co_await engine::Wait(typingSpeed);
    }
    typing_ = {};
}

void MonumentManager::HideDialogue() {
    MonumentDialogue& d = monumentDialogue;
    if (typing_) StopSequence(typing_);
    typing_ = {};
    engine::Tween shrink;
    for (const Ref<GameObject>& part : {d.dialogue, d.character})
        if (part)
            shrink = engine::DOScale(part->transform(), 0, kDialoguePopTime)
                         .SetEase(engine::Ease::InBack);
    // With nothing to shrink there is no completion to hide the panel, so it is hidden here
    // directly.
    if (!shrink) {
        Show(d.dialoguePanel, false);
        return;
    }
    shrink.OnComplete([panel = d.dialoguePanel] { Show(panel, false); });
}

// Upgrade -----------------------------------------------------------------------------

void MonumentManager::UpgradeMonument(const Monument& monument) {
    // Returns before the turn is marked as taken, so a monument without markers does not use up
    // the opening's single upgrade.
    if (monument.upgradeBtnFillStates.empty()) return;
    // The button goes grey as it is pressed: a second tap during the volley
    // must not start a second upgrade.
    if (upgradeTaken_) return;
    upgradeTaken_ = true;
    if (engine::Button* button = monument.upgradeMonumentButton.get()) button->interactable = false;
    FlagVolley(monument);
}

void MonumentManager::FlagVolley(const Monument& monument) {
    if (monuments.empty()) return;
    Monuments& group = monuments.front();
    // The name is copied into the callbacks because they run after this method has returned, when
    // the reference may no longer be valid.
    const std::string name = monument.monumentName;
    if (monumentAudioSource) {
        monumentAudioSource->clip = group.stacksSound;
        monumentAudioSource->loop = true;
        monumentAudioSource->Play();
    }
    const size_t count = group.flagStacks.size();
    // Without flags or both end points there is no flight to wait for, so the sound stops and the
    // upgrade is applied immediately.
    if (count == 0 || !monument.animationStartPoint || !monument.animationDestinationPoint) {
        if (monumentAudioSource) {
            monumentAudioSource->loop = false;
            monumentAudioSource->Stop();
        }
        Upgrade(name);
        return;
    }
    const engine::Vector3 from = monument.animationStartPoint->transform().position();
    const engine::Vector3 to = monument.animationDestinationPoint->transform().position();
    for (size_t i = 0; i < count; ++i) {
        GameObject* flag = group.flagStacks[i].get();
        if (!flag) continue;
        flag->SetActive(true);
        flag->transform().SetPosition(from);
        const bool last = i + 1 == count;
        // Flag i leaves i delay steps after the first and all fly equally long, so they land in
        // order. The flag with the last index then stops the looping sound and applies the
        // upgrade.
        engine::DOMove(flag->transform(), to, kFlagFlight)
            .SetDelay(kFlagDelayStep * static_cast<float>(i))
            .SetEase(engine::Ease::InOutSine)
            .OnComplete([self = Ref<MonumentManager>(this), flag = Ref<GameObject>(flag), from,
                         last, name] {
                if (flag) {
                    flag->SetActive(false);
                    flag->transform().SetPosition(from);
                }
                if (!last || !self) return;
                if (self->monumentAudioSource) {
                    self->monumentAudioSource->loop = false;
                    self->monumentAudioSource->Stop();
                }
                self->Upgrade(name);
            });
    }
}

void MonumentManager::Upgrade(const std::string& name) {
    Monument* monument = MonumentNamed(name);
    if (!monument) return;
    const auto& markers = monument->upgradeBtnFillStates;
    // The first marker that is off decides which upgrade comes next: on, on, off gives index 2 and
    // the third look. This agrees with the count because RestoreUpgrades turned on that many
    // markers. If all are on, nothing changes.
    const auto firstOff = std::find_if(markers.begin(), markers.end(),
                                       [](const Ref<GameObject>& m) { return !Shown(m); });
    if (firstOff == markers.end()) return;
    const size_t i = static_cast<size_t>(firstOff - markers.begin());

    Show(monument->lockedStatute, false);
    for (const Ref<GameObject>& look : monument->upgradeVariations) Show(look, false);
    Show(markers[i], true);
    GameObject* look =
        i < monument->upgradeVariations.size() ? monument->upgradeVariations[i].get() : nullptr;
    if (look) look->SetActive(true);

    if (monument->upgradeParticles) {
        GameObject& sparkles = monument->upgradeParticles->gameObject();
        upgradeParticles = &sparkles;
        sparkles.SetActive(true);
        monument->upgradeParticles->Play();
        Invoke(
            [sparkles = Ref<GameObject>(&sparkles)] {
                if (sparkles) sparkles->SetActive(false);
            },
            kParticlesShown);
    }
    if (monumentAudioSource) {
        monumentAudioSource->clip = monument->monumnetUpgradeSoundClip;
        monumentAudioSource->loop = false;
        monumentAudioSource->Play();
    }

    // The new look pops in; the way on shows once it has settled. Our looks
    // are models seen through the panel's picture, so the pop scales the
    // model itself.
    if (look) {
        // The model's own scale is kept and put back at the end, because the tween finishes above
        // it. A model at scale 2 starts at 1.4, grows to 2.4 and settles at 2.
        const engine::Vector3 scale = look->transform().localScale();
        look->transform().SetLocalScale(scale * 0.7f);
        engine::DOScale(look->transform(), scale * 1.2f, kPopTime)
            .SetEase(engine::Ease::OutBounce)
            .OnComplete([self = Ref<MonumentManager>(this), look = Ref<GameObject>(look), scale] {
                if (look) look->transform().SetLocalScale(scale);
                if (self) self->ShowNextButton();
            });
    }

    if (engine::Button* button = monument->upgradeMonumentButton.get())
        button->interactable = false;
    monument->numberOfUpgrades = std::min(monument->numberOfUpgrades + 1, kMonumentMaxUpgrades);
    // Saved while the pop is still playing, so leaving during the animation does not lose the
    // upgrade.
    SaveProgress();
    // Without a look there is no pop whose completion would show the button, so it is shown here.
    if (!look) ShowNextButton();
}

void MonumentManager::ShowNextButton() {
    PopUpgradeButton(upgradePopBtn.get(), false);
    GameObject* next = monumentDialogue.nextButton.get();
    if (!next) return;
    // Ends an earlier pulse before the scale is reset, so repeated calls do not stack endless
    // tweens on the button. The new pulse swings between 0.9 and 1.
    engine::DOKill(next->transform());
    next->transform().SetLocalScale(engine::Vector3::one() * 0.9f);
    next->SetActive(true);
    Pulse(*next, 1, kPulseTime);
    // Typing must stop before the panel is hidden, or it would go on adding letters to a dialogue
    // that is no longer visible.
    if (typing_) StopSequence(typing_);
    typing_ = {};
    Show(monumentDialogue.dialoguePanel, false);
}
