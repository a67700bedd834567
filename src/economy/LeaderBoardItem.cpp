/// @file LeaderBoardItem.cpp
#include "economy/LeaderBoardItem.h"

// Fills one leaderboard row, skipping any text or image that is not set, and keeps the rank for
// later reading.
void LeaderBoardItem::SetUp(const std::string& name, const std::string& /*avatar*/, int rank,
                            const UiPicture& bg) {
    rank_ = rank;
    if (nameText) nameText->text = name;
    if (rankText) rankText->text = std::to_string(rank);
    SetBackground(bg);
}

void LeaderBoardItem::SetBackground(const UiPicture& bg) {
    if (bgImg) bg.ApplyTo(*bgImg);
}
