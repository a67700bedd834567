/// @file AdsConfigFuzz.cpp
/// Fuzz target for the ads configuration reader: any text, taken as a
/// local or remote copy, then every look-up, the network walk and the
/// settings summary. Nothing may crash or trip a sanitizer.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/engine/core/Log.h"
#include "services/AdsConfig.h"
#include "services/PlaceholderReader.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetConsole(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    PlaceholderReader& reader = PlaceholderReader::Instance();
    reader.Reset();
    if (std::optional<Root> root = ParseAdsConfig(text)) reader.TraverseRoot(&*root);
    reader.setRemoteJson(text);
    for (int i = -1; i <= kPlaceholderCount; ++i)
        (void)reader.getPlceHolderObj(static_cast<CorvantaPlaceholders>(i))->Inter.Enabled;
    for (std::string_view name : {"BannerAds", "Mrect", "OpenAds", "RVInters", "Configs", "X"})
        (void)reader.getPlceHolderObj(name)->Config.SDK_adTimerInter;
    (void)reader.ApplyConfigs(PlaceholderReader::kFetchSummaryPrefix);
    return 0;
}
