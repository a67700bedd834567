/// @file UiRenderer.h
/// The UI part of a frame: every canvas's images and texts, in the engine's
/// draw order, with state tints, pressed buttons, canvas-group alpha and
/// scroll-area clipping.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/desktop/CanvasPainter.h"
#include "platform/desktop/GeometryBatch.h"
#include "platform/desktop/ParticlePainter.h"
#include "platform/desktop/TextLayout.h"
#include "platform/engine/ui/RectTransform.h"

namespace engine {
class GameObject;
class Graphic;
class Text;
class World;
}  // namespace engine

namespace desktop {

class TextCache;

class UiRenderer {
public:
    /// A pressed button shrinks to this share of its size, children included.
    static constexpr float kPressedScale = 0.95f;

    /// Shapes go into `batch`, which is flushed before each text is drawn;
    /// `text` may be null (texts are then skipped).
    UiRenderer(SDL_Renderer* renderer, TextCache* text, GeometryBatch& batch);

    /// Where raw images find the textures they show by name (render textures).
    void SetTextures(std::function<SDL_Texture*(const std::string&)> find) {
        textures_ = std::move(find);
    }

    /// Draws every canvas of `world` into the viewport (window pixels).
    void Draw(const engine::World& world, const SDL_Rect& viewport);
    /// The two halves of Draw. Gather finds the widgets to draw and returns a
    /// fingerprint of everything their picture depends on: equal fingerprints
    /// draw equal pictures. DrawGathered draws what the last Gather found.
    std::uint64_t Gather(const engine::World& world, const SDL_Rect& viewport);
    void DrawGathered();
    /// Moves the gathered widgets to a viewport of the same size elsewhere
    /// (drawing them into a texture instead of the window).
    void MoveViewport(const SDL_Rect& viewport);
    /// Draws only into `area` (window pixels) from now on, or anywhere
    /// again with null: DrawGathered then repaints just that part.
    void LimitTo(const SDL_Rect* area);

    int drawnLastFrame() const { return drawn_; }
    std::size_t cachedLayouts() const { return layouts_.size(); }

private:
    struct Item {
        engine::Graphic* graphic;
        engine::CanvasFrame frame;
        float groupAlpha;
        bool clipped;
        engine::Rect clip;
    };
    struct Layer {
        int order = 0;
        std::vector<Item> items;
    };
    struct Clip {
        bool on = false;
        engine::Rect rect;
    };
    /// The canvas groups above an object, folded top-down as the walk goes.
    struct Groups {
        float alpha = 1;
        bool interactable = true;
    };
    struct CachedLayout {
        std::string source;
        int fontSize = 0;
        float pixelsPerUnit = 0;
        float width = 0, height = 0;
        int alignment = 0;
        bool bold = false, rich = false;
        engine::Color color;
        TextLayout layout;
        std::uint64_t lastUsed = 0;
    };

    void VisitOutside(engine::GameObject& object);
    void VisitInside(engine::GameObject& object, engine::CanvasFrame frame, std::size_t layer,
                     Clip clip, Groups groups);
    std::size_t NewLayer(int order);
    engine::Color TintFor(const engine::Graphic& graphic) const;
    void DrawItem(const Item& item);
    void DrawText(const engine::Text& text, const Item& item, const engine::Color& stateTint);
    /// Graphics other than images and texts: raw images and particle effects.
    void DrawOther(const Item& item, const engine::Color& color);
    static Groups Fold(const engine::GameObject& object, Groups parent);
    const TextLayout& LayoutFor(const engine::Text& text, float width, float height);
    /// Clips what follows to `rect` (canvas units); flushes when it changes.
    /// False when nothing of it can show (outside the area drawn to).
    bool SetClip(bool on, const engine::Rect& rect);
    /// Sets the renderer's clip for the widget clip and the area drawn to.
    void ApplyClip();

    SDL_Renderer* renderer_;
    TextCache* text_;
    TextMetrics metrics_;
    GeometryBatch& batch_;
    CanvasPainter painter_;
    ParticlePainter particles_;
    std::function<SDL_Texture*(const std::string&)> textures_;
    SDL_Rect viewport_{};
    engine::CanvasMapping mapping_;

    std::vector<Layer> layers_;
    std::size_t layerCount_ = 0;
    std::vector<std::size_t> layerOrder_;
    std::vector<std::pair<const engine::Graphic*, engine::Color>> tints_;
    std::unordered_map<const engine::Text*, CachedLayout> layouts_;
    std::uint64_t frame_ = 0;
    bool clipOn_ = false;
    SDL_Rect clipRect_{};
    bool clipEmpty_ = false;
    bool limited_ = false;
    SDL_Rect limit_{};
    int drawn_ = 0;
    std::uint64_t volatileFrames_ = 0;
};

}  // namespace desktop
