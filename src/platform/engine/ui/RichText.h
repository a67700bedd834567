/// @file RichText.h
/// The markup texts may carry: <b>, <i>, <color=...>, <size=N>.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/core/Math.h"

namespace engine {

struct TextStyle {
    Color color = Color::white();
    int size = 36;
    bool bold = false;
    bool italic = false;
    bool operator==(const TextStyle&) const = default;
};

/// A stretch of text drawn in one style.
struct TextRun {
    std::string text;
    TextStyle style;
    bool operator==(const TextRun&) const = default;
};

/// Splits marked-up text into runs. Tags: <b>...</b>, <i>...</i>,
/// <color=#RRGGBB>, <color=#RRGGBBAA> or <color=name> (red, green, blue,
/// white, black, yellow, cyan, magenta, grey, orange; quotes allowed) closed
/// by </color>, and <size=N>...</size>. Tags nest; a closing tag closes the
/// innermost open tag and must be of its kind. Anything else that looks like
/// a tag — unknown names, bad values, stray closers — is shown as written,
/// so a typo is visible rather than silently eating text. Unclosed tags run
/// to the end.
std::vector<TextRun> ParseRichText(std::string_view text, const TextStyle& base);
/// The text a player reads, markup removed.
std::string StripRichText(std::string_view text);
/// "#RRGGBB", "#RRGGBBAA" or one of the names above.
std::optional<Color> ParseHtmlColor(std::string_view value);

}  // namespace engine
