/// @file byteBrewConfig.h
/// The game's remote balancing documents (level list, ad strategy, general
/// switches). Until the remote configuration is fetched it holds the values
/// scene data gave it, or the built-in defaults, and answers from those.
#pragma once

#include <string_view>

#include "analytics/AdsStrategy.h"
#include "analytics/GeneralData.h"
#include "analytics/LevelData.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/core/SingleInstance.h"

/// One per process: it survives scene loads, and a later copy removes its object.
class byteBrewConfig : public engine::Component {
public:
    /// The live instance; reads null once its object is gone.
    static inline engine::SingleInstance<byteBrewConfig> Instance;

    bool ConfigLoaded = false;
    std::string_view LevelDataKey = "LevelData";
    LevelsDataList LevelDataList;
    struct AdsStrategy AdsStrategy;
    struct GeneralData GeneralData;

    void Awake() override;

    /// Entry levelNo − 1 of the list when it is long enough; otherwise the
    /// built-in formula (time 210 + 10 n, target 90 + 10 n).
    LevelData GetLevelData(int levelNo) const;
    /// The formula for levels beyond the list.
    static LevelData BuiltInLevelData(int levelNo);
};
