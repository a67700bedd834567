/// @file Object.cpp
#include "platform/engine/core/Object.h"

#include <algorithm>
#include <new>

namespace engine {
namespace {

std::uint64_t g_nextId = 1;

/// Blocks by size class (16 bytes a class), those not in use in a list
/// each, cut from chunks that are never freed: a Ref held by a static may
/// outlive every other static.
struct BlockPool {
    static constexpr size_t kGrain = 16;
    static constexpr size_t kClasses = 64;  ///< blocks up to 1 KiB; larger ones from the heap
    static constexpr size_t kChunkBytes = 64 * 1024;
    struct Free {
        Free* next;
    };
    Free* free[kClasses] = {};
    char* chunk = nullptr;  ///< the rest of the chunk being cut
    size_t left = 0;
};

[[maybe_unused]] BlockPool& Pool() {
    static BlockPool* pool = new BlockPool;
    return *pool;
}

}  // namespace

#if defined(__SANITIZE_ADDRESS__)
#define TILECAIRN_PLAIN_BLOCKS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TILECAIRN_PLAIN_BLOCKS 1
#endif
#endif

namespace detail {

#if defined(TILECAIRN_PLAIN_BLOCKS)
void* TakeBlock(std::size_t size) {
    return ::operator new(size);
}
void GiveBlock(void* block, std::size_t size) noexcept {
    ::operator delete(block, size);
}
#else
void* TakeBlock(std::size_t size) {
    const size_t k = (size + BlockPool::kGrain - 1) / BlockPool::kGrain;
    if (k == 0 || k > BlockPool::kClasses) return ::operator new(size);
    BlockPool& pool = Pool();
    if (BlockPool::Free* f = pool.free[k - 1]) {
        pool.free[k - 1] = f->next;
        return f;
    }
    const size_t bytes = k * BlockPool::kGrain;
    if (pool.left < bytes) {
        // What is left of the old chunk goes to the lists it fits.
        while (pool.left >= BlockPool::kGrain) {
            const size_t c = std::min(pool.left / BlockPool::kGrain, BlockPool::kClasses);
            auto* f = reinterpret_cast<BlockPool::Free*>(pool.chunk);
            f->next = pool.free[c - 1];
            pool.free[c - 1] = f;
            pool.chunk += c * BlockPool::kGrain;
            pool.left -= c * BlockPool::kGrain;
        }
        pool.chunk = static_cast<char*>(::operator new(BlockPool::kChunkBytes));
        pool.left = BlockPool::kChunkBytes;
    }
    void* block = pool.chunk;
    pool.chunk += bytes;
    pool.left -= bytes;
    return block;
}

void GiveBlock(void* block, std::size_t size) noexcept {
    if (!block) return;
    const size_t k = (size + BlockPool::kGrain - 1) / BlockPool::kGrain;
    if (k == 0 || k > BlockPool::kClasses) {
        ::operator delete(block, size);
        return;
    }
    BlockPool& pool = Pool();
    auto* f = static_cast<BlockPool::Free*>(block);
    f->next = pool.free[k - 1];
    pool.free[k - 1] = f;
}
#endif

}  // namespace detail

ObjectLife* ObjectLife::Make(Object* object) {
    auto* life = new (detail::TakeBlock(sizeof(ObjectLife))) ObjectLife;
    life->object = object;
    life->holders = 1;
    return life;
}

void ObjectLife::Free(ObjectLife* life) {
    life->~ObjectLife();
    detail::GiveBlock(life, sizeof(ObjectLife));
}

Object::Object() : id_(g_nextId++) {}

Object::~Object() {
    if (life_) {
        life_->object = nullptr;
        life_->Release();
    }
}

}  // namespace engine
