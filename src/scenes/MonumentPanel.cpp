/// @file MonumentPanel.cpp
#include "scenes/MonumentPanel.h"

#include <string>

#include "frontend/AudioSource.h"
#include "meta/MonumentManager.h"
#include "meta/MonumentProgress.h"
#include "scenes/MonumentPictures.h"
#include "scenes/UiBuild.h"

namespace scenes {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;

constexpr Color kBackdrop{0.10f, 0.16f, 0.30f, 1};
constexpr Color kUpgradeGreen{0.25f, 0.72f, 0.35f, 1};
constexpr Color kMarkerOff{1, 1, 1, 0.25f};
constexpr Color kGoldStar{1.0f, 0.82f, 0.2f, 1};
constexpr Color kBubble{1, 1, 1, 1};
constexpr Color kInk{0.13f, 0.15f, 0.25f, 1};
// The flag targets are worked out from this centre too, so moving the picture moves them with it.
constexpr Vector2 kPictureAt{0, 330};
constexpr Vector2 kPictureSize{1020, 510};
constexpr int kFlags = 6;

}  // namespace

// Builds the panel switched off and returns its manager. The manager sits on an object of its own,
// outside the panel, so switching the panel off leaves it active.
MonumentManager* BuildMonumentPanel(GameObject* canvas) {
    GameObject* panel = FullScreen("MonumentPanel", canvas);
    AddImage(*panel, kBackdrop);
    Label("MonumentTitle", panel, {0, 780}, {900, 120}, "Monuments", 84, Color::white(), true);

    MonumentPictures pictures =
        BuildMonumentPictures(panel, kPictureAt, kPictureSize, "PanelMonuments", {0, -400, 0});

    auto* manager = GameObject::Create("MonumentManager")->AddComponent<MonumentManager>();
    auto* audio = manager->gameObject().AddComponent<AudioSource>();
    manager->monumentAudioSource = audio;

    Monuments group;
    group.monumentPanel = panel;
    group.stacksSound = "StacksVolley";
    // The flags are made once, hidden at the panel's centre, and handed to the group for its
    // flights.
    for (int k = 0; k < kFlags; ++k) {
        GameObject* flag = Widget("MonumentFlag" + std::to_string(k), panel, {0, 0}, {78, 78});
        AddImage(*flag, kGoldStar, "hex")->raycastTarget = false;
        flag->SetActive(false);
        group.flagStacks.emplace_back(flag);
    }

    // Index `m` must mean the same monument in the pictures and in kMonumentNames, as both are
    // read with it.
    for (size_t m = 0; m < 3; ++m) {
        const MonumentLooks& looks = pictures.monuments[m];
        // Taking x from the picture keeps the name, stars and button in one column under their
        // monument.
        const float x = looks.canvasCentre.x;
        Monument monument;
        monument.monumentName = std::string(MonumentManager::kMonumentNames[m]);
        monument.countryName = m == 1 ? "England" : "America";
        monument.upgradeParticles = looks.upgradeParticles;
        monument.monumnetUpgradeSoundClip = "MonumentUpgrade";
        monument.lockedStatute = looks.lockedStatute;
        for (GameObject* look : looks.variations) monument.upgradeVariations.emplace_back(look);

        Label("MonumentName" + std::to_string(m), panel, {x, 40}, {330, 60}, monument.monumentName,
              34, Color::white(), true);
        for (int k = 0; k < kMonumentMaxUpgrades; ++k) {
            // Stars stand 80 apart with k = 1 on the column's centre: x - 80, x, x + 80. At 62
            // wide they leave gaps of 18.
            const Vector2 at{x + 80.f * static_cast<float>(k - 1), -40};
            GameObject* slot = Widget("MonumentMarkerSlot" + std::to_string(m) + std::to_string(k),
                                      panel, at, {62, 62});
            AddImage(*slot, kMarkerOff, "star")->raycastTarget = false;
            // The gold star is a child of the pale one and covers it exactly, so switching it on
            // fills the slot and switching it off shows the pale star again.
            GameObject* marker = Widget("MonumentMarker" + std::to_string(m) + std::to_string(k),
                                        slot, {0, 0}, {62, 62});
            AddImage(*marker, kGoldStar, "star")->raycastTarget = false;
            marker->SetActive(false);
            monument.upgradeBtnFillStates.emplace_back(marker);
        }
        engine::Button* upgrade =
            MakeButton("UpgradeMonumentButton" + std::to_string(m), panel, {x, -160}, {290, 120},
                       kUpgradeGreen, "", "Upgrade", 44);
        monument.upgradeMonumentButton = upgrade;
        monument.animationStartPoint = &upgrade->gameObject();
        // An object with no image that only marks a position, 40 below the picture's centre: 330 -
        // 40 = 290.
        monument.animationDestinationPoint =
            Widget("MonumentFlagTarget" + std::to_string(m), panel,
                   {kPictureAt.x + x, kPictureAt.y - 40}, {10, 10});
        group.monument.push_back(std::move(monument));
    }
    // The flags fly over everything else on the panel.
    for (const auto& flag : group.flagStacks) flag->transform().SetAsLastSibling();
    manager->monuments.push_back(std::move(group));

    // A reference, so the assignments below go straight into the manager's own dialogue.
    MonumentDialogue& dialogue = manager->monumentDialogue;
    GameObject* talk = Widget("MonumentDialoguePanel", panel, {0, -500}, {1000, 300});
    GameObject* character = Widget("MonumentCharacter", talk, {-380, -10}, {220, 220});
    AddImage(*character, kGoldStar, "hexagon")->raycastTarget = false;
    Label("MonumentCharacterFace", character, {0, 0}, {200, 120}, ":)", 80, kInk, true);
    GameObject* bubble = Widget("MonumentDialogue", talk, {120, 20}, {700, 230});
    AddImage(*bubble, kBubble)->raycastTarget = false;
    dialogue.dialoguePanel = talk;
    dialogue.dialogue = bubble;
    dialogue.character = character;
    dialogue.text = Label("MonumentDialogueText", bubble, {0, 0}, {640, 200}, "", 44, kInk, true);
    talk->SetActive(false);

    engine::Button* next = MakeButton("MonumentNextButton", panel, {0, -790}, {480, 150},
                                      kUpgradeGreen, "", "Next", 64);
    // The listener holds its own reference to the manager and does nothing if that is empty.
    next->onClick.AddListener([m = engine::Ref<MonumentManager>(manager)] {
        if (m) m->CloseMonumnet();
    });
    dialogue.nextButton = &next->gameObject();
    // Next starts hidden, and the dialogue keeps the reference through which it can be shown.
    next->gameObject().SetActive(false);

    panel->SetActive(false);
    // The camera that serves the pictures has its own switch, separate from the panel's, so
    // opening the panel means turning on both.
    pictures.camera->SetEnabled(false);
    return manager;
}

}  // namespace scenes
