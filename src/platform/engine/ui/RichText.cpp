/// @file RichText.cpp
#include "platform/engine/ui/RichText.h"

#include <array>
#include <charconv>
#include <utility>

namespace engine {
namespace {

// Turns marked-up text into styled runs in a single pass. ParseRichText gathers plain characters
// in a buffer and keeps the open tags on a stack; an accepted tag first flushes the buffer under
// the tags open so far and then changes the stack. ParseTag judges only how a tag is written and
// leaves the nesting check to its caller. StripRichText runs the same parser and joins the text,
// so both agree on what counts as markup.
enum class TagKind { Bold, Italic, Color, Size };

struct OpenTag {
    TagKind kind;
    Color color;
    int size = 0;
};

struct NamedColor {
    std::string_view name;
    Color color;
};

constexpr std::array<NamedColor, 11> kNamedColors = {{
    {"red", {1, 0, 0, 1}},
    {"green", {0, 0.5f, 0, 1}},
    {"blue", {0, 0, 1, 1}},
    {"white", {1, 1, 1, 1}},
    {"black", {0, 0, 0, 1}},
    {"yellow", {1, 0.92f, 0.016f, 1}},
    {"cyan", {0, 1, 1, 1}},
    {"magenta", {1, 0, 1, 1}},
    {"grey", {0.5f, 0.5f, 0.5f, 1}},
    {"gray", {0.5f, 0.5f, 0.5f, 1}},
    {"orange", {1, 0.65f, 0, 1}},
}};

std::string_view Unquote(std::string_view v) {
    // The size check keeps a lone quote character from being taken as both the opening and the
    // closing one.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

std::optional<int> ParseHexByte(std::string_view two) {
    int value = 0;
    auto [end, ec] = std::from_chars(two.data(), two.data() + two.size(), value, 16);
    // The whole piece must be consumed, so "1G" fails rather than reading as 1.
    if (ec != std::errc{} || end != two.data() + two.size()) return std::nullopt;
    return value;
}

/// Reads the tag body (between '<' and '>'); empty when it is not a tag we know.
std::optional<std::pair<bool, OpenTag>> ParseTag(std::string_view body) {
    const bool closing = !body.empty() && body.front() == '/';
    if (closing) body.remove_prefix(1);
    std::string_view name = body, value;
    if (size_t eq = body.find('='); eq != std::string_view::npos) {
        name = body.substr(0, eq);
        value = Unquote(body.substr(eq + 1));
    }
    OpenTag tag{};
    if (name == "b" || name == "i") {
        // The '=' is searched for as well because "<b=>" leaves the value empty and would
        // otherwise pass as a plain bold tag.
        if (!value.empty() || body.find('=') != std::string_view::npos) return std::nullopt;
        tag.kind = name == "b" ? TagKind::Bold : TagKind::Italic;
    } else if (name == "color") {
        tag.kind = TagKind::Color;
        if (!closing) {
            auto c = ParseHtmlColor(value);
            if (!c) return std::nullopt;
            tag.color = *c;
        } else if (!value.empty()) {
            return std::nullopt;
        }
    } else if (name == "size") {
        tag.kind = TagKind::Size;
        if (!closing) {
            int n = 0;
            auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
            // Trailing characters fail the tag, so "12px" is refused, as are zero and negative
            // sizes.
            if (ec != std::errc{} || end != value.data() + value.size() || n <= 0)
                return std::nullopt;
            tag.size = n;
        } else if (!value.empty()) {
            return std::nullopt;
        }
    } else {
        return std::nullopt;
    }
    return std::pair{closing, tag};
}

TextStyle StyleOf(const TextStyle& base, const std::vector<OpenTag>& open) {
    TextStyle s = base;
    // Runs from the outermost tag to the innermost, so the inner colour or size wins. Rebuilding
    // from the base means that popping a tag brings back the enclosing style with no saved state.
    for (const OpenTag& t : open) {
        switch (t.kind) {
            case TagKind::Bold:
                s.bold = true;
                break;
            case TagKind::Italic:
                s.italic = true;
                break;
            case TagKind::Color:
                s.color = t.color;
                break;
            case TagKind::Size:
                s.size = t.size;
                break;
        }
    }
    return s;
}

}  // namespace

std::optional<Color> ParseHtmlColor(std::string_view value) {
    if (!value.empty() && value.front() == '#') {
        std::string_view hex = value.substr(1);
        if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
        // Alpha starts at 1 and is overwritten only when eight digits supply a fourth byte; "80"
        // there gives 128 / 255, about 0.5.
        std::array<float, 4> c{0, 0, 0, 1};
        for (size_t i = 0; i * 2 < hex.size(); ++i) {
            auto byte = ParseHexByte(hex.substr(i * 2, 2));
            if (!byte) return std::nullopt;
            c[i] = static_cast<float>(*byte) / 255.f;
        }
        return Color{c[0], c[1], c[2], c[3]};
    }
    // Names must match exactly, including case, so "Red" is not found.
    for (const NamedColor& n : kNamedColors)
        if (n.name == value) return n.color;
    return std::nullopt;
}

std::vector<TextRun> ParseRichText(std::string_view text, const TextStyle& base) {
    std::vector<TextRun> runs;
    std::vector<OpenTag> open;
    std::string pending;
    // Has to run before the tag stack changes, since the style of the buffered text is taken from
    // the tags open at that moment.
    auto flush = [&] {
        if (pending.empty()) return;
        TextStyle style = StyleOf(base, open);
        // Joins neighbours of equal style: "a<b></b>b" comes out as the single run "ab", because
        // the empty bold stretch adds no run.
        if (!runs.empty() && runs.back().style == style) {
            runs.back().text += pending;
        } else {
            runs.push_back({std::move(pending), style});
        }
        // A moved-from string has an unspecified value, so it is cleared before being filled
        // again.
        pending.clear();
    };

    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<') {
            size_t close = text.find('>', i + 1);
            if (close != std::string_view::npos) {
                auto tag = ParseTag(text.substr(i + 1, close - i - 1));
                if (tag) {
                    auto [closing, t] = *tag;
                    if (!closing) {
                        flush();
                        open.push_back(t);
                        i = close + 1;
                        continue;
                    }
                    // Only the innermost tag can be closed: in "<b><i>x</b>" the closer meets the
                    // italic tag, stays in the text as written and leaves both tags open.
                    if (!open.empty() && open.back().kind == t.kind) {
                        flush();
                        open.pop_back();
                        i = close + 1;
                        continue;
                    }
                }
            }
        }
        // Only one character is taken even after a failed tag, so in "1 < 2 <b>x</b>" the first
        // '<' becomes text and the scan still reaches the real tag.
        pending += text[i];
        ++i;
    }
    flush();
    return runs;
}

std::string StripRichText(std::string_view text) {
    std::string out;
    for (const TextRun& run : ParseRichText(text, TextStyle{})) out += run.text;
    return out;
}

}  // namespace engine
