/// @file BotPlanner.cpp
#include "app/BotPlanner.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace app {

int BotPlanner::TopRun(const std::vector<int>& stack) {
    int run = 0;
    for (auto it = stack.rbegin(); it != stack.rend() && *it == stack.back(); ++it) ++run;
    return run;
}

namespace {

int Runs(const std::vector<int>& stack) {
    int runs = stack.empty() ? 0 : 1;
    for (size_t k = 1; k < stack.size(); ++k) runs += stack[k] != stack[k - 1];
    return runs;
}

}  // namespace

/// How good a board at rest is for the game to come: cleared tiles first,
/// then room to move (a board close to full costs more with every cell),
/// few colour changes inside stacks, tall top runs that are close to
/// clearing, and top runs that still have a free cell beside them.
namespace {

/// What the value reads of a stack: its colour changes and its top run.
struct Shape {
    int runs = 0;
    int topRun = 0;
};

Shape ShapeOf(const std::vector<int>& stack) {
    return {Runs(stack), BotPlanner::TopRun(stack)};
}

/// The value with each stack's shape from `shapeOf(cell, stack)`, so the
/// planner can reuse the shapes of the stacks a drop did not touch; the sum
/// runs in the same order whatever gives the shapes.
template <class ShapeAt>
double ValueWith(const BotBoard& board, const BotNeighbours& near, int cleared,
                 const ShapeAt& shapeOf) {
    double value = 12.0 * cleared;
    int free = 0;
    for (size_t c = 0; c < board.stacks.size(); ++c) {
        if (board.open[c]) {
            ++free;
            continue;
        }
        const std::vector<int>& stack = board.stacks[c];
        if (stack.empty()) continue;
        const Shape shape = shapeOf(c, stack);
        value -= 4.0 * (shape.runs - 1);
        const int run = shape.topRun;
        value += 0.12 * run * run;
        // A top run walled in by other colours can only grow by a drop on it.
        if (std::none_of(near[c].begin(), near[c].end(),
                         [&](int n) { return board.open[static_cast<size_t>(n)] != 0; }))
            value -= 1.5;
    }
    value += 5.0 * free;
    // Few free cells left: every further drop risks the level.
    const int spare = std::max(0, 5 - free);
    value -= 6.0 * spare * spare;
    return value;
}

}  // namespace

double BotPlanner::Value(const BotBoard& board, const BotNeighbours& near, int cleared) {
    return ValueWith(board, near, cleared,
                     [](size_t, const std::vector<int>& stack) { return ShapeOf(stack); });
}

BotPlanner::Drop BotPlanner::BestDrop(const BotBoard& board, const BotNeighbours& near,
                                      const Offer& offered) {
    double best = -std::numeric_limits<double>::infinity();
    Drop drop;
    // The trial board is the board again after every drop that met nothing
    // (only its cell is put back); one that moved tiles is copied afresh.
    // Kept between calls: its lists keep their room.
    thread_local BotBoard trial;
    bool fresh = false;
    // The shapes of the board's stacks, for the drops that meet nothing.
    thread_local std::vector<Shape> shapes;
    shapes.resize(board.stacks.size());
    for (size_t c = 0; c < board.stacks.size(); ++c) shapes[c] = ShapeOf(board.stacks[c]);
    for (size_t s = 0; s < offered.colours.size(); ++s) {
        if (offered.colours[s].empty()) continue;
        const Shape dropped = ShapeOf(offered.colours[s]);
        for (size_t c = 0; c < board.stacks.size(); ++c) {
            if (!board.open[c]) continue;
            double value = 0;
            if (!fresh) trial = board;
            const int cell = static_cast<int>(c);
            trial.Place(cell, offered.colours[s], offered.born[s]);
            if (trial.MeetsOnDrop(near, cell)) {
                value = Value(trial, near, trial.Resolve(near, cell));
                fresh = false;
            } else {
                // Resolve would change nothing Value reads, and only the
                // dropped stack has a new shape.
                value = ValueWith(trial, near, 0, [&](size_t k, const std::vector<int>&) {
                    return k == c ? dropped : shapes[k];
                });
                trial.stacks[c] = board.stacks[c];
                trial.open[c] = board.open[c];
                trial.born[c] = c < board.born.size() ? board.born[c] : 0;
                trial.busy[c] = c < board.busy.size() ? board.busy[c] : 0;
                fresh = true;
            }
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
