/// @file byteBrewConfig.h
/// The game's remote balancing documents (level list, ad strategy, general
/// switches) from ByteBrew's remote configuration. Until they arrive it holds
/// the values scene data gave it, or the built-in defaults, and answers from
/// those; a document that does not read leaves the values in force.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "analytics/AdsStrategy.h"
#include "analytics/GeneralData.h"
#include "analytics/LevelData.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/core/SingleInstance.h"
#include "platform/engine/time/Sequence.h"

/// One per process: it survives scene loads, and a later copy removes its object.
class byteBrewConfig : public engine::Component {
public:
    /// The live instance; reads null once its object is gone.
    static inline engine::SingleInstance<byteBrewConfig> Instance;

    // ByteBrew keys of the three documents.
    static constexpr std::string_view kLevelDataKey = "LevelData";
    static constexpr std::string_view kAdsStrategyKey = "AdsStrategyData";
    static constexpr std::string_view kGeneralDataKey = "GeneralData";
    /// Real seconds from asking for the documents to calling them loaded.
    static constexpr double kConfigLoadedDelay = 3;

    bool ConfigLoaded = false;
    std::string_view LevelDataKey = "LevelData";
    LevelsDataList LevelDataList;
    struct AdsStrategy AdsStrategy;
    struct GeneralData GeneralData;

    void Awake() override;
    /// The loading sequence.
    void Start() override;

    /// Entry levelNo − 1 of the list when it is long enough and usable;
    /// otherwise the built-in formula (time 210 + 10 n, target 90 + 10 n).
    LevelData GetLevelData(int levelNo) const;
    /// The formula for levels beyond the list.
    static LevelData BuiltInLevelData(int levelNo);
    /// Runs the loading sequence again.
    void SetConfigData();

    /// Reads the three documents as ByteBrew now holds them (each on its
    /// own; one that does not read keeps the values in force, logged).
    void ApplyRemoteDocuments();

    /// Each document read into a fresh record and made sound; nothing when
    /// the text is not such a document (fuzzing and tests use these).
    static std::optional<LevelsDataList> ReadLevelData(std::string_view text);
    static std::optional<struct AdsStrategy> ReadAdsStrategy(std::string_view text);
    static std::optional<struct GeneralData> ReadGeneralData(std::string_view text);

private:
    engine::Sequence LoadConfig();
    engine::SequenceHandle loading_;
};
