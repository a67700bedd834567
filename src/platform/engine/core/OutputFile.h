/// @file OutputFile.h
/// Writing a whole output file (a report, a recorded script, a picture) so
/// that a full disk or a device that refuses data is never taken for success.
#pragma once

#include <string>
#include <string_view>

namespace engine {

/// Replaces the file at `path` with `bytes`. Every write, the flush to disk
/// and the close are checked; returns an empty string on success, otherwise
/// a message naming the file and the reason ("cannot write r.json: No space
/// left on device").
[[nodiscard]] std::string WriteOutputFile(const std::string& path, std::string_view bytes);

}  // namespace engine
