/// @file TutorialScene.cpp
#include "scenes/TutorialScene.h"

#include <string>
#include <utility>
#include <vector>

#include "board/TileBase.h"
#include "board/TilesHolderSpawner.h"
#include "level/GameManager.h"
#include "level/HandSigns.h"
#include "level/Tutorial.h"
#include "level/TutorialPointerTarget.h"
#include "platform/engine/ui/Image.h"
#include "scenes/BoardLayouts.h"
#include "scenes/UiBuild.h"

namespace scenes {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;

constexpr int kYellow = 0;
constexpr int kBlue = 1;

// The three cells of the script, in the board's upper half: a held stack
// hangs well above the finger, so for these cells the finger stays over the
// board's lower half and the hand's drag reads as "up onto the board". The
// second cell is the first one's lower-left neighbour; the third lies below
// the first and touches both.
constexpr Hex kFirstCell{0, 2};
constexpr Hex kMergeCell{-1, 2};
constexpr Hex kClearCell{0, 1};

constexpr Color kArrowColor{1.0f, 0.84f, 0.18f, 1};
constexpr Vector2 kArrowSize{150, 150};
/// The arrow drawing's shaft in shares of its size, measured from its centre
/// along the pointing direction (here: up the screen).
constexpr float kShaftCentre = 0.096f;
constexpr float kShaftLength = 0.608f;
constexpr float kShaftWidth = 0.16f;
/// The arrow points down with its tip just above the cell and bobs up and
/// down by this much every `kArrowBobSeconds`.
constexpr float kArrowRestY = 70;
constexpr float kArrowBob = 34;
constexpr float kArrowBobSeconds = 0.45f;
constexpr Vector2 kHandSize{150, 150};
/// The fingertip of the hand drawing sits this far from the image's centre.
constexpr Vector2 kFingertip{-0.05f * kHandSize.x, 0.46f * kHandSize.y};
/// Where on an offered stack the hand presses: a little above its foot.
constexpr engine::Vector3 kPressLift{0, 0.5f, 0};
/// The hand glides from the stack to the drop point in this time, then rests there as long.
constexpr float kHandGlideSeconds = 1.0f;

int CellIndex(Hex h) {
    return BoardLayouts().front().IndexOf(h);
}

GameObject* ItemAt(const std::vector<engine::Ref<GameObject>>& list, int index) {
    return index >= 0 && index < static_cast<int>(list.size())
               ? list[static_cast<size_t>(index)].get()
               : nullptr;
}

GameObject* Marker(std::string name, GameObject* parent, Vector2 offset = {}) {
    return Widget(std::move(name), parent, offset, {10, 10});
}

/// A looping pointer: `mover` goes round `targets`.
void Loop(GameObject& mover, std::vector<GameObject*> targets, float seconds) {
    auto* loop = mover.AddComponent<HandSigns>();
    loop->imageRectTransform = &mover;
    for (GameObject* target : targets) loop->targetPositions.emplace_back(target);
    loop->regularDuration = seconds;
}

/// Step `k`'s pointer: the arrow over its cell and the hand that drags its
/// stack from spawn point `place` onto it. Hidden until the step comes.
GameObject* BuildStepPointer(int k, GameObject* parent, GameObject* place, GameObject* cell) {
    const std::string n = std::to_string(k);
    GameObject* pointer = FullScreen("TutorialArrow" + n, parent);

    GameObject* arrowAnchor = Marker("ArrowAnchor" + n, pointer);
    auto* onCell = arrowAnchor->AddComponent<TutorialPointerTarget>();
    onCell->target = cell;
    GameObject* high = Marker("ArrowHigh" + n, arrowAnchor, {0, kArrowRestY + kArrowBob});
    GameObject* low = Marker("ArrowLow" + n, arrowAnchor, {0, kArrowRestY});
    GameObject* arrow = Marker("Arrow" + n, pointer);
    GameObject* head = Widget("ArrowHead" + n, arrow, {0, 0}, kArrowSize);
    AddImage(*head, kArrowColor, "arrow")->raycastTarget = false;
    // The arrow drawing points right; turned a quarter clockwise it points down.
    head->transform().SetLocalEulerAngles({0, 0, -90});
    // The drawing's shaft comes out a hairline on the desktop renderer; a
    // plain bar of the drawing's proportions stands in for it.
    AddImage(*Widget("ArrowShaft" + n, arrow, {0, kShaftCentre * kArrowSize.y},
                     {kShaftWidth * kArrowSize.x, kShaftLength * kArrowSize.y}),
             kArrowColor)
        ->raycastTarget = false;
    Loop(*arrow, {high, low, high}, kArrowBobSeconds);

    GameObject* press = Marker("HandPress" + n, pointer);
    auto* onStack = press->AddComponent<TutorialPointerTarget>();
    onStack->target = place;
    onStack->worldOffset = kPressLift;
    GameObject* drop = Marker("HandDrop" + n, pointer);
    auto* toCell = drop->AddComponent<TutorialPointerTarget>();
    toCell->aim = TutorialPointerTarget::Aim::DropFinger;
    toCell->target = place;
    toCell->dropCell = cell;
    toCell->worldOffset = kPressLift;
    GameObject* hand = Marker("Hand" + n, pointer);
    AddImage(*Widget("HandImage" + n, hand, Vector2{-kFingertip.x, -kFingertip.y}, kHandSize),
             Color::white(), "hand")
        ->raycastTarget = false;
    // Jump onto the stack, glide to the drop point, rest there, and again.
    Loop(*hand, {press, drop, drop}, kHandGlideSeconds);

    pointer->SetActive(false);
    return pointer;
}

}  // namespace

std::vector<TutorialStep> TutorialScript() {
    // Step 0 places a stack on an empty board: nothing matches, the next
    // step follows at once. Step 1's blue stack takes the first stack's blue
    // run (9 blue, no clearing yet). Step 2's blue run joins those 9 and its
    // yellow then meets the first stack's yellow: 12 blue and 18 yellow
    // clear in the same pass.
    return {
        {0, 9, kYellow, 3, kBlue, CellIndex(kFirstCell), 0},
        {1, 6, kBlue, 0, kYellow, CellIndex(kMergeCell), 1},
        {2, 9, kYellow, 3, kBlue, CellIndex(kClearCell), 2},
    };
}

void BuildTutorial(const LevelScreen& ui, GameManager& gm) {
    Tutorial* tutorial = gm.tutorial.get();
    TilesHolderSpawner* offer = gm.tileHolderSpawner.get();
    if (!tutorial || !offer || gm.tileBaseList.empty() || !gm.tileBaseList.front()) return;
    const TileBase& layout = *gm.tileBaseList.front();

    tutorial->tutorialSteps = TutorialScript();
    // Drawn with the game panel, under every panel that may open over it.
    GameObject* pointers = FullScreen("TutorialPointers", ui.gamePanel);
    // Step k shows arrow k; its hand starts from the spawn point of its stack.
    int k = 0;
    for (const TutorialStep& step : tutorial->tutorialSteps) {
        GameObject* place = ItemAt(offer->spawnPoints, step.holderToPlaceIndex);
        GameObject* cell = ItemAt(layout.Tiles, step.dropTileIndex);
        tutorial->arrowImages.emplace_back(BuildStepPointer(k, pointers, place, cell));
        ++k;
    }
}

}  // namespace scenes
