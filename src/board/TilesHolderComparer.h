/// @file TilesHolderComparer.h
/// Orders stacks by their number of tiles, fewest first.
#pragma once

#include "board/TilesHolder.h"
#include "platform/engine/core/Object.h"

struct TilesHolderComparer {
    bool operator()(const engine::Ref<TilesHolder>& a, const engine::Ref<TilesHolder>& b) const {
        return a->GetListSize() < b->GetListSize();
    }
};
