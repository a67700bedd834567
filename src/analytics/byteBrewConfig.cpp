/// @file byteBrewConfig.cpp
#include "analytics/byteBrewConfig.h"

#include <nlohmann/json.hpp>

#include <algorithm>

#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/World.h"
#include "platform/json/JsonRecord.h"
#include "platform/sdk/AnalyticsStandIns.h"
#include "services/Corvanta.h"

namespace {

/// Documents are far smaller than this; a bigger one is not read.
constexpr size_t kMaxDocumentBytes = 256 * 1024;

/// The record as JSON text (ints and bools only, so always written).
template <class T>
std::string Text(const T& record) {
    return engine::WriteJson(record).value;
}

template <class T>
std::optional<T> ReadDocument(std::string_view text) {
    if (text.size() > kMaxDocumentBytes) return std::nullopt;
    // With exceptions turned off, malformed text gives a discarded value, which is not an object,
    // so it leaves by the same check as a bare number or an array.
    const nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
    if (!document.is_object()) return std::nullopt;
    // Starts from the built-in defaults, not from the values in force, so nothing carries over
    // from an earlier document.
    T record{};
    engine::ApplyJson(document, record);
    return record;
}

/// Reads `key` from ByteBrew into `current`, or keeps `current` with a line.
template <class T>
void ApplyDocument(std::string_view key, T& current, std::optional<T> (*read)(std::string_view)) {
    // The values in force serve as the fallback text, so getting the fallback back simply reads
    // the same values in again.
    const std::string fallback = Text(current);
    const std::string text = sdk::ByteBrew::RetrieveRemoteConfigValue(key, fallback);
    if (std::optional<T> record = read(text)) {
        current = std::move(*record);
        return;
    }
    engine::Log::Warning("ByteBrew remote " + std::string(key) +
                         " could not be read; the values in force stay");
}

}  // namespace

void byteBrewConfig::Awake() {
    Instance.Claim(this, engine::LaterCopy::Destroyed, engine::Lifetime::SurvivesLoads);
}

void byteBrewConfig::Start() {
    // Only the copy that holds the instance loads; a later copy awaiting destruction must not
    // start a second sequence.
    if (Instance.get() == this) SetConfigData();
}

void byteBrewConfig::SetConfigData() {
    // Stops a sequence still waiting, so that two never run side by side and set ConfigLoaded at
    // different moments.
    if (loading_) StopSequence(loading_);
    loading_ = StartSequence(LoadConfig());
}

engine::Sequence byteBrewConfig::LoadConfig() {
    engine::Log::Info("levelDataBefore" + Text(LevelDataList));
    engine::Log::Info("AdsStrategy_Before" + Text(AdsStrategy));
    engine::Log::Info("GeneralData_Before" + Text(GeneralData));
    engine::Log::Info("ByteBrewStart");
    // The callback can run after this component is gone, so it holds a checked reference instead
    // of a bare this.
    engine::Ref<byteBrewConfig> self(this);
    sdk::ByteBrew::RemoteConfigsUpdated([self] {
        if (self) self->ApplyRemoteDocuments();
    });
    // A fixed wait, not a signal: ConfigLoaded turns true after 3 real seconds whether or not
    // documents came. An update reported later is still applied by the callback.
    co_await engine::WaitRealtime(kConfigLoadedDelay);
    ConfigLoaded = true;
    (void)sdk::ByteBrew::HasRemoteConfigsBeenSet();
    engine::Log::Info("levelDataAfter" + Text(LevelDataList));
    engine::Log::Info("AdsStrategy_After" + Text(AdsStrategy));
    engine::Log::Info("GeneralData_After" + Text(GeneralData));
    // Drops the handle of the sequence now ending, so the next SetConfigData has nothing to stop.
    loading_ = {};
}

void byteBrewConfig::ApplyRemoteDocuments() {
    ApplyDocument(kLevelDataKey, LevelDataList, &ReadLevelData);
    ApplyDocument(kAdsStrategyKey, AdsStrategy, &ReadAdsStrategy);
    // Runs after the strategy is read, so the facade gets the new cool-down; if that document was
    // refused, it gets the one still in force.
    if (Corvanta* facade = Corvanta::Instance())
        facade->adTimerInter = AdsStrategy.CoolDownTimerValue;
    ApplyDocument(kGeneralDataKey, GeneralData, &ReadGeneralData);
}

std::optional<LevelsDataList> byteBrewConfig::ReadLevelData(std::string_view text) {
    return ReadDocument<LevelsDataList>(text);
}

std::optional<AdsStrategy> byteBrewConfig::ReadAdsStrategy(std::string_view text) {
    // The struct keyword is needed because the class has a member of the same name, which hides
    // the type inside its methods.
    std::optional<struct AdsStrategy> s = ReadDocument<struct AdsStrategy>(text);
    if (s) {
        // A negative wait would mean "always"; none is the sound reading.
        s->TBTimerValue = std::max(0, s->TBTimerValue);
        s->HBTimerValue = std::max(0, s->HBTimerValue);
        s->CoolDownTimerValue = std::max(0, s->CoolDownTimerValue);
    }
    return s;
}

std::optional<GeneralData> byteBrewConfig::ReadGeneralData(std::string_view text) {
    std::optional<struct GeneralData> g = ReadDocument<struct GeneralData>(text);
    if (g) {
        // Zero and negative counts become 2, the built-in default, while 1 is kept.
        if (g->NoStacksCleanOnRevive < 1) g->NoStacksCleanOnRevive = 2;
        g->NoOfAdsBreak = std::max(0, g->NoOfAdsBreak);
    }
    return g;
}

LevelData byteBrewConfig::GetLevelData(int levelNo) const {
    // Levels count from 1 and entries from 0. With three entries, level 3 reads entry 2, and level
    // 4 takes the formula, as do zero and negative numbers.
    if (levelNo >= 1 && static_cast<int>(LevelDataList.levelsData.size()) >= levelNo) {
        const LevelData& entry = LevelDataList.levelsData[static_cast<size_t>(levelNo - 1)];
        // An entry without a goal or without time would end the level at once.
        if (entry.time >= 1 && entry.target >= 1) return entry;
    }
    return BuiltInLevelData(levelNo);
}

LevelData byteBrewConfig::BuiltInLevelData(int levelNo) {
    LevelData formula;
    // Level 1 gets 220 seconds and 100 tiles, level 10 gets 310 and 190.
    formula.time = 210 + 10 * levelNo;
    formula.target = 90 + 10 * levelNo;
    return formula;
}
