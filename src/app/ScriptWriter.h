/// @file ScriptWriter.h
/// The input script a replay of the bot's run in the window follows: every
/// pointer event the bot makes, timed in game time, and comment lines that
/// mark moments worth a screenshot with what the picture should show there.
#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/core/Math.h"
#include "platform/engine/ui/Canvas.h"

class TilesHolder;

namespace engine {
class Camera;
class GameObject;
}  // namespace engine

namespace app {

using engine::Vector2;
using engine::Vector3;

class ScriptWriter {
public:
    explicit ScriptWriter(std::string* out) : out_(out) {}
    bool on() const { return out_ != nullptr; }

    /// A pointer event the bot injects after the frame that ended at `now`:
    /// the engine applies it on the next frame, so the script times it
    /// half a frame later, safely inside that frame.
    void Event(double now, double frame, const char* action, Vector2 at) {
        if (!out_) return;
        // In canvas units, so the script plays the same on every screen.
        const Vector2 canvas = engine::CanvasMapping::Current().ScreenToCanvas(at);
        char line[96];
        std::snprintf(line, sizeof line, "%.4f %s %.2f %.2f\n", now + frame / 2, action, canvas.x,
                      canvas.y);
        *out_ += line;
    }
    /// A moment worth a screenshot, seen in the frame that ended at `now`:
    /// a screenshot asked for a quarter frame earlier is taken of that frame.
    void Moment(std::string_view name, double now, double frame, const std::string& detail) {
        if (!out_ || taken_.count(std::string(name))) return;
        taken_.insert(std::string(name));
        char time[32];
        std::snprintf(time, sizeof time, "%.4f", now - frame / 4);
        *out_ += "# moment " + std::string(name) + " " + time + (detail.empty() ? "" : " ") +
                 detail + "\n";
    }
    bool Has(std::string_view name) const { return taken_.count(std::string(name)) != 0; }

private:
    std::string* out_;
    std::set<std::string> taken_;
};

/// Where a world point shows on screen, in pixels.
Vector2 ScreenOf(const engine::Camera& camera, Vector3 world);
/// The outline on screen of what a stack's tiles can cover: the hull of a
/// cylinder a little wider than the tiles, from its lowest tile's bottom to
/// its top tile's top (tiles hang a tile height below their origin).
std::vector<Vector2> CoverOf(const engine::Camera& camera, const TilesHolder& stack);
/// True when `p` lies inside the hull or within `margin` pixels of it.
bool Covers(const std::vector<Vector2>& hull, Vector2 p, float margin);
/// The colour a widget's graphic is drawn with (tints and fades included).
engine::Color DrawnColour(const engine::GameObject& widget);
/// "r g b" in bytes.
std::string Rgb(const engine::Color& c);
/// "x y" in pixels with one decimal.
/// A screen point as the script names it: in canvas units.
std::string Pixels(Vector2 screen);

}  // namespace app
