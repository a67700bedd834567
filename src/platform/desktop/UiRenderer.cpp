/// @file UiRenderer.cpp
#include "platform/desktop/UiRenderer.h"

#include "platform/desktop/Fingerprint.h"

#include <algorithm>
#include <cmath>

#include "platform/desktop/SpriteIcons.h"
#include "platform/desktop/TextCache.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/World.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/ParticleSystem.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RawImage.h"
#include "platform/engine/ui/ScrollRect.h"
#include "platform/engine/ui/Selectable.h"
#include "platform/engine/ui/Text.h"

namespace desktop {
namespace {

using engine::CanvasFrame;
using engine::Color;
using engine::GameObject;
using engine::Rect;
using engine::Vector2;

/// Layouts of texts not drawn for this many frames are dropped.
constexpr std::uint64_t kLayoutKeepFrames = 300;

// Draws the canvases of a world in two steps. Gather walks the object tree, carrying frame, clip
// and group state down by value, files each enabled graphic as an item in a layer, sorts the
// layers and returns a fingerprint of what would be drawn. DrawGathered then paints those items,
// text through the text cache and the rest mostly through the painter's geometry batch. Items
// point at live graphics, so the world must not lose objects between the two steps. Batched
// geometry is flushed before direct SDL copies and when an item changes the clip, which keeps the
// paint order.
bool Visible(const GameObject& o) {
    return o.activeSelf() && !o.destroyPending();
}

/// Interactable as Selectable::IsInteractable says, with the groups folded
/// in by the walk (asking the engine would walk up again for each widget).
bool Interactable(const engine::Selectable& s, bool groupsAllow) {
    return groupsAllow && s.interactable && s.isActiveAndEnabled();
}

Color StateTint(const engine::Selectable& s, bool groupsAllow) {
    if (!Interactable(s, groupsAllow)) return s.colors.disabled;
    return s.pressed() ? s.colors.pressed : s.colors.normal;
}

// Looks only at selectables on this object, since the press shrinks the object that carries one.
bool PressedHere(const GameObject& o, bool groupsAllow) {
    for (const auto& component : o.components())
        if (const auto* s = dynamic_cast<const engine::Selectable*>(component.get()))
            if (s->enabled() && Interactable(*s, groupsAllow) && s->pressed()) return true;
    return false;
}

/// The scroll area's viewport from the frame the walk already has, for the
/// usual layouts (the area itself or a direct child); anything else asks the
/// engine, which lays the chain out again.
Rect ViewportRect(const engine::ScrollRect& scroll, const GameObject& o, const CanvasFrame& frame) {
    // A viewport that is unset or is the scroll object itself uses the frame in hand, including
    // any press scaling already applied to it.
    const engine::RectTransform* viewport = scroll.viewport.get();
    if (!viewport || &viewport->gameObject() == &o) return frame.rect();
    if (viewport->gameObject().parent() == &o)
        return engine::ChildCanvasFrame(frame, viewport->gameObject()).rect();
    return scroll.ViewportCanvasRect();
}

/// An image whose material has the three gradient colours is drawn as a
/// sky: top to middle over its upper half, middle to bottom below.
bool DrawGradient(CanvasPainter& painter, const engine::Image& image, const Rect& rect,
                  const Color& tint) {
    namespace props = engine::shaderprops;
    // False sends the caller on to the normal sprite path, so all three colours must be present
    // before anything is drawn.
    const engine::Material* m = image.material.Resolved();
    if (!m || !m->HasColor(props::kTopColor) || !m->HasColor(props::kMidColor) ||
        !m->HasColor(props::kBottomColor))
        return false;
    auto tinted = [&](const char* property) {
        const Color c = m->GetColor(property);
        return Color{c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a};
    };
    // Canvas y points up, so the upper half starts at rect.y + half. Both halves meet in the
    // middle colour, which hides the join.
    const float half = rect.height * 0.5f;
    painter.FillRect({rect.x, rect.y + half, rect.width, half}, tinted(props::kTopColor),
                     tinted(props::kMidColor));
    painter.FillRect({rect.x, rect.y, rect.width, half}, tinted(props::kMidColor),
                     tinted(props::kBottomColor));
    return true;
}

float Luminance(const Color& c) {
    return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
}

// Clamps first, so a tint above 1 cannot wrap round: 1.2 gives 255 and 0.5 gives 128.
Uint8 Byte(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f));
}

}  // namespace

UiRenderer::UiRenderer(SDL_Renderer* renderer, TextCache* text, GeometryBatch& batch)
    : renderer_(renderer), text_(text), batch_(batch), painter_(batch) {
    // Both callbacks capture this, so they work only while the renderer stays at this address.
    // They use text_ unchecked; DrawText returns early when it is null, before any layout.
    metrics_.measure = [this](std::string_view t, int px, bool bold, bool italic, int& w, int& h) {
        text_->Measure(t, px, bold, italic, w, h);
    };
    metrics_.lineSkip = [this](int px, bool bold) { return text_->LineSkip(px, bold); };
}

void UiRenderer::Draw(const engine::World& world, const SDL_Rect& viewport) {
    Gather(world, viewport);
    DrawGathered();
}

// Collects without drawing. A caller can compare the returned print with the last one and call
// DrawGathered only when it differs.
std::uint64_t UiRenderer::Gather(const engine::World& world, const SDL_Rect& viewport) {
    viewport_ = viewport;
    mapping_ = engine::CanvasMapping::ForScreen(
        {static_cast<float>(viewport.w), static_cast<float>(viewport.h)});
    painter_.SetMapping(mapping_, viewport);
    painter_.SetRotation(0, {});

    for (std::size_t i = 0; i < layerCount_; ++i) layers_[i].items.clear();
    layerCount_ = 0;
    tints_.clear();
    for (const auto& object : world.objects())
        if (!object->parent()) VisitOutside(*object);

    // Sorts indices, not layers: orders 0, 10, 0 give 0, 2, 1.
    layerOrder_.resize(layerCount_);
    for (std::size_t i = 0; i < layerCount_; ++i) layerOrder_[i] = i;
    // Ties keep hierarchy order; std::sort with the index as tie-break does
    // what stable_sort would without its temporary buffer.
    std::sort(layerOrder_.begin(), layerOrder_.end(), [this](std::size_t a, std::size_t b) {
        return layers_[a].order < layers_[b].order ||
               (layers_[a].order == layers_[b].order && a < b);
    });
    // TintFor searches this list by address, so it must be sorted before the print below asks for
    // tints.
    std::sort(tints_.begin(), tints_.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });

    // The print holds every input of DrawItem and DrawText; whatever they
    // read that is not added here would stay stale in a cached frame.
    Fingerprint print;
    print.Add(viewport);
    for (std::size_t index : layerOrder_)
        for (const Item& item : layers_[index].items) {
            const engine::Graphic& g = *item.graphic;
            print.Add(&g);
            print.Add(item.frame);
            print.Add(item.groupAlpha);
            print.Add(item.clipped);
            print.Add(item.clip);
            print.Add(TintFor(g));
            print.Add(g.color);
            if (const auto* image = dynamic_cast<const engine::Image*>(&g)) {
                print.Add(std::string_view(image->sprite));
                print.Add(image->fillMethod);
                print.Add(image->ClampedFill());
                print.Add(std::string_view(image->material.name));
                namespace props = engine::shaderprops;
                if (const engine::Material* m = image->material.Resolved())
                    for (const char* property :
                         {props::kTopColor, props::kMidColor, props::kBottomColor})
                        print.Add(m->GetColor(property, Color::clear()));
            } else if (const auto* text = dynamic_cast<const engine::Text*>(&g)) {
                print.Add(std::string_view(text->text));
                print.Add(text->fontSize);
                print.Add(text->alignment);
                print.Add(text->bold);
                print.Add(text->richText);
            } else if (const auto* effect = dynamic_cast<const engine::ParticleSystem*>(&g)) {
                // Live particles and render textures change by themselves.
                if (effect->particleCount() > 0) print.Add(++volatileFrames_);
            } else {
                // A fresh counter value makes this print differ from the last, so such a graphic
                // keeps the frame from being reused.
                print.Add(++volatileFrames_);
            }
        }
    return print.value();
}

// Shifts gathered items to another place without a new walk. mapping_ keeps the scale from Gather,
// so a viewport of another size does not rescale the widgets.
void UiRenderer::MoveViewport(const SDL_Rect& viewport) {
    viewport_ = viewport;
    painter_.SetMapping(mapping_, viewport);
}

void UiRenderer::DrawGathered() {
    ++frame_;
    drawn_ = 0;
    // Other drawing may have left a clip on the renderer, so the known state is pushed to SDL
    // instead of assumed.
    clipOn_ = false;
    ApplyClip();
    for (std::size_t index : layerOrder_)
        for (const Item& item : layers_[index].items) DrawItem(item);
    // SetClip flushes only if the clip changes, so the Flush after it is needed for items batched
    // with no clip.
    SetClip(false, {});
    batch_.Flush(renderer_);
    painter_.SetRotation(0, {});

    if (layouts_.size() > 64)
        std::erase_if(layouts_, [this](const auto& entry) {
            return entry.second.lastUsed + kLayoutKeepFrames < frame_;
        });
}

std::size_t UiRenderer::NewLayer(int order) {
    // Hands out an index because emplace_back can move the layers, which would break a reference
    // held during the walk.
    if (layerCount_ == layers_.size()) layers_.emplace_back();
    Layer& layer = layers_[layerCount_];
    layer.order = order;
    layer.items.clear();
    return layerCount_++;
}

void UiRenderer::VisitOutside(GameObject& o) {
    if (!Visible(o)) return;
    // The first canvas on the way down starts a walk of its own and ends this one; if it is
    // disabled, nothing below it is drawn.
    if (auto* canvas = o.GetComponent<engine::Canvas>()) {
        if (canvas->enabled())
            VisitInside(o, CanvasFrame::Root(), NewLayer(canvas->sortingOrder), Clip{},
                        Fold(o, Groups{}));
        return;
    }
    for (engine::Transform* child : o.transform().children()) VisitOutside(child->gameObject());
}

// Combines the groups on one object, then the parent's: alphas 0.5 and 0.5 give 0.25, but 0.5 if a
// group here ignores its parents. Interaction needs every group that counts to allow it.
UiRenderer::Groups UiRenderer::Fold(const GameObject& o, Groups parent) {
    Groups own;
    bool ignoreParents = false;
    for (const auto& component : o.components()) {
        const auto* g = dynamic_cast<const engine::CanvasGroup*>(component.get());
        if (!g || !g->enabled()) continue;
        own.alpha *= engine::mathf::Clamp01(g->alpha);
        own.interactable = own.interactable && g->interactable;
        ignoreParents = ignoreParents || g->ignoreParentGroups;
    }
    if (ignoreParents) return own;
    return {parent.alpha * own.alpha, parent.interactable && own.interactable};
}

// The object's own graphics are filed before its children, so children paint over parents within a
// layer. Frame, layer, clip and groups are copies, so changes made here reach descendants but not
// siblings.
void UiRenderer::VisitInside(GameObject& o, CanvasFrame frame, std::size_t layer, Clip clip,
                             Groups groups) {
    if (const auto* nested = o.GetComponent<engine::Canvas>(); nested && !nested->isRootCanvas()) {
        if (!nested->enabled()) return;
        if (nested->overrideSorting) layer = NewLayer(nested->sortingOrder);
    }
    if (PressedHere(o, groups.interactable)) {
        // Shrink about the centre; the children are laid out in the shrunk frame.
        const Vector2 c = frame.rect().center();
        // Moving the origin along with the scale keeps the centre fixed: at a scale of 0.9, an
        // origin 10 left of the centre ends up 9 left of it.
        frame.origin = c + (frame.origin - c) * kPressedScale;
        frame.scale = frame.scale * kPressedScale;
    }
    for (const auto& component : o.components()) {
        if (auto* g = dynamic_cast<engine::Graphic*>(component.get()); g && g->enabled())
            layers_[layer].items.push_back({g, frame, groups.alpha, clip.on, clip.rect});
        // The target may sit on another object that was already visited, so tints go into a list
        // and are matched up when the walk is over.
        if (auto* s = dynamic_cast<const engine::Selectable*>(component.get()); s && s->enabled())
            if (const engine::Graphic* target = s->TargetGraphic())
                tints_.emplace_back(target, StateTint(*s, groups.interactable));
        if (auto* scroll = dynamic_cast<const engine::ScrollRect*>(component.get());
            scroll && scroll->enabled()) {
            // Nested areas intersect, so an inner one cannot show more than the outer. Components
            // listed before the scroll area on this object keep the wider clip.
            const Rect view = ViewportRect(*scroll, o, frame);
            clip.rect = clip.on ? Rect::Intersect(clip.rect, view) : view;
            clip.on = true;
        }
    }
    for (engine::Transform* child : o.transform().children()) {
        GameObject& c = child->gameObject();
        if (Visible(c))
            VisitInside(c, engine::ChildCanvasFrame(frame, c), layer, clip, Fold(c, groups));
    }
}

Color UiRenderer::TintFor(const engine::Graphic& graphic) const {
    auto it = std::lower_bound(
        tints_.begin(), tints_.end(), &graphic,
        [](const auto& entry, const engine::Graphic* g) { return entry.first < g; });
    // Graphics that no selectable targets get white, which leaves their colour as it is.
    return it != tints_.end() && it->first == &graphic ? it->second : Color::white();
}

bool UiRenderer::SetClip(bool on, const Rect& rect) {
    SDL_Rect wanted{};
    if (on) wanted = painter_.PixelRect(rect);
    // An unchanged clip keeps the batch growing. Otherwise the queued geometry must be drawn
    // first, as it belongs under the old clip. False means nothing would show and the caller
    // should skip the item.
    if (on == clipOn_ && (!on || SDL_RectEquals(&wanted, &clipRect_))) return !clipEmpty_;
    batch_.Flush(renderer_);
    clipOn_ = on;
    clipRect_ = wanted;
    ApplyClip();
    return !clipEmpty_;
}

void UiRenderer::ApplyClip() {
    clipEmpty_ = false;
    if (!limited_) {
        SDL_RenderSetClipRect(renderer_, clipOn_ ? &clipRect_ : nullptr);
        return;
    }
    SDL_Rect shown = limit_;
    // SDL takes an empty clip rectangle for none: what it would clip away is not drawn.
    if (clipOn_ && !SDL_IntersectRect(&clipRect_, &limit_, &shown)) {
        clipEmpty_ = true;
        return;
    }
    SDL_RenderSetClipRect(renderer_, &shown);
}

// Only stores a copy of the area; it takes effect when a clip is next applied, as DrawGathered
// does at its start. Null lifts the limit.
void UiRenderer::LimitTo(const SDL_Rect* area) {
    limited_ = area != nullptr;
    if (area) limit_ = *area;
}

void UiRenderer::DrawItem(const Item& item) {
    const Color tint = TintFor(*item.graphic);
    Color color = item.graphic->color;
    // The group's alpha is multiplied in after clamping, so a colour alpha above 1 cannot undo a
    // fade.
    color = {color.r * tint.r, color.g * tint.g, color.b * tint.b,
             engine::mathf::Clamp01(color.a) * item.groupAlpha * tint.a};
    // About half a step of 1/255. Returning before SetClip also spares a flush for items that
    // cannot be seen.
    if (color.a <= 0.002f) return;
    const Rect rect = item.frame.rect();
    if (rect.width <= 0 || rect.height <= 0) return;
    painter_.SetRotation(item.frame.rotation, item.frame.origin);

    if (const auto* text = dynamic_cast<const engine::Text*>(item.graphic)) {
        if (!SetClip(item.clipped, item.clip)) return;
        // Gets the bare tint, not the mixed colour, because each text piece has a colour of its
        // own.
        DrawText(*text, item, tint);
        ++drawn_;
        return;
    }
    const auto* image = dynamic_cast<const engine::Image*>(item.graphic);
    if (!image) {
        if (!SetClip(item.clipped, item.clip)) return;
        DrawOther(item, color);
        return;
    }
    const std::string_view sprite = image ? std::string_view(image->sprite) : std::string_view();
    const engine::FillMethod fill = image ? image->fillMethod : engine::FillMethod::None;
    const float amount = image ? image->ClampedFill() : 1.f;

    const bool barFill =
        fill == engine::FillMethod::Horizontal || fill == engine::FillMethod::Vertical;
    const SpriteKind kind = ClassifySprite(sprite);
    if (barFill && kind != SpriteKind::Plain && kind != SpriteKind::Panel) {
        // Icons are cut by the clip rectangle rather than reshaped.
        const Rect shown = image->FilledRect(rect);
        if (!SetClip(true, item.clipped ? Rect::Intersect(item.clip, shown) : shown)) return;
    } else if (!SetClip(item.clipped, item.clip)) {
        return;
    }
    if (kind == SpriteKind::Panel && color.a > 0.5f && rect.width < 1000 &&
        item.frame.rotation == 0) {
        // Canvas y points up, so subtracting the lift drops the shadow below the panel: 100 x 50
        // gives 50 * 0.06 + 4 = 7 units down.
        const float lift = std::min(rect.width, rect.height) * 0.06f + 4.f;
        painter_.SoftRoundedRect({rect.x, rect.y - lift, rect.width, rect.height},
                                 std::min(rect.width, rect.height) * 0.22f, lift * 1.6f,
                                 Color{0.05f, 0.05f, 0.2f, 0.22f * color.a});
    }
    if (!image->material.name.empty() && DrawGradient(painter_, *image, rect, color)) {
        ++drawn_;
        return;
    }
    DrawSprite(painter_, sprite, rect, color, fill, amount);
    ++drawn_;
}

void UiRenderer::DrawOther(const Item& item, const Color& color) {
    if (const auto* effect = dynamic_cast<const engine::ParticleSystem*>(item.graphic)) {
        if (effect->particleCount() == 0) return;
        particles_.DrawUi(*effect, item.frame.rect(), item.frame.scale, color, painter_);
        ++drawn_;
        return;
    }
    const auto* raw = dynamic_cast<const engine::RawImage*>(item.graphic);
    if (!raw || !textures_) return;
    SDL_Texture* texture = textures_(raw->texture);
    if (!texture) return;
    // SDL_RenderCopy bypasses the batch, so what is queued has to reach the screen first to stay
    // underneath.
    batch_.Flush(renderer_);
    const SDL_Rect dst = painter_.PixelRect(item.frame.rect());
    SDL_SetTextureColorMod(texture, Byte(color.r), Byte(color.g), Byte(color.b));
    SDL_SetTextureAlphaMod(texture, Byte(color.a));
    SDL_RenderCopy(renderer_, texture, nullptr, &dst);
    ++drawn_;
}

const TextLayout& UiRenderer::LayoutFor(const engine::Text& text, float width, float height) {
    // Entries go by the text's address. A new text at an old address still gets its own layout,
    // since the inputs are compared below and a mismatch overwrites the slot.
    CachedLayout& cached = layouts_[&text];
    cached.lastUsed = frame_;
    const float ppu = mapping_.scale;
    const int alignment = static_cast<int>(text.alignment);
    if (cached.source == text.text && cached.fontSize == text.fontSize &&
        cached.pixelsPerUnit == ppu && cached.width == width && cached.height == height &&
        cached.alignment == alignment && cached.bold == text.bold && cached.rich == text.richText &&
        cached.color == text.color)
        return cached.layout;
    cached.source = text.text;
    cached.fontSize = text.fontSize;
    cached.pixelsPerUnit = ppu;
    cached.width = width;
    cached.height = height;
    cached.alignment = alignment;
    cached.bold = text.bold;
    cached.rich = text.richText;
    // Colour counts as an input because the pieces carry it; DrawText never reads text.color.
    cached.color = text.color;
    cached.layout =
        LayoutText(text.Runs(), ppu, width * ppu, height * ppu, text.alignment, metrics_);
    return cached.layout;
}

void UiRenderer::DrawText(const engine::Text& text, const Item& item, const Color& stateTint) {
    if (!text_ || text.text.empty()) return;
    // Laid out at the unscaled size and stretched while a tween scales the
    // widget, so a popping label does not rasterise a new texture each frame.
    const Vector2 scale{std::fabs(item.frame.scale.x), std::fabs(item.frame.scale.y)};
    if (scale.x < 1e-4f || scale.y < 1e-4f) return;
    const Rect rect = item.frame.rect();
    // A widget 120 wide at scale 1.2 is laid out at 100, so line breaks and texture sizes hold
    // still during the tween.
    const TextLayout& layout = LayoutFor(text, rect.width / scale.x, rect.height / scale.y);
    if (layout.pieces.empty()) return;
    batch_.Flush(renderer_);

    const float unitsPerPixel = 1.f / mapping_.scale;
    const float groupAlpha = item.groupAlpha * stateTint.a;
    // SDL turns clockwise for positive angles on its y-down screen, the canvas the other way.
    const double angle = -item.frame.rotation;
    for (const TextPiece& piece : layout.pieces) {
        const TextCache::Texture* tex =
            text_->Get(piece.text, piece.pixelSize, piece.style.bold, piece.style.italic);
        if (!tex) continue;
        const float w = static_cast<float>(tex->width) * unitsPerPixel * scale.x;
        const float h = static_cast<float>(tex->height) * unitsPerPixel * scale.y;
        // Piece offsets run down from the top of the box while canvas y runs up, hence yMax minus
        // y.
        const Vector2 topLeft{rect.x + piece.x * unitsPerPixel * scale.x,
                              rect.yMax() - piece.y * unitsPerPixel * scale.y};
        // Only the centre is mapped to the screen; SDL then turns the quad about its own middle,
        // as no pivot is passed.
        const PixelVertex center =
            painter_.ToPixel({topLeft.x + w * 0.5f, topLeft.y - h * 0.5f}, {});
        // The unit conversion cancels out, leaving texture size times tween scale: 100 pixels at
        // 1.2 are drawn 120 wide.
        const float pw = w * mapping_.scale, ph = h * mapping_.scale;
        const Color c{piece.style.color.r * stateTint.r, piece.style.color.g * stateTint.g,
                      piece.style.color.b * stateTint.b,
                      engine::mathf::Clamp01(piece.style.color.a) * groupAlpha};
        if (c.a <= 0.002f) continue;
        // Light text gets a soft drop shadow so it reads on bright panels.
        const bool shadow = Luminance(c) > 0.55f;
        SDL_FRect dst{center.x - pw * 0.5f, center.y - ph * 0.5f, pw, ph};
        if (shadow) {
            SDL_FRect under = dst;
            // Pixels grow downwards, so adding lowers the shadow: 2.4 pixels at size 40, never
            // less than 1.
            under.y += std::max(1.f, static_cast<float>(piece.pixelSize) * 0.06f);
            SDL_SetTextureColorMod(tex->texture, 20, 24, 60);
            SDL_SetTextureAlphaMod(tex->texture, Byte(0.35f * c.a));
            SDL_RenderCopyExF(renderer_, tex->texture, nullptr, &under, angle, nullptr,
                              SDL_FLIP_NONE);
        }
        // Set for each piece because mods stay on the texture, which is shared by all colours of
        // the string and may still hold the shadow's tint.
        SDL_SetTextureColorMod(tex->texture, Byte(c.r), Byte(c.g), Byte(c.b));
        SDL_SetTextureAlphaMod(tex->texture, Byte(c.a));
        SDL_RenderCopyExF(renderer_, tex->texture, nullptr, &dst, angle, nullptr, SDL_FLIP_NONE);
    }
}

}  // namespace desktop
