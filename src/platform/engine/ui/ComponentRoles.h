/// @file ComponentRoles.h
/// What the UI's walks need to know of a component's class (is it a
/// graphic, a scroll area, a canvas, a canvas group, a rectangle?), worked
/// out once per class: the walks meet the same few classes many times, and
/// one look in a small table answers all five questions at once.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <typeinfo>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/ScrollRect.h"

namespace engine::ui::roles {

enum : std::uint8_t {
    kGraphic = 1,
    kScroll = 2,
    kCanvas = 4,
    kGroup = 8,
    kRect = 16,
};

inline std::uint8_t WorkOut(Component& c) {
    return static_cast<std::uint8_t>((ComponentCast<Graphic>(&c) ? kGraphic : 0) |
                                     (ComponentCast<ScrollRect>(&c) ? kScroll : 0) |
                                     (ComponentCast<Canvas>(&c) ? kCanvas : 0) |
                                     (ComponentCast<CanvasGroup>(&c) ? kGroup : 0) |
                                     (ComponentCast<RectTransform>(&c) ? kRect : 0));
}

struct Entry {
    const std::type_info* type = nullptr;
    std::uint8_t roles = 0;
};
inline constexpr std::size_t kSlots = 64;
inline thread_local std::array<Entry, kSlots> table{};

inline std::size_t Slot(const std::type_info* type) {
    return (reinterpret_cast<std::uintptr_t>(type) >> 4) % kSlots;
}

inline std::uint8_t OfNewClass(Component& c, const std::type_info* type) {
    const std::size_t start = Slot(type);
    for (std::size_t k = 0; k < kSlots; ++k) {
        Entry& e = table[(start + k) % kSlots];
        if (e.type == type) return e.roles;
        if (e.type) continue;
        e.type = type;
        e.roles = WorkOut(c);
        return e.roles;
    }
    return WorkOut(c);  // more classes than slots: worked out every time
}

/// The roles of `c`'s class, as a set of the bits above.
inline std::uint8_t Of(Component& c) {
    const std::type_info* type = &typeid(c);
    const Entry& e = table[Slot(type)];
    return e.type == type ? e.roles : OfNewClass(c, type);
}

}  // namespace engine::ui::roles
