/// @file AllocationCount.cpp
/// Replaces the program's operator new with one that counts before it
/// allocates; sized, aligned and array forms all come through here.
#include "AllocationCount.h"

#include <cstddef>
#include <cstdlib>
#include <new>

namespace {

// Counts each request made through the replaced operator new, on the thread that makes it, before
// taking memory from the C heap. The counter only goes up, since frees do not lower it, so a
// caller reads Allocations before and after some work on one thread and subtracts.
thread_local std::uint64_t allocations = 0;

void* Allocate(std::size_t size, std::size_t alignment) {
    ++allocations;
    // malloc(0) may return null, which the check below would turn into bad_alloc, yet operator new
    // must give a valid pointer even for zero bytes.
    if (size == 0) size = 1;
    // aligned_alloc wants a size that is a multiple of the alignment: 100 bytes at 64 become 163 /
    // 64 * 64 = 128.
    void* p = alignment <= alignof(std::max_align_t)
                  ? std::malloc(size)
                  : std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment);
    if (!p) throw std::bad_alloc();
    return p;
}

}  // namespace

namespace bench {

std::uint64_t Allocations() {
    return allocations;
}

}  // namespace bench

void* operator new(std::size_t size) {
    return Allocate(size, alignof(std::max_align_t));
}
void* operator new[](std::size_t size) {
    return Allocate(size, alignof(std::max_align_t));
}
void* operator new(std::size_t size, std::align_val_t alignment) {
    return Allocate(size, static_cast<std::size_t>(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return Allocate(size, static_cast<std::size_t>(alignment));
}
// free takes blocks from malloc and aligned_alloc alike, so every delete form can ignore size and
// alignment.
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
