/// @file TextLayout.cpp
#include "platform/desktop/TextLayout.h"

#include <algorithm>
#include <cmath>

namespace desktop {
namespace {

using engine::TextAnchor;
using engine::TextRun;

// Breaks styled runs into lines and places the pieces in a box. Builder::Build cuts each run into
// words with their trailing spaces, AddWord collects them as segments in line_ and wraps when the
// next word does not fit, and EndLine measures the segments and turns them into pieces with x
// counted from the line's start. LayoutText then knows the total height and moves each line by its
// share of the free space. Sizes come from the caller's TextMetrics, in pixels.
struct Segment {
    std::size_t run;
    std::string text;
};

// Rounds to the nearest pixel and never below 1: size 30 at 1.25 is 37.5 and becomes 38.
int PixelSize(const TextRun& run, float pixelsPerUnit) {
    return std::max(
        1, static_cast<int>(std::lround(static_cast<float>(run.style.size) * pixelsPerUnit)));
}

// Part of the free width put left of the line, 0 for the left anchors.
float HorizontalShare(TextAnchor a) {
    switch (a) {
        case TextAnchor::UpperCenter:
        case TextAnchor::MiddleCenter:
        case TextAnchor::LowerCenter:
            return 0.5f;
        case TextAnchor::UpperRight:
        case TextAnchor::MiddleRight:
        case TextAnchor::LowerRight:
            return 1.f;
        default:
            return 0.f;
    }
}

float VerticalShare(TextAnchor a) {
    switch (a) {
        case TextAnchor::MiddleLeft:
        case TextAnchor::MiddleCenter:
        case TextAnchor::MiddleRight:
            return 0.5f;
        case TextAnchor::LowerLeft:
        case TextAnchor::LowerCenter:
        case TextAnchor::LowerRight:
            return 1.f;
        default:
            return 0.f;
    }
}

class Builder {
public:
    Builder(const std::vector<TextRun>& runs, float ppu, float boxWidth, const TextMetrics& m)
        : runs_(runs), ppu_(ppu), boxWidth_(boxWidth), m_(m) {}

    // For "a  b\nc" the words are "a" with two spaces, "b", then a line end and "c". Leading
    // spaces give an empty word with spaces behind it.
    void Build() {
        for (std::size_t r = 0; r < runs_.size(); ++r) {
            const std::string& t = runs_[r].text;
            std::size_t i = 0;
            while (i < t.size()) {
                if (t[i] == '\n') {
                    EndLine(r);
                    ++i;
                    continue;
                }
                std::size_t end = i;
                while (end < t.size() && t[end] != ' ' && t[end] != '\n') ++end;
                std::size_t spaces = end;
                while (spaces < t.size() && t[spaces] == ' ') ++spaces;
                AddWord(r, t.substr(i, end - i), t.substr(end, spaces - end));
                i = spaces;
            }
        }
        // Closes the last open line, or adds one blank line if all runs are empty; a trailing
        // newline adds no further line.
        if (!line_.empty() || lines_.empty()) EndLine(runs_.empty() ? 0 : runs_.size() - 1);
    }

    struct Line {
        std::vector<TextPiece> pieces;
        float width = 0;
        float height = 0;
    };
    std::vector<Line>& lines() { return lines_; }

private:
    int Width(std::size_t run, std::string_view text) const {
        int w = 0, h = 0;
        const auto& s = runs_[run].style;
        m_.measure(text, PixelSize(runs_[run], ppu_), s.bold, s.italic, w, h);
        return w;
    }

    void AddWord(std::size_t run, const std::string& word, const std::string& trailing) {
        const float wordWidth = static_cast<float>(Width(run, word));
        // Trailing spaces do not count towards the fit, and half a pixel is forgiven: in a box of
        // 100 at x 60, a word of 40 stays and one of 41 wraps.
        if (!line_.empty() && x_ + wordWidth > boxWidth_ + 0.5f) {
            TrimLineEnd();
            EndLine(run);
        }
        // Words of one run join into one segment, so they become one piece and one texture.
        if (!line_.empty() && line_.back().run == run)
            line_.back().text += word + trailing;
        else
            line_.push_back({run, word + trailing});
        x_ += static_cast<float>(Width(run, word + trailing));
    }

    void TrimLineEnd() {
        if (line_.empty()) return;
        std::string& t = line_.back().text;
        while (!t.empty() && t.back() == ' ') t.pop_back();
    }

    void EndLine(std::size_t fallbackRun) {
        TrimLineEnd();
        Line line;
        for (Segment& seg : line_) {
            if (seg.text.empty()) continue;
            const TextRun& run = runs_[seg.run];
            TextPiece p;
            p.style = run.style;
            p.pixelSize = PixelSize(run, ppu_);
            // Measured again as a whole; the sum in x_ only serves the wrap test.
            m_.measure(seg.text, p.pixelSize, run.style.bold, run.style.italic, p.width, p.height);
            p.x = line.width;
            p.text = std::move(seg.text);
            line.width += static_cast<float>(p.width);
            line.height =
                std::max(line.height, static_cast<float>(m_.lineSkip(p.pixelSize, run.style.bold)));
            line.pieces.push_back(std::move(p));
        }
        // A blank line has no piece to give it a height, so it takes the line skip of the run that
        // ended it.
        if (line.pieces.empty() && !runs_.empty()) {
            const TextRun& run = runs_[std::min(fallbackRun, runs_.size() - 1)];
            line.height = static_cast<float>(m_.lineSkip(PixelSize(run, ppu_), run.style.bold));
        }
        lines_.push_back(std::move(line));
        line_.clear();
        x_ = 0;
    }

    const std::vector<TextRun>& runs_;
    float ppu_;
    float boxWidth_;
    const TextMetrics& m_;
    std::vector<Segment> line_;
    float x_ = 0;
    std::vector<Line> lines_;
};

}  // namespace

TextLayout LayoutText(const std::vector<TextRun>& runs, float pixelsPerUnit, float boxWidth,
                      float boxHeight, TextAnchor alignment, const TextMetrics& metrics) {
    TextLayout out;
    if (runs.empty()) return out;
    Builder builder(runs, pixelsPerUnit, boxWidth, metrics);
    builder.Build();
    auto& lines = builder.lines();
    for (const auto& line : lines) {
        out.height += line.height;
        out.width = std::max(out.width, line.width);
    }
    // Text 140 high in a box of 100 starts at 0, -20 or -40 for upper, middle and lower.
    float y = (boxHeight - out.height) * VerticalShare(alignment);
    const float hShare = HorizontalShare(alignment);
    for (auto& line : lines) {
        const float x = (boxWidth - line.width) * hShare;
        for (TextPiece& p : line.pieces) {
            p.x += x;
            // Bottoms meet, so a larger <size> word shares the line's baseline.
            p.y = y + line.height - static_cast<float>(p.height);
            out.pieces.push_back(std::move(p));
        }
        y += line.height;
    }
    return out;
}

}  // namespace desktop
