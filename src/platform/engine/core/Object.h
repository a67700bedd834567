/// @file Object.h
/// Base of everything that lives in a scene, and the weak reference that
/// turns null when its object is destroyed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>

namespace engine {

class Object;

/// Shared between an object and every Ref to it; `object` is cleared when the
/// object is destroyed, so a Ref held anywhere reads as null afterwards. Made
/// only when the first Ref to an object is taken (most objects never get
/// one), and kept in a pool: objects come and go by the thousand. It counts
/// its holders (the object while it lives, and each Ref); the engine's world
/// lives on one thread, and so do the Refs into it.
struct ObjectLife {
    Object* object = nullptr;
    std::uint32_t holders = 0;

    /// A block with one holder, pointing at `object`.
    static ObjectLife* Make(Object* object);
    void Hold() { ++holders; }
    void Release() {
        if (--holders == 0) Free(this);
    }

private:
    static void Free(ObjectLife* life);
};

namespace detail {
/// Memory for objects, components and their life blocks: kept in lists by
/// size once given back, since the world makes and destroys them by the
/// thousand. Under the address sanitizer it is plain `::operator new`, so
/// a use after free is still caught.
void* TakeBlock(std::size_t size);
void GiveBlock(void* block, std::size_t size) noexcept;
}  // namespace detail

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    static void* operator new(std::size_t size) { return detail::TakeBlock(size); }
    static void operator delete(void* block, std::size_t size) noexcept {
        detail::GiveBlock(block, size);
    }

    /// Unique, increasing in creation order; used for stable query orders.
    std::uint64_t InstanceId() const { return id_; }
    /// The block Refs to this object share, made on the first call.
    ObjectLife* Life() const {
        if (!life_) life_ = ObjectLife::Make(const_cast<Object*>(this));
        return life_;
    }

protected:
    /// Called by the world once the object is really gone.
    void MarkDead() {
        if (life_) life_->object = nullptr;
    }

private:
    std::uint64_t id_;
    mutable ObjectLife* life_ = nullptr;
};

/// A non-owning reference that becomes null once its object is destroyed.
/// Hold one wherever a raw pointer could outlive its target (callbacks,
/// tweens, fields pointing at objects of another component).
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object)
        : life_(object ? Hold(object->Life()) : nullptr) {}  // NOLINT: implicit by design
    template <class U>
    Ref(const Ref<U>& other) : life_(Hold(other.life_)) {  // NOLINT
        static_assert(std::is_base_of_v<T, U>);
    }
    Ref(const Ref& other) : life_(Hold(other.life_)) {}
    Ref(Ref&& other) noexcept : life_(other.life_) { other.life_ = nullptr; }
    Ref& operator=(const Ref& other) {
        ObjectLife* held = Hold(other.life_);
        Drop();
        life_ = held;
        return *this;
    }
    Ref& operator=(Ref&& other) noexcept {
        if (this != &other) {
            Drop();
            life_ = other.life_;
            other.life_ = nullptr;
        }
        return *this;
    }
    ~Ref() { Drop(); }

    T* get() const { return life_ && life_->object ? static_cast<T*>(life_->object) : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    bool operator==(const T* p) const { return get() == p; }
    void reset() {
        Drop();
        life_ = nullptr;
    }

private:
    template <class U>
    friend class Ref;
    static ObjectLife* Hold(ObjectLife* life) {
        if (life) life->Hold();
        return life;
    }
    void Drop() {
        if (life_) life_->Release();
    }
    ObjectLife* life_ = nullptr;
};

}  // namespace engine
