/// @file BotBoard.cpp
#include "app/BotBoard.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

#include "board/BoardTags.h"
#include "board/StackRules.h"
#include "board/Tile.h"
#include "board/TilesHolder.h"
#include "board/TilesHolderChecker.h"
#include "level/GameManager.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Transform.h"
#include "scenes/BoardLayouts.h"

namespace app {

namespace {

/// Frames a wait of `seconds` takes on a fixed step: it ends on the first
/// later frame whose clock has reached it.
int FramesOf(double seconds, double frame) {
    return std::max(1, static_cast<int>(std::ceil((seconds - 1e-7) / frame)));
}

/// At the single check after a drop of a stack showing `top`: neighbour `n`
/// has tiles, is not busy, and shows that colour.
bool MeetAtSingleCheck(const BotBoard& b, int top, int n) {
    const auto k = static_cast<size_t>(n);
    const std::vector<int>& other = b.stacks[k];
    return !other.empty() && !(k < b.busy.size() && b.busy[k]) &&
           stackrules::TopColour(other) == top;
}

/// The resolver's run after one drop, counted in frames from the single
/// check, with what the components wait for: a throw's tiles leave one gap
/// apart and the next step starts when the last has left; a stack clearing
/// is out of reach until its tiles have shrunk and it is back in play; a
/// stack cleared whole stays in the passes (empty, a frame each) until its
/// last tile has shrunk, and only then frees its cell.
class Resolution {
public:
    /// A stack cleared whole, still listed until it is destroyed.
    struct Gone {
        int cell;
        std::uint64_t born;
        size_t size;
        int emptyAt;  ///< its list is emptied
        int goneAt;   ///< destroyed, its cell free
    };
    /// A stack in a pass's order.
    struct Entry {
        size_t size;
        std::uint64_t born;
        int cell;
        int gone;  ///< index in gone_, or -1
    };
    /// The lists a resolution works in, kept from one to the next: the
    /// planner plays out every drop it weighs.
    struct Scratch;

    Resolution(BotBoard& board, const BotNeighbours& near, bool* filled, std::vector<int>* changed,
               Scratch& scratch);

    int Run(int cell) {
        const bool threw = SingleCheck(cell);
        int cleared = 0;
        if (threw) {
            // The pass is asked for after a pause and starts on the next frame.
            Advance(Frames(TilesHolderChecker::kPassAfterThrowDelay) + 1);
            // Stacks busy when the bot looked are taken to be back by now.
            if (busyRead_)
                for (size_t c = 0; c < freeAt_.size(); ++c)
                    if (freeAt_[c] == kNever) freeAt_[c] = 0;
            for (int round = 0; round < 64; ++round) {
                int throws = 0;
                const int now = Pass(throws);
                cleared += now;
                if (throws > 0 || now > 0) continue;
                // A clearing asks for a pass of its own a second later; it
                // starts unless a pass still holds the board then.
                int next = kNever;
                for (int at : requests_)
                    if (at + 1 > t_ + 1) next = std::min(next, at + 1);
                if (next == kNever) break;
                Advance(next - t_);
            }
        }
        // The board at rest: every stack cleared whole has freed its cell.
        for (const Gone& g : gone_) b_.open[static_cast<size_t>(g.cell)] = 1;
        for (char& busy : b_.busy) busy = 0;
        return cleared;
    }

private:
    static constexpr int kNever = std::numeric_limits<int>::max();

    int Frames(double seconds) const { return FramesOf(seconds, b_.frameTime); }
    const std::vector<int>& Stack(int c) const { return b_.stacks[static_cast<size_t>(c)]; }
    bool Busy(int c) const { return t_ < freeAt_[static_cast<size_t>(c)]; }
    /// Left out of the neighbours a stack found this frame: a neighbour's
    /// list is filtered when the frame starts, so the pair of a throw that
    /// ended during it is still left out.
    bool Unseen(int c) const {
        return Stack(c).empty() || Busy(c) || (pairAt_ == t_ && (c == pairA_ || c == pairB_));
    }

    void Advance(int frames) {
        t_ += frames;
        for (const Gone& g : gone_)
            if (g.goneAt <= t_) b_.open[static_cast<size_t>(g.cell)] = 1;
    }

    void TestFilled() {
        if (filled_ && std::none_of(b_.open.begin(), b_.open.end(), [](char o) { return o; }))
            *filled_ = true;
    }

    void Throw(int from, int to) {
        const int tiles = b_.Give(from, to);
        if (changed_) {
            changed_->push_back(from);
            changed_->push_back(to);
        }
        Advance(tiles * Frames(TilesHolder::kThrowTileGap));
        pairAt_ = t_;
        pairA_ = from;
        pairB_ = to;
    }

    /// The neighbours of `cell` in the order the queries list them (oldest
    /// first, equals in cell order: an insertion sort of a handful). Tiles
    /// move and stacks go, but no stack is made during a resolution, so the
    /// order is worked out once per cell.
    const std::vector<int>& Near(int cell) {
        std::vector<int>& around = around_[static_cast<size_t>(cell)];
        if (sorted_[static_cast<size_t>(cell)]) return around;
        sorted_[static_cast<size_t>(cell)] = 1;
        around.assign(near_[static_cast<size_t>(cell)].begin(),
                      near_[static_cast<size_t>(cell)].end());
        for (size_t k = 1; k < around.size(); ++k) {
            const int n = around[k];
            const std::uint64_t born = b_.born[static_cast<size_t>(n)];
            size_t at = k;
            for (; at > 0 && born < b_.born[static_cast<size_t>(around[at - 1])]; --at)
                around[at] = around[at - 1];
            around[at] = n;
        }
        return around;
    }

    bool SingleCheck(int cell) {
        bool threw = false;
        if (!Busy(cell)) {
            // The check comes first, at frame 0: only the busy marks read
            // from the board keep a neighbour out of it.
            const int top = stackrules::TopColour(Stack(cell));
            for (int n : Near(cell)) {
                if (!MeetAtSingleCheck(b_, top, n)) continue;
                if (stackrules::SingleCheckGiver(stackrules::SingleColoured(Stack(cell)),
                                                 stackrules::SingleColoured(Stack(n))) ==
                    stackrules::Giver::Dropped)
                    Throw(cell, n);
                else
                    Throw(n, cell);
                threw = true;
                break;
            }
        }
        if (!threw) TestFilled();
        return threw;
    }

    /// The stacks of a full pass visited in order, each taking tiles from its
    /// first neighbour in play that shows its top colour.
    void Visit(int& throws) {
        std::vector<Entry>& order = order_;
        order.clear();
        for (size_t c = 0; c < b_.stacks.size(); ++c)
            if (!b_.stacks[c].empty())
                order.push_back({b_.stacks[c].size(), b_.born[c], static_cast<int>(c), -1});
        for (size_t g = 0; g < gone_.size(); ++g)
            if (t_ < gone_[g].goneAt)
                order.push_back({t_ < gone_[g].emptyAt ? gone_[g].size : 0, gone_[g].born,
                                 gone_[g].cell, static_cast<int>(g)});
        std::sort(order.begin(), order.end(), [](const Entry& x, const Entry& y) {
            if (stackrules::VisitedBefore(x.size, y.size)) return true;
            if (stackrules::VisitedBefore(y.size, x.size)) return false;
            return x.born < y.born;
        });
        for (const Entry& e : order) {
            if (e.gone >= 0) {
                if (t_ >= gone_[static_cast<size_t>(e.gone)].emptyAt) Advance(1);
                continue;
            }
            const int v = e.cell;
            if (Stack(v).empty()) {
                Advance(1);
                continue;
            }
            if (Busy(v)) continue;
            for (int n : Near(v)) {
                if (Unseen(n) || !stackrules::TopsMatch(Stack(n), Stack(v))) continue;
                Throw(n, v);
                ++throws;
                break;
            }
        }
    }

    /// A stack in play has a neighbour in play showing its top colour.
    bool AnyMeet() const {
        for (size_t v = 0; v < b_.stacks.size(); ++v) {
            const std::vector<int>& stack = b_.stacks[v];
            if (stack.empty() || Busy(static_cast<int>(v))) continue;
            // The colours first: they rule out most neighbours.
            const int top = stackrules::TopColour(stack);
            for (int n : near_[v]) {
                const std::vector<int>& other = Stack(n);
                if (!other.empty() && stackrules::TopColour(other) == top && !Unseen(n))
                    return true;
            }
        }
        return false;
    }

    /// One full pass; returns the tiles it started clearing.
    int Pass(int& throws) {
        throws = 0;
        // Before its first throw only a stack cleared whole and still listed
        // moves the clock: without one, and with no stack meeting another,
        // the pass throws nothing and changes nothing.
        const bool listed =
            std::any_of(gone_.begin(), gone_.end(), [&](const Gone& g) { return t_ < g.goneAt; });
        if (listed || AnyMeet()) Visit(throws);
        if (throws > 0) {
            TestFilled();
            Advance(1);
            return 0;
        }
        int cleared = 0;
        for (size_t c = 0; c < b_.stacks.size(); ++c) {
            std::vector<int>& stack = b_.stacks[c];
            // Too few tiles to clear, busy or not.
            if (stack.size() < static_cast<size_t>(stackrules::kClearLimit) ||
                Busy(static_cast<int>(c)))
                continue;
            const stackrules::Clearing clearing = stackrules::ClearableCount(stack);
            if (!clearing.clears()) continue;
            cleared += clearing.count;
            if (changed_) changed_->push_back(static_cast<int>(c));
            const int shrunk = t_ + (clearing.count - 1) * Frames(TilesHolder::kShrinkGap) +
                               Frames(Tile::kShrinkAndReportSeconds) - 1;
            requests_.push_back(t_ + Frames(TilesHolder::kClearPassDelay));
            if (clearing.wholeStack) {
                gone_.push_back({static_cast<int>(c), b_.born[c], stack.size(),
                                 t_ + Frames(TilesHolder::kWholeListClearDelay), shrunk});
                stack.clear();
            } else {
                stack.resize(stack.size() - static_cast<size_t>(clearing.count));
                freeAt_[c] = shrunk + Frames(TilesHolder::kBackInPlayDelay) + 1;
            }
        }
        if (cleared > 0) {
            Advance(Frames(b_.clearPause));
            TestFilled();
            Advance(1);
        } else {
            TestFilled();
        }
        return cleared;
    }

    BotBoard& b_;
    const BotNeighbours& near_;
    bool* filled_;
    std::vector<int>* changed_;
    int t_ = 0;
    std::vector<int>& freeAt_;
    std::vector<Gone>& gone_;
    std::vector<int>& requests_;
    std::vector<std::vector<int>>& around_;
    std::vector<char>& sorted_;
    std::vector<Entry>& order_;
    int pairAt_ = -1, pairA_ = -1, pairB_ = -1;
    /// Some stack was busy when the board was read.
    bool busyRead_ = false;
};

struct Resolution::Scratch {
    std::vector<int> freeAt;
    std::vector<Gone> gone;
    std::vector<int> requests;
    std::vector<std::vector<int>> around;
    std::vector<char> sorted;
    std::vector<Entry> order;
};

Resolution::Resolution(BotBoard& board, const BotNeighbours& near, bool* filled,
                       std::vector<int>* changed, Scratch& scratch)
    : b_(board),
      near_(near),
      filled_(filled),
      changed_(changed),
      freeAt_(scratch.freeAt),
      gone_(scratch.gone),
      requests_(scratch.requests),
      around_(scratch.around),
      sorted_(scratch.sorted),
      order_(scratch.order) {
    freeAt_.assign(board.stacks.size(), 0);
    gone_.clear();
    requests_.clear();
    if (around_.size() < board.stacks.size()) around_.resize(board.stacks.size());
    sorted_.assign(board.stacks.size(), 0);
    for (size_t c = 0; c < b_.busy.size() && c < freeAt_.size(); ++c)
        if (b_.busy[c]) {
            freeAt_[c] = kNever;
            busyRead_ = true;
        }
}

}  // namespace

void BotBoard::ReadFrom(const GameManager& gm) {
    const size_t cells = gm.Tiles.size();
    stacks.resize(cells);
    for (auto& stack : stacks) stack.clear();
    open.assign(cells, 0);
    born.assign(cells, 0);
    busy.assign(cells, 0);
    const BotBoard fresh;
    const engine::Engine* engine = engine::Engine::TryCurrent();
    frameTime = engine ? engine->options().fixedFrameTime : fresh.frameTime;
    clearPause = gm.tileHolderChecker ? gm.tileHolderChecker->speed : fresh.clearPause;
    for (size_t c = 0; c < cells; ++c) {
        const engine::GameObject* cell = gm.Tiles[c].get();
        if (!cell || !cell->activeInHierarchy()) continue;
        open[c] = cell->CompareTag(kGroundTileTag);
        if (const TilesHolder* stack = StackOn(*cell)) {
            ColoursInto(*stack, stacks[c]);
            born[c] = stack->gameObject().InstanceId();
            busy[c] = stack->IsBusy();
        }
    }
}

BotNeighbours BotBoard::NeighboursOf(const GameManager& gm) {
    BotNeighbours near(gm.Tiles.size());
    for (size_t a = 0; a < gm.Tiles.size(); ++a)
        for (size_t b = 0; b < gm.Tiles.size(); ++b)
            if (a != b && gm.Tiles[a] && gm.Tiles[b] &&
                engine::Vector3::Distance(gm.Tiles[a]->transform().position(),
                                          gm.Tiles[b]->transform().position()) <=
                    1.2f * scenes::kCellSpacing)
                near[a].push_back(static_cast<int>(b));
    return near;
}

void BotBoard::Place(int cell, const std::vector<int>& colours, std::uint64_t id) {
    const auto c = static_cast<size_t>(cell);
    stacks[c] = colours;
    open[c] = 0;
    if (born.size() < stacks.size()) born.resize(stacks.size(), 0);
    if (busy.size() < stacks.size()) busy.resize(stacks.size(), 0);
    born[c] = id;
    busy[c] = 0;
}

int BotBoard::Give(int from, int to) {
    std::vector<int>& giver = stacks[static_cast<size_t>(from)];
    int given = 0;
    stackrules::Give(giver, stacks[static_cast<size_t>(to)], stackrules::ColourId{},
                     [&given](int) { ++given; });
    if (giver.empty()) open[static_cast<size_t>(from)] = 1;
    return given;
}

int BotBoard::Resolve(const BotNeighbours& near, int cell, bool* filled,
                      std::vector<int>* changed) {
    if (born.size() < stacks.size()) born.resize(stacks.size(), 0);
    if (busy.size() < stacks.size()) busy.resize(stacks.size(), 0);
    // One set of lists per thread: a resolution never starts inside another.
    thread_local Resolution::Scratch scratch;
    return Resolution(*this, near, filled, changed, scratch).Run(cell);
}

bool BotBoard::MeetsOnDrop(const BotNeighbours& near, int cell,
                           const std::vector<int>& colours) const {
    const int top = stackrules::TopColour(colours);
    for (int n : near[static_cast<size_t>(cell)])
        if (MeetAtSingleCheck(*this, top, n)) return true;
    return false;
}

std::vector<int> ColoursOf(const TilesHolder& stack) {
    std::vector<int> colours;
    colours.reserve(stack.tiles.size());
    ColoursInto(stack, colours);
    return colours;
}

void ColoursInto(const TilesHolder& stack, std::vector<int>& colours) {
    for (const auto& tile : stack.tiles)
        if (tile) colours.push_back(tile->colorId);
}

TilesHolder* StackOn(const engine::GameObject& cell) {
    for (int c = 0; c < cell.childCount(); ++c) {
        const engine::GameObject* child = cell.GetChild(c);
        if (!child || !child->activeInHierarchy() || child->destroyPending()) continue;
        TilesHolder* stack = child->GetComponent<TilesHolder>();
        if (stack && stack->enabled() && !stack->hammered() && !stack->tiles.empty()) return stack;
    }
    return nullptr;
}

}  // namespace app
