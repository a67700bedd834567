/// @file TextLayoutTest.cpp
#include "platform/desktop/TextLayout.h"

#include <gtest/gtest.h>

namespace {

using engine::TextAnchor;
using engine::TextRun;
using engine::TextStyle;

/// Every byte is half the pixel size wide; lines are the pixel size plus 2.
desktop::TextMetrics FakeMetrics() {
    desktop::TextMetrics m;
    m.measure = [](std::string_view t, int px, bool, bool, int& w, int& h) {
        w = static_cast<int>(t.size()) * px / 2;
        h = px;
    };
    m.lineSkip = [](int px, bool) { return px + 2; };
    return m;
}

std::vector<TextRun> Plain(std::string text, int size = 20) {
    return {TextRun{std::move(text), TextStyle{{}, size}}};
}

std::vector<std::string> Texts(const desktop::TextLayout& l) {
    std::vector<std::string> out;
    for (const auto& p : l.pieces) out.push_back(p.text);
    return out;
}

TEST(TextLayout, WrapsWordsAtTheBoxWidthAndKeepsLongWordsWhole) {
    // 10 px a character at size 20.
    const auto l = desktop::LayoutText(Plain("one two three fourteenchars x"), 1, 95, 200,
                                       TextAnchor::UpperLeft, FakeMetrics());
    // A width of 95 holds nine characters. "one two" takes 70, and adding " three" would need 130,
    // so it wraps and the space at the break is dropped. "fourteenchars" needs 130 and stays whole
    // on a line of its own. Four lines of 22 give the height of 88.
    EXPECT_EQ(Texts(l), (std::vector<std::string>{"one two", "three", "fourteenchars", "x"}));
    EXPECT_FLOAT_EQ(l.pieces[1].y, 24);  // second 22 px line, bottom-aligned
    EXPECT_FLOAT_EQ(l.height, 88);
}

TEST(TextLayout, AlignsEachLineAndTheBlock) {
    struct Case {
        TextAnchor anchor;
        float x, y;
    };
    // "ab" is 20 px wide and 22 px tall in a 100 x 60 box.
    for (const Case& c : {Case{TextAnchor::UpperLeft, 0, 0}, Case{TextAnchor::MiddleCenter, 40, 19},
                          Case{TextAnchor::LowerRight, 80, 38}}) {
        // Centred, x is (100 - 20) / 2 = 40 and y is (60 - 22) / 2 = 19; at the lower right they
        // are 100 - 20 = 80 and 60 - 22 = 38.
        const auto l = desktop::LayoutText(Plain("ab"), 1, 100, 60, c.anchor, FakeMetrics());
        ASSERT_EQ(l.pieces.size(), 1u);
        EXPECT_FLOAT_EQ(l.pieces[0].x, c.x);
        EXPECT_FLOAT_EQ(l.pieces[0].y, c.y + 2);  // bottom-aligned in its 22 px line
    }
}

TEST(TextLayout, StyledRunsShareALineAndBreakOnNewlines) {
    std::vector<TextRun> runs = {TextRun{"Level ", TextStyle{{}, 20, true}},
                                 TextRun{"12\nnext", TextStyle{{1, 0, 0, 1}, 40}}};
    // The scale of 0.5 turns sizes 20 and 40 into 10 and 20. "Level " has six characters of 5 px,
    // its trailing space included, so "12" starts at x 30.
    const auto l = desktop::LayoutText(runs, 0.5f, 500, 100, TextAnchor::UpperLeft, FakeMetrics());
    ASSERT_EQ(Texts(l), (std::vector<std::string>{"Level ", "12", "next"}));
    EXPECT_EQ(l.pieces[0].pixelSize, 10);
    EXPECT_EQ(l.pieces[1].pixelSize, 20);
    EXPECT_FLOAT_EQ(l.pieces[1].x, 30);
    // Pieces of different heights on one line share their bottom edge, not their top.
    EXPECT_FLOAT_EQ(l.pieces[0].y + l.pieces[0].height, l.pieces[1].y + l.pieces[1].height);
    EXPECT_GT(l.pieces[2].y, l.pieces[1].y);
}

}  // namespace
