/// @file TextResources.h
/// Text files compiled into the executable (assets/ at build time), found
/// by name wherever the executable runs.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace engine {

class TextResources {
public:
    /// The resource's text, or nothing when there is none of that name.
    static std::optional<std::string> Load(std::string_view name);
    /// Replaces a resource for this process (tests); nothing = as if absent.
    static void Override(std::string_view name, std::optional<std::string> text);
    /// Drops every override.
    static void ClearOverrides();
};

namespace detail {
struct EmbeddedText {
    std::string_view name;
    std::string_view text;
};
/// Generated at build time from the assets folder.
std::span<const EmbeddedText> EmbeddedTextResources();
}  // namespace detail

}  // namespace engine
