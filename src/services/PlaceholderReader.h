/// @file PlaceholderReader.h
/// Holds the ads configuration document in force (the local copy, later
/// its remote copy), looks its entries up and derives which ad networks are
/// in use. A plain object, one per process.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "services/AdPlaceholders.h"
#include "services/AdsConfig.h"

/// An entry as the lookups hand it out: always something to read (an absent
/// entry reads as all defaults, so nothing can dereference a missing one),
/// and false when the document does not have it, so callers can still
/// print their null-entry line.
class PlaceholderEntry {
public:
    PlaceholderEntry(const Placeholder& entry, bool found) : entry_(&entry), found_(found) {}
    const Placeholder* operator->() const { return entry_; }
    const Placeholder& operator*() const { return *entry_; }
    explicit operator bool() const { return found_; }

private:
    const Placeholder* entry_;
    bool found_;
};

class PlaceholderReader {
public:
    static PlaceholderReader& Instance();

    /// Log lines of the reader and the facade's view of it.
    static constexpr std::string_view kRootNullLog = "Root is null";
    static constexpr std::string_view kDefaultFallbackLog =
        "There is an issue with yout Ads JSON please verify it if it contains all the "
        "placeholders. Meanwhile returning Default Placeholder: Exception is ";
    static constexpr std::string_view kLocalSummaryPrefix = "Read from Json Internal: ";
    static constexpr std::string_view kFetchSummaryPrefix = "FirebaseFetchData:Complete: ";
    /// Remote copies shorter than this are ignored.
    static constexpr size_t kMinRemoteJsonLength = 50;
    /// Remote copies longer than this are refused.
    static constexpr size_t kMaxRemoteJsonBytes = 256 * 1024;

    std::string jsonFileName = "AdsConfig";
    std::optional<Root> _root;
    std::string SimpleBannerPlaceHolder = "BannerAds";
    std::string MrectPlaceHolder = "Mrect";
    std::string OpenAdPlaceHolder = "OpenAds";
    std::string RVInterPlaceholder = "RVInters";
    std::string ConfigName = "Configs";

    // Networks in use; only ever set, so after a remote copy they hold the
    // union of both copies.
    bool DoubleAdsEnabled = false;
    bool isMaxEnabled = false;
    bool isAdmobEnabled = false;
    bool areRewardedAdmob = false;
    bool areRewardedMax = false;
    bool areInterAdmob = false;
    bool areInterMax = false;
    bool areBannerAdmob = false;
    bool areBannerMax = false;

    /// Reads the local document (the "AdsConfig" text resource), traverses
    /// it and applies its "Configs". A missing or unreadable document leaves
    /// an all-defaults document in force (nothing enabled), with one error line.
    void getfromFile();
    /// Takes a remote copy: ignored when shorter than 50 characters, refused
    /// above 256 KiB, and when it does not parse the document in force stays
    /// (each logged). The caller applies "Configs" afterwards.
    void setRemoteJson(std::string_view jsonStrVal);

    /// Fixed entries: "BannerAds" and "Mrect" (both the banner entry),
    /// "OpenAds", "RVInters", "Configs".
    PlaceholderEntry getPlceHolderObj(std::string_view name) const;
    /// Placement entries; a value outside the enumeration, or an entry that
    /// cannot be read, gives the "Default" entry with its log line.
    PlaceholderEntry getPlceHolderObj(CorvantaPlaceholders placement) const;

    /// Derives the network flags from `root` (null: logs "Root is null").
    void TraverseRoot(const Root* root);

    /// Copies the "Configs" values to the facade, the review manager and
    /// Firebase, in the documented order; returns the one-line summary
    /// starting with `summaryPrefix`.
    std::string ApplyConfigs(std::string_view summaryPrefix);

    /// The reader's own diagnostics are not printed.
    void log(std::string_view) {}

    /// Back to a fresh process (tests).
    void Reset();

private:
    PlaceholderEntry Entry(int index) const;
};
