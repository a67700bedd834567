/// @file BotBoard.cpp
#include "app/BotBoard.h"

#include <algorithm>

#include <cstddef>

#include "board/BoardTags.h"
#include "board/StackRules.h"
#include "board/TilesHolder.h"
#include "level/GameManager.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Transform.h"
#include "scenes/BoardLayouts.h"

namespace app {

BotBoard BotBoard::Read(const GameManager& gm) {
    BotBoard board;
    board.stacks.assign(gm.Tiles.size(), {});
    board.open.assign(gm.Tiles.size(), 0);
    for (size_t c = 0; c < gm.Tiles.size(); ++c) {
        const engine::GameObject* cell = gm.Tiles[c].get();
        if (!cell || !cell->activeInHierarchy()) continue;
        board.open[c] = cell->CompareTag(kGroundTileTag);
        if (const TilesHolder* stack = StackOn(*cell)) board.stacks[c] = ColoursOf(*stack);
    }
    return board;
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

void BotBoard::Give(int from, int to) {
    std::vector<int>& giver = stacks[static_cast<size_t>(from)];
    stackrules::Give(giver, stacks[static_cast<size_t>(to)], stackrules::ColourId{}, [](int) {});
    if (giver.empty()) open[static_cast<size_t>(from)] = 1;
}

int BotBoard::ClearFullStacks() {
    int cleared = 0;
    for (size_t c = 0; c < stacks.size(); ++c) {
        std::vector<int>& stack = stacks[c];
        const stackrules::Clearing clearing = stackrules::ClearableCount(stack);
        if (!clearing.clears()) continue;
        stack.resize(stack.size() - static_cast<size_t>(clearing.count));
        cleared += clearing.count;
        if (stack.empty()) open[c] = 1;
    }
    return cleared;
}

int BotBoard::Resolve(const BotNeighbours& near, int cell, bool* filled) {
    const auto test = [this, filled] {
        if (filled && std::none_of(open.begin(), open.end(), [](char o) { return o; }))
            *filled = true;
    };
    const std::vector<int>& dropped = stacks[static_cast<size_t>(cell)];
    bool threw = false;
    for (int n : near[static_cast<size_t>(cell)]) {
        const std::vector<int>& other = stacks[static_cast<size_t>(n)];
        if (!stackrules::TopsMatch(other, dropped)) continue;
        if (stackrules::SingleCheckGiver(stackrules::SingleColoured(dropped),
                                         stackrules::SingleColoured(other)) ==
            stackrules::Giver::Dropped)
            Give(cell, n);
        else
            Give(n, cell);
        threw = true;
        break;
    }
    test();
    if (!threw) return 0;
    int cleared = 0;
    std::vector<int> order;
    for (int round = 0; round < 64; ++round) {
        order.clear();
        for (size_t c = 0; c < stacks.size(); ++c)
            if (!stacks[c].empty()) order.push_back(static_cast<int>(c));
        stackrules::PassOrder(order, [&](int a, int b) {
            return stackrules::VisitedBefore(stacks[static_cast<size_t>(a)].size(),
                                             stacks[static_cast<size_t>(b)].size());
        });
        int throws = 0;
        for (int v : order) {
            if (stacks[static_cast<size_t>(v)].empty()) continue;
            for (int n : near[static_cast<size_t>(v)]) {
                if (!stackrules::TopsMatch(stacks[static_cast<size_t>(n)],
                                           stacks[static_cast<size_t>(v)]))
                    continue;
                Give(n, v);
                ++throws;
                break;
            }
        }
        test();
        if (throws > 0) continue;
        const int now = ClearFullStacks();
        if (now == 0) break;
        cleared += now;
    }
    return cleared;
}

std::vector<int> ColoursOf(const TilesHolder& stack) {
    std::vector<int> colours;
    colours.reserve(stack.tiles.size());
    for (const auto& tile : stack.tiles)
        if (tile) colours.push_back(tile->colorId);
    return colours;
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
