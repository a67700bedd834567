/// @file PlaceholderReader.cpp
#include "services/PlaceholderReader.h"

#include "analytics/FirebaseManager.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/ProcessState.h"
#include "platform/engine/media/TextResources.h"
#include "services/Corvanta.h"
#include "services/GooglePlayReviewManager.h"

namespace {

// PlaceholderEntry stores a pointer to the Placeholder it is given, so the fallback must outlive
// every lookup. The function-local static is built on first use and lasts as long as the process;
// a temporary would leave the entry dangling.
const Placeholder& AllDefaults() {
    static const Placeholder defaults;
    return defaults;
}

const char* TrueFalse(bool value) {
    return value ? "True" : "False";
}

constexpr int kDefaultIndex = static_cast<int>(CorvantaPlaceholders::Default);

}  // namespace

// Both statics are initialised once, on the first call, so the reset hook is registered a single
// time however often the reader is fetched.
PlaceholderReader& PlaceholderReader::Instance() {
    static PlaceholderReader instance;
    // A fresh run reads its document again.
    static const bool registered =
        engine::ProcessState::Register("PlaceholderReader", [] { instance.Reset(); });
    (void)registered;
    return instance;
}

// Assigning a fresh reader restores every member initialiser at once: the network flags go back to
// false, the entry names to their defaults and _root to empty. A field added to the class is
// covered as long as it has an initialiser.
void PlaceholderReader::Reset() {
    *this = PlaceholderReader{};
}

void PlaceholderReader::getfromFile() {
    std::optional<std::string> text = engine::TextResources::Load(jsonFileName);
    // Preset for the case where the resource does not load: the parser is then never called, and
    // this text is what the log line shows.
    std::string error = "the text resource is missing";
    std::optional<Root> root = text ? ParseAdsConfig(*text, &error) : std::nullopt;
    if (!root) {
        // Nothing is enabled anywhere rather than nothing to look at.
        engine::Log::Error("Corvanta: the ads configuration \"" + jsonFileName +
                           "\" cannot be read (" + error + "); every placement is disabled");
        // An engaged but default Root keeps the lookups on their normal path. The early return
        // skips TraverseRoot and ApplyConfigs, so the network flags and the facade's settings stay
        // as they were.
        _root = Root{};
        return;
    }
    // The document has to be in place before ApplyConfigs runs, because that method takes no root
    // and looks "Configs" up in _root. Called earlier, it would copy the previous document's
    // values, or plain defaults.
    _root = std::move(*root);
    TraverseRoot(&*_root);
    ApplyConfigs(kLocalSummaryPrefix);
}

// Sizes are counted in bytes. A text of 49 bytes returns without a log line and one of 50 is
// parsed; 262144 bytes are still accepted and 262145 are refused.
void PlaceholderReader::setRemoteJson(std::string_view jsonStrVal) {
    if (jsonStrVal.size() < kMinRemoteJsonLength) return;
    if (jsonStrVal.size() > kMaxRemoteJsonBytes) {
        Corvanta::LayerLog("Remote AdsConfig refused: " + std::to_string(jsonStrVal.size()) +
                           " bytes is more than " + std::to_string(kMaxRemoteJsonBytes) +
                           "; keeping the configuration in force");
        return;
    }
    std::string error;
    // Parsing goes into a local first, so a text that fails half way never touches the document in
    // use.
    std::optional<Root> root = ParseAdsConfig(jsonStrVal, &error);
    if (!root) {
        Corvanta::LayerLog("Remote AdsConfig cannot be read (" + error +
                           "); keeping the configuration in force");
        return;
    }
    _root = std::move(*root);
    // Flags from the earlier document are not cleared first. If the local copy used only MAX and
    // this one only AdMob, both isMaxEnabled and isAdmobEnabled are true afterwards.
    TraverseRoot(&*_root);
}

// The index is not range-checked here, so callers pass one they have already validated. An entry
// in a state other than Present still gives a readable Placeholder, but the result converts to
// false.
PlaceholderEntry PlaceholderReader::Entry(int index) const {
    if (!_root) return {AllDefaults(), false};
    return {_root->at(index),
            _root->states[static_cast<size_t>(index)] == Root::EntryState::Present};
}

// The name is matched against the reader's string members, not against the document's keys. An
// unknown name gives defaults marked as not found and logs nothing, whereas the placement overload
// falls back to the "Default" entry.
PlaceholderEntry PlaceholderReader::getPlceHolderObj(std::string_view name) const {
    if (name == SimpleBannerPlaceHolder || name == MrectPlaceHolder)
        return Entry(*Root::IndexOf("BannerAds"));
    if (name == OpenAdPlaceHolder || name == RVInterPlaceholder || name == ConfigName)
        return Entry(*Root::IndexOf(name));
    return {AllDefaults(), false};
}

PlaceholderEntry PlaceholderReader::getPlceHolderObj(CorvantaPlaceholders placement) const {
    if (!_root) return {AllDefaults(), false};
    // The enumeration's number is used directly as the index into Root, so the order of
    // CorvantaPlaceholders and that of Root's members must stay in step. A value of 14 is the
    // first one refused, and it reads entry 0 instead.
    const int index = static_cast<int>(placement);
    if (index < 0 || index >= kPlaceholderCount) {
        Corvanta::LayerLog(std::string(kDefaultFallbackLog) + "no placeholder named " +
                           PlaceholderName(placement));
        return Entry(kDefaultIndex);
    }
    // Only an unreadable entry is replaced by "Default". One that is merely absent goes on to the
    // last line and comes back as itself, marked as not found.
    if (_root->states[static_cast<size_t>(index)] == Root::EntryState::Unreadable) {
        Corvanta::LayerLog(std::string(kDefaultFallbackLog) + "\"" + PlaceholderName(placement) +
                           "\" is not an object");
        return Entry(kDefaultIndex);
    }
    return Entry(index);
}

// Enabled is not consulted: an entry that names a network sets its flags even when the placement
// is switched off.
void PlaceholderReader::TraverseRoot(const Root* root) {
    if (!root) {
        engine::Log::Error(std::string(kRootNullLog));
        return;
    }
    for (int i = 0; i < Root::kMemberCount; ++i) {
        const Placeholder& entry = root->at(i);
        // A double-ad entry marks the flag and the walk goes on, so every
        // network some other entry uses is still initialised.
        if (entry.Inter.DoubleAds || entry.Inter.Network == AdNetwork::DoubleAd)
            DoubleAdsEnabled = true;
        const auto any = [&](int network) {
            return entry.Inter.Network == network || entry.RV.Network == network ||
                   entry.SimpleBanner.Network == network || entry.MedRect.Network == network;
        };
        if (any(AdNetwork::Max)) isMaxEnabled = true;
        if (entry.Inter.Network == AdNetwork::Admob) {
            isAdmobEnabled = true;
            areInterAdmob = true;
        } else {
            if (any(AdNetwork::Admob)) isAdmobEnabled = true;
            if (entry.Inter.Network == AdNetwork::Max) areInterMax = true;
        }
        if (entry.RV.Network == AdNetwork::Admob) areRewardedAdmob = true;
        if (entry.RV.Network == AdNetwork::Max) areRewardedMax = true;
        // MAX takes precedence within one entry. With SimpleBanner on MAX and MedRect on AdMob
        // only areBannerMax is set here, though isAdmobEnabled was already set above;
        // areBannerAdmob needs an entry where neither banner uses MAX.
        if (entry.SimpleBanner.Network == AdNetwork::Max || entry.MedRect.Network == AdNetwork::Max)
            areBannerMax = true;
        else if (entry.SimpleBanner.Network == AdNetwork::Admob ||
                 entry.MedRect.Network == AdNetwork::Admob)
            areBannerAdmob = true;
    }
}

std::string PlaceholderReader::ApplyConfigs(std::string_view summaryPrefix) {
    // The temporary PlaceholderEntry ends with this statement, but the reference stays valid
    // because it points into _root or the static defaults. When "Configs" is absent, default
    // values are copied over the current settings.
    const AdType& c = getPlceHolderObj(ConfigName)->Config;
    Corvanta* facade = Corvanta::Instance();
    if (facade) {
        facade->EnableLogs = c.SDKEnableLogs;
        facade->DoubleBannerAds = c.SDKDoubleBannerAds;
        facade->EnableQualityControl = c.SDKEnableQualityControl;
        facade->adTimerInter = c.SDK_adTimerInter;
        facade->enableFirebaseLogs = c.SDKEnableFirebaseLogs;
        facade->maxWaitToShowOpenAd = static_cast<float>(c.SDKmaxWaitToShowOpenAd);
        facade->UserReviewLevelNo = c.UserReviewLevelNo;
        facade->isTestModeEnabled = c.SDKTestMode;
        facade->EnableNoInternetCheck = c.SDKEnableNoInternetCheck;
    }
    if (GooglePlayReviewManager* review = GooglePlayReviewManager::Instance())
        review->EnableInAppReview = c.SDKEnableInAppReview;
    if (facade) facade->LogAFExtraEvents = c.LogAFExtraEvents;
    // Firebase gets its two switches, and the summary is built, even when there is no facade.
    FirebaseManager& firebase = FirebaseManager::Instance();
    firebase.logAdRequests = c.LogAdRequests;
    firebase.logBannerAdData = c.LogBannerAdData;
    if (facade) {
        facade->EnableAdBreak = c.SDKEnableAdBreak;
        facade->AdBreakTimer = c.SDKAdBreakTimer;
        facade->byPassCutomRateUsDialog = c.byPassCutomRateUsDialog;
        facade->EnableForceUpdate = c.SDKEnableForceUpdate;
    }

    std::string summary(summaryPrefix);
    // Each call appends a pair and a trailing space, such as "EnableLogs:True ".
    const auto add = [&](std::string_view name, const std::string& value) {
        summary += std::string(name) + ":" + value + " ";
    };
    add("EnableLogs", TrueFalse(c.SDKEnableLogs));
    add("DoubleBannerAds", TrueFalse(c.SDKDoubleBannerAds));
    add("EnableQualityControl", TrueFalse(c.SDKEnableQualityControl));
    add("adTimerInter", std::to_string(c.SDK_adTimerInter));
    add("enableFirebaseLogs", TrueFalse(c.SDKEnableFirebaseLogs));
    add("maxWaitToShowOpenAd", std::to_string(c.SDKmaxWaitToShowOpenAd));
    add("UserReviewLevelNo", std::to_string(c.UserReviewLevelNo));
    add("isTestModeEnabled", TrueFalse(c.SDKTestMode));
    add("EnableNoInternetCheck", TrueFalse(c.SDKEnableNoInternetCheck));
    add("EnableInAppReview", TrueFalse(c.SDKEnableInAppReview));
    add("LogAFExtraEvents", TrueFalse(c.LogAFExtraEvents));
    add("logAdRequests", TrueFalse(c.LogAdRequests));
    add("logBannerAdData", TrueFalse(c.LogBannerAdData));
    add("EnableAdBreak", TrueFalse(c.SDKEnableAdBreak));
    add("AdBreakTimer", std::to_string(c.SDKAdBreakTimer));
    add("byPassCutomRateUsDialog", TrueFalse(c.byPassCutomRateUsDialog));
    add("EnableForceUpdate", TrueFalse(c.SDKEnableForceUpdate));
    // Drops the space left by the last pair. The string cannot be empty here, even with an empty
    // prefix, because the pairs above were added.
    summary.pop_back();
    return summary;
}
