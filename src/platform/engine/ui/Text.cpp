/// @file Text.cpp
#include "platform/engine/ui/Text.h"

namespace engine {

// Turns the label's string into styled runs or plain characters; richText decides whether markup
// is parsed or the string passes through unchanged.
std::vector<TextRun> Text::Runs() const {
    const TextStyle base{color, fontSize, bold, false};
    if (!richText) {
        if (text.empty()) return {};
        return {TextRun{text, base}};
    }
    return ParseRichText(text, base);
}

std::string Text::DisplayedText() const {
    return richText ? StripRichText(text) : text;
}

}  // namespace engine
