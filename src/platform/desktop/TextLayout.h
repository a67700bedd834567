/// @file TextLayout.h
/// Lays styled runs out in a box: word wrap at the box width, explicit line
/// breaks, alignment, and lines of mixed sizes sharing a baseline.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/ui/RichText.h"
#include "platform/engine/ui/Text.h"

namespace desktop {

/// How big a string is in one style, in pixels.
struct TextMetrics {
    /// Width and height of `text` at `pixelSize`.
    std::function<void(std::string_view text, int pixelSize, bool bold, bool italic, int& w,
                       int& h)>
        measure;
    std::function<int(int pixelSize, bool bold)> lineSkip;
};

/// One stretch drawn as one texture; x, y is its top-left corner in pixels
/// from the top-left of the box (y down).
struct TextPiece {
    std::string text;
    engine::TextStyle style;
    int pixelSize = 0;
    float x = 0, y = 0;
    int width = 0, height = 0;
};

struct TextLayout {
    std::vector<TextPiece> pieces;
    float width = 0, height = 0;
};

/// Lays `runs` out in a box of `boxWidth` x `boxHeight` pixels; a run of
/// style size S is drawn at S x `pixelsPerUnit` pixels. Words longer than a
/// line stay whole on a line of their own; text taller than the box
/// overflows evenly (middle), downwards (upper) or upwards (lower).
TextLayout LayoutText(const std::vector<engine::TextRun>& runs, float pixelsPerUnit, float boxWidth,
                      float boxHeight, engine::TextAnchor alignment, const TextMetrics& metrics);

}  // namespace desktop
