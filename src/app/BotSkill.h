/// @file BotSkill.h
/// Kinds of player the bot can stand for, so a level curve can be seen for
/// more than the best player: the planner's full look ahead, a player who
/// takes whatever pays most at once, one who only looks at the cells around
/// the drop, and one who drops anywhere.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "app/BotBoard.h"
#include "app/BotPlanner.h"

namespace app {

enum class BotSkill {
    Strong,  ///< plays every drop out and values the board it leaves
    Greedy,  ///< the drop that clears and passes the most tiles now, blind to what it leaves
    Random,  ///< any offered stack on any free cell
    Weak,    ///< sees only the dropped cell's neighbours: the most matching tops
};

inline constexpr BotSkill kAllSkills[] = {BotSkill::Strong, BotSkill::Greedy, BotSkill::Random,
                                          BotSkill::Weak};

std::string_view SkillName(BotSkill skill);
std::optional<BotSkill> ParseSkill(std::string_view name);

/// The drop a player of `skill` makes. `random` is the player's own
/// generator (a 64-bit state the random player advances), kept apart from
/// the game's so the tiles dealt stay the same for every skill.
BotPlanner::Drop ChooseDrop(BotSkill skill, const BotBoard& board, const BotNeighbours& near,
                            const BotPlanner::Offer& offered, std::uint64_t& random);

}  // namespace app
