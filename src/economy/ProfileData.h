/// @file ProfileData.h
/// The player's profile for the simulated leaderboard (rank, name, avatar),
/// kept in the preference store, and the built-in list of opponent names
/// and avatars the boards draw from.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/core/Random.h"
#include "platform/engine/core/SingleInstance.h"

/// One avatar the player may wear.
struct Avatar {
    int id = 0;
    std::string sprite;
    bool isUnlockedByDefault = false;
    bool isUnlockedWithRewardedVideo = false;
    engine::Color bgColor = engine::Color::white();
};

/// The names and pictures of the simulated players.
struct ProfileDatabase {
    std::vector<Avatar> Avatars;
    std::string defaultAvatar;
    std::vector<std::string> avatars;
    std::vector<std::string> opponentAvatars;
    /// Opponent names; a board draws its rows' names from here.
    std::vector<std::string> names;
    std::vector<engine::Color> avatarBgColors;

    /// The game's own list: more names than the longest board has rows, so
    /// no name repeats on a board.
    static ProfileDatabase BuiltIn();
};

/// Kept across scene loads; a second one removes its object. Every value
/// lives in the store, so the statics below work with or without it.
class ProfileData : public engine::Component {
public:
    static inline engine::SingleInstance<ProfileData> instance;

    ProfileDatabase profileDatabase = ProfileDatabase::BuiltIn();

    void Awake() override;
    void OnDestroy() override;

    /// "PlayerRank"; the first read stores a rank drawn from 5000 to 5999.
    static int PlayerRank();
    /// Stores `rank`, never below 1.
    static void PlayerRank(int rank);
    /// "PlayerName"; the first read stores "You".
    static std::string PlayerName();
    /// The default avatar while "PlayerAvatarId" is negative (or names no
    /// avatar), else that avatar's picture.
    std::string playerAvatar() const;

    /// The leaderboard's own random numbers: drawn from a stream that
    /// follows --seed without taking numbers from the game's sequence.
    static engine::RandomStream& Random();

    static constexpr std::uint64_t kRandomSalt = 0x4C454144;  // "LEAD"
    static constexpr int kLowestRank = 1;
};
