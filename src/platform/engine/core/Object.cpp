/// @file Object.cpp
#include "platform/engine/core/Object.h"

namespace engine {
namespace {
std::uint64_t g_nextId = 1;
}

Object::Object() : id_(g_nextId++), life_(std::make_shared<ObjectLife>()) {
    life_->object = this;
}

Object::~Object() {
    life_->object = nullptr;
}

}  // namespace engine
