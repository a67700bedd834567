/// @file Reachability.h
/// Stand-in for the platform's network reachability. Reachable unless
/// scripted otherwise: stand-ins.json's "reachability" member lists the
/// changes over real time since start,
///
///     "reachability": [{"at": 0, "reachable": true}, {"at": 12.5, "reachable": false}]
///
/// and with --dev the key N flips it (see Toggle).
#pragma once

#include <vector>

namespace sdk {

class Reachability {
public:
    struct Change {
        double at = 0;  ///< real (unscaled) engine seconds
        bool reachable = true;
    };

    /// Whether the network is reachable now.
    static bool IsReachable();
    /// Replaces the timeline (tests; the app reads stand-ins.json).
    static void SetTimeline(std::vector<Change> changes);
    /// From now on the opposite of what the timeline says (again: back).
    static void Toggle();
    static void Reset();
};

}  // namespace sdk
