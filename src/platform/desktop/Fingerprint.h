/// @file Fingerprint.h
/// A 64-bit FNV-1a hash of what a picture is drawn from, so a renderer can
/// tell that a frame would come out exactly as the last one did.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <type_traits>

namespace desktop {

class Fingerprint {
public:
    /// Adds the bytes of a plain value (numbers, pointers, small structs of them).
    template <typename T>
    void Add(const T& value) {
        static_assert(std::is_trivially_copyable_v<T>);
        AddBytes(reinterpret_cast<const unsigned char*>(&value), sizeof(T));
    }
    /// Adds a text's characters and its length.
    void Add(std::string_view text) {
        AddBytes(reinterpret_cast<const unsigned char*>(text.data()), text.size());
        Add(text.size());
    }
    std::uint64_t value() const { return hash_; }

private:
    void AddBytes(const unsigned char* bytes, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) {
            hash_ ^= bytes[i];
            hash_ *= 1099511628211ull;
        }
    }

    std::uint64_t hash_ = 14695981039346656037ull;
};

}  // namespace desktop
