/// @file SpriteIcons.cpp
#include "platform/desktop/SpriteIcons.h"

#include <array>
#include <cctype>
#include <cmath>
#include <vector>

#include "platform/desktop/CanvasPainter.h"
#include "platform/desktop/TileSymbols.h"

namespace desktop {
namespace {

using engine::Color;
using engine::FillMethod;
using engine::Rect;
using engine::Vector2;

// Upper limit on the words taken from one name. SplitWords drops later ones, so a keyword in ninth
// place has no effect.
constexpr std::size_t kMaxWords = 8;

/// Splits "btnSettings_Icon2" into "btn", "Settings", "Icon" (digits and
/// punctuation separate words; a capital after a lower-case letter starts one).
std::size_t SplitWords(std::string_view s, std::array<std::string_view, kMaxWords>& out) {
    // `start` marks where the current word begins. The results are views into `s`, so they are
    // valid only while the caller's name is.
    std::size_t count = 0, start = 0;
    auto flush = [&](std::size_t end) {
        // An empty stretch, as between two underscores, adds no word. `start` still moves on when
        // the array is full, so scanning stays in step.
        if (end > start && count < kMaxWords) out[count++] = s.substr(start, end - start);
        start = end;
    };
    for (std::size_t i = 0; i < s.size(); ++i) {
        // The cast matters: the cctype functions are undefined for negative values, which a plain
        // char can hold for non-ASCII bytes.
        const auto ch = static_cast<unsigned char>(s[i]);
        if (!std::isalpha(ch)) {
            flush(i);
            // Skips the separator itself. In "btnSettings_Icon2" the underscore at 11 closes
            // "Settings" and the next word starts at 12.
            start = i + 1;
            continue;
        }
        // Needs a lower-case letter just before the capital, so a run of capitals stays whole:
        // "HUDIcon" is one word, while "hudIcon" gives two. Testing i > start also keeps s[i - 1]
        // inside the current word.
        if (i > start && std::isupper(ch) && std::islower(static_cast<unsigned char>(s[i - 1])))
            flush(i);
    }
    // Closes a word that runs to the end of the name; after a trailing digit or underscore there
    // is nothing left to add.
    flush(s.size());
    return count;
}

// Ignores case on one side only: `a` is lowered and `b` is compared as it stands, so `b` must
// already be lower case.
bool SameWord(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != b[i]) return false;
    return true;
}

// One keyword and the kind it selects. The word must be written in lower case for SameWord to
// match it.
struct WordKind {
    std::string_view word;
    SpriteKind kind;
};

// Icon words win over panel words: "CoinButton" is a coin.
constexpr WordKind kIconWords[] = {
    {"symbol", SpriteKind::TileSymbol},
    {"coin", SpriteKind::Coin},
    {"coins", SpriteKind::Coin},
    {"cash", SpriteKind::Coin},
    {"money", SpriteKind::Coin},
    {"gold", SpriteKind::Coin},
    {"hexagon", SpriteKind::Hexagon},
    {"hex", SpriteKind::Hexagon},
    {"tile", SpriteKind::Hexagon},
    {"star", SpriteKind::Star},
    {"stars", SpriteKind::Star},
    {"lock", SpriteKind::Lock},
    {"locked", SpriteKind::Lock},
    {"padlock", SpriteKind::Lock},
    {"hammer", SpriteKind::Hammer},
    {"swipe", SpriteKind::Swipe},
    {"reset", SpriteKind::Reset},
    {"refresh", SpriteKind::Reset},
    {"restart", SpriteKind::Reset},
    {"retry", SpriteKind::Reset},
    {"replay", SpriteKind::Reset},
    {"shuffle", SpriteKind::Reset},
    {"gear", SpriteKind::Gear},
    {"settings", SpriteKind::Gear},
    {"setting", SpriteKind::Gear},
    {"cog", SpriteKind::Gear},
    {"ad", SpriteKind::AdSign},
    {"ads", SpriteKind::AdSign},
    {"video", SpriteKind::AdSign},
    {"advert", SpriteKind::AdSign},
    {"arrow", SpriteKind::Arrow},
    {"next", SpriteKind::Arrow},
    {"back", SpriteKind::Arrow},
    {"hand", SpriteKind::Hand},
    {"finger", SpriteKind::Hand},
    {"pointer", SpriteKind::Hand},
    {"tap", SpriteKind::Hand},
    {"close", SpriteKind::Close},
    {"cross", SpriteKind::Close},
    {"exit", SpriteKind::Close},
    {"check", SpriteKind::Check},
    {"tick", SpriteKind::Check},
    {"ok", SpriteKind::Check},
    {"plus", SpriteKind::Plus},
    {"add", SpriteKind::Plus},
    {"play", SpriteKind::Play},
    {"pause", SpriteKind::Pause},
    {"heart", SpriteKind::Heart},
    {"life", SpriteKind::Heart},
    {"clock", SpriteKind::Clock},
    {"timer", SpriteKind::Clock},
    {"time", SpriteKind::Clock},
    {"music", SpriteKind::Music},
    {"note", SpriteKind::Music},
    {"sound", SpriteKind::Sound},
    {"speaker", SpriteKind::Sound},
    {"audio", SpriteKind::Sound},
    {"volume", SpriteKind::Sound},
    {"vibration", SpriteKind::Vibration},
    {"vibrate", SpriteKind::Vibration},
    {"haptic", SpriteKind::Vibration},
    {"home", SpriteKind::Home},
    {"house", SpriteKind::Home},
    {"gift", SpriteKind::Gift},
    {"chest", SpriteKind::Gift},
    {"treasure", SpriteKind::Gift},
    {"reward", SpriteKind::Gift},
    {"trophy", SpriteKind::Trophy},
    {"cup", SpriteKind::Trophy},
    {"crown", SpriteKind::Trophy},
    {"shop", SpriteKind::Shop},
    {"store", SpriteKind::Shop},
    {"cart", SpriteKind::Shop},
    {"glow", SpriteKind::Glow},
    {"flare", SpriteKind::Glow},
};

// A second choice, looked up only when no word of the name is in kIconWords: "ballCoin" is a coin
// although "ball" comes first.
constexpr WordKind kShapeWords[] = {
    {"circle", SpriteKind::Circle}, {"round", SpriteKind::Circle},  {"dot", SpriteKind::Circle},
    {"knob", SpriteKind::Circle},   {"handle", SpriteKind::Circle}, {"ball", SpriteKind::Circle},
    {"shine", SpriteKind::Glow},    {"light", SpriteKind::Glow},    {"shadow", SpriteKind::Shadow},
};

// Multiplies channel by channel, so a white opaque tint leaves an icon's own palette unchanged and
// the tint's alpha fades it.
Color Mul(const Color& a, const Color& b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}
// Scales the colour but not the alpha, so a darker layer is as opaque as the one it goes with.
Color Shade(const Color& c, float k) {
    return {c.r * k, c.g * k, c.b * k, c.a};
}
// Moves each channel the fraction `k` of the way to white, so inputs within 0..1 cannot overshoot:
// 0.5 with k = 0.18 becomes 0.59. Alpha is kept.
Color Lighten(const Color& c, float k) {
    return {c.r + (1 - c.r) * k, c.g + (1 - c.g) * k, c.b + (1 - c.b) * k, c.a};
}
// Unpacks 0xRRGGBB: 0xFFC531 gives 255, 197 and 49, or about 1, 0.77 and 0.19. Alpha comes
// separately.
constexpr Color Rgb(int hex, float a = 1) {
    return {static_cast<float>((hex >> 16) & 0xff) / 255.f,
            static_cast<float>((hex >> 8) & 0xff) / 255.f, static_cast<float>(hex & 0xff) / 255.f,
            a};
}

/// Maps unit coordinates (-0.5..0.5 across the icon's square) to canvas units.
struct Frame {
    Vector2 c;
    float s;
    // Moves a point only. Lengths such as radii and stroke widths have to be multiplied by `s` at
    // the call.
    Vector2 operator()(float u, float v) const { return {c.x + u * s, c.y + v * s}; }
};

// Uses the shorter side, so icons keep their proportions and stay centred: a 200 by 100 rectangle
// gives a square of side 100.
Frame IconFrame(const Rect& r) {
    return {r.center(), std::min(r.width, r.height)};
}

// Starts at 90 degrees, which is straight up because y grows upwards here, so the hexagon stands
// on a corner. The points run counter-clockwise.
void HexagonPoints(Vector2 c, float radius, std::array<Vector2, 6>& out) {
    for (int i = 0; i < 6; ++i) {
        const float a = (90.f + 60.f * static_cast<float>(i)) * engine::kDeg2Rad;
        out[static_cast<std::size_t>(i)] = {c.x + std::cos(a) * radius, c.y + std::sin(a) * radius};
    }
}

// Ten points 36 degrees apart: even ones lie on the outer radius, odd ones on the inner, giving
// five tips with the first at the top. The outline is concave, so callers fill it with
// FillStarShaped from its centre.
void StarPoints(Vector2 c, float outer, float inner, std::array<Vector2, 10>& out) {
    for (int i = 0; i < 10; ++i) {
        const float a = (90.f + 36.f * static_cast<float>(i)) * engine::kDeg2Rad;
        const float r = i % 2 == 0 ? outer : inner;
        out[static_cast<std::size_t>(i)] = {c.x + std::cos(a) * r, c.y + std::sin(a) * r};
    }
}

// The corner radius follows the shorter side, so a 200 by 60 panel gets 13.2. DrawSprite uses the
// same 0.22 for a radially filled panel, and the two must agree for the shape to match.
void Panel(CanvasPainter& p, const Rect& r, const Color& tint) {
    const float radius = std::min(r.width, r.height) * 0.22f;
    // The two colours are a slightly lighter and a slightly darker version of the tint, which
    // gives a gentle gradient.
    p.FillRoundedRect(r, radius, Lighten(tint, 0.08f), Shade(tint, 0.93f));
    // A soft inner light along the top edge gives panels a little depth.
    if (r.height * p.pixelsPerUnit() > 24) {
        // The inset is at most 6% of either side, so the light rectangle keeps a positive size: at
        // least 0.39 of the height and 0.88 of the width.
        const float inset = std::min(r.width, r.height) * 0.06f;
        const Rect top{r.x + inset, r.y + r.height * 0.55f, r.width - 2 * inset,
                       r.height * 0.45f - inset};
        // Both whites are scaled or zero in alpha, so the light fades along with a translucent
        // panel.
        p.FillRoundedRect(top, radius * 0.8f, Color{1, 1, 1, 0.16f * tint.a}, Color{1, 1, 1, 0.f});
    }
}

// Layers are painted back to front. The darkest disc sits 0.03 lower than the next one of equal
// size, so only a thin crescent of it shows as the coin's lower edge.
void CoinIcon(CanvasPainter& p, const Frame& f, const Color& tint) {
    p.FillCircle(f(0, -0.03f), 0.47f * f.s, Mul(Rgb(0xC77A12), tint));
    p.FillCircle(f(0, 0), 0.47f * f.s, Mul(Rgb(0xF2A91E), tint));
    p.FillCircle(f(0, 0.01f), 0.36f * f.s, Mul(Rgb(0xFFD54A), tint));
    std::array<Vector2, 10> star;
    StarPoints(f(0, 0), 0.22f * f.s, 0.1f * f.s, star);
    p.FillStarShaped(f(0, 0), star, Mul(Rgb(0xF2A91E), tint));
    // A glint on the upper left of the rim, starting at 100 degrees and sweeping 70 more to 170.
    p.Arc(f(0, 0), 0.43f * f.s, 0.39f * f.s, 100, 70, Mul(Color{1, 1, 1, 0.7f}, tint));
}

// Takes all its shades from the tint instead of a fixed palette, so the caller's colour is the
// tile's colour. The dark copy below gives thickness and the small light one a raised face.
void HexagonIcon(CanvasPainter& p, const Frame& f, const Color& tint) {
    std::array<Vector2, 6> hex;
    HexagonPoints(f(0, -0.03f), 0.48f * f.s, hex);
    p.FillPolygon(hex, Shade(tint, 0.72f));
    HexagonPoints(f(0, 0.01f), 0.46f * f.s, hex);
    p.FillPolygon(hex, tint);
    HexagonPoints(f(0, 0.03f), 0.34f * f.s, hex);
    p.FillPolygon(hex, Lighten(tint, 0.18f));
}

// Three nested stars from dark to light. Each fill is given the same centre its points were built
// around, as the outline has to be star-shaped about that point.
void StarIcon(CanvasPainter& p, const Frame& f, const Color& tint) {
    std::array<Vector2, 10> star;
    StarPoints(f(0, -0.03f), 0.5f * f.s, 0.23f * f.s, star);
    p.FillStarShaped(f(0, -0.03f), star, Mul(Rgb(0xE08A00), tint));
    StarPoints(f(0, 0), 0.48f * f.s, 0.22f * f.s, star);
    p.FillStarShaped(f(0, 0), star, Mul(Rgb(0xFFC531), tint));
    StarPoints(f(0, 0.02f), 0.28f * f.s, 0.13f * f.s, star);
    p.FillStarShaped(f(0, 0.02f), star, Mul(Rgb(0xFFE27A), tint));
}

/// "symbolStar": the symbol the second word names, in `tint`.
void TileSymbolIcon(CanvasPainter& p, const Frame& f, std::string_view sprite, const Color& tint) {
    // The order is a contract with TileSymbolPieces: an entry's index is the symbol number passed
    // to it, so "star" asks for symbol 4.
    static constexpr std::string_view kShapes[] = {"circle",  "triangle", "square",
                                                   "diamond", "star",     "cross"};
    std::array<std::string_view, kMaxWords> words;
    const std::size_t count = SplitWords(sprite, words);
    for (int symbol = 0; symbol < static_cast<int>(std::size(kShapes)); ++symbol) {
        // The shape has to be the second word of the name. With one word, or a shape not in the
        // list, the loop ends and nothing is drawn.
        if (count < 2 || !SameWord(words[1], kShapes[symbol])) continue;
        // Reused for each piece, so its storage is kept between polygons.
        std::vector<Vector2> corners;
        for (const TileSymbolPiece& piece : TileSymbolPieces(symbol)) {
            corners.clear();
            // The sprite's frame is the whole tile the symbol sits on.
            for (const Vector2& c : piece) corners.push_back(f(c.x, c.y));
            p.FillPolygon(corners, tint);
        }
        return;
    }
}

// The shackle is a half ring from radius 0.15 to 0.24. Its middle, 0.195, and thickness, 0.09,
// give the position and width of the two legs below it, so they join without a step.
void LockIcon(CanvasPainter& p, const Frame& f, const Color& tint) {
    p.Arc(f(0, 0.1f), 0.24f * f.s, 0.15f * f.s, 0, 180, Mul(Rgb(0x9AA4B5), tint));
    p.Stroke(f(-0.195f, 0.1f), f(-0.195f, -0.02f), 0.09f * f.s, Mul(Rgb(0x9AA4B5), tint));
    p.Stroke(f(0.195f, 0.1f), f(0.195f, -0.02f), 0.09f * f.s, Mul(Rgb(0x9AA4B5), tint));
    // Painted after the shackle: the body's top is at 0.05 and the legs go down to -0.02, so their
    // ends are hidden.
    const Rect body{f.c.x - 0.34f * f.s, f.c.y - 0.45f * f.s, 0.68f * f.s, 0.5f * f.s};
    p.FillRoundedRect(body, 0.1f * f.s, Mul(Rgb(0xFFC940), tint), Mul(Rgb(0xE89A18), tint));
    // The keyhole: a round hole with a short slot that starts inside it, so no gap appears.
    p.FillCircle(f(0, -0.17f), 0.07f * f.s, Mul(Rgb(0x7A4A0A), tint));
    p.Stroke(f(0, -0.2f), f(0, -0.31f), 0.06f * f.s, Mul(Rgb(0x7A4A0A), tint));
}

// The handle comes first so that the head covers its upper end; the lighter face is then laid
// inside the head.
void HammerIcon(CanvasPainter& p, const Frame& f, const Color& tint) {
    p.RoundStroke(f(-0.3f, -0.38f), f(0.12f, 0.04f), 0.13f * f.s, Mul(Rgb(0xA0612B), tint));
    const Vector2 head[4] = {f(-0.06f, 0.22f), f(0.2f, 0.48f), f(0.44f, 0.24f), f(0.18f, -0.02f)};
    p.FillPolygon(head, Mul(Rgb(0x707C8C), tint));
    const Vector2 face[4] = {f(-0.02f, 0.22f), f(0.2f, 0.44f), f(0.3f, 0.34f), f(0.08f, 0.12f)};
    p.FillPolygon(face, Mul(Rgb(0xAEB8C6), tint));
}

// Draws a shaft and a triangular head around `offset`. Length, width and offset are fractions of
// the icon's side, and the direction is in degrees counter-clockwise from the right.
void ArrowShape(CanvasPainter& p, const Frame& f, float dirDeg, float length, float width,
                const Color& c, Vector2 offset = {}) {
    const float a = dirDeg * engine::kDeg2Rad;
    const Vector2 d{std::cos(a), std::sin(a)}, n{-d.y, d.x};
    const Vector2 o = f(offset.x, offset.y);
    // Turns a distance along the arrow and one across it into canvas units, so the shape below is
    // written once for any direction.
    auto at = [&](float along, float across) { return o + (d * along + n * across) * f.s; };
    const float half = length * 0.5f;
    // The shaft stops short of the point but inside the head. With length 0.8 and width 0.16, it
    // ends at 0.208, while the head runs from 0.048 to 0.4, so the blunt end is covered.
    p.Stroke(at(-half, 0), at(half - width * 1.2f, 0), width * f.s, c);
    const Vector2 tip[3] = {at(half, 0), at(half - width * 2.2f, width * 1.4f),
                            at(half - width * 2.2f, -width * 1.4f)};
    p.FillPolygon(tip, c);
}

// Two opposite arrows, the upper pointing right and the lower left, each shifted towards its own
// direction.
void SwipeIcon(CanvasPainter& p, const Frame& f, const Color& tint) {
    ArrowShape(p, f, 0, 0.5f, 0.09f, tint, {0.2f, 0.18f});
    ArrowShape(p, f, 180, 0.5f, 0.09f, tint, {-0.2f, -0.18f});
    // Three dots trail the upper arrow and grow stronger towards it: alpha 0.3, 0.5 and 0.7 of the
    // tint's at x = -0.32, -0.2 and -0.08.
    for (int i = 0; i < 3; ++i)
        p.FillCircle(f(-0.32f + 0.12f * static_cast<float>(i), 0.18f), 0.03f * f.s,
                     tint.WithAlpha(tint.a * (0.3f + 0.2f * static_cast<float>(i))));
}

// The ring starts at 120 degrees and sweeps 280 to 400, which is 40, leaving an 80 degree gap at
// the top.
void ResetIcon(CanvasPainter& p, const Frame& f, const Color& tint) {
    p.Arc(f.c, 0.38f * f.s, 0.26f * f.s, 120, 280, tint);
    const float a = 120.f * engine::kDeg2Rad;
    // 0.32 is midway between the ring's radii of 0.26 and 0.38, so the arrowhead's base is centred
    // on the band and, at 0.32 wide, overhangs its 0.12 on both sides.
    const Vector2 end = f.c + Vector2{std::cos(a), std::sin(a)} * (0.32f * f.s);
    const Vector2 tangent{std::sin(a), -std::cos(a)};  // direction of travel (clockwise end)
    const Vector2 radial{std::cos(a), std::sin(a)};
    const Vector2 tip[3] = {end - tangent * (0.2f * f.s), end + radial * (0.16f * f.s),
                            end - radial * (0.16f * f.s)};
    p.FillPolygon(tip, tint);
}

void GearIcon(CanvasPainter& p, const Frame& f, const Color& tint) {
    std::array<Vector2, 48> rim;
    for (std::size_t i = 0; i < rim.size(); ++i) {
        const float deg = 360.f * static_cast<float>(i) / static_cast<float>(rim.size());
        // Points go in groups of three, alternately on the outer and inner radius: 48 points make
        // 16 groups and so 8 teeth. Changing the count needs a multiple of 6 to keep the pattern
        // closed.
        const bool tooth = (i / 3) % 2 == 0;
        const float r = (tooth ? 0.48f : 0.37f) * f.s;
        rim[i] = {f.c.x + std::cos(deg * engine::kDeg2Rad) * r,
                  f.c.y + std::sin(deg * engine::kDeg2Rad) * r};
    }
    p.FillStarShaped(f.c, rim, tint);
    // The hub is a dark disc painted on top, not a hole, so the background does not show through
    // it.
    p.FillCircle(f.c, 0.15f * f.s, Shade(tint, 0.45f).WithAlpha(tint.a));
}

void AdSignIcon(CanvasPainter& p, const Frame& f, const Color& tint) {
    const Rect badge{f.c.x - 0.48f * f.s, f.c.y - 0.3f * f.s, 0.96f * f.s, 0.6f * f.s};
    p.FillRoundedRect(badge, 0.12f * f.s, Mul(Rgb(0xFF5A5F), tint), Mul(Rgb(0xE0353B), tint));
    // The lettering takes only the tint's alpha and stays white whatever colour tints the badge.
    const Color ink = Color{1, 1, 1, tint.a};
    const float w = 0.075f * f.s;
    // Three strokes form the A: two slanted sides that meet at the top and a thinner bar between
    // them.
    p.Stroke(f(-0.36f, -0.18f), f(-0.22f, 0.18f), w, ink);
    p.Stroke(f(-0.22f, 0.18f), f(-0.08f, -0.18f), w, ink);
    p.Stroke(f(-0.3f, -0.04f), f(-0.14f, -0.04f), w * 0.9f, ink);
    p.Stroke(f(0.06f, -0.18f), f(0.06f, 0.18f), w, ink);
    // The bowl of the D: a half ring from -90 to 90 degrees whose middle radius of 0.18 equals
    // half the stem's height. The two short strokes after it bridge the gap between stem and bowl.
    p.Arc(f(0.1f, 0), 0.18f * f.s + w * 0.5f, 0.18f * f.s - w * 0.5f, -90, 180, ink);
    p.Stroke(f(0.06f, 0.18f), f(0.1f, 0.18f), w, ink);
    p.Stroke(f(0.06f, -0.18f), f(0.1f, -0.18f), w, ink);
}

void HandIcon(CanvasPainter& p, const Frame& f, const Color& tint) {
    const Color outline = Color{0.15f, 0.18f, 0.25f, 0.9f * tint.a};
    const Color skin = Mul(Color{1, 0.96f, 0.92f, 1}, tint);
    // One routine draws the whole hand, widened by `grow` on every side, so outline and skin
    // cannot drift apart. Strokes gain 2 * g in width, which is g on each side.
    auto hand = [&](float grow, const Color& c) {
        const float g = grow * f.s;
        const Rect palm{f.c.x - 0.2f * f.s - g, f.c.y - 0.45f * f.s - g, 0.46f * f.s + 2 * g,
                        0.42f * f.s + 2 * g};
        p.FillRoundedRect(palm, 0.14f * f.s + g, c, c);
        p.RoundStroke(f(-0.05f, 0.0f), f(-0.05f, 0.4f), 0.13f * f.s + 2 * g, c);   // index finger
        p.RoundStroke(f(0.07f, -0.05f), f(0.08f, 0.12f), 0.12f * f.s + 2 * g, c);  // middle
        p.RoundStroke(f(0.18f, -0.08f), f(0.19f, 0.06f), 0.11f * f.s + 2 * g, c);  // ring
        p.RoundStroke(f(-0.2f, -0.2f), f(-0.3f, -0.06f), 0.11f * f.s + 2 * g, c);  // thumb
    };
    // The wide dark hand must come first; the normal one then covers all but a border of 0.03 of
    // the icon's side.
    hand(0.03f, outline);
    hand(0, skin);
}

void CloseIcon(CanvasPainter& p, const Frame& f, const Color& tint) {
    p.RoundStroke(f(-0.28f, -0.28f), f(0.28f, 0.28f), 0.14f * f.s, tint);
    p.RoundStroke(f(-0.28f, 0.28f), f(0.28f, -0.28f), 0.14f * f.s, tint);
}

// Both strokes share the point (-0.1, -0.24), where their round ends form a smooth elbow.
void CheckIcon(CanvasPainter& p, const Frame& f, const Color& tint) {
    p.RoundStroke(f(-0.32f, 0.0f), f(-0.1f, -0.24f), 0.14f * f.s, tint);
    p.RoundStroke(f(-0.1f, -0.24f), f(0.34f, 0.28f), 0.14f * f.s, tint);
}

void PlusIcon(CanvasPainter& p, const Frame& f, const Color& tint) {
    p.RoundStroke(f(-0.3f, 0), f(0.3f, 0), 0.16f * f.s, tint);
    p.RoundStroke(f(0, -0.3f), f(0, 0.3f), 0.16f * f.s, tint);
}

void PlayIcon(CanvasPainter& p, const Frame& f, const Color& tint) {
    // The triangle reaches further right than left, 0.38 against 0.24, which puts its centre of
    // mass near the middle, at about -0.03.
    const Vector2 tri[3] = {f(-0.24f, -0.36f), f(0.38f, 0), f(-0.24f, 0.36f)};
    p.FillPolygon(tri, tint);
}

// Two equal bars mirrored about the centre, from 0.1 to 0.3 on either side, leaving a gap as wide
// as a bar.
void PauseIcon(CanvasPainter& p, const Frame& f, const Color& tint) {
    p.FillRoundedRect({f.c.x - 0.3f * f.s, f.c.y - 0.36f * f.s, 0.2f * f.s, 0.72f * f.s},
                      0.05f * f.s, tint, tint);
    p.FillRoundedRect({f.c.x + 0.1f * f.s, f.c.y - 0.36f * f.s, 0.2f * f.s, 0.72f * f.s},
                      0.05f * f.s, tint, tint);
}

void HeartIcon(CanvasPainter& p, const Frame& f, const Color& tint) {
    const Color red = Mul(Rgb(0xFF4D6D), tint);
    p.FillCircle(f(-0.2f, 0.14f), 0.23f * f.s, red);
    p.FillCircle(f(0.2f, 0.14f), 0.23f * f.s, red);
    // Joins the two round lobes to the point below. Its side corners at x = 0.42 and y = 0.08 lie
    // almost on the circles' edge, so the outline runs on without a notch.
    const Vector2 tip[4] = {f(-0.42f, 0.08f), f(0, -0.42f), f(0.42f, 0.08f), f(0, 0.14f)};
    p.FillPolygon(tip, red);
    // The highlight is plain white and follows only the tint's alpha.
    p.FillCircle(f(-0.24f, 0.22f), 0.07f * f.s, Color{1, 1, 1, 0.45f * tint.a});
}

void ClockIcon(CanvasPainter& p, const Frame& f, const Color& tint) {
    p.FillCircle(f.c, 0.47f * f.s, Mul(Rgb(0x3D7BE0), tint));
    // The pale face covers the blue disc up to 0.38, so what remains visible of it is a rim 0.09
    // wide.
    p.FillCircle(f.c, 0.38f * f.s, Mul(Color{1, 1, 1, 1}, tint));
    const Color hand = Mul(Rgb(0x243B63), tint);
    // The longer hand points up and the shorter one right, so the clock reads three.
    p.RoundStroke(f.c, f(0, 0.28f), 0.07f * f.s, hand);
    p.RoundStroke(f.c, f(0.18f, 0), 0.07f * f.s, hand);
}

void MusicIcon(CanvasPainter& p, const Frame& f, const Color& tint) {
    p.FillCircle(f(-0.18f, -0.26f), 0.14f * f.s, tint);
    p.FillCircle(f(0.26f, -0.18f), 0.14f * f.s, tint);
    // Each stem overlaps the right edge of its note head, and its upper end stops inside the beam
    // drawn below.
    p.Stroke(f(-0.06f, -0.26f), f(-0.06f, 0.34f), 0.08f * f.s, tint);
    p.Stroke(f(0.38f, -0.18f), f(0.38f, 0.42f), 0.08f * f.s, tint);
    // The beam rises by 0.08 from left to right, as do the heads and stem tops. Its ends at -0.1
    // and 0.42 match the outer edges of the stems.
    const Vector2 beam[4] = {f(-0.1f, 0.3f), f(0.42f, 0.38f), f(0.42f, 0.5f), f(-0.1f, 0.42f)};
    p.FillPolygon(beam, tint);
}

void SoundIcon(CanvasPainter& p, const Frame& f, const Color& tint) {
    const Vector2 cone[4] = {f(-0.4f, -0.12f), f(-0.4f, 0.12f), f(0.0f, 0.36f), f(0.0f, -0.36f)};
    p.FillPolygon(cone, tint);
    // The block at the back of the speaker overlaps the narrow end of the cone, so the two read as
    // one shape.
    p.FillRoundedRect({f.c.x - 0.44f * f.s, f.c.y - 0.14f * f.s, 0.2f * f.s, 0.28f * f.s},
                      0.04f * f.s, tint, tint);
    // Two sound waves share a centre and span 90 degrees, from -45 to 45, so they open to the
    // right.
    p.Arc(f(0.02f, 0), 0.22f * f.s, 0.15f * f.s, -45, 90, tint);
    p.Arc(f(0.02f, 0), 0.38f * f.s, 0.31f * f.s, -45, 90, tint);
}

void VibrationIcon(CanvasPainter& p, const Frame& f, const Color& tint) {
    p.FillRoundedRect({f.c.x - 0.17f * f.s, f.c.y - 0.32f * f.s, 0.34f * f.s, 0.64f * f.s},
                      0.07f * f.s, tint, tint);
    // A dark shade of the tint laid inside the body stands for the screen.
    p.FillRoundedRect({f.c.x - 0.11f * f.s, f.c.y - 0.22f * f.s, 0.22f * f.s, 0.46f * f.s},
                      0.03f * f.s, Shade(tint, 0.35f).WithAlpha(tint.a),
                      Shade(tint, 0.35f).WithAlpha(tint.a));
    // Mirrors the shaking lines to both sides; the outer pair is shorter than the inner.
    for (float side : {-1.f, 1.f}) {
        p.Stroke(f(side * 0.27f, -0.18f), f(side * 0.27f, 0.18f), 0.05f * f.s, tint);
        p.Stroke(f(side * 0.38f, -0.12f), f(side * 0.38f, 0.12f), 0.05f * f.s, tint);
    }
}

void HomeIcon(CanvasPainter& p, const Frame& f, const Color& tint) {
    const Vector2 roof[3] = {f(-0.46f, 0.02f), f(0, 0.44f), f(0.46f, 0.02f)};
    p.FillPolygon(roof, tint);
    // The walls reach up to 0.04 while the roof's base is at 0.02, and this overlap prevents a
    // seam.
    p.FillRect({f.c.x - 0.3f * f.s, f.c.y - 0.4f * f.s, 0.6f * f.s, 0.44f * f.s}, tint, tint);
    const Color door = Shade(tint, 0.4f).WithAlpha(tint.a);
    p.FillRoundedRect({f.c.x - 0.09f * f.s, f.c.y - 0.4f * f.s, 0.18f * f.s, 0.26f * f.s},
                      0.04f * f.s, door, door);
}

void GiftIcon(CanvasPainter& p, const Frame& f, const Color& tint) {
    const Color box = Mul(Rgb(0xB45CF0), tint), lid = Mul(Rgb(0xC97BFF), tint),
                ribbon = Mul(Rgb(0xFFD23F), tint);
    p.FillRoundedRect({f.c.x - 0.38f * f.s, f.c.y - 0.44f * f.s, 0.76f * f.s, 0.5f * f.s},
                      0.06f * f.s, box, Shade(box, 0.85f));
    p.FillRoundedRect({f.c.x - 0.44f * f.s, f.c.y + 0.04f * f.s, 0.88f * f.s, 0.2f * f.s},
                      0.05f * f.s, lid, lid);
    // The ribbon is painted after box and lid and spans both, from -0.44 to the lid's top at 0.24.
    p.FillRect({f.c.x - 0.07f * f.s, f.c.y - 0.44f * f.s, 0.14f * f.s, 0.68f * f.s}, ribbon,
               ribbon);
    // The two loops of the bow dip to 0.21, just below the lid's top, so they look tied to it.
    p.FillCircle(f(-0.12f, 0.32f), 0.11f * f.s, ribbon);
    p.FillCircle(f(0.12f, 0.32f), 0.11f * f.s, ribbon);
}

void TrophyIcon(CanvasPainter& p, const Frame& f, const Color& tint) {
    const Color gold = Mul(Rgb(0xFFC531), tint), dark = Mul(Rgb(0xE08A00), tint);
    // The handles bulge outwards: the left half ring runs from 90 to 270 degrees, the right from
    // -90 to 90. The cup is painted after them and covers their inner ends.
    p.Arc(f(-0.3f, 0.2f), 0.14f * f.s, 0.08f * f.s, 90, 180, dark);
    p.Arc(f(0.3f, 0.2f), 0.14f * f.s, 0.08f * f.s, -90, 180, dark);
    const Vector2 cup[4] = {f(-0.3f, 0.42f), f(0.3f, 0.42f), f(0.16f, -0.04f), f(-0.16f, -0.04f)};
    p.FillPolygon(cup, gold);
    // The stem starts at the foot's top and ends at -0.02, slightly inside the cup, whose bottom
    // is at -0.04.
    p.FillRect({f.c.x - 0.05f * f.s, f.c.y - 0.28f * f.s, 0.1f * f.s, 0.26f * f.s}, dark, dark);
    p.FillRoundedRect({f.c.x - 0.22f * f.s, f.c.y - 0.44f * f.s, 0.44f * f.s, 0.16f * f.s},
                      0.04f * f.s, gold, dark);
}

void ShopIcon(CanvasPainter& p, const Frame& f, const Color& tint) {
    // The bag's handle ends at 0.14, under the body's top edge at 0.16, so it seems to grow out of
    // the bag.
    p.Arc(f(0, 0.14f), 0.2f * f.s, 0.13f * f.s, 0, 180, tint);
    p.FillRoundedRect({f.c.x - 0.36f * f.s, f.c.y - 0.44f * f.s, 0.72f * f.s, 0.6f * f.s},
                      0.08f * f.s, tint, tint);
}

}  // namespace

// Only an empty name is Plain. A name without letters, such as "123", yields no words and falls
// through to Panel.
SpriteKind ClassifySprite(std::string_view sprite) {
    if (sprite.empty()) return SpriteKind::Plain;
    std::array<std::string_view, kMaxWords> words;
    const std::size_t count = SplitWords(sprite, words);
    // Words form the outer loop, so the earliest known word in the name wins, not the earliest
    // table entry: "settingsCoin" is a gear, and "tileSymbol" a hexagon.
    for (std::size_t i = 0; i < count; ++i)
        for (const WordKind& wk : kIconWords)
            if (SameWord(words[i], wk.word)) return wk.kind;
    for (std::size_t i = 0; i < count; ++i)
        for (const WordKind& wk : kShapeWords)
            if (SameWord(words[i], wk.word)) return wk.kind;
    return SpriteKind::Panel;
}

// The first direction word decides, so "arrowUpLeft" gives 90. ClassifySprite also turns "back"
// into an arrow, and here it points left.
float ArrowDirection(std::string_view sprite) {
    std::array<std::string_view, kMaxWords> words;
    const std::size_t count = SplitWords(sprite, words);
    for (std::size_t i = 0; i < count; ++i) {
        if (SameWord(words[i], "left") || SameWord(words[i], "back") || SameWord(words[i], "prev"))
            return 180;
        if (SameWord(words[i], "up")) return 90;
        if (SameWord(words[i], "down")) return 270;
    }
    return 0;
}

void DrawSprite(CanvasPainter& p, std::string_view sprite, const Rect& rect, const Color& color,
                FillMethod fill, float fillAmount) {
    // Skips images too faint to see and empty rectangles, so the code below can rely on a positive
    // width and height.
    if (color.a <= 0.002f || rect.width <= 0 || rect.height <= 0) return;
    fillAmount = engine::mathf::Clamp01(fillAmount);
    const SpriteKind kind = ClassifySprite(sprite);
    const bool barFill = fill == FillMethod::Horizontal || fill == FillMethod::Vertical;
    Rect r = rect;
    // Bar fills shrink the rectangle instead of clipping the drawing, and only for plain and panel
    // sprites; other kinds ignore them and are drawn whole.
    if (barFill && (kind == SpriteKind::Plain || kind == SpriteKind::Panel)) {
        // At zero the rectangle would have no area, so nothing is drawn.
        if (fillAmount <= 0) return;
        // The bar grows from the left or from the bottom: a width of 200 at 0.25 becomes 50. A
        // panel's corners are then worked out for the smaller rectangle.
        r = fill == FillMethod::Horizontal ? Rect{r.x, r.y, r.width * fillAmount, r.height}
                                           : Rect{r.x, r.y, r.width, r.height * fillAmount};
    }
    // A complete radial fill counts as no fill, so the sprite gets its full drawing rather than
    // the flat one RadialFill is given.
    const bool radial = fill == FillMethod::Radial360 && fillAmount < 1;
    const Frame f = IconFrame(r);

    // Each case draws and returns. A new SpriteKind needs a case here as well as its keywords, or
    // it would draw nothing.
    switch (kind) {
        case SpriteKind::Plain:
            if (radial)
                p.RadialFill(r.center(), p.RoundedRectOutline(r, 0), fillAmount, color);
            else
                p.FillRect(r, color, color);
            return;
        case SpriteKind::Panel:
            // While partly filled, the panel is one flat colour, without the gradient and top
            // light that Panel() adds.
            if (radial)
                p.RadialFill(r.center(),
                             p.RoundedRectOutline(r, std::min(r.width, r.height) * 0.22f),
                             fillAmount, color);
            else
                Panel(p, r, color);
            return;
        case SpriteKind::Circle:
            if (radial)
                p.RadialFill(r.center(),
                             p.CircleOutline(r.center(), r.width * 0.5f, r.height * 0.5f),
                             fillAmount, color);
            else {
                // Built from the full rectangle, not the icon's square, so a rectangle that is not
                // square gives an ellipse.
                const auto outline = p.CircleOutline(r.center(), r.width * 0.5f, r.height * 0.5f);
                p.FillStarShaped(r.center(), outline, color);
            }
            return;
        case SpriteKind::Glow:
            // Glow and shadow ignore the fill amount, and they too stretch with the rectangle.
            p.Glow(r.center(), {r.width * 0.5f, r.height * 0.5f}, color);
            return;
        case SpriteKind::Shadow:
            p.SoftRoundedRect(r, std::min(r.width, r.height) * 0.5f,
                              std::min(r.width, r.height) * 0.3f, color);
            return;
        case SpriteKind::Coin:
            // A partly filled coin is reduced to a single disc, with the radius and main gold of
            // CoinIcon so the size does not jump when it completes.
            if (radial)
                p.RadialFill(f.c, p.CircleOutline(f.c, 0.47f * f.s, 0.47f * f.s), fillAmount,
                             Mul(Rgb(0xF2A91E), color));
            else
                CoinIcon(p, f, color);
            return;
        case SpriteKind::Hexagon:
            if (radial) {
                std::array<Vector2, 6> hex;
                // Centred on the icon without the small vertical shifts that HexagonIcon uses for
                // its layers.
                HexagonPoints(f.c, 0.48f * f.s, hex);
                p.RadialFill(f.c, hex, fillAmount, color);
            } else {
                HexagonIcon(p, f, color);
            }
            return;
        case SpriteKind::Star:
            // From here on the kinds take no notice of the fill method and amount.
            StarIcon(p, f, color);
            return;
        case SpriteKind::TileSymbol:
            // The kind only says that it is a symbol, so the name is passed on for TileSymbolIcon
            // to find which one.
            TileSymbolIcon(p, f, sprite, color);
            return;
        case SpriteKind::Lock:
            LockIcon(p, f, color);
            return;
        case SpriteKind::Hammer:
            HammerIcon(p, f, color);
            return;
        case SpriteKind::Swipe:
            SwipeIcon(p, f, color);
            return;
        case SpriteKind::Reset:
            ResetIcon(p, f, color);
            return;
        case SpriteKind::Gear:
            GearIcon(p, f, color);
            return;
        case SpriteKind::AdSign:
            AdSignIcon(p, f, color);
            return;
        case SpriteKind::Arrow:
            // The direction is read from the name again, since SpriteKind::Arrow does not carry
            // it. Without an offset the arrow is centred.
            ArrowShape(p, f, ArrowDirection(sprite), 0.8f, 0.16f, color);
            return;
        case SpriteKind::Hand:
            HandIcon(p, f, color);
            return;
        case SpriteKind::Close:
            CloseIcon(p, f, color);
            return;
        case SpriteKind::Check:
            CheckIcon(p, f, color);
            return;
        case SpriteKind::Plus:
            PlusIcon(p, f, color);
            return;
        case SpriteKind::Play:
            PlayIcon(p, f, color);
            return;
        case SpriteKind::Pause:
            PauseIcon(p, f, color);
            return;
        case SpriteKind::Heart:
            HeartIcon(p, f, color);
            return;
        case SpriteKind::Clock:
            ClockIcon(p, f, color);
            return;
        case SpriteKind::Music:
            MusicIcon(p, f, color);
            return;
        case SpriteKind::Sound:
            SoundIcon(p, f, color);
            return;
        case SpriteKind::Vibration:
            VibrationIcon(p, f, color);
            return;
        case SpriteKind::Home:
            HomeIcon(p, f, color);
            return;
        case SpriteKind::Gift:
            GiftIcon(p, f, color);
            return;
        case SpriteKind::Trophy:
            TrophyIcon(p, f, color);
            return;
        case SpriteKind::Shop:
            ShopIcon(p, f, color);
            return;
    }
}

}  // namespace desktop
