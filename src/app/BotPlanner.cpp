/// @file BotPlanner.cpp
#include "app/BotPlanner.h"

#include <algorithm>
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

/// A stack's shape as the value counts it.
struct Worth {
    double runs = 0;    ///< what its colour changes cost
    double topRun = 0;  ///< what its top run is worth
};

Worth WorthOf(Shape shape) {
    const int run = shape.topRun;
    return {4.0 * (shape.runs - 1), 0.12 * run * run};
}

/// A taken cell's stack; `freeBeside` is how many free cells it touches.
void AddStack(double& value, Worth worth, int freeBeside) {
    value -= worth.runs;
    value += worth.topRun;
    // A top run walled in by other colours can only grow by a drop on it.
    if (freeBeside == 0) value -= 1.5;
}

/// The room to move, once every cell has been counted.
double WithRoom(double value, int free) {
    value += 5.0 * free;
    // Few free cells left: every further drop risks the level.
    const int spare = std::max(0, 5 - free);
    value -= 6.0 * spare * spare;
    return value;
}

int FreeBeside(const BotBoard& board, const BotNeighbours& near, size_t cell) {
    int free = 0;
    for (int n : near[cell]) free += board.open[static_cast<size_t>(n)] != 0;
    return free;
}

/// The board's value laid out for the drops that meet nothing, which change
/// it only on their own cell and on the cells beside it: each cell's terms,
/// and the value's running sum before each cell. A drop's value starts from
/// the sum before the first cell it changes and adds the same terms in the
/// same order as the value of its board does (the same double, bit for bit).
class QuietDrops {
public:
    void Read(const BotBoard& board, const BotNeighbours& near) {
        const size_t cells = board.stacks.size();
        cells_.resize(cells);
        besideOf_.resize(cells);
        for (auto& beside : besideOf_) beside.clear();
        taken_.assign(cells, 0);
        sumBefore_.resize(cells + 1);
        freeBefore_.resize(cells + 1);
        double value = 12.0 * 0;  // as the value starts with nothing cleared
        int free = 0;
        for (size_t c = 0; c < cells; ++c) {
            sumBefore_[c] = value;
            freeBefore_[c] = free;
            Cell& cell = cells_[c];
            cell.freeBeside = FreeBeside(board, near, c);
            for (int n : near[c]) besideOf_[static_cast<size_t>(n)].push_back(static_cast<int>(c));
            cell.open = board.open[c] != 0;
            cell.stack = !cell.open && !board.stacks[c].empty();
            if (cell.open) {
                ++free;
            } else if (cell.stack) {
                cell.worth = WorthOf(ShapeOf(board.stacks[c]));
                AddStack(value, cell.worth, cell.freeBeside);
            }
        }
        sumBefore_[cells] = value;
        freeBefore_[cells] = free;
    }

    /// The value of the board with a stack of `shape` on free `cell`, which
    /// meets no neighbour (so the board comes to rest as placed).
    double Drop(size_t cell, Shape shape) {
        // The cells that count the one now taken as a free cell beside them.
        size_t first = cell;
        for (int k : besideOf_[cell]) {
            ++taken_[static_cast<size_t>(k)];
            first = std::min(first, static_cast<size_t>(k));
        }
        Cell dropped = cells_[cell];
        dropped.open = false;
        dropped.stack = true;
        dropped.worth = WorthOf(shape);
        double value = sumBefore_[first];
        int free = freeBefore_[first];
        for (size_t c = first; c < cells_.size(); ++c) {
            const Cell& at = c == cell ? dropped : cells_[c];
            if (at.open)
                ++free;
            else if (at.stack)
                AddStack(value, at.worth, at.freeBeside - taken_[c]);
        }
        for (int k : besideOf_[cell]) --taken_[static_cast<size_t>(k)];
        return WithRoom(value, free);
    }

private:
    struct Cell {
        bool open = false;
        bool stack = false;  ///< taken, with tiles
        int freeBeside = 0;
        Worth worth;
    };

    std::vector<Cell> cells_;
    /// Per cell, the cells whose neighbours include it (once per listing).
    std::vector<std::vector<int>> besideOf_;
    /// Per cell, how many of its free neighbours the drop being valued takes.
    std::vector<int> taken_;
    std::vector<double> sumBefore_;
    std::vector<int> freeBefore_;
};

}  // namespace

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
        AddStack(value, WorthOf(ShapeOf(stack)), FreeBeside(board, near, c));
    }
    return WithRoom(value, free);
}

BotPlanner::Drop BotPlanner::BestDrop(const BotBoard& board, const BotNeighbours& near,
                                      const Offer& offered) {
    // Kept between calls: their lists keep their room.
    thread_local BotBoard trial;
    thread_local QuietDrops quiet;
    thread_local std::vector<Shape> shapes;
    quiet.Read(board, near);
    shapes.clear();
    for (const std::vector<int>& colours : offered.colours) shapes.push_back(ShapeOf(colours));
    return FirstBest(board, offered, [&](size_t s, size_t c) {
        const std::vector<int>& colours = offered.colours[s];
        const int cell = static_cast<int>(c);
        // Resolve would change nothing Value reads.
        if (!board.MeetsOnDrop(near, cell, colours)) return quiet.Drop(c, shapes[s]);
        trial = board;
        trial.Place(cell, colours, offered.born[s]);
        return Value(trial, near, trial.Resolve(near, cell));
    });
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
