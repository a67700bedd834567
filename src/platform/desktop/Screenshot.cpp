/// @file Screenshot.cpp
#include "platform/desktop/Screenshot.h"

#include <SDL_image.h>

#include <cstring>
#include <ctime>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/engine/core/Log.h"
#include "platform/engine/core/OutputFile.h"

namespace desktop {

namespace {

/// An SDL stream that appends what is written to a growing buffer: the PNG
/// takes the room it needs, never the size of the raw picture.
struct GrowingBuffer {
    std::vector<unsigned char> bytes;
    // The write position is kept apart from the buffer's length, because a seek may move it back
    // over old bytes or past the end.
    std::size_t at = 0;

    static GrowingBuffer& Of(SDL_RWops* ops) {
        // Open() stored this pointer. The stream only borrows it, so the GrowingBuffer must stay
        // in place for as long as the stream is used.
        return *static_cast<GrowingBuffer*>(ops->hidden.unknown.data1);
    }
    static Sint64 Size(SDL_RWops* ops) { return static_cast<Sint64>(Of(ops).bytes.size()); }
    static Sint64 Seek(SDL_RWops* ops, Sint64 offset, int whence) {
        GrowingBuffer& b = Of(ops);
        const Sint64 base = whence == RW_SEEK_SET   ? 0
                            : whence == RW_SEEK_CUR ? static_cast<Sint64>(b.at)
                                                    : static_cast<Sint64>(b.bytes.size());
        // A target before the start fails and leaves the position as it was. One past the end is
        // accepted, and the next write fills the gap with zeros.
        if (base + offset < 0) return -1;
        b.at = static_cast<std::size_t>(base + offset);
        return static_cast<Sint64>(b.at);
    }
    static size_t Write(SDL_RWops* ops, const void* data, size_t size, size_t count) {
        GrowingBuffer& b = Of(ops);
        const std::size_t n = size * count;
        // Grows only for what lies beyond the end: with 10 bytes held and `at` at 8, writing 4
        // resizes to 12 and overwrites the last 2.
        if (b.bytes.size() < b.at + n) b.bytes.resize(b.at + n);
        std::memcpy(b.bytes.data() + b.at, data, n);
        b.at += n;
        return count;
    }
    static size_t Read(SDL_RWops*, void*, size_t, size_t) { return 0; }
    static int Close(SDL_RWops* ops) {
        // Frees only the SDL handle; the bytes belong to the GrowingBuffer and outlive the stream.
        SDL_FreeRW(ops);
        return 0;
    }

    SDL_RWops* Open() {
        SDL_RWops* ops = SDL_AllocRW();
        if (!ops) return nullptr;
        ops->size = &Size;
        ops->seek = &Seek;
        ops->read = &Read;
        ops->write = &Write;
        ops->close = &Close;
        ops->type = SDL_RWOPS_UNKNOWN;
        ops->hidden.unknown.data1 = this;
        return ops;
    }
};

}  // namespace

bool SaveScreenshot(SDL_Renderer* renderer, const std::string& path) {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0 || w <= 0 || h <= 0) {
        engine::Log::Error("Screenshot: no picture to save (" + std::string(SDL_GetError()) + ")");
        return false;
    }
    // Read in the byte order the PNG is written in, so the picture is held
    // once rather than converted into a second copy.
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> surface(
        SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32), &SDL_FreeSurface);
    if (!surface || SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, surface->pixels,
                                         surface->pitch) != 0) {
        engine::Log::Error("Screenshot: cannot read the window (" + std::string(SDL_GetError()) +
                           ")");
        return false;
    }
    // Encoded in memory first, so the file is written (and every write checked) in one go.
    GrowingBuffer png;
    // Declared after `png`, so it is closed before the buffer it points to is destroyed. If Open()
    // returns null, unique_ptr skips the deleter.
    std::unique_ptr<SDL_RWops, decltype(&SDL_RWclose)> memory(png.Open(), &SDL_RWclose);
    // The final 0 tells SDL_image not to close the stream, which `memory` still owns and closes
    // itself.
    if (!memory || IMG_SavePNG_RW(surface.get(), memory.get(), 0) != 0) {
        engine::Log::Error("Screenshot: cannot encode " + path + " (" + IMG_GetError() + ")");
        return false;
    }
    // The raw pixels are no longer needed once encoded; at 1920 by 1080 this releases 8,294,400
    // bytes before the file is written.
    surface.reset();
    const std::string error = engine::WriteOutputFile(
        path, std::string_view(reinterpret_cast<const char*>(png.bytes.data()), png.bytes.size()));
    // An empty string means the write succeeded; otherwise it holds the message to log.
    if (!error.empty()) {
        engine::Log::Error("Screenshot: " + error);
        return false;
    }
    engine::Log::Info("Screenshot saved: " + path);
    return true;
}

std::string DefaultScreenshotName() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // The finished name takes 29 characters and a terminator, so 64 leaves ample room. It is
    // precise to one second.
    char name[64];
    std::strftime(name, sizeof name, "tilecairn-%Y%m%d-%H%M%S.png", &local);
    return name;
}

}  // namespace desktop
