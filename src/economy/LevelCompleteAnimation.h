/// @file LevelCompleteAnimation.h
/// The level-complete panel: it animates in, counts the collected pieces and
/// the level's cash, pays the cash with a coin flight, and offers the
/// tripled reward for a rewarded video.
#pragma once

#include <functional>

#include <optional>
#include <string_view>

#include "frontend/AudioSource.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/tween/TweenHandle.h"
#include "platform/engine/tween/TweenSequence.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"

class MovingCash;

class LevelCompleteAnimation : public engine::Component {
public:
    // Scene references. The leaderboard variant uses the banner, the bar,
    // the star and the backdrop; the plain variant the rest.
    engine::Ref<engine::GameObject> victoryBanner;
    engine::Ref<engine::GameObject> rewardBar;
    engine::Ref<engine::GameObject> star;
    engine::Ref<engine::Image> bgImage;
    engine::Ref<engine::GameObject> levelCompleteLB;
    engine::Ref<engine::GameObject> levelCompleteWithoutLeaderBoard;
    engine::Ref<engine::Text> collectedPiecesText;
    engine::Ref<engine::Text> coinsText;
    engine::Ref<engine::GameObject> coinIcon;
    engine::Ref<engine::GameObject> collectedPiecesBg;
    engine::Ref<engine::GameObject> collectedCoinsBg;
    engine::Ref<engine::GameObject> dialogBg;
    engine::Ref<engine::Image> blackBG;
    engine::Ref<engine::GameObject> starsWithoutLB;
    engine::Ref<engine::Text> LevelTextWinScreen;
    engine::Ref<engine::GameObject> nextButton;
    engine::Ref<engine::GameObject> reward2xButton;
    engine::Ref<engine::GameObject> winPanelFlare;
    engine::Ref<MovingCash> movingCash;
    /// The counter sound while the pieces count up.
    engine::Ref<AudioSource> scrollingSound;

    static constexpr std::string_view kAnimateLog = "LevelCompleteAnimation";
    static constexpr std::string_view kTutorialTitle = "Tutorial ";
    static constexpr std::string_view kLevelTitle = "LEVEL ";
    static constexpr int kRewardMultiplier = 3;
    static constexpr double kFlareDelay = 0.5;
    static constexpr float kFlareTurnSeconds = 2;
    /// After a multiplied reward, the next level follows this much later (real time).
    static constexpr double kNextAfterRewardDelay = 3.0;
    /// The counter's looping sound, a named clip of its own.
    static constexpr std::string_view kScrollingClip = "scrolling";
    static constexpr float kScrollingVolume = 0.3f;
    static constexpr float kCountSeconds = 0.5f;
    static constexpr float kBlackAlpha = 0.75f;
    /// When the plain variant's count starts and the coins fly, seconds.
    static constexpr float kCountStart = 2.4f;
    // The leaderboard variant's banner path (local y) and backdrop.
    static constexpr float kBannerStartY = 1161;
    static constexpr float kBannerMiddleY = 83;
    static constexpr float kBannerEndY = 660;
    static constexpr float kBannerPopScale = 1.2f;
    static constexpr float kBgFirstAlpha = 0.9f;
    static constexpr double kBannerHold = 1.0;

    void OnEnable() override;
    void OnDisable() override;

    /// The panel title: "Tutorial " in the tutorial, else "LEVEL " + number.
    void SetLevelTextWin(int levelNumber);
    /// Runs the variant the remote switch chooses.
    void Animate();
    /// Shows the flare and turns it once every 2 s, for ever.
    void FlareAnimation();
    /// The triple button: asks for a rewarded video.
    void RewardXButtonPressed();
    /// The video was watched: the level pays three times its cash reward,
    /// and the next level follows 3 s later.
    void RewardComplete();

    /// Pays `amount` of the level's reward at once, shown by the flight when
    /// there is one.
    static void PayLevelReward(int amount, MovingCash* flight);
    /// Pays the part of the level's base reward not in the balance yet,
    /// shown by `flight` when there is one; nothing once it was paid.
    static void PayOwedBaseReward(MovingCash* flight);
    /// The level's cash reward as the cash owner holds it.
    static int LevelCash();
    /// Asks for the rewarded video of a multiplied reward while the level
    /// still owes one; `onWatched` runs only when it was watched to the end.
    static void RequestMultipliedRewardVideo(std::function<void()> onWatched);

private:
    void AnimateWithLeaderBoard();
    void AnimateWithoutLeaderBoard();
    void BannerToTop();
    void BarIn();
    /// The plain variant at 2.4 s: the counts, the counter sound, the base
    /// reward's flight.
    void CountAndPay();
    /// The end of the leaderboard variant: the leaderboard, whose closing
    /// flight pays the base reward.
    void PayBaseReward();

    engine::TweenSequence timeline_;
    engine::Tween coinsCount_;
    std::optional<int> multipliedShown_;
};
