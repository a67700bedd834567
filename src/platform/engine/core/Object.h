/// @file Object.h
/// Base of everything that lives in a scene, and the weak reference that
/// turns null when its object is destroyed.
#pragma once

#include <cstdint>
#include <memory>

namespace engine {

class Object;

/// Shared between an object and every Ref to it; `object` is cleared when the
/// object is destroyed, so a Ref held anywhere reads as null afterwards.
struct ObjectLife {
    Object* object = nullptr;
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    /// Unique, increasing in creation order; used for stable query orders.
    std::uint64_t InstanceId() const { return id_; }
    const std::shared_ptr<ObjectLife>& Life() const { return life_; }

protected:
    /// Called by the world once the object is really gone.
    void MarkDead() { life_->object = nullptr; }

private:
    std::uint64_t id_;
    std::shared_ptr<ObjectLife> life_;
};

/// A non-owning reference that becomes null once its object is destroyed.
/// Hold one wherever a raw pointer could outlive its target (callbacks,
/// tweens, fields pointing at objects of another component).
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : life_(object ? object->Life() : nullptr) {}  // NOLINT: implicit by design
    template <class U>
    Ref(const Ref<U>& other) : life_(other.life_) {  // NOLINT
        static_assert(std::is_base_of_v<T, U>);
    }

    T* get() const { return life_ && life_->object ? static_cast<T*>(life_->object) : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    bool operator==(const T* p) const { return get() == p; }
    void reset() { life_.reset(); }

private:
    template <class U>
    friend class Ref;
    std::shared_ptr<ObjectLife> life_;
};

}  // namespace engine
