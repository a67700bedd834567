/// @file BotPlannerBench.cpp
/// What the bot pays to choose one drop: the strong player's planner playing
/// every offered stack on every free cell of a board half full, out to rest
/// where a drop meets a neighbour. The board is a hex patch of 7 x 6 cells
/// with four colours, made the same every run.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "AllocationCount.h"
#include "app/BotBoard.h"
#include "app/BotPlanner.h"

namespace {

constexpr int kColumns = 7;
constexpr int kRows = 6;

/// Cells in rows, odd rows shifted half a cell: six neighbours inside.
app::BotNeighbours HexPatch() {
    app::BotNeighbours near(kColumns * kRows);
    for (int r = 0; r < kRows; ++r)
        for (int q = 0; q < kColumns; ++q) {
            const int shift = r % 2;
            const int around[6][2] = {{-1, 0},     {1, 0},          {-1 + shift, -1},
                                      {shift, -1}, {-1 + shift, 1}, {shift, 1}};
            for (const auto& d : around) {
                const int nq = q + d[0];
                const int nr = r + d[1];
                if (nq >= 0 && nq < kColumns && nr >= 0 && nr < kRows)
                    near[static_cast<size_t>(r * kColumns + q)].push_back(nr * kColumns + nq);
            }
        }
    return near;
}

/// A small fixed generator, so every run weighs the same boards.
int Draw(std::uint32_t& state, int below) {
    state = state * 1664525u + 1013904223u;
    return static_cast<int>((state >> 16) % static_cast<std::uint32_t>(below));
}

app::BotBoard HalfFull(std::uint32_t& state) {
    app::BotBoard board;
    const size_t cells = kColumns * kRows;
    board.stacks.resize(cells);
    board.open.assign(cells, 1);
    board.born.assign(cells, 0);
    board.busy.assign(cells, 0);
    for (size_t c = 0; c < cells; ++c) {
        if (Draw(state, 2) == 0) continue;
        const int tiles = 1 + Draw(state, 7);
        for (int t = 0; t < tiles; ++t) board.stacks[c].push_back(Draw(state, 4));
        board.open[c] = 0;
        board.born[c] = c + 1;
    }
    return board;
}

void BM_BotBestDrop(benchmark::State& state) {
    const app::BotNeighbours near = HexPatch();
    std::uint32_t random = 7;
    std::vector<app::BotBoard> boards;
    std::vector<app::BotPlanner::Offer> offers;
    for (int k = 0; k < 16; ++k) {
        boards.push_back(HalfFull(random));
        app::BotPlanner::Offer offer;
        for (int s = 0; s < 3; ++s) {
            std::vector<int> stack;
            const int tiles = 2 + Draw(random, 5);
            for (int t = 0; t < tiles; ++t) stack.push_back(Draw(random, 4));
            offer.colours.push_back(stack);
            offer.born.push_back(1000 + static_cast<std::uint64_t>(k * 3 + s));
        }
        offers.push_back(offer);
    }
    size_t next = 0;
    std::uint64_t allocations = 0;
    std::int64_t choices = 0;
    for (auto _ : state) {
        const std::uint64_t before = bench::Allocations();
        const app::BotPlanner::Drop drop =
            app::BotPlanner::BestDrop(boards[next], near, offers[next]);
        allocations += bench::Allocations() - before;
        benchmark::DoNotOptimize(drop);
        next = (next + 1) % boards.size();
        ++choices;
    }
    state.counters["allocs_per_choice"] =
        static_cast<double>(allocations) / static_cast<double>(choices);
}

}  // namespace

BENCHMARK(BM_BotBestDrop)->Unit(benchmark::kMicrosecond);
