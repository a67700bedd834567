/// @file RetryBackOff.h
/// The wait before an ad load is asked for again after a failure: 2, 4, 8,
/// 16, 32 and then 64 seconds for every later failure in a row.
#pragma once

#include <algorithm>
#include <cmath>

/// The longest wait is 2^6 seconds.
inline constexpr int kRetryMaxExponent = 6;

/// Counts one more failure in `retryAttempt` and answers the wait.
inline double NextRetryDelay(int& retryAttempt) {
    ++retryAttempt;
    return std::pow(2.0, std::min(kRetryMaxExponent, retryAttempt));
}
