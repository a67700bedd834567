/// @file DriverMemory.h
/// Memory a software GL driver holds on the game's behalf. Mesa's software
/// rasteriser compiles its shaders with LLVM: a compile touches tens of
/// megabytes of the compiler's machine code, which then stays mapped in the
/// process although it runs again only when a new shader variant is needed
/// (a scene's first pictures). Letting go of those pages between compiles
/// keeps the window's resident memory to what it draws with; the next
/// compile maps back what it uses, from the page cache.
#pragma once

#include <cstddef>
#include <string_view>

namespace desktop {

/// True for the path of a shared library whose code a driver only runs while
/// compiling shaders (LLVM's).
bool IsCompilerLibrary(std::string_view path);

/// Drops this process's mappings of the compiler's code pages (executable,
/// private, file-backed: never written, so nothing is lost; they are read
/// back from the file on the next use). Returns the bytes of address space
/// released; 0 when no such library is loaded (a GPU driver without LLVM,
/// SDL's software renderer).
std::size_t ReleaseCompilerCode();

/// Hands the allocator's free pages back to the system (the heap keeps the
/// holes a scene's objects, textures and the compiler's work leave behind).
void ReleaseFreeHeap();

/// When to release the compiler's code and the free heap: after each of the
/// first frames of a scene (its new pictures compile their shaders then, and
/// the last scene's objects are gone) and once in a while in between, for a
/// variant compiled later (an effect's first frame).
class MemoryReleaseSchedule {
public:
    /// Frames after a scene load that each release, so the compiles of one
    /// frame never pile up on those of the next.
    static constexpr int kFramesAfterLoad = 4;
    /// And every this many frames (about 10 s at 60 Hz).
    static constexpr int kPeriodFrames = 600;

    /// The window opened or a scene loaded.
    void SceneLoaded() { pending_ = kFramesAfterLoad; }
    /// True when the frame just drawn should release; counts the frame.
    bool AfterFrame();

private:
    int pending_ = kFramesAfterLoad;
    int sinceLast_ = 0;
};

}  // namespace desktop
