/// @file Prefab.h
/// Templates: a named builder that creates a fresh object tree on Instantiate.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/engine/core/Math.h"

namespace engine {

class GameObject;

/// A template object tree. `build` receives the fresh root (already named)
/// and adds components and children; lifecycle hooks run only after it
/// returns, so Awake sees the whole tree.
struct Prefab {
    std::string name;
    std::function<void(GameObject& root)> build;

    explicit operator bool() const { return static_cast<bool>(build); }
};

/// Creates a copy of `prefab` under `parent` (or at the root).
GameObject* Instantiate(const Prefab& prefab, GameObject* parent = nullptr);
/// Creates a copy at a world position and rotation.
GameObject* Instantiate(const Prefab& prefab, Vector3 position, Quaternion rotation,
                        GameObject* parent = nullptr);

}  // namespace engine
