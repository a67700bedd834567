/// @file byteBrewConfig.cpp
#include "analytics/byteBrewConfig.h"

#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/World.h"

void byteBrewConfig::Awake() {
    Instance.Claim(this, engine::LaterCopy::Destroyed, engine::Lifetime::SurvivesLoads);
}

LevelData byteBrewConfig::GetLevelData(int levelNo) const {
    if (levelNo >= 1 && static_cast<int>(LevelDataList.levelsData.size()) >= levelNo)
        return LevelDataList.levelsData[static_cast<size_t>(levelNo - 1)];
    return BuiltInLevelData(levelNo);
}

LevelData byteBrewConfig::BuiltInLevelData(int levelNo) {
    LevelData formula;
    formula.time = 210 + 10 * levelNo;
    formula.target = 90 + 10 * levelNo;
    return formula;
}
