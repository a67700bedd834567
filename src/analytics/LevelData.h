/// @file LevelData.h
/// The goal and time of one level, and the remote list of them.
#pragma once

#include <vector>

/// Filled by field name from the remote "LevelData" document.
struct LevelData {
    int time = 30;     ///< seconds
    int target = 100;  ///< tiles to clear
};

/// Entry k is level k + 1.
struct LevelsDataList {
    std::vector<LevelData> levelsData;
};
