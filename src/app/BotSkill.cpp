/// @file BotSkill.cpp
#include "app/BotSkill.h"

#include <limits>

namespace app {
namespace {

// One table serves both directions, so a name that SkillName gives is one that ParseSkill takes
// back.
struct Named {
    BotSkill skill;
    std::string_view name;
};
constexpr Named kNames[] = {{BotSkill::Strong, "strong"},
                            {BotSkill::Greedy, "greedy"},
                            {BotSkill::Random, "random"},
                            {BotSkill::Weak, "weak"}};

/// splitmix64: small, fast and the same on every machine.
std::uint64_t Next(std::uint64_t& state) {
    // The state moves on by a fixed step before the mixing, so a state of 0 works like any other.
    // Unsigned arithmetic wraps, which keeps the sequence the same everywhere.
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

/// Clearings first, then how many tiles left the dropped stack or came onto
/// it: what a player sees happen straight after the drop.
double GreedyValue(const BotBoard& board, const BotNeighbours& near, const std::vector<int>& stack,
                   std::uint64_t born, size_t cell) {
    // The drop is played out on a copy, so the caller's board stays as it was for the next
    // candidate.
    BotBoard trial = board;
    trial.Place(static_cast<int>(cell), stack, born);
    // Measured after the stack is placed but before anything moves, so the difference counts only
    // what Resolve did.
    const int before = static_cast<int>(trial.stacks[cell].size());
    const int cleared = trial.Resolve(near, static_cast<int>(cell));
    const int after = static_cast<int>(trial.stacks[cell].size());
    const int moved = before > after ? before - after : after - before;
    // With cleared 3 and a stack going from 4 tiles to 6, the value is 3002. The weight keeps
    // clearings ahead as long as fewer than 1000 tiles move.
    return 1000.0 * cleared + moved;
}

/// Neighbours whose top tile has the colour of the stack's top.
double WeakValue(const BotBoard& board, const BotNeighbours& near, const std::vector<int>& stack,
                 size_t cell) {
    // Reading stack.back() needs a stack that isn't empty; ChooseDrop skips empty ones beforehand.
    // With neighbour tops 2, 5, 2 and one empty cell, a stack topped by 2 scores 2.
    int matches = 0;
    for (int n : near[cell]) {
        const auto& other = board.stacks[static_cast<size_t>(n)];
        matches += !other.empty() && other.back() == stack.back();
    }
    return matches;
}

}  // namespace

std::string_view SkillName(BotSkill skill) {
    for (const Named& n : kNames)
        if (n.skill == skill) return n.name;
    // Reached only for a value that has no row in the table.
    return "strong";
}

std::optional<BotSkill> ParseSkill(std::string_view name) {
    // The match is exact, so "Strong" with a capital gives nullopt.
    for (const Named& n : kNames)
        if (n.name == name) return n.skill;
    return std::nullopt;
}

BotPlanner::Drop ChooseDrop(BotSkill skill, const BotBoard& board, const BotNeighbours& near,
                            const BotPlanner::Offer& offered, std::uint64_t& random) {
    // The planner lists its own drops, and the random state is left untouched here.
    if (skill == BotSkill::Strong) return BotPlanner::BestDrop(board, near, offered);
    std::vector<BotPlanner::Drop> choices;
    for (size_t s = 0; s < offered.colours.size(); ++s) {
        if (offered.colours[s].empty()) continue;
        for (size_t c = 0; c < board.stacks.size(); ++c)
            if (board.open[c]) choices.push_back({static_cast<int>(s), static_cast<int>(c)});
    }
    // A full board or an empty offer gives the drop of -1, -1. It also keeps the remainder below
    // from dividing by zero.
    if (choices.empty()) return {};
    // The generator advances once per chosen drop. With 10 choices, a draw of 37 picks index 7.
    if (skill == BotSkill::Random) return choices[Next(random) % choices.size()];
    // Ties keep the first found, stacks in offer order, cells in layout order.
    double best = -std::numeric_limits<double>::infinity();
    BotPlanner::Drop drop;
    for (const BotPlanner::Drop& choice : choices) {
        const auto s = static_cast<size_t>(choice.stack);
        const auto& stack = offered.colours[s];
        const auto cell = static_cast<size_t>(choice.cell);
        const double value = skill == BotSkill::Greedy
                                 ? GreedyValue(board, near, stack, offered.born[s], cell)
                                 : WeakValue(board, near, stack, cell);
        // The strict comparison is what keeps the first of equal drops. Starting from minus
        // infinity lets even a drop worth 0 be taken.
        if (value > best) {
            best = value;
            drop = choice;
        }
    }
    return drop;
}

}  // namespace app
