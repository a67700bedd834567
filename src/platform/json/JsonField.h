/// @file JsonField.h
/// How a record names its members for JSON documents.
#pragma once

#include <string_view>
#include <tuple>

namespace engine {

/// One member of `Record` and the document member name that fills it.
template <class Record, class Member>
struct JsonField {
    std::string_view name;
    Member Record::*member;
};

/// Names a member for the JSON mapping: `Field("time", &LevelData::time)`.
template <class Record, class Member>
constexpr JsonField<Record, Member> Field(std::string_view name, Member Record::*member) {
    return {name, member};
}

/// A record is a plain struct that lists its members once, in a static
/// `Fields()`; its field initialisers are the defaults for anything a
/// document leaves out:
///
///     struct LevelData {
///         int time = 60;
///         int target = 30;
///         static constexpr auto Fields() {
///             return std::tuple{Field("time", &LevelData::time),
///                               Field("target", &LevelData::target)};
///         }
///     };
///
/// Members may be int, float, double, bool, std::string, other records, and
/// std::vector of any of these.
template <class T>
concept JsonRecord = requires {
    std::tuple_size<decltype(T::Fields())>::value;
};

}  // namespace engine
