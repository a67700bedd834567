/// @file Transform.h
/// Position, rotation and scale of a game object, and its place in the
/// hierarchy (parent and ordered children).
#pragma once

#include <cstdint>

#include <string_view>
#include <vector>

#include "platform/engine/core/Math.h"

namespace engine {

class GameObject;

/// Every GameObject has exactly one Transform. World values are derived from
/// the parent chain and cached until something above changes.
class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return owner_; }

    // Hierarchy. Child index matters: scene data and game code address
    // children by position.
    Transform* parent() const { return parent_; }
    /// Re-parents; with worldPositionStays the world pose is kept.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return children_; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    /// Finds a descendant by a "/"-separated path of names ("Panel/Title").
    Transform* Find(std::string_view path) const;
    Transform* root();
    bool IsChildOf(const Transform& other) const;

    // Local pose.
    Vector3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3 p);
    Quaternion localRotation() const { return localRotation_; }
    void SetLocalRotation(Quaternion q);
    Vector3 localEulerAngles() const { return localRotation_.EulerAngles(); }
    void SetLocalEulerAngles(Vector3 degrees) { SetLocalRotation(Quaternion::Euler(degrees)); }
    Vector3 localScale() const { return localScale_; }
    void SetLocalScale(Vector3 s);

    // World pose.
    Vector3 position() const {
        const Matrix4& m = localToWorldMatrix();
        return {m.m[12], m.m[13], m.m[14]};
    }
    void SetPosition(Vector3 p);
    Quaternion rotation() const {
        localToWorldMatrix();
        return worldRotation_;
    }
    void SetRotation(Quaternion q);
    Vector3 eulerAngles() const { return rotation().EulerAngles(); }
    void SetEulerAngles(Vector3 degrees) { SetRotation(Quaternion::Euler(degrees)); }
    /// World scale, ignoring skew from rotated non-uniform parents.
    Vector3 lossyScale() const;

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }

    const Matrix4& localToWorldMatrix() const {
        if (dirty_) Recompute();
        return world_;
    }
    /// Changes whenever localToWorldMatrix is worked out anew, so what is
    /// derived from it (a collider's world box) can be kept until then.
    std::uint64_t matrixVersion() const {
        localToWorldMatrix();
        return matrixVersion_;
    }
    /// From now on changes to this object that a physics query could see (a
    /// move of it or a parent, a switch, a parent destroyed or changed) count
    /// in GameObject::PresenceChanges; the queries call it for each collider
    /// they look at, so changes to everything else cost nothing.
    void WatchMoves() const;
    /// WatchMoves was called for this transform.
    bool watched() const { return watched_; }
    /// The layers of this transform and those below it that WatchMoves was
    /// called for (one bit per layer, as they were then).
    std::uint32_t watchedLayers() const { return watchedLayers_; }
    /// The inverse of localToWorldMatrix, kept until that changes (every
    /// move of a child in world space asks for its parent's).
    const Matrix4& worldToLocalMatrix() const {
        localToWorldMatrix();
        if (inverseVersion_ != matrixVersion_) RecomputeInverse();
        return inverse_;
    }
    Vector3 TransformPoint(Vector3 p) const { return localToWorldMatrix().MultiplyPoint(p); }
    Vector3 InverseTransformPoint(Vector3 p) const { return worldToLocalMatrix().MultiplyPoint(p); }
    Vector3 TransformDirection(Vector3 d) const { return rotation() * d; }
    Vector3 InverseTransformDirection(Vector3 d) const { return rotation().Inverse() * d; }

    void Translate(Vector3 delta) { SetPosition(position() + delta); }
    /// Rotates by Euler degrees about the object's own axes.
    void Rotate(Vector3 degrees) { SetLocalRotation(localRotation_ * Quaternion::Euler(degrees)); }
    void LookAt(Vector3 target, Vector3 worldUp = Vector3::up());

private:
    friend class World;
    void MarkDirty();
    /// Works out the world matrix and rotation of a stale transform.
    void Recompute() const;
    void RecomputeInverse() const;
    /// Notes `layers` as watched below this transform and its parents.
    void WatchBelow(std::uint32_t layers) const;
    void DetachFromParent();
    /// Leaves the parent's children without refreshing the active state.
    void Unlink();

    GameObject& owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vector3 localPosition_{};
    Quaternion localRotation_{};
    Vector3 localScale_{1, 1, 1};
    mutable Matrix4 world_{};
    mutable Quaternion worldRotation_{};
    mutable bool dirty_ = true;
    // A move is counted when the matrix goes from worked out to stale: a
    // transform that is stale already has been counted since it was looked at.
    mutable bool watched_ = false;
    mutable std::uint32_t watchedLayers_ = 0;
    mutable std::uint64_t matrixVersion_ = 0;
    mutable Matrix4 inverse_{};
    mutable std::uint64_t inverseVersion_ = 0;  ///< the matrixVersion_ `inverse_` is of; 0: none
};

}  // namespace engine
