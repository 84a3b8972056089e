// Hash: 64-bit FNV-1a over bytes, for keys that must not change between runs (cache entries, looks).
//
// Not for anything an attacker chooses to collide: what it keys is checked again where it matters.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace engine {

class Fnv1a final {
public:
    void AddBytes(const void* data, std::size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) hash_ = (hash_ ^ bytes[i]) * 1099511628211ull;
    }
    // The text and then its end, so that "ab" + "c" and "a" + "bc" differ.
    void AddText(std::string_view text) {
        AddBytes(text.data(), text.size());
        const unsigned char end = 0;
        AddBytes(&end, 1);
    }
    std::uint64_t value() const { return hash_; }

private:
    std::uint64_t hash_ = 14695981039346656037ull;
};

}  // namespace engine
