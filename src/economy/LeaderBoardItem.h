/// @file LeaderBoardItem.h
/// One row of a leaderboard: a name, a rank, a background and the arrow
/// shown while the player's rank changes.
#pragma once

#include <string>

#include "economy/UiPicture.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"

class LeaderBoardItem : public engine::Component {
public:
    engine::Ref<engine::Text> nameText;
    engine::Ref<engine::Text> rankText;
    engine::Ref<engine::Image> bgImg;
    engine::Ref<engine::Image> avatarImg;
    engine::Ref<engine::Image> arrowImg;

    /// Shows `name` and `rank` (a plain integer) on `bg`; the avatar is the
    /// row's own.
    void SetUp(const std::string& name, const std::string& avatar, int rank, const UiPicture& bg);
    /// Replaces the background only.
    void SetBackground(const UiPicture& bg);

    /// The rank last set.
    int rank() const { return rank_; }

private:
    int rank_ = 0;
};
