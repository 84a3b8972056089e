// Key-value store: integers, floats and texts that survive restarts.
//
// The game reads and writes its few stored keys (the player record's text,
// the level number, the layout mode, ...) through this interface. Every write
// is committed when the call returns, or with its batch (BeginBatch/EndBatch:
// all the batch's writes or none). Reading a key that is absent, or that
// holds a value of another type, returns the caller's default; Read() tells
// "no such key" from "could not read" (an I/O error, a damaged file), which
// a caller about to write over the key must never take for the other.
//
// A write that fails (a full disk) returns false and the key keeps its
// previous value: the caller that owns the value tries again later.
//
// Backends: SqliteStore (a real database file, the game's store) and
// MemoryStore (for engine tests that do not care about persistence).
#pragma once

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

// One stored value as it sits in the store, for diagnostics and the console.
using StoredValue = std::variant<std::int64_t, double, std::string>;

// What a read found.
struct StoreRead {
    enum class Status { Found, Absent, Failed };
    Status status = Status::Absent;
    StoredValue value{};  // when Found
    std::string error{};  // when Failed: why, naming the file, for a log line

    bool found() const { return status == Status::Found; }
    bool failed() const { return status == Status::Failed; }
};

class KeyValueStore {
public:
    virtual ~KeyValueStore() = default;

    // The value under `key`, Absent when there is none, Failed when it could not be read.
    virtual StoreRead Read(std::string_view key) const = 0;

    // False when the value could not be stored; the key then keeps its previous value.
    virtual bool SetInt(std::string_view key, int value) = 0;
    virtual bool SetFloat(std::string_view key, float value) = 0;
    virtual bool SetString(std::string_view key, std::string_view value) = 0;

    // Writes between the two calls are committed together. Batches nest: the outermost EndBatch commits;
    // false when the batch could not be stored (then every key keeps its previous value).
    virtual void BeginBatch() {}
    virtual bool EndBatch() { return true; }

    // Typed reads on top of Read(): the fallback when the key is absent, unreadable or of another type.
    bool HasKey(std::string_view key) const { return Read(key).found(); }
    int GetInt(std::string_view key, int fallback = 0) const;
    float GetFloat(std::string_view key, float fallback = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view fallback = {}) const;
    // The raw value under a key, whatever its type; nullopt when absent or unreadable.
    std::optional<StoredValue> Raw(std::string_view key) const;
};

inline int KeyValueStore::GetInt(std::string_view key, int fallback) const {
    const StoreRead read = Read(key);
    const auto* number = read.found() ? std::get_if<std::int64_t>(&read.value) : nullptr;
    // Only another program could have written a number beyond 32 bits.
    if (number == nullptr || *number < INT32_MIN || *number > INT32_MAX) return fallback;
    return static_cast<int>(*number);
}

inline float KeyValueStore::GetFloat(std::string_view key, float fallback) const {
    const StoreRead read = Read(key);
    const auto* number = read.found() ? std::get_if<double>(&read.value) : nullptr;
    // Written from a float, a double narrows back to that float (infinities too); a finite one beyond the
    // float range cannot, and only another program could have written it.
    if (number == nullptr || std::isnan(*number) || (std::isfinite(*number) && std::fabs(*number) > FLT_MAX))
        return fallback;
    return static_cast<float>(*number);
}

inline std::string KeyValueStore::GetString(std::string_view key, std::string_view fallback) const {
    StoreRead read = Read(key);
    auto* text = read.found() ? std::get_if<std::string>(&read.value) : nullptr;
    return text != nullptr ? std::move(*text) : std::string(fallback);
}

inline std::optional<StoredValue> KeyValueStore::Raw(std::string_view key) const {
    StoreRead read = Read(key);
    if (!read.found()) return std::nullopt;
    return std::move(read.value);
}

}  // namespace engine
