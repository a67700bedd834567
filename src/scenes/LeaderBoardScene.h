/// @file LeaderBoardScene.h
/// Scene data of the simulated leaderboard on the level-complete panel:
/// the board with its world and local lists and tabs, the rematch and home
/// buttons, and the player's profile object.
#pragma once

#include "platform/engine/core/GameObject.h"

class MultiplayerHandler;

namespace scenes {

/// The world rows and the local rows of the boards.
inline constexpr int kWorldLeaderBoardRows = 10;
inline constexpr int kLocalLeaderBoardRows = 7;

/// Builds the leaderboard inside `group` (the leaderboard variant of the
/// level-complete panel) and makes sure the profile object exists.
MultiplayerHandler& BuildLeaderBoard(engine::GameObject* group);

}  // namespace scenes
