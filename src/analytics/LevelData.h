/// @file LevelData.h
/// The goal and time of one level, and the remote list of them.
#pragma once

#include <tuple>
#include <vector>

#include "platform/json/JsonField.h"

/// Filled by field name from the remote "LevelData" document.
struct LevelData {
    int time = 30;     ///< seconds
    int target = 100;  ///< tiles to clear
    static constexpr auto Fields() {
        return std::tuple{engine::Field("time", &LevelData::time),
                          engine::Field("target", &LevelData::target)};
    }
};

/// Entry k is level k + 1.
struct LevelsDataList {
    std::vector<LevelData> levelsData;
    static constexpr auto Fields() {
        return std::tuple{engine::Field("levelsData", &LevelsDataList::levelsData)};
    }
};
