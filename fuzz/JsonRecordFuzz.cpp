/// @file JsonRecordFuzz.cpp
/// libFuzzer target: any bytes read as a document onto a record of every
/// member kind either fail cleanly or give a record that writes out and
/// reads back equal.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "platform/engine/core/Log.h"
#include "platform/json/JsonRecord.h"

namespace {

using engine::Field;

struct Inner {
    int amount = 10;
    std::string name = "coins";
    bool operator==(const Inner&) const = default;
    static constexpr auto Fields() {
        return std::tuple{Field("amount", &Inner::amount), Field("name", &Inner::name)};
    }
};

struct Outer {
    int count = 7;
    float scale = 1.5f;
    double revenue = 2.25;
    bool enabled = true;
    std::string label = "default";
    Inner inner;
    std::vector<int> levels{1, 2};
    std::vector<float> weights;
    std::vector<Inner> rewards;
    std::vector<std::vector<double>> grid;
    bool operator==(const Outer&) const = default;
    static constexpr auto Fields() {
        return std::tuple{Field("count", &Outer::count),     Field("scale", &Outer::scale),
                          Field("revenue", &Outer::revenue), Field("enabled", &Outer::enabled),
                          Field("label", &Outer::label),     Field("inner", &Outer::inner),
                          Field("levels", &Outer::levels),   Field("weights", &Outer::weights),
                          Field("rewards", &Outer::rewards), Field("grid", &Outer::grid)};
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (engine::Log::SetConsole(false), true);
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const engine::JsonResult<Outer> read = engine::ParseJson<Outer>(text);
    if (!read.ok()) return 0;
    const engine::JsonResult<std::string> written = engine::WriteJson(read.value);
    // Nothing a document can hold is unwritable: JSON has no NaN or infinity.
    if (!written.ok()) std::abort();
    const engine::JsonResult<Outer> again = engine::ParseJson<Outer>(written.value);
    if (!again.ok() || !(again.value == read.value)) std::abort();
    return 0;
}
