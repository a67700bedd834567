/// @file BotPlanner.cpp
#include "app/BotPlanner.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "board/StackRules.h"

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

/// The value of a board at rest (BotPlanner::Value), with what each taken
/// cell's stack is worth from `worthOf(cell)`.
template <class WorthOfCell>
double ValueWith(const BotBoard& board, const BotNeighbours& near, int cleared,
                 const WorthOfCell& worthOf) {
    double value = 12.0 * cleared;
    int free = 0;
    for (size_t c = 0; c < board.stacks.size(); ++c) {
        if (board.open[c]) {
            ++free;
            continue;
        }
        if (board.stacks[c].empty()) continue;
        AddStack(value, worthOf(c), FreeBeside(board, near, c));
    }
    return WithRoom(value, free);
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
        fresh_.assign(cells, 0);
        sumBefore_.resize(cells + 1);
        stacked_.clear();
        stackedFrom_.resize(cells + 1);
        wideColours_ = false;
        double value = 12.0 * 0;  // as the value starts with nothing cleared
        free_ = 0;
        for (size_t c = 0; c < cells; ++c) {
            sumBefore_[c] = value;
            stackedFrom_[c] = stacked_.size();
            Cell& cell = cells_[c];
            cell.freeBeside = 0;
            cell.meets = 0;
            for (int n : near[c]) {
                const auto k = static_cast<size_t>(n);
                besideOf_[k].push_back(static_cast<int>(c));
                cell.freeBeside += board.open[k] != 0;
                // What a stack dropped here meets at the single check.
                const std::vector<int>& other = board.stacks[k];
                if (other.empty() || (k < board.busy.size() && board.busy[k])) continue;
                const int top = stackrules::TopColour(other);
                cell.meets |= ColourBit(top);
                wideColours_ |= ColourBit(top) == 0;
            }
            cell.open = board.open[c] != 0;
            if (cell.open) {
                ++free_;
            } else if (!board.stacks[c].empty()) {
                stacked_.push_back(c);
                cell.worth = WorthOf(ShapeOf(board.stacks[c]));
                AddStack(value, cell.worth, cell.freeBeside);
            }
        }
        sumBefore_[cells] = value;
        stackedFrom_[cells] = stacked_.size();
    }

    /// Whether a stack of `colours` dropped on free `cell` meets a neighbour
    /// at the single check (BotBoard::MeetsOnDrop).
    bool Meets(const BotBoard& board, const BotNeighbours& near, size_t cell,
               const std::vector<int>& colours) const {
        if (wideColours_) return board.MeetsOnDrop(near, static_cast<int>(cell), colours);
        return (cells_[cell].meets & ColourBit(stackrules::TopColour(colours))) != 0;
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
        // Free cells and cells without tiles add nothing but to the count of
        // free cells, which loses the one taken.
        double value = sumBefore_[first];
        const size_t middle = stackedFrom_[cell];
        for (size_t i = stackedFrom_[first]; i < middle; ++i) Add(value, stacked_[i]);
        const Cell& dropped = cells_[cell];
        AddStack(value, WorthOf(shape), dropped.freeBeside - taken_[cell]);
        for (size_t i = middle; i < stacked_.size(); ++i) Add(value, stacked_[i]);
        for (int k : besideOf_[cell]) --taken_[static_cast<size_t>(k)];
        return WithRoom(value, free_ - (dropped.open ? 1 : 0));
    }

    /// The value of `trial`, the board played out from a drop, given the
    /// cells the drop and its resolution changed: the other stacks are worth
    /// what they were.
    double Played(const BotBoard& trial, const BotNeighbours& near, int cleared,
                  const std::vector<int>& changed) {
        for (const int k : changed) fresh_[static_cast<size_t>(k)] = 1;
        const double value = ValueWith(trial, near, cleared, [&](size_t c) {
            const bool kept = !fresh_[c] && stackedFrom_[c] != stackedFrom_[c + 1];
            return kept ? cells_[c].worth : WorthOf(ShapeOf(trial.stacks[c]));
        });
        for (const int k : changed) fresh_[static_cast<size_t>(k)] = 0;
        return value;
    }

private:
    struct Cell {
        bool open = false;
        int freeBeside = 0;
        Worth worth;
        /// The top colours of the neighbours a dropped stack can meet.
        unsigned meets = 0;
    };

    void Add(double& value, size_t c) const {
        const Cell& at = cells_[c];
        AddStack(value, at.worth, at.freeBeside - taken_[c]);
    }

    std::vector<Cell> cells_;
    /// Per cell, the cells whose neighbours include it (once per listing).
    std::vector<std::vector<int>> besideOf_;
    /// Per cell, how many of its free neighbours the drop being valued takes.
    std::vector<int> taken_;
    std::vector<double> sumBefore_;
    /// The cells with tiles on them, in order, and per cell where the first
    /// of them at or after it stands in that list.
    std::vector<size_t> stacked_;
    std::vector<size_t> stackedFrom_;
    int free_ = 0;
    /// Per cell, changed by the drop being played out.
    std::vector<char> fresh_;
    /// A colour the bits cannot hold is on the board.
    bool wideColours_ = false;
};

}  // namespace

double BotPlanner::Value(const BotBoard& board, const BotNeighbours& near, int cleared) {
    return ValueWith(board, near, cleared,
                     [&](size_t c) { return WorthOf(ShapeOf(board.stacks[c])); });
}

BotPlanner::Drop BotPlanner::BestDrop(const BotBoard& board, const BotNeighbours& near,
                                      const Offer& offered) {
    // Kept between calls: their lists keep their room.
    thread_local BotBoard trial;
    thread_local QuietDrops quiet;
    thread_local std::vector<Shape> shapes;
    thread_local std::vector<int> changed;
    quiet.Read(board, near);
    shapes.clear();
    for (const std::vector<int>& colours : offered.colours) shapes.push_back(ShapeOf(colours));
    // The trial board is put back after each drop, on the cells the drop
    // changed, when the board's lists are whole; else it is copied anew.
    const size_t cells = board.stacks.size();
    const bool putBack =
        board.open.size() == cells && board.born.size() == cells && board.busy.size() == cells;
    if (putBack) trial = board;
    return FirstBest(board, offered, [&](size_t s, size_t c) {
        const std::vector<int>& colours = offered.colours[s];
        const int cell = static_cast<int>(c);
        // Resolve would change nothing Value reads.
        if (!quiet.Meets(board, near, c, colours)) return quiet.Drop(c, shapes[s]);
        if (!putBack) trial = board;
        trial.Place(cell, colours, offered.born[s]);
        changed.assign(1, cell);
        const int cleared = trial.Resolve(near, cell, nullptr, &changed);
        const double value = quiet.Played(trial, near, cleared, changed);
        if (putBack) {
            for (const int k : changed) {
                const auto at = static_cast<size_t>(k);
                trial.stacks[at] = board.stacks[at];
                trial.open[at] = board.open[at];
            }
            trial.born[c] = board.born[c];
            trial.busy = board.busy;
        }
        return value;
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
