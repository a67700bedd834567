/// @file ObjectChanges.h
/// Which objects changed, for a query that keeps what it saw of many
/// objects and wants to look again only at those.
#pragma once

#include <cstddef>
#include <cstdint>

namespace engine {

class Transform;

/// Every change GameObject::PresenceChanges counts, in every world: named
/// (one object's own, by its InstanceId) or not (one counted for a whole
/// part of a hierarchy at once). The last kKept names are kept, so a query
/// that last looked `n` names ago, with no unnamed change since, need look
/// again only at the objects named since, as long as n <= kKept.
class ObjectChanges {
public:
    static constexpr std::size_t kKept = 256;

    static std::uint64_t Named() { return named_; }
    static std::uint64_t Unnamed() { return unnamed_; }
    /// The InstanceId of the `n`-th name (counting from 0), while Named() - n <= kKept.
    static std::uint64_t NameAt(std::uint64_t n) { return names_[n % kKept]; }

    static void Name(std::uint64_t instanceId) { names_[named_++ % kKept] = instanceId; }
    static void CountUnnamed() { ++unnamed_; }

private:
    static inline std::uint64_t named_ = 0;
    static inline std::uint64_t unnamed_ = 0;
    static inline std::uint64_t names_[kKept] = {};
};

/// Counts a change to `root` and everything below it (given another parent,
/// marked for destroying) for the physics queries, as
/// GameObject::CountOwnChange does for each watched object there, by name.
void CountTreeChange(const Transform& root);

}  // namespace engine
