/// @file JsonRecord.cpp
#include "platform/json/JsonRecord.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>

#include "platform/engine/core/Log.h"

namespace engine::json_detail {
namespace {

// Supplies the parts of the JSON mapping that do not depend on the record type: parsing text,
// converting single values, and wording the log lines. A read goes through ParseText, then one
// ReadScalar for each plain value; a false from it makes the calling template report the place
// through ReportWrongType. A write builds the document with WriteScalar, and FindUnwritable has to
// pass that document before Dump turns it into text. No state is kept between calls.
constexpr size_t kMaxShownValue = 40;

/// What the document had instead, short enough for a log line.
std::string Describe(const Json& j) {
    // Objects and arrays are named by type alone, since their text could be the whole document.
    if (j.is_structured()) return j.type_name();
    std::string shown = Dump(j, -1);
    // A string of 50 plain letters dumps to 52 bytes with its quotes; the log shows the opening
    // quote, 39 letters and "...".
    if (shown.size() > kMaxShownValue) shown = shown.substr(0, kMaxShownValue) + "...";
    return std::string(j.type_name()) + " " + shown;
}

}  // namespace

// The path links lead from the innermost value outwards, so the steps are collected first and then
// printed in reverse: target, [3], levels becomes "levels[3].target". A null path stands for the
// top-level value.
std::string Render(const Path* path) {
    if (path == nullptr) return "(document)";
    std::vector<const Path*> steps;
    for (const Path* p = path; p != nullptr; p = p->parent) steps.push_back(p);
    std::string text;
    for (auto it = steps.rbegin(); it != steps.rend(); ++it) {
        if ((*it)->name.empty()) {
            text += "[" + std::to_string((*it)->index) + "]";
        } else {
            // The dot goes only between steps, so a path that starts with a name or an index has
            // none in front.
            if (!text.empty()) text += '.';
            text += (*it)->name;
        }
    }
    return text;
}

// A string "x" where an int belongs gives: "levels[3].target" should be int but is string "x".
void ReportWrongType(const Path* path, std::string_view expected, const Json& got) {
    Log::Warning("json: \"" + Render(path) + "\" should be " + std::string(expected) + " but is " +
                 Describe(got) + "; keeping the default");
}

void ReportUnreadable(const std::string& error) {
    Log::Warning("json: cannot read document: " + error);
}

void ReportUnwritable(const std::string& error) {
    Log::Error("json: " + error);
}

bool ParseText(std::string_view text, Json& document, std::string& error) {
    try {
        // When parse throws, the assignment never happens and `document` stays as it was. The
        // exception's text fills `error`, which is what makes the caller's status a failure.
        document = Json::parse(text);
        return true;
    } catch (const Json::exception& e) {
        error = e.what();
    }
    ReportUnreadable(error);
    return false;
}

// Searches depth first and stops at the first bad number. `where` grows on the way down, from ""
// to "levels" to "levels[3]" to "levels[3].time". The search is needed because the library's dump
// writes NaN and infinities as null without reporting an error.
std::string FindUnwritable(const Json& j, const std::string& where) {
    if (j.is_number_float()) {
        const double value = j.get<double>();
        if (std::isfinite(value)) return {};
        return "cannot write \"" + (where.empty() ? std::string("(document)") : where) +
               "\": " + (std::isnan(value) ? "NaN" : "an infinity") + " has no JSON form";
    }
    if (j.is_object()) {
        for (const auto& [name, member] : j.items()) {
            std::string error = FindUnwritable(member, where.empty() ? name : where + "." + name);
            if (!error.empty()) return error;
        }
    } else if (j.is_array()) {
        for (size_t i = 0; i < j.size(); ++i) {
            std::string error = FindUnwritable(j[i], where + "[" + std::to_string(i) + "]");
            if (!error.empty()) return error;
        }
    }
    return {};
}

std::string Dump(const Json& document, int indent) {
    // With the replace handler, bytes that are not valid UTF-8 come out as the replacement
    // character; the default handler would throw. This also lets Describe log any string.
    return document.dump(indent, ' ', false, Json::error_handler_t::replace);
}

bool ReadScalar(const Json& j, int& out) {
    constexpr auto kMin = std::numeric_limits<int>::min();
    constexpr auto kMax = std::numeric_limits<int>::max();
    if (const auto* i = j.get_ptr<const Json::number_integer_t*>()) {
        if (*i < kMin || *i > kMax) return false;
        out = static_cast<int>(*i);
        return true;
    }
    if (const auto* u = j.get_ptr<const Json::number_unsigned_t*>()) {
        if (*u > static_cast<Json::number_unsigned_t>(kMax)) return false;
        out = static_cast<int>(*u);
        return true;
    }
    // Documents written by tools that only know doubles say 3.0 for 3.
    if (const auto* d = j.get_ptr<const Json::number_float_t*>()) {
        // The checks come before the cast because casting a double outside int's range is
        // undefined. Both limits are exact as doubles: 2147483647.0 is taken, 2147483648.0 and 3.5
        // are refused.
        if (std::trunc(*d) != *d || *d < kMin || *d > kMax) return false;
        out = static_cast<int>(*d);
        return true;
    }
    return false;
}

bool ReadScalar(const Json& j, double& out) {
    // Integers count as numbers here, so a document may say 3 for a double or float member.
    if (!j.is_number()) return false;
    out = j.get<double>();
    return true;
}

bool ReadScalar(const Json& j, float& out) {
    double wide = 0;
    if (!ReadScalar(j, wide)) return false;
    // The largest float is written in its shortest form, 3.4028235e+38, which
    // as a double lies a little above it; everything up to halfway to the
    // next power of two rounds to the largest float, and is read as that.
    constexpr double kLargest = std::numeric_limits<float>::max();
    constexpr double kHalfwayPast = 340282356779733661637539395458142568448.0;  // 2^128 - 2^103
    const double size = std::abs(wide);
    // The halfway value itself is refused too: a tie rounds to the even neighbour, 2^128, which a
    // float cannot hold. 1e39 is refused the same way.
    if (size >= kHalfwayPast) return false;
    // Clamped by hand, since converting a double beyond the float range is undefined. copysign
    // keeps the side, so -3.4028235e38 becomes the lowest float.
    out = size > kLargest ? static_cast<float>(std::copysign(kLargest, wide))
                          : static_cast<float>(wide);
    return true;
}

bool ReadScalar(const Json& j, bool& out) {
    // The numbers 0 and 1 are not accepted in place of false and true.
    if (!j.is_boolean()) return false;
    out = j.get<bool>();
    return true;
}

bool ReadScalar(const Json& j, std::string& out) {
    const auto* s = j.get_ptr<const Json::string_t*>();
    if (s == nullptr) return false;
    out = *s;
    return true;
}

Json WriteScalar(int value) {
    return value;
}
Json WriteScalar(double value) {
    return value;
}
Json WriteScalar(bool value) {
    return value;
}
Json WriteScalar(const std::string& value) {
    return value;
}

Json WriteScalar(float value) {
    // Widened directly, 0.1f would be written 0.10000000149011612; the
    // float's own shortest form parsed as a double is written as 0.1.
    std::array<char, 32> text{};
    // to_chars adds no terminator, so `end` is what bounds the text for from_chars. NaN and
    // infinities pass through as "nan" and "inf" and stay what they are, so FindUnwritable still
    // finds them.
    char* end = std::to_chars(text.data(), text.data() + text.size(), value).ptr;
    double widened = value;
    std::from_chars(text.data(), end, widened);
    return widened;
}

}  // namespace engine::json_detail
