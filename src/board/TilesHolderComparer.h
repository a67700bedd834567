/// @file TilesHolderComparer.h
/// Orders stacks by their number of tiles, fewest first.
#pragma once

#include "board/StackRules.h"
#include "board/TilesHolder.h"
#include "platform/engine/core/Object.h"

struct TilesHolderComparer {
    bool operator()(const engine::Ref<TilesHolder>& a, const engine::Ref<TilesHolder>& b) const {
        return stackrules::VisitedBefore(static_cast<size_t>(a->GetListSize()),
                                         static_cast<size_t>(b->GetListSize()));
    }
};
