/// @file MultiplayerHandler.h
/// The simulated leaderboard after a level: a world board on which the
/// player's row climbs (or falls) a fixed number of places, then a local
/// board around half the player's rank. There is no server: the other
/// players are drawn from the built-in name list and their ranks are the
/// numbers around the player's stored rank.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "economy/LeaderBoardItem.h"
#include "frontend/AudioSource.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/core/Prefab.h"
#include "platform/engine/core/SingleInstance.h"
#include "platform/engine/time/Sequence.h"
#include "platform/engine/tween/TweenHandle.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/ScrollRect.h"

class MultiplayerHandler;
struct ProfileDatabase;

/// The boards and their controls; a plain holder inside the handler, which
/// runs its timed steps.
class WinLosePanel {
public:
    // Scene data no rule reads.
    engine::Ref<engine::GameObject> panelCg, winTitleImg, loseTitleImg, leaderBoardParent;
    engine::Color winColor = engine::Color::white(), loseColor = engine::Color::white();
    UiPicture winTextSprite, loseTextSprite;

    engine::Ref<engine::GameObject> leaderBoardBg;
    engine::Ref<engine::ScrollRect> worldLeaderBoardScroll, localLeaderBoardScroll;
    /// Top to bottom.
    std::vector<engine::Ref<LeaderBoardItem>> worldLeaderBoardItems, localLeaderBoardItems;
    engine::Ref<engine::Button> worldButton, localButton;
    UiPicture selectedButton, unselectedButton;
    UiPicture otherLeaderBoardBg, playerLeaderBoardWinBg, playerLeaderBoardLoseBg;
    UiPicture greenArrow, redArrow;
    engine::Ref<engine::GameObject> RematchButton, HomeButton;
    engine::Ref<AudioSource> scrollingSound;
    bool won = false;
    engine::Ref<LeaderBoardItem> worldPlayerItem;

    /// Sets both boards up and runs the result sequence on the handler.
    void ShowWinFailPanel(bool youWon);
    /// The world board around the stored rank.
    void SetUpLeaderBoards(bool _youwon);
    /// The local board around half the (updated) stored rank.
    void SetUpLocalLeaderBoard();

    /// The copy of the player's row that climbs over the world board.
    engine::Ref<LeaderBoardItem> movingPlayerItem() const { return moving_; }
    /// The world row the player's copy ends on.
    int destinationRow() const { return destinationRow_; }

private:
    friend class MultiplayerHandler;
    /// Names for `rows` rows: drawn without replacement; the list is drawn
    /// again from the start only once every name was used.
    std::vector<std::string> DrawNames(size_t rows) const;
    const ProfileDatabase& database() const;

    MultiplayerHandler* owner_ = nullptr;
    engine::Ref<LeaderBoardItem> moving_;
    int playerRow_ = 0;
    int destinationRow_ = 0;
};

class MultiplayerHandler : public engine::Component {
public:
    static inline engine::SingleInstance<MultiplayerHandler> instance;

    WinLosePanel winLosePanelUi;
    /// The opponent's progress while a level runs; killed when a result shows.
    engine::Tween opponentProgressTween;
    engine::Ref<engine::GameObject> NoInterNetDialog;
    /// The row the boards are made of; InstantiateItem copies it.
    engine::Prefab itemPrefab;

    // Scene data no rule reads.
    int remainingMovableCount = 0, totalMovableCount = 0;
    float levelTime = 0;
    engine::Ref<engine::GameObject> OpponentAvatar;
    std::string OpponentName;
    int OpponentRank = 0, OpponentTotal = 0, OpponentWin = 0, OpponentLose = 0;
    engine::Tween opponentProgressFillTween;
    bool opponentProgressTicking = false;
    float opponentIconScale = 1;
    std::vector<int> CoinQueue;

    // The result sequence, in game time from the call.
    static constexpr double kBoardIn = 0.5;
    static constexpr double kPlayerLifted = 1.5;
    static constexpr double kCountStart = 2.5;
    static constexpr double kSettle = 3.5;
    static constexpr float kStepSeconds = 0.5f;
    static constexpr float kCountSeconds = 1.0f;
    static constexpr float kBoardStartScale = 0.7f;
    static constexpr float kLiftedScale = 1.2f;
    static constexpr float kScrollingVolume = 0.3f;
    /// The second panel sound after a lost result, real time.
    static constexpr double kSecondSoundDelay = 0.25;
    /// Rows between the player and the board's end it starts near.
    static constexpr int kPlayerRowFromEnd = 3;
    /// The row the player ends on after a win (and starts on after a loss).
    static constexpr int kTopPlayerRow = 2;
    /// A result moves the rank by the world rows less this many places.
    static constexpr int kRowsNotPassed = 5;
    static constexpr std::string_view kRefusedLog =
        "MultiplayerHandler: no leaderboard rows; the result is not shown";

    void Awake() override;
    void OnDestroy() override;

    /// Shows the result of the level just played.
    void ShowLeaderBoard(bool won);
    /// The tabs.
    void Local();
    void Global();
    /// Pays what the level still owes, moves on one level and goes to the
    /// main menu.
    void HomeButton();
    /// Pays what the level still owes and plays the next level.
    void RematchButton();
    /// The no-internet dialog's retry: closes it once a network is back.
    void RetryButton();
    /// A copy of `item` under `parent`.
    LeaderBoardItem* InstantiateItem(const LeaderBoardItem& item, engine::GameObject& parent);

    /// `value` with a comma between each group of three digits ("5,500").
    static std::string WithThousands(int value);

private:
    friend class WinLosePanel;
    engine::Sequence ResultSequence(bool won);
    void ShowTab(bool local);
    /// At the end of the climb: the cash flight after a win, the fail
    /// panel's buttons after a loss.
    void Settled(bool won);

    engine::SequenceHandle result_;
};
