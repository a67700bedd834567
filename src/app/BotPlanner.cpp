/// @file BotPlanner.cpp
#include "app/BotPlanner.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace app {
namespace {

int Runs(const std::vector<int>& stack) {
    int runs = stack.empty() ? 0 : 1;
    for (size_t k = 1; k < stack.size(); ++k) runs += stack[k] != stack[k - 1];
    return runs;
}

}  // namespace

int BotPlanner::TopRun(const std::vector<int>& stack) {
    int run = 0;
    for (auto it = stack.rbegin(); it != stack.rend() && *it == stack.back(); ++it) ++run;
    return run;
}

/// How good a board at rest is for the game to come: cleared tiles first,
/// then room to move (a board close to full costs more with every cell),
/// few colour changes inside stacks, tall top runs that are close to
/// clearing, and top runs that still have a free cell beside them.
double BotPlanner::Value(const BotBoard& board, const BotNeighbours& near, int cleared) {
    double value = 12.0 * cleared;
    int free = 0;
    for (size_t c = 0; c < board.stacks.size(); ++c) {
        if (board.open[c]) {
            ++free;
            continue;
        }
        const std::vector<int>& stack = board.stacks[c];
        if (stack.empty()) continue;
        value -= 4.0 * (Runs(stack) - 1);
        const int run = TopRun(stack);
        value += 0.12 * run * run;
        // A top run walled in by other colours can only grow by a drop on it.
        int freeNear = 0;
        for (int n : near[c]) freeNear += board.open[static_cast<size_t>(n)] != 0;
        if (freeNear == 0) value -= 1.5;
    }
    value += 5.0 * free;
    // Few free cells left: every further drop risks the level.
    const int spare = std::max(0, 5 - free);
    value -= 6.0 * spare * spare;
    return value;
}

BotPlanner::Drop BotPlanner::BestDrop(const BotBoard& board, const BotNeighbours& near,
                                      const Offer& offered) {
    double best = -std::numeric_limits<double>::infinity();
    Drop drop;
    BotBoard trial;
    for (size_t s = 0; s < offered.colours.size(); ++s) {
        if (offered.colours[s].empty()) continue;
        for (size_t c = 0; c < board.stacks.size(); ++c) {
            if (!board.open[c]) continue;
            trial = board;
            trial.Place(static_cast<int>(c), offered.colours[s], offered.born[s]);
            const double value = Value(trial, near, trial.Resolve(near, static_cast<int>(c)));
            if (value > best) {
                best = value;
                drop = {static_cast<int>(s), static_cast<int>(c)};
            }
        }
    }
    return drop;
}

std::vector<size_t> BotPlanner::SmashOrder(const BotBoard& board, const BotNeighbours& near) {
    std::vector<std::pair<double, size_t>> choices;
    for (size_t c = 0; c < board.stacks.size(); ++c) {
        if (board.stacks[c].empty()) continue;
        BotBoard trial = board;
        trial.stacks[c].clear();
        trial.open[c] = 1;
        choices.push_back({Value(trial, near, 0), c});
    }
    std::stable_sort(choices.begin(), choices.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<size_t> cells;
    for (const auto& choice : choices) cells.push_back(choice.second);
    return cells;
}

}  // namespace app
