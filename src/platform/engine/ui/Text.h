/// @file Text.h
/// A label on a canvas, optionally with rich-text markup.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/RichText.h"

namespace engine {

/// Where the text sits in its rectangle.
// clang-format off
enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight
};
// clang-format on

class Text : public Graphic {
public:
    std::string text;
    int fontSize = 36;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool bold = false;
    /// When set, markup in `text` is read as styling (see ParseRichText);
    /// otherwise it is shown as written.
    bool richText = true;

    /// The runs to draw, in the text's own colour, size and boldness where
    /// the markup does not say otherwise. Alpha is left to the renderer
    /// (EffectiveAlpha).
    std::vector<TextRun> Runs() const;
    /// The characters a player reads.
    std::string DisplayedText() const;
};

}  // namespace engine
