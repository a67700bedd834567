/// @file AdRequest.h
/// One show request that reached an ad-format manager, by format and placement.
#pragma once

#include <string>

#include "services/AdPlaceholders.h"

struct AdRequest {
    std::string format;  ///< "Inter", "RV", "RVInter"
    CorvantaPlaceholders placement;
};
