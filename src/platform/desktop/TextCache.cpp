/// @file TextCache.cpp
#include "platform/desktop/TextCache.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <vector>

#include "platform/engine/core/Log.h"

namespace desktop {
namespace {

// Turns strings into white SDL textures and keeps them, together with the opened fonts, for reuse.
// Get looks a string up by text, clamped size and style bits, and on a miss renders it with a font
// from Font and stores the outcome, failures included. Measure and LineSkip use the same fonts but
// leave the stored strings alone. Each hit stamps the entry with the current frame number, and
// EndFrame, called after drawing, evicts by that stamp and then advances the number.
constexpr std::uint8_t kBold = 1, kItalic = 2;
constexpr int kMinPixelSize = 4, kMaxPixelSize = 320;
/// Entries used within this many frames are never evicted, so a busy frame
/// cannot throw away what it is about to draw again.
constexpr std::uint64_t kKeepFrames = 2;

std::uint8_t Style(bool bold, bool italic) {
    return static_cast<std::uint8_t>((bold ? kBold : 0) | (italic ? kItalic : 0));
}

int ClampSize(int px) {
    return std::clamp(px, kMinPixelSize, kMaxPixelSize);
}

/// What a string's texture holds; nothing for one that failed to render.
std::size_t PixelBytes(const TextCache::Texture& t) {
    if (!t.texture) return 0;
    return static_cast<std::size_t>(t.width) * static_cast<std::size_t>(t.height) * 4;
}

}  // namespace

std::size_t TextCache::Hash::operator()(const KeyView& k) const {
    std::size_t h = std::hash<std::string_view>{}(k.text);
    return h ^ (static_cast<std::size_t>(k.size) * 0x9E3779B97F4A7C15ull + k.style);
}

std::unique_ptr<TextCache> TextCache::Create(SDL_Renderer* renderer, std::string regularPath,
                                             std::string boldPath) {
    // SDL2_ttf counts its users, so every cache starts and stops it once.
    if (TTF_Init() != 0) {
        engine::Log::Error(std::string("Text: SDL2_ttf failed to start (") + TTF_GetError() + ")");
        return nullptr;
    }
    // From here on the destructor's TTF_Quit balances TTF_Init, also when the font probe below
    // fails and the cache is dropped.
    std::unique_ptr<TextCache> cache(
        new TextCache(renderer, std::move(regularPath), std::move(boldPath)));
    if (!cache->Font(24, false, false) || !cache->Font(24, true, false)) return nullptr;
    return cache;
}

TextCache::TextCache(SDL_Renderer* renderer, std::string regular, std::string bold)
    : renderer_(renderer), regularPath_(std::move(regular)), boldPath_(std::move(bold)) {
    entries_.reserve(1024);
}

// Textures belong to the renderer, so the cache must go before it does; fonts must be closed
// before TTF_Quit.
TextCache::~TextCache() {
    for (auto& [key, entry] : entries_)
        if (entry.texture.texture) SDL_DestroyTexture(entry.texture.texture);
    for (auto& [key, font] : fonts_)
        if (font) TTF_CloseFont(font);
    TTF_Quit();
}

_TTF_Font* TextCache::Font(int pixelSize, bool bold, bool italic) {
    pixelSize = ClampSize(pixelSize);
    // Style is 0 to 3, so four keys per size cannot collide: 24 bold gives 24 * 4 + 1 = 97.
    const int key = pixelSize * 4 + Style(bold, italic);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    const std::string& path = bold ? boldPath_ : regularPath_;
    TTF_Font* font = TTF_OpenFont(path.c_str(), pixelSize);
    if (!font) {
        engine::Log::Error("Text: cannot open font " + path + " (" + TTF_GetError() + ")");
    } else {
        TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
        if (italic) TTF_SetFontStyle(font, TTF_STYLE_ITALIC);
    }
    // A null font is stored too, so a missing file is tried and logged once per size and style.
    fonts_.emplace(key, font);
    return font;
}

const TextCache::Texture* TextCache::Get(std::string_view text, int pixelSize, bool bold,
                                         bool italic) {
    if (text.empty()) return nullptr;
    // Clamped before the lookup, so sizes 2 and 4 share one entry.
    pixelSize = ClampSize(pixelSize);
    const KeyView view{text, pixelSize, Style(bold, italic)};
    if (auto it = entries_.find(view); it != entries_.end()) {
        it->second.lastUsed = frame_;
        return it->second.failed ? nullptr : &it->second.texture;
    }
    Entry entry;
    entry.lastUsed = frame_;
    TTF_Font* font = Font(pixelSize, bold, italic);
    // SDL_ttf needs a terminated string, which a string_view does not promise.
    const std::string owned(text);
    SDL_Surface* surface =
        font ? TTF_RenderUTF8_Blended(font, owned.c_str(), SDL_Color{255, 255, 255, 255}) : nullptr;
    if (surface) {
        entry.texture.texture = SDL_CreateTextureFromSurface(renderer_, surface);
        entry.texture.width = surface->w;
        entry.texture.height = surface->h;
        // Counts zero when the texture could not be made, which keeps bytes_ in step with what
        // EndFrame subtracts.
        bytes_ += PixelBytes(entry.texture);
        SDL_FreeSurface(surface);
    }
    if (!entry.texture.texture) {
        entry.failed = true;
        engine::Log::Warning("Text: cannot render \"" + owned + "\" (" + SDL_GetError() + ")");
    } else {
        SDL_SetTextureBlendMode(entry.texture.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(entry.texture.texture, SDL_ScaleModeLinear);
        ++rasterized_;
    }
    // Failures are stored as well, so they are not retried each frame. Map nodes do not move on a
    // rehash, so the returned pointer holds until EndFrame evicts the entry.
    auto [it, inserted] = entries_.emplace(Key{owned, pixelSize, view.style}, entry);
    return it->second.failed ? nullptr : &it->second.texture;
}

void TextCache::Measure(std::string_view text, int pixelSize, bool bold, bool italic, int& width,
                        int& height) {
    width = 0;
    height = 0;
    TTF_Font* font = Font(pixelSize, bold, italic);
    if (!font) return;
    // Set before the empty check, so empty text has no width but a full line's height.
    height = TTF_FontHeight(font);
    if (text.empty()) return;
    const std::string owned(text);
    TTF_SizeUTF8(font, owned.c_str(), &width, &height);
}

int TextCache::LineSkip(int pixelSize, bool bold) {
    TTF_Font* font = Font(pixelSize, bold, false);
    return font ? TTF_FontLineSkip(font) : pixelSize;
}

void TextCache::EndFrame() {
    if (entries_.size() > budget_ || bytes_ > byteBudget_) {
        // Oldest first, down to three quarters of the budgets, so eviction
        // runs rarely rather than a little every frame.
        std::vector<std::pair<std::uint64_t, const Key*>> byAge;
        byAge.reserve(entries_.size());
        // At frame 10 an entry last used at 7 qualifies, as 7 + 2 < 10, and one used at 8 stays.
        for (const auto& [key, entry] : entries_)
            if (entry.lastUsed + kKeepFrames < frame_) byAge.emplace_back(entry.lastUsed, &key);
        std::sort(byAge.begin(), byAge.end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
        const std::size_t target = budget_ * 3 / 4, targetBytes = byteBudget_ / 4 * 3;
        std::vector<Key> doomed;
        std::size_t bytes = bytes_;
        for (const auto& [age, key] : byAge) {
            // Nothing is erased yet, so doomed entries are subtracted; both targets must be met,
            // 576 strings and 2,359,296 bytes with the default budgets.
            if (entries_.size() - doomed.size() <= target && bytes <= targetBytes) break;
            bytes -= PixelBytes(entries_.find(*key)->second.texture);
            doomed.push_back(*key);
        }
        for (const Key& key : doomed) {
            auto it = entries_.find(key);
            if (it->second.texture.texture) SDL_DestroyTexture(it->second.texture.texture);
            entries_.erase(it);
        }
        bytes_ = bytes;
    }
    ++frame_;
}

}  // namespace desktop
