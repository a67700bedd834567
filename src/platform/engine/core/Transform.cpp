/// @file Transform.cpp
#include "platform/engine/core/Transform.h"

#include <algorithm>

#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/ObjectChanges.h"
#include "platform/engine/core/World.h"

namespace engine {

// Keeps the tree of transforms and works out world poses lazily. Setters store local values and
// mark the transform and everything below it stale; the next world read recomputes through the
// parents. World-space setters convert into the parent's space and then use the local ones. A
// stale transform has only stale ones below it, and a child's `parent_` always matches its place
// in that parent's `children_`; the code that moves or marks transforms relies on both.
Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<size_t>(index)];
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return owner_.RootIndex();
    auto& siblings = parent_->children_;
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::SetSiblingIndex(int index) {
    // Roots have no sibling list here, so the call does nothing for them.
    if (!parent_) return;
    auto& siblings = parent_->children_;
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    // Clamped after the removal, when the size is the last valid slot: with three children,
    // SetAsLastSibling asks for 3 and gets 2, the end.
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, this);
}

void Transform::SetAsLastSibling() {
    if (parent_) SetSiblingIndex(parent_->childCount());
}

// Goes down one name at a time and takes the first child that matches, without trying a later
// namesake if the rest of the path fails. An empty path returns this transform, and "Panel/" finds
// the same as "Panel".
Transform* Transform::Find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view head = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* child : at->children_) {
            if (child->owner_.name() == head) {
                next = child;
                break;
            }
        }
        if (!next) return nullptr;
        at = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(at);
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

// A transform counts as a child of itself, which also makes SetParent refuse to parent an object
// to itself.
bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &other) return true;
    return false;
}

void Transform::Unlink() {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent_ = nullptr;
}

void Transform::DetachFromParent() {
    if (!parent_) return;
    if (owner_.stateBelow_) GameObject::CountStateChange();
    Unlink();
    owner_.RefreshActiveInHierarchy();
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    // Refuse cycles: an object cannot become a child of its own descendant.
    if (newParent && newParent->IsChildOf(*this)) return;
    // The world pose is read only to be kept. Otherwise the matrices are
    // still worked out as reading it would (MarkDirty then counts the move
    // for a watched transform or its parents), except for an unwatched root
    // with nothing above it: a new object put in its place, which would only
    // work out a matrix to throw it away.
    Vector3 worldPos{};
    Quaternion worldRot{};
    Vector3 worldScale{};
    if (worldPositionStays) {
        worldPos = position();
        worldRot = rotation();
        worldScale = lossyScale();
    } else if (parent_ || watched_) {
        localToWorldMatrix();
    }
    // Read while the old parent is still linked, to compare with the state after the move.
    bool wasActive = owner_.activeInHierarchy();
    CountTreeChange(*this);
    if (owner_.stateBelow_) GameObject::CountStateChange();
    Unlink();
    parent_ = newParent;
    if (newParent) newParent->children_.push_back(this);
    // The new parents must carry the layers watched in this subtree, or WatchBelow could stop too
    // early later on.
    if (newParent) newParent->WatchBelow(watchedLayers_);
    if (newParent && owner_.stateBelow_) newParent->owner_.WatchStateBelow();
    owner_.RefreshActiveInHierarchy();
    // Cached world values still belong to the old parent; the pose setters below need the new
    // chain.
    MarkDirty();
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        Vector3 parentScale = newParent ? newParent->lossyScale() : Vector3::one();
        // A parent scale near zero cannot be divided out, so the world scale is used as it is.
        // Otherwise a world scale of 2 under a parent of 4 becomes a local 0.5.
        auto div = [](float a, float b) { return std::fabs(b) < 1e-8f ? a : a / b; };
        SetLocalScale({div(worldScale.x, parentScale.x), div(worldScale.y, parentScale.y),
                       div(worldScale.z, parentScale.z)});
    }
    // Comes last, so enable and disable hooks see the final parent and pose.
    owner_.world().OnActiveChanged(owner_, wasActive);
}

void Transform::WatchMoves() const {
    watched_ = true;
    WatchBelow(GameObject::LayerBit(owner_.layer()));
}

// Stops at the first transform that already has all the bits, as those above it then have them
// too.
void Transform::WatchBelow(std::uint32_t layers) const {
    for (const Transform* t = this; t && (t->watchedLayers_ & layers) != layers; t = t->parent_)
        t->watchedLayers_ |= layers;
}

void Transform::MarkDirty() {
    // Everything below is stale already, so repeated moves between two reads cost one walk and
    // count once.
    if (dirty_) return;
    dirty_ = true;
    owner_.CountOwnChange();
    for (Transform* child : children_) child->MarkDirty();
}

void Transform::SetLocalPosition(Vector3 p) {
    localPosition_ = p;
    MarkDirty();
}

void Transform::SetLocalRotation(Quaternion q) {
    // Normalized so that rounding errors do not build up over repeated rotations.
    localRotation_ = q.Normalized();
    MarkDirty();
}

void Transform::SetLocalScale(Vector3 s) {
    localScale_ = s;
    MarkDirty();
}

void Transform::Recompute() const {
    Matrix4 local = Matrix4::TRS(localPosition_, localRotation_, localScale_);
    if (parent_) {
        // Asking the parent brings a stale parent up to date first, so a clean transform has clean
        // parents.
        world_ = parent_->localToWorldMatrix() * local;
        worldRotation_ = (parent_->rotation() * localRotation_).Normalized();
    } else {
        world_ = local;
        worldRotation_ = localRotation_;
    }
    dirty_ = false;
    ++matrixVersion_;
}

void Transform::SetPosition(Vector3 p) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(Quaternion q) {
    // World rotation is parent times local, so the local one is the parent's inverse times `q`.
    SetLocalRotation(parent_ ? parent_->rotation().Inverse() * q : q);
}

Vector3 Transform::lossyScale() const {
    // Column lengths of the world matrix, signed by the local scale, so a
    // turned child under a stretched parent reports what it really shows.
    const Matrix4& m = localToWorldMatrix();
    auto column = [&](int c) {
        // Each axis is four floats apart in the matrix, and its first three are the direction
        // whose length is the scale.
        return Vector3{m.m[c * 4], m.m[c * 4 + 1], m.m[c * 4 + 2]}.Length();
    };
    auto sign = [](float v) { return v < 0 ? -1.f : 1.f; };
    return {column(0) * sign(localScale_.x), column(1) * sign(localScale_.y),
            column(2) * sign(localScale_.z)};
}

void Transform::RecomputeInverse() const {
    // Uses `world_` as it stands, so the caller must have refreshed it first, as
    // worldToLocalMatrix does.
    inverse_ = world_.InverseAffine();
    inverseVersion_ = matrixVersion_;
}

void Transform::LookAt(Vector3 target, Vector3 worldUp) {
    Vector3 dir = target - position();
    // A target within about 0.000001 units gives no usable direction; the rotation is kept.
    if (dir.SqrLength() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(dir, worldUp));
}

}  // namespace engine
