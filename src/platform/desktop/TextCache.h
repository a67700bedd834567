/// @file TextCache.h
/// DejaVu Sans through SDL2_ttf: fonts by pixel size and style, and the
/// rendered strings kept as textures so a label is rasterised once.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

struct _TTF_Font;

namespace desktop {

inline constexpr const char* kRegularFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
inline constexpr const char* kBoldFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

/// Rendered white; the renderer tints a texture with colour and alpha mods,
/// so one texture serves every colour of the same string, size and style.
/// Textures not drawn for a while are dropped once the cache is over its
/// budget (a number of strings and the bytes of their pixels), oldest first.
class TextCache {
public:
    struct Texture {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
    };

    /// Opens the fonts; null (logged) when they or SDL2_ttf cannot be loaded.
    static std::unique_ptr<TextCache> Create(SDL_Renderer* renderer,
                                             std::string regularPath = kRegularFontPath,
                                             std::string boldPath = kBoldFontPath);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    /// The texture of `text`, rendered on first use; null for empty text or
    /// when rendering fails (logged once per string).
    const Texture* Get(std::string_view text, int pixelSize, bool bold, bool italic);
    /// Size in pixels `text` would take, without rendering it.
    void Measure(std::string_view text, int pixelSize, bool bold, bool italic, int& width,
                 int& height);
    /// Distance between baselines of consecutive lines.
    int LineSkip(int pixelSize, bool bold);

    /// Call once per frame after drawing: ages entries and evicts beyond the budget.
    void EndFrame();
    std::size_t size() const { return entries_.size(); }
    /// Bytes of pixels held in the textures (four a pixel).
    std::size_t bytes() const { return bytes_; }
    /// Textures rasterised since creation (a warm frame adds none).
    std::uint64_t rasterized() const { return rasterized_; }
    void SetBudget(std::size_t maxEntries) { budget_ = maxEntries; }
    /// Most bytes of pixels kept once the frame is drawn; strings drawn in the
    /// last frames stay even beyond it.
    void SetByteBudget(std::size_t maxBytes) { byteBudget_ = maxBytes; }

private:
    struct Key {
        std::string text;
        int size;
        std::uint8_t style;
    };
    struct KeyView {
        std::string_view text;
        int size;
        std::uint8_t style;
    };
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(const KeyView& k) const;
        std::size_t operator()(const Key& k) const {
            return (*this)(KeyView{k.text, k.size, k.style});
        }
    };
    struct Equal {
        using is_transparent = void;
        static KeyView View(const Key& k) { return {k.text, k.size, k.style}; }
        static KeyView View(const KeyView& k) { return k; }
        template <class A, class B>
        bool operator()(const A& a, const B& b) const {
            const KeyView x = View(a), y = View(b);
            return x.size == y.size && x.style == y.style && x.text == y.text;
        }
    };
    struct Entry {
        Texture texture;
        std::uint64_t lastUsed = 0;
        bool failed = false;
    };

    TextCache(SDL_Renderer* renderer, std::string regular, std::string bold);
    _TTF_Font* Font(int pixelSize, bool bold, bool italic);

    SDL_Renderer* renderer_;
    std::string regularPath_, boldPath_;
    std::unordered_map<int, _TTF_Font*> fonts_;
    std::unordered_map<Key, Entry, Hash, Equal> entries_;
    std::uint64_t frame_ = 1;
    std::uint64_t rasterized_ = 0;
    std::size_t budget_ = 768;
    /// A screen's texts take well under a megabyte; a count-up or a timer
    /// leaves a string behind for every value it showed.
    std::size_t byteBudget_ = std::size_t{3} << 20;
    std::size_t bytes_ = 0;
};

}  // namespace desktop
