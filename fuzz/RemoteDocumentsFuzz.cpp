/// @file RemoteDocumentsFuzz.cpp
/// Fuzz target for the game's remote documents: any text read as the level
/// list, the ad strategy, the general switches and the revenue-threshold
/// document, then every level looked up. Nothing may crash or trip a sanitizer.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "analytics/FirebaseManager.h"
#include "analytics/byteBrewConfig.h"
#include "platform/engine/core/Log.h"
#include "platform/json/JsonRecord.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetConsole(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    static byteBrewConfig config;
    if (auto levels = byteBrewConfig::ReadLevelData(text)) {
        config.LevelDataList = std::move(*levels);
        const int count = static_cast<int>(config.LevelDataList.levelsData.size());
        for (int level = -1; level <= count + 1; ++level) {
            const LevelData d = config.GetLevelData(level);
            if (level >= 1 && (d.time < 1 || d.target < 1)) __builtin_trap();
        }
        (void)engine::WriteJson(config.LevelDataList).value;
    }
    if (auto strategy = byteBrewConfig::ReadAdsStrategy(text))
        if (strategy->TBTimerValue < 0 || strategy->HBTimerValue < 0 ||
            strategy->CoolDownTimerValue < 0)
            __builtin_trap();
    if (auto general = byteBrewConfig::ReadGeneralData(text))
        if (general->NoStacksCleanOnRevive < 1 || general->NoOfAdsBreak < 0) __builtin_trap();
    (void)engine::ParseJson<FirebaseManager::RootObject>(text);
    return 0;
}
