/// @file Object.cpp
#include "platform/engine/core/Object.h"

#include <memory>
#include <vector>

namespace engine {
namespace {

std::uint64_t g_nextId = 1;

/// The blocks not in use, and the chunks they are cut from. Never freed: a
/// Ref held by a static may outlive every other static.
struct LifePool {
    static constexpr size_t kChunk = 256;
    ObjectLife* free = nullptr;
    std::vector<std::unique_ptr<ObjectLife[]>> chunks;
};

LifePool& Pool() {
    static LifePool* pool = new LifePool;
    return *pool;
}

}  // namespace

ObjectLife* ObjectLife::Make(Object* object) {
    LifePool& pool = Pool();
    if (!pool.free) {
        pool.chunks.push_back(std::make_unique<ObjectLife[]>(LifePool::kChunk));
        ObjectLife* chunk = pool.chunks.back().get();
        for (size_t i = LifePool::kChunk; i-- > 0;) {
            chunk[i].nextFree = pool.free;
            pool.free = &chunk[i];
        }
    }
    ObjectLife* life = pool.free;
    pool.free = life->nextFree;
    life->object = object;
    life->holders = 1;
    life->nextFree = nullptr;
    return life;
}

void ObjectLife::Free(ObjectLife* life) {
    LifePool& pool = Pool();
    life->object = nullptr;
    life->nextFree = pool.free;
    pool.free = life;
}

Object::Object() : id_(g_nextId++) {}

Object::~Object() {
    if (life_) {
        life_->object = nullptr;
        life_->Release();
    }
}

}  // namespace engine
