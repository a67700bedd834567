/// @file AdRevenue.h
/// What the ad networks report with a paid impression: AdMob's paid value
/// (micros and currency code) and MAX's ad information.
#pragma once

#include <string>

namespace sdk {

/// AdMob's paid-event value.
struct AdValue {
    long long Value = 0;  ///< micros of `CurrencyCode`
    std::string CurrencyCode = "USD";
};

/// AppLovin MAX's information about a shown ad (revenue in US dollars).
struct MaxAdInfo {
    std::string NetworkName;
    std::string AdUnitIdentifier;
    std::string AdFormat;
    double Revenue = 0;
};

}  // namespace sdk
