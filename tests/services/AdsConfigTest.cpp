/// @file AdsConfigTest.cpp
/// The ads configuration: entries by placement and by name, absent and
/// unreadable entries, the networks in use, and the local and remote copies.
#include "platform/json/JsonRecord.h"
#include "services/ServicesFixture.h"

namespace {

using P = CorvantaPlaceholders;
using fixture::ServicesFixture;

// Checks how the ads document is parsed, looked up and reduced to network flags. Tests feed
// PlaceholderReader in three ways: ReadLocal installs a changed document and loads it,
// setRemoteJson hands over a fetched copy, and Traverse walks parsed text for its flags alone.
// They share the one reader instance, so a lookup answers from the copy in force while the flags
// add up until Reset. An entry handle converts to false when its entry is absent, yet can still be
// read through and then gives defaults.
class AdsConfig : public ServicesFixture {
protected:
    PlaceholderReader& reader() { return PlaceholderReader::Instance(); }
    // The changed document has to be installed before getfromFile, which is the call that reads
    // it.
    void ReadLocal(const std::function<void(nlohmann::json&)>& change) {
        support::UseAdsConfig(change);
        reader().getfromFile();
    }
    /// Traverses the document `text` on its own.
    void Traverse(std::string_view text) {
        // The root is local to this helper, so its address is valid only during the TraverseRoot
        // call. The fatal assertion leaves this helper, not the test that called it.
        const std::optional<Root> root = ParseAdsConfig(text);
        ASSERT_TRUE(root);
        reader().TraverseRoot(&*root);
    }
    // Pads with trailing spaces, which JSON ignores, so the length changes while the parsed value
    // stays the same. Text that is already long enough comes back whole; nothing is cut off.
    static std::string Padded(std::string text, size_t length) {
        if (text.size() < length) text.resize(length, ' ');
        return text;
    }
};

TEST_F(AdsConfig, EveryPlacementAndEveryFixedNameFindsItsOwnEntry) {
    ReadLocal([](nlohmann::json& doc) {
        // Each entry is tagged with 100 plus its member index, so the number read back tells which
        // entry was found: index 2 carries 102. IndexOf is dereferenced unchecked, so each name in
        // the document has to be a known member.
        for (auto& [name, entry] : doc.items())
            entry["Inter"]["StartFromSession"] = 100 + *Root::IndexOf(name);
    });
    // Expecting 100 + i ties the enum value to the entry's index among the root's members.
    // Reordering one without the other fails here.
    for (int i = 0; i < kPlaceholderCount; ++i) {
        const auto p = static_cast<P>(i);
        SCOPED_TRACE(PlaceholderName(p));
        const PlaceholderEntry entry = reader().getPlceHolderObj(p);
        EXPECT_TRUE(entry);
        EXPECT_EQ(entry->Name, PlaceholderName(p));
        EXPECT_EQ(entry->Inter.StartFromSession, 100 + i);
    }
    struct Fixed {
        const char* asked;
        const char* entry;
    };
    // "Mrect" is an alias that answers with the BannerAds entry; the other four names answer with
    // their own.
    for (const Fixed f :
         {Fixed{"BannerAds", "BannerAds"}, Fixed{"Mrect", "BannerAds"}, Fixed{"OpenAds", "OpenAds"},
          Fixed{"RVInters", "RVInters"}, Fixed{"Configs", "Configs"}}) {
        const PlaceholderEntry entry = reader().getPlceHolderObj(std::string_view(f.asked));
        EXPECT_TRUE(entry) << f.asked;
        EXPECT_EQ(entry->Name, f.entry);
    }
    // Lookup by text covers the fixed names only. Shop is reached through its enum value, and
    // Default serves as a fallback, so neither is found by name.
    EXPECT_FALSE(reader().getPlceHolderObj(std::string_view("Shop")));
    EXPECT_FALSE(reader().getPlceHolderObj(std::string_view("Default")));
}

TEST_F(AdsConfig, AnUnknownPlacementOrAnUnreadableEntryGivesTheDefaultEntryWithItsLine) {
    ReadLocal([](nlohmann::json& doc) {
        // Only Default is given 77, so reading 77 back proves that the fallback answered.
        doc["Default"]["Inter"]["StartFromSession"] = 77;
        doc["Shop"] = 5;
    });
    // 42 and -1 lie outside the placements on either side, while Shop is a known placement whose
    // JSON is a number instead of an object.
    for (const P p : {static_cast<P>(42), static_cast<P>(-1), P::Shop}) {
        // Cleared for each placement, so each lookup has to write its own fallback line.
        log.Clear();
        const PlaceholderEntry entry = reader().getPlceHolderObj(p);
        EXPECT_TRUE(entry);
        EXPECT_EQ(entry->Inter.StartFromSession, 77);
        EXPECT_TRUE(log.ContainsFragment(std::string(Corvanta::kLogPrefix) +
                                         std::string(PlaceholderReader::kDefaultFallbackLog)))
            << PlaceholderName(p);
    }
}

// Absent is not the same as unreadable: an erased entry does not fall back to Default but gives a
// false handle with everything disabled.
TEST_F(AdsConfig, AMemberMissingFromTheDocumentReadsAsAllDefaults) {
    ReadLocal([](nlohmann::json& doc) {
        doc.erase("Reward");
        doc.erase("BannerAds");
        doc.erase("Configs");
        // Only one field goes, so the Revive entry itself still counts as present and its Network
        // keeps the document's value.
        doc["Revive"]["RV"].erase("Enabled");
    });
    const PlaceholderEntry reward = reader().getPlceHolderObj(P::Reward);
    EXPECT_FALSE(reward);
    EXPECT_FALSE(reward->RV.Enabled);
    EXPECT_FALSE(reward->Inter.Enabled);
    EXPECT_EQ(reward->RV.Network, 0);
    // Erasing BannerAds also empties what its alias "Mrect" answers.
    EXPECT_FALSE(reader().getPlceHolderObj(std::string_view("Mrect"))->MedRect.Enabled);
    const PlaceholderEntry revive = reader().getPlceHolderObj(P::Revive);
    EXPECT_TRUE(revive);
    EXPECT_FALSE(revive->RV.Enabled);
    EXPECT_EQ(revive->RV.Network, AdNetwork::Max);
    // No "Configs": the settings read as the documented defaults.
    const AdType& config = reader().getPlceHolderObj(std::string_view("Configs"))->Config;
    EXPECT_EQ(config.SDK_adTimerInter, 30);
    EXPECT_EQ(config.SDKAdBreakTimer, 90);
    EXPECT_EQ(config.UserReviewLevelNo, 7);
    EXPECT_TRUE(config.byPassCutomRateUsDialog);
}

TEST_F(AdsConfig, AMissingOrUnreadableLocalDocumentLeavesEverythingDisabledWithOneError) {
    // The three texts are no document at all, malformed JSON, and valid JSON whose top level is an
    // array instead of an object.
    for (const std::optional<std::string>& text :
         {std::optional<std::string>(), std::optional<std::string>("{ broken"),
          std::optional<std::string>("[1, 2]")}) {
        engine::ProcessState::ResetAll();
        log.Clear();
        engine::TextResources::Override("AdsConfig", text);
        reader().getfromFile();
        // Even after a failed read there is a root, so the lookups below have something to answer
        // from.
        ASSERT_TRUE(reader()._root);
        int errors = 0;
        // Adds a bool per entry, so only error-level lines are counted.
        for (const auto& e : log.Entries()) errors += e.level == engine::LogLevel::Error;
        EXPECT_EQ(errors, 1);
        for (int i = 0; i < kPlaceholderCount; ++i) {
            EXPECT_FALSE(reader().getPlceHolderObj(static_cast<P>(i)));
            EXPECT_FALSE(reader().getPlceHolderObj(static_cast<P>(i))->Inter.Enabled);
        }
        EXPECT_FALSE(reader().isMaxEnabled || reader().isAdmobEnabled);
    }
}

TEST_F(AdsConfig, NetworkFlagsFollowEachEntryAndHoldTheUnionOfBothCopies) {
    // Comparing all nine flags at once also catches a flag raised by mistake. The field order is
    // the order of the digits in the rows below.
    struct Flags {
        bool doubleAds, max, admob, rvAdmob, rvMax, interAdmob, interMax, bannerAdmob, bannerMax;
        bool operator==(const Flags&) const = default;
    };
    const auto flags = [this] {
        const PlaceholderReader& r = reader();
        return Flags{r.DoubleAdsEnabled, r.isMaxEnabled,   r.isAdmobEnabled,
                     r.areRewardedAdmob, r.areRewardedMax, r.areInterAdmob,
                     r.areInterMax,      r.areBannerAdmob, r.areBannerMax};
    };
    struct Case {
        const char* entry;
        const char* member;
        const char* sub;
        nlohmann::json value;
        Flags expected;
    };
    // Network 1 raises the MAX flags, 2 the AdMob flags, 3 only DoubleAdsEnabled and 0 none. In
    // the first row the ones are isMaxEnabled and areInterMax. No row sets Enabled, so the flags
    // follow Network alone.
    const std::vector<Case> cases = {
        {"LevelComplete", "Inter", "Network", 1, {0, 1, 0, 0, 0, 0, 1, 0, 0}},
        {"LevelComplete", "Inter", "Network", 2, {0, 0, 1, 0, 0, 1, 0, 0, 0}},
        {"LevelComplete", "Inter", "Network", 3, {1, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"Reward", "RV", "Network", 2, {0, 0, 1, 1, 0, 0, 0, 0, 0}},
        {"Reward", "RV", "Network", 1, {0, 1, 0, 0, 1, 0, 0, 0, 0}},
        {"BannerAds", "SimpleBanner", "Network", 2, {0, 0, 1, 0, 0, 0, 0, 1, 0}},
        {"BannerAds", "MedRect", "Network", 1, {0, 1, 0, 0, 0, 0, 0, 0, 1}},
        {"Shop", "Inter", "Network", 0, {0, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.entry) + "." + c.member + " " + c.value.dump());
        // Flags add up across walks; without the reset the second row would still show MAX from
        // the first.
        reader().Reset();
        Traverse(nlohmann::json{{c.entry, {{c.member, {{c.sub, c.value}}}}}}.dump());
        EXPECT_EQ(flags(), c.expected);
    }

    // Local: interstitials on MAX; remote: rewarded and banners on AdMob.
    reader().Reset();
    ReadLocal([](nlohmann::json& doc) {
        // Replaces each entry whole, so interstitials on MAX are all that the local copy
        // contributes.
        for (auto& [name, entry] : doc.items()) entry = {{"Inter", {{"Network", 1}}}};
    });
    reader().setRemoteJson(
        Padded(nlohmann::json{{"Reward", {{"RV", {{"Network", 2}}}}},
                              {"BannerAds", {{"SimpleBanner", {{"Network", 2}}}}}}
                   .dump(),
               60));
    // The two MAX flags come from the local copy and the three AdMob flags from the remote one.
    // Lookups are not merged like this: LevelComplete is absent from the remote copy and so is not
    // found.
    EXPECT_EQ(flags(), (Flags{0, 1, 1, 1, 0, 0, 1, 1, 0}));
    EXPECT_FALSE(reader().getPlceHolderObj(P::LevelComplete)) << "the remote copy is in force";
}

TEST_F(AdsConfig, ADoubleAdEntryDoesNotStopTheWalkOverTheOtherEntries) {
    // DoubleAds set beside Network 1 raises the double flag and the MAX flags together, unlike
    // Network 3, which raises the double flag alone.
    Traverse(R"({"Default": {"Inter": {"DoubleAds": true,
        "Network": 1}}, "Reward": {"RV": {"Network": 2}}})");
    EXPECT_TRUE(reader().DoubleAdsEnabled);
    EXPECT_TRUE(reader().isMaxEnabled);
    EXPECT_TRUE(reader().areInterMax);
    EXPECT_TRUE(reader().areRewardedAdmob);
    reader().TraverseRoot(nullptr);
    EXPECT_TRUE(log.Contains("Root is null"));
}

TEST_F(AdsConfig, RemoteCopiesShorterThanFiftyCharactersAreIgnored) {
    ReadLocal([](nlohmann::json&) {});
    const std::string remote = R"({"Shop":{"Inter":{"Enabled":true}}})";
    // The text is 35 characters, so both paddings below really add spaces and reach exactly 49 and
    // 50.
    ASSERT_LT(remote.size(), 49u);
    reader().setRemoteJson(Padded(remote, 49));
    EXPECT_FALSE(reader().getPlceHolderObj(P::Shop)->Inter.Enabled);
    // Same JSON, one more space: the limit applies to the raw length, and 50 is the first length
    // accepted.
    reader().setRemoteJson(Padded(remote, 50));
    EXPECT_TRUE(reader().getPlceHolderObj(P::Shop)->Inter.Enabled);
}

TEST_F(AdsConfig, AGarbageOrOversizedRemoteCopyIsLoggedAndTheOneInForceStays) {
    // Shop is enabled locally, so finding it enabled later shows that the local copy stayed in
    // force.
    ReadLocal([](nlohmann::json& doc) { doc["Shop"]["Inter"]["Enabled"] = true; });
    log.Clear();
    // Padded past the 50-character minimum, so the text reaches the parser instead of being
    // ignored for its length.
    reader().setRemoteJson(Padded("{\"Shop\": {\"Inter\": nope", 80));
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.ContainsFragment("Corvanta: Remote AdsConfig cannot be read"));
    EXPECT_TRUE(reader().getPlceHolderObj(P::Shop)->Inter.Enabled);

    log.Clear();
    // The content is valid JSON and one byte over the limit, so size alone causes the refusal.
    reader().setRemoteJson(Padded("{}", PlaceholderReader::kMaxRemoteJsonBytes + 1));
    EXPECT_TRUE(log.ContainsFragment("Corvanta: Remote AdsConfig refused"));
    EXPECT_TRUE(reader().getPlceHolderObj(P::Shop)->Inter.Enabled);
}

TEST_F(AdsConfig, TheShippedDocumentHasEveryEntryAndTheAgreedPlacements) {
    // No change is installed first, so this reads the document as it ships.
    reader().getfromFile();
    // Checks the parse states directly, because a lookup of a missing entry would quietly give
    // defaults.
    for (int i = 0; i < Root::kMemberCount; ++i)
        EXPECT_EQ(reader()._root->states[static_cast<size_t>(i)], Root::EntryState::Present)
            << Root::Members()[static_cast<size_t>(i)].first;
    for (const P p : {P::Reward, P::Revive, P::Selection2})
        EXPECT_TRUE(reader().getPlceHolderObj(p)->RV.Enabled) << PlaceholderName(p);
    for (const P p : {P::LevelComplete, P::LevelFailed})
        EXPECT_TRUE(reader().getPlceHolderObj(p)->Inter.Enabled) << PlaceholderName(p);
    const AdType defaults;
    const AdType& config = reader().getPlceHolderObj(std::string_view("Configs"))->Config;
    // Compared as written JSON, so a difference in any written field shows up.
    EXPECT_EQ(engine::WriteJson(config).value, engine::WriteJson(defaults).value)
        << "Configs at the defaults";
}

}  // namespace
