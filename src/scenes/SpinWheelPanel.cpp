/// @file SpinWheelPanel.cpp
#include "scenes/SpinWheelPanel.h"

#include <cmath>
#include <string>

#include "economy/SCDailyLoginSpin.h"
#include "frontend/AudioSource.h"
#include "frontend/SoundController.h"
#include "platform/engine/render/Animator.h"
#include "platform/engine/render/ParticleSystem.h"
#include "scenes/UiBuild.h"

namespace scenes {
namespace {

using engine::Color;
using engine::GameObject;

constexpr Color kDim{0, 0, 0, 0.7f};
constexpr Color kCard{0.16f, 0.19f, 0.32f, 1};
constexpr Color kGold{1.0f, 0.80f, 0.20f, 1};
constexpr Color kGreen{0.25f, 0.74f, 0.36f, 1};
constexpr Color kOrange{0.98f, 0.58f, 0.16f, 1};
// Indexed by prize number, so it needs at least as many colours as SCDailyLoginSpin::kPrizes has
// entries.
constexpr Color kSegments[] = {{0.90f, 0.35f, 0.35f, 1}, {0.35f, 0.60f, 0.95f, 1},
                               {0.40f, 0.80f, 0.45f, 1}, {0.95f, 0.75f, 0.25f, 1},
                               {0.70f, 0.45f, 0.90f, 1}, {0.30f, 0.80f, 0.80f, 1},
                               {0.95f, 0.55f, 0.25f, 1}};
constexpr float kWheelRadius = 330;

// The first kind with a positive amount wins, in the order cash, hammer, swipe; anything else
// counts as a reset. A prize that mixes kinds would show only the first one's picture.
UiPicture PrizePicture(const SCDailyLoginSpin::Prize& prize) {
    if (prize.cash > 0) return {"coin", kGold};
    if (prize.hammer > 0) return {"hammer", Color::white()};
    if (prize.swipe > 0) return {"swipe", Color::white()};
    return {"reset", Color::white()};
}

// Cash shows its plain amount, other prizes a count: 2 hammers give "x2". The sum works because a
// prize of one kind leaves the other counts at zero.
std::string PrizeCaption(const SCDailyLoginSpin::Prize& prize) {
    if (prize.cash > 0) return std::to_string(prize.cash);
    const int n = prize.hammer + prize.swipe + prize.reset;
    return "x" + std::to_string(n);
}

/// The pointer ticks left and right while the wheel turns.
engine::Animator* PointerTicks(GameObject& pointer) {
    auto* animator = pointer.AddComponent<engine::Animator>();
    engine::AnimationClip clip;
    clip.name = "PointerTick";
    clip.loop = true;
    // The swing returns to 0 at 0.12 s, where it began, so the loop has no jump. That makes about
    // eight ticks a second.
    clip.Track("", "localEulerAngles.z", {{0, 0}, {0.06f, 14}, {0.12f, 0}});
    animator->clips.push_back(clip);
    // No default clip: it ticks only while the wheel turns.
    return animator;
}

// Sends out 60 stars at once and 40 more after 0.4 s, and does not repeat. With lifetimes of up to
// 1.4 s the last star is gone about 1.8 s after the start, having faded to transparent.
void Fireworks(GameObject& host) {
    auto* burst = host.AddComponent<engine::ParticleSystem>();
    burst->loop = false;
    burst->duration = 1.5f;
    burst->startLifetime = {0.9f, 1.4f};
    burst->startSpeed = {500, 900};
    burst->startSize = {18, 30};
    burst->gravity = 600;
    burst->drag = 0.6f;
    burst->spreadAngle = 180;
    burst->bursts = {{0, 60}, {0.4f, 40}};
    burst->startColors = {kGold, {1, 0.4f, 0.4f, 1}, {0.5f, 0.8f, 1, 1}, {0.6f, 1, 0.5f, 1}};
    burst->colorOverLifetime = {{0, Color::white()}, {1, {1, 1, 1, 0}}};
    burst->sprite = engine::particlesprites::kStar;
}

/// A button that asks for a video: the video sign at its left, a caption.
engine::Button* VideoButton(std::string name, GameObject* parent, engine::Vector2 offset,
                            engine::Vector2 size, std::string caption) {
    engine::Button* button = MakeButton(name, parent, offset, size, kOrange, "");
    // The icon takes 0.6 of the height and the caption begins where it ends. For a 460 by 140
    // button side is 84: the icon spans -188 to -104 and the caption -104 to 188, leaving 42 free
    // at both ends.
    const float side = size.y * 0.6f;
    AddImage(*Widget(name + "Icon", &button->gameObject(), {-size.x / 2 + side, 0}, {side, side}),
             Color::white(), "video")
        ->raycastTarget = false;
    Label(name + "Text", &button->gameObject(), {side / 2, 0}, {size.x - 2 * side, size.y},
          std::move(caption), 48, Color::white(), true);
    return button;
}

// Connects a button to a wheel method that takes no arguments. The listener keeps a Ref and checks
// it on each tap, so a button that outlives the wheel, such as the opening one on the page, does
// nothing then.
template <class Op>
void Bind(engine::Button* button, SCDailyLoginSpin& wheel, Op op) {
    button->onClick.AddListener([owner = engine::Ref<SCDailyLoginSpin>(&wheel), op] {
        if (owner) (owner.get()->*op)();
    });
}

}  // namespace

// Builds the pop-up under popUps and its opening button on page, then hands the wheel component
// every object it has to show, hide or change. The component sits on the card, so it is off
// whenever the pop-up is.
SCDailyLoginSpin& BuildSpinWheelPanel(GameObject* popUps, GameObject* page) {
    GameObject* popup = FullScreen(std::string(kSpinWheelPopupName), popUps);
    AddImage(*popup, kDim);
    GameObject* card = Widget("SpinWheelCard", popup, {0, 0}, {980, 1500});
    AddImage(*card, kCard);
    Label("SpinWheelTitle", card, {0, 660}, {800, 110}, "Lucky Spin", 76, kGold, true);
    auto* wheel = card->AddComponent<SCDailyLoginSpin>();
    wheel->PopupGUI = popup;

    GameObject* disc = Widget("Wheel", card, {0, 170}, {2 * kWheelRadius, 2 * kWheelRadius});
    AddImage(*disc, {0.10f, 0.12f, 0.22f, 1}, "circle");
    for (size_t i = 0; i < SCDailyLoginSpin::kPrizes.size(); ++i) {
        const SCDailyLoginSpin::Prize& prize = SCDailyLoginSpin::kPrizes[i];
        // A prize sits at the top when the wheel is turned to its angle.
        const float rad = -prize.angle * 3.14159265f / 180.f;
        // Positive prize angles run clockwise from the top: at 90 the sine is -1, so x is 224.4
        // and y is 0, on the right. Turning the disc by +90 then brings that prize under the
        // pointer.
        const float x = -std::sin(rad) * kWheelRadius * 0.68f;
        const float y = std::cos(rad) * kWheelRadius * 0.68f;
        const std::string n = std::to_string(i);
        GameObject* slot = Widget("Prize" + n, disc, {x, y}, {170, 170});
        AddImage(*slot, kSegments[i], "circle")->raycastTarget = false;
        const UiPicture picture = PrizePicture(prize);
        AddImage(*Widget("PrizeIcon" + n, slot, {0, 18}, {90, 90}), picture.color, picture.sprite)
            ->raycastTarget = false;
        Label("PrizeText" + n, slot, {0, -52}, {170, 50}, PrizeCaption(prize), 38, Color::white(),
              true);
        // Tilts the slot against the wheel's turn, so that its icon and text stand upright once
        // the prize is at the top: -90 on the slot plus 90 on the disc gives 0.
        slot->transform().SetLocalEulerAngles({0, 0, -prize.angle});
        // Both lists grow in step with kPrizes, so one index finds a prize, its picture and its
        // slot.
        wheel->itemsNode_.push_back(picture);
        wheel->prizeSlots.emplace_back(slot);
    }
    wheel->colorBg_ = disc;
    // Has to stay the same product as in the slot placement above, or the wheel would hold a
    // radius its slots do not have.
    wheel->prizeSlotRadius = kWheelRadius * 0.68f;
    auto* spinSound = disc->AddComponent<AudioSource>();
    spinSound->clip = std::string(SoundController::kScrolling);
    wheel->spinSound = spinSound;

    // The animator turns the pointer; the arrow inside it points down at the wheel.
    GameObject* pointer = Widget("SpinPointer", card, {0, 170 + kWheelRadius + 30}, {110, 110});
    // The arrow's fixed -90 turn needs an object of its own: the tick clip writes the z angle of
    // the pointer and would overwrite the turn if both shared one object.
    GameObject* arrow = Widget("SpinPointerArrow", pointer, {0, 0}, {110, 110});
    AddImage(*arrow, kOrange, "arrow")->raycastTarget = false;
    arrow->transform().SetLocalEulerAngles({0, 0, -90});
    wheel->SpinWheelAnimator = PointerTicks(*pointer);

    GameObject* prizeIcon = Widget("RewardedItemIcon", card, {0, -300}, {150, 150});
    wheel->RewardeditemIcon_ = AddImage(*prizeIcon, Color::white());
    prizeIcon->SetActive(false);

    // This button, the paid spin and the pair of prize buttons all sit at height -500, so they
    // would overlap if shown together. The wheel gets a handle to each of them to switch between
    // them.
    engine::Button* spin =
        MakeButton("SpinButton", card, {0, -500}, {460, 140}, kGreen, "", "Spin", 60);
    wheel->spinButton = spin;
    wheel->spinButn = spin->gameObject().GetComponent<engine::Image>();
    GameObject* price =
        &Label("SpinPriceLabel", card, {0, -610}, {460, 60}, "Free today", 40, kGold, true)
             ->gameObject();
    wheel->priceLbl_ = price;
    engine::Button* paid =
        VideoButton("WatchVideoSpinButton", card, {0, -500}, {460, 140}, "Spin again");
    wheel->WatchVideoButn = &paid->gameObject();
    // One parent for both buttons, so a single switch shows or hides them together. At 420 wide
    // and offsets of 230 they leave a gap of 40 in the middle.
    GameObject* prizeButtons = Widget("SpinPrizeButtons", card, {0, -500}, {900, 140});
    engine::Button* collect = MakeButton("CollectRewardButton", prizeButtons, {-230, 0}, {420, 130},
                                         kGreen, "", "Collect", 54);
    engine::Button* bonus =
        VideoButton("SpinVideoBonusButton", prizeButtons, {230, 0}, {420, 130}, "+100");
    wheel->RewardButton = prizeButtons;
    prizeButtons->SetActive(false);
    engine::Button* close = MakeButton(std::string(kSpinWheelCloseButtonName), card, {420, 680},
                                       {110, 110}, kOrange, "close");
    wheel->closeBtn_ = close;
    GameObject* noVideo = &Label("SpinNoVideoText", card, {0, -640}, {700, 60},
                                 "No video right now", 38, Color::white(), false)
                               ->gameObject();
    noVideo->SetActive(false);
    // Despite its name, this field holds the "No video right now" notice, not a prize.
    wheel->rewarded = noVideo;

    // Centred on the wheel at the same height of 170; the small size only marks the point the
    // stars fly from.
    GameObject* fireworks = Widget("SpinFireworks", card, {0, 170}, {10, 10});
    Fireworks(*fireworks);
    fireworks->SetActive(false);
    wheel->fireworks = fireworks;
    auto* cheer = card->AddComponent<AudioSource>();
    cheer->clip = std::string(SoundController::kScrolling);
    wheel->shurliEffect = cheer;

    Bind(spin, *wheel, &SCDailyLoginSpin::startAction);
    Bind(paid, *wheel, &SCDailyLoginSpin::Again_Spin_Btn_Pressed);
    Bind(collect, *wheel, &SCDailyLoginSpin::CollectReward);
    Bind(bonus, *wheel, &SCDailyLoginSpin::Get_2x_Reward);
    Bind(close, *wheel, &SCDailyLoginSpin::removePopUp);
    // Placed on the page and not in the pop-up, because it has to stay reachable while the pop-up
    // is switched off.
    engine::Button* open =
        MakeButton("SpinWheelButton", page, {440, 520}, {140, 140}, kGold, "star");
    Bind(open, *wheel, &SCDailyLoginSpin::Show_Daily_Btn);
    popup->SetActive(false);
    return *wheel;
}

}  // namespace scenes
