/// @file JsonRecord.h
/// Reading JSON documents onto records by member name, and writing records back.
#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/json/JsonField.h"

namespace engine {

/// Outcome of reading a whole document.
struct JsonStatus {
    /// Empty when the text was read; otherwise why it could not be.
    std::string error;

    bool ok() const { return error.empty(); }
};

/// A record read from a document, with the status of the read. When the read
/// failed, `value` holds the record's defaults.
template <class T>
struct JsonResult {
    T value{};
    std::string error;

    bool ok() const { return error.empty(); }
};

namespace json_detail {

using Json = nlohmann::json;

/// Where a value sits in the document, for log lines ("levels[3].target").
/// Built on the stack while descending, so it costs nothing unless a line is logged.
struct Path {
    const Path* parent = nullptr;
    std::string_view name;  // empty for an array element
    size_t index = 0;
};

std::string Render(const Path* path);
void ReportWrongType(const Path* path, std::string_view expected, const Json& got);
void ReportUnreadable(const std::string& error);
void ReportUnwritable(const std::string& error);
bool ParseText(std::string_view text, Json& document, std::string& error);
std::string Dump(const Json& document, int indent);
/// Why `j` cannot be written as JSON (a NaN or an infinity somewhere, named
/// by its place in the document); empty when it can.
std::string FindUnwritable(const Json& j, const std::string& where);

// Each returns false, leaving `out` alone, when `j` cannot be taken as that type.
bool ReadScalar(const Json& j, int& out);
bool ReadScalar(const Json& j, float& out);
bool ReadScalar(const Json& j, double& out);
bool ReadScalar(const Json& j, bool& out);
bool ReadScalar(const Json& j, std::string& out);

Json WriteScalar(int value);
Json WriteScalar(float value);
Json WriteScalar(double value);
Json WriteScalar(bool value);
Json WriteScalar(const std::string& value);

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <class T>
concept Scalar = std::is_same_v<T, int> || std::is_same_v<T, float> || std::is_same_v<T, double> ||
    std::is_same_v<T, bool> || std::is_same_v<T, std::string>;

template <class T>
constexpr std::string_view TypeName() {
    if constexpr (JsonRecord<T>)
        return "object";
    else if constexpr (IsVector<T>::value)
        return "array";
    else if constexpr (std::is_same_v<T, int>)
        return "int";
    else if constexpr (std::is_same_v<T, float>)
        return "float";
    else if constexpr (std::is_same_v<T, double>)
        return "double";
    else if constexpr (std::is_same_v<T, bool>)
        return "bool";
    else
        return "string";
}

template <class T>
void ReadValue(const Json& j, T& out, const Path* path);

template <class Record, class Field>
void ReadMember(const Json& object, Record& record, const Field& field, const Path* path) {
    auto it = object.find(field.name);
    if (it == object.end()) return;  // the record's own default stands
    Path member{path, field.name, 0};
    ReadValue(*it, record.*field.member, &member);
}

/// Fills `out` from `j`. A value of the wrong type leaves `out` as it was
/// and logs a line naming where it is; nested members are handled the same
/// way one by one, so one bad member never costs the others.
template <class T>
void ReadValue(const Json& j, T& out, const Path* path) {
    if constexpr (JsonRecord<T>) {
        if (!j.is_object()) return ReportWrongType(path, TypeName<T>(), j);
        std::apply([&](const auto&... field) { (ReadMember(j, out, field, path), ...); },
                   T::Fields());
    } else if constexpr (IsVector<T>::value) {
        using Element = typename T::value_type;
        if (!j.is_array()) return ReportWrongType(path, TypeName<T>(), j);
        T elements;
        elements.reserve(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            // A bad element becomes a default one rather than being dropped, so
            // the elements after it keep their positions (level N stays level N).
            Element element{};
            Path at{path, {}, i};
            ReadValue(j[i], element, &at);
            elements.push_back(std::move(element));
        }
        out = std::move(elements);
    } else {
        static_assert(Scalar<T>,
                      "a JSON record member must be int, float, double, bool, "
                      "std::string, a record with Fields(), or a std::vector of those");
        if (!ReadScalar(j, out)) ReportWrongType(path, TypeName<T>(), j);
    }
}

template <class T>
bool HasKind(const Json& j) {
    if constexpr (JsonRecord<T>)
        return j.is_object();
    else if constexpr (IsVector<T>::value)
        return j.is_array();
    else {
        T probe{};
        return ReadScalar(j, probe);
    }
}

}  // namespace json_detail

/// Fills `record` from an already parsed document. Members the document does
/// not name keep their current values; members it names with the wrong type
/// keep them too, with a log line naming the member; unknown members are ignored.
template <class T>
void ApplyJson(const nlohmann::json& document, T& record) {
    json_detail::ReadValue(document, record, nullptr);
}

/// Parses `text` and fills `record` from it as ApplyJson does. Malformed text,
/// or a document whose top level is not what `T` needs (an object for a
/// record), leaves `record` untouched and comes back as a failed status,
/// which is also logged.
template <class T>
JsonStatus ReadJson(std::string_view text, T& record) {
    JsonStatus status;
    nlohmann::json document;
    if (!json_detail::ParseText(text, document, status.error)) return status;
    if (!json_detail::HasKind<T>(document)) {
        status.error = "expected " + std::string(json_detail::TypeName<T>()) +
                       " at the top level, got " + document.type_name();
        json_detail::ReportUnreadable(status.error);
        return status;
    }
    ApplyJson(document, record);
    return status;
}

/// Reads a fresh `T` (starting from its defaults) from `text`.
template <class T>
JsonResult<T> ParseJson(std::string_view text) {
    JsonResult<T> result;
    result.error = ReadJson(text, result.value).error;
    return result;
}

/// The document for `value`: records become objects with one member per field.
template <class T>
nlohmann::json ToJson(const T& value) {
    if constexpr (JsonRecord<T>) {
        nlohmann::json object = nlohmann::json::object();
        std::apply(
            [&](const auto&... field) {
                ((object[std::string(field.name)] = ToJson(value.*field.member)), ...);
            },
            T::Fields());
        return object;
    } else if constexpr (json_detail::IsVector<T>::value) {
        nlohmann::json array = nlohmann::json::array();
        for (const auto& element : value) {
            array.push_back(ToJson(static_cast<const typename T::value_type&>(element)));
        }
        return array;
    } else {
        static_assert(json_detail::Scalar<T>, "unsupported JSON record member type");
        return json_detail::WriteScalar(value);
    }
}

/// `value` as JSON text; `indent` < 0 writes one line. Object members come
/// out sorted by name. Floats are written in their shortest exact form, so
/// every written value reads back equal. NaN and infinities, which JSON
/// cannot hold, are refused: the result then carries no text and an error
/// naming the member (also logged).
template <class T>
JsonResult<std::string> WriteJson(const T& value, int indent = -1) {
    JsonResult<std::string> result;
    const nlohmann::json document = ToJson(value);
    result.error = json_detail::FindUnwritable(document, "");
    if (result.error.empty())
        result.value = json_detail::Dump(document, indent);
    else
        json_detail::ReportUnwritable(result.error);
    return result;
}

}  // namespace engine
