/// @file BotLoser.cpp
#include "app/BotLoser.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <limits>

#include "board/StackRules.h"

namespace app {
namespace {

using Offer = BotPlanner::Offer;

int Top(const std::vector<int>& stack) {
    return stackrules::TopColour(stack);
}

/// What the bot knows besides the board: which cells touch, the classes of
/// the cells, the offer, the colours it has seen and the tiles the goal
/// still needs.
struct Context {
    const BotNeighbours& near;
    const std::vector<int>& classes;
    const Offer& offer;
    unsigned colours;
    int goalLeft;
};

/// A tall run is a clearing waiting for its next pass.
double TallRuns(const BotBoard& board) {
    double cost = 0;
    for (const std::vector<int>& stack : board.stacks)
        cost += std::max(0, BotPlanner::TopRun(stack) - 5);
    return cost;
}

/// With four colours or more: few free cells, each keeping colours that no
/// neighbour shows on top (a drop there passes nothing), the more so when
/// every colour has such a cell (whatever comes next has a place).
double ManyColoursValue(const BotBoard& after, const Context& x, int cleared) {
    double value = -100.0 * cleared - TallRuns(after);
    unsigned placed = 0;
    for (size_t c = 0; c < after.stacks.size(); ++c) {
        if (!after.open[c]) continue;
        value -= 10.0;
        unsigned safe = x.colours;
        for (int n : x.near[c]) safe &= ~ColourBit(Top(after.stacks[static_cast<size_t>(n)]));
        value += 3.0 * std::popcount(safe);
        placed |= safe;
    }
    value += 20.0 * std::popcount(placed);
    return value;
}

/// E[max(0, known + B − cap)] for B ~ Binomial(m, p): the stacks of one top
/// colour that will find no cell of their own.
double ExpectedShortage(int known, int m, double p, int cap) {
    double pk = std::pow(1 - p, m);
    double shortage = 0;
    for (int b = 0; b <= m; ++b) {
        shortage += pk * std::max(0, known + b - cap);
        if (b < m) pk *= (m - b) / static_cast<double>(b + 1) * p / (1 - p);
    }
    return shortage;
}

/// With three colours a full board that passes nothing shows one colour per
/// class of cells. The value takes the naming of the classes most stacks
/// already follow, costs every stack that breaks it (its neighbours will
/// pass with it) and every stack to come that is likely to find no free cell
/// of its colour's class where its colour is safe. The stacks still on offer
/// are known; the rest come at random. A clearing costs little while the
/// goal stays out of reach: what loses is a board that fills.
double ThreeColoursValue(const BotBoard& after, const Context& x, int cleared,
                         const std::vector<char>& used) {
    std::array<int, 3> colour{};
    int found = 0;
    for (int c = 0; c < 32 && found < 3; ++c)
        if (x.colours & ColourBit(c)) colour[static_cast<size_t>(found++)] = c;
    const auto planned = [&](const std::array<int, 3>& naming, size_t cell) {
        return colour[static_cast<size_t>(naming[static_cast<size_t>(x.classes[cell])])];
    };
    std::array<int, 3> naming = {0, 1, 2}, best = naming;
    int bestFollowing = -1;
    do {
        int following = 0;
        for (size_t c = 0; c < after.stacks.size(); ++c)
            following += x.classes[c] >= 0 && !after.stacks[c].empty() &&
                         Top(after.stacks[c]) == planned(naming, c);
        if (following > bestFollowing) {
            bestFollowing = following;
            best = naming;
        }
    } while (std::next_permutation(naming.begin(), naming.end()));

    double value = -1.0 * cleared - TallRuns(after);
    std::array<int, 3> cap{};
    int free = 0;
    for (size_t c = 0; c < after.stacks.size(); ++c) {
        const bool classed = x.classes[c] >= 0;
        if (!after.open[c]) {
            if (classed && !after.stacks[c].empty() && Top(after.stacks[c]) != planned(best, c))
                value -= 40.0;
            continue;
        }
        ++free;
        for (size_t i = 0; i < 3; ++i) {
            if (classed && planned(best, c) != colour[i]) continue;
            bool safe = true;
            for (int n : x.near[c]) safe &= Top(after.stacks[static_cast<size_t>(n)]) != colour[i];
            cap[i] += safe;
        }
    }
    value -= 10.0 * free;
    std::array<int, 3> known{};
    int pending = 0;
    for (size_t s = 0; s < x.offer.colours.size(); ++s) {
        if (used[s] || x.offer.colours[s].empty()) continue;
        ++pending;
        for (size_t i = 0; i < 3; ++i) known[i] += Top(x.offer.colours[s]) == colour[i];
    }
    const int unknown = std::max(0, free - pending);
    for (size_t i = 0; i < 3; ++i)
        value -= 30.0 * ExpectedShortage(known[i], unknown, 1.0 / 3, cap[i]);
    return value;
}

int FreeCells(const BotBoard& board) {
    return static_cast<int>(std::count(board.open.begin(), board.open.end(), 1));
}

/// With this few free cells left, the whole offer is played out.
constexpr int kWholeOfferAt = 8;

/// The value of dropping `offer[s]` on `cell`, looking further while another
/// stack is on offer: the level fails when its last free cell is filled
/// without a pass, so the order of the drops matters. `used` marks the
/// stacks of the offer already dropped on this path.
double LosingDrop(const BotBoard& board, const Context& x, size_t s, size_t cell,
                  std::vector<char> used, int clearedBefore = 0) {
    BotBoard trial = board;
    trial.Place(static_cast<int>(cell), x.offer.colours[s], x.offer.born[s]);
    bool filled = false;
    const int cleared = clearedBefore + trial.Resolve(x.near, static_cast<int>(cell), &filled);
    // Reaching the goal wins the level, whatever else happens.
    if (cleared >= x.goalLeft) return -1e6 - 100.0 * cleared;
    if (filled) return 1000.0 - cleared;  // the fail panel comes now
    used[s] = 1;
    const double value = std::popcount(x.colours) == 3 ? ThreeColoursValue(trial, x, cleared, used)
                                                       : ManyColoursValue(trial, x, cleared);
    // Two drops ahead tell most of it; near the end the whole offer counts,
    // and there are few cells to try.
    const int depth = FreeCells(trial) <= kWholeOfferAt ? 3 : 2;
    if (std::count(used.begin(), used.end(), 1) >= depth) return value;
    double next = -std::numeric_limits<double>::infinity();
    for (size_t t = 0; t < x.offer.colours.size(); ++t) {
        if (used[t] || x.offer.colours[t].empty()) continue;
        for (size_t c = 0; c < trial.stacks.size(); ++c)
            if (trial.open[c]) next = std::max(next, LosingDrop(trial, x, t, c, used, cleared));
    }
    return std::isfinite(next) ? next : value;
}

}  // namespace

std::vector<int> BotLoser::ThreeClasses(const BotNeighbours& near) {
    const size_t n = near.size();
    std::vector<int> classes(n, -1);
    const auto of = [&](int cell) -> int& { return classes[static_cast<size_t>(cell)]; };
    const auto touch = [&](int a, int b) {
        const std::vector<int>& around = near[static_cast<size_t>(a)];
        return std::find(around.begin(), around.end(), b) != around.end();
    };
    for (size_t start = 0; start < n; ++start) {
        // A new patch of cells starts on a cell none of whose neighbours has a class.
        if (classes[start] >= 0 || near[start].empty() ||
            std::any_of(near[start].begin(), near[start].end(), [&](int m) { return of(m) >= 0; }))
            continue;
        classes[start] = 0;
        of(near[start][0]) = 1;
        // A cell touching two touching cells of two classes takes the third.
        for (bool grew = true; grew;) {
            grew = false;
            for (size_t c = 0; c < n; ++c) {
                for (size_t i = 0; classes[c] < 0 && i < near[c].size(); ++i)
                    for (size_t j = i + 1; classes[c] < 0 && j < near[c].size(); ++j) {
                        const int a = near[c][i], b = near[c][j];
                        if (of(a) >= 0 && of(b) >= 0 && of(a) != of(b) && touch(a, b)) {
                            classes[c] = 3 - of(a) - of(b);
                            grew = true;
                        }
                    }
            }
        }
    }
    return classes;
}

BotPlanner::Drop BotLoser::BestDrop(const BotBoard& board, const BotNeighbours& near,
                                    const BotPlanner::Offer& offered, int goalLeft) {
    unsigned colours = 0;
    for (const auto& stack : board.stacks)
        for (int c : stack) colours |= ColourBit(c);
    for (const auto& stack : offered.colours)
        for (int c : stack) colours |= ColourBit(c);
    const std::vector<int> classes = ThreeClasses(near);
    const Context x{near, classes, offered, colours, goalLeft};
    return BotPlanner::FirstBest(board, offered, [&](size_t s, size_t c) {
        return LosingDrop(board, x, s, c, std::vector<char>(offered.colours.size(), 0));
    });
}

}  // namespace app
