/// @file AllocationCount.h
/// Counts the allocations the benchmark program makes, so a benchmark can
/// show how many a stretch of frames costs.
#pragma once

#include <cstdint>

namespace bench {

/// Allocations made through operator new on this thread since the program started.
std::uint64_t Allocations();

}  // namespace bench
