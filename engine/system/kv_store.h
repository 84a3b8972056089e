// Key-value store: integers, floats and texts that survive restarts.
//
// The game reads and writes its few stored keys (the player record's text,
// the level number, the layout mode, ...) through this interface. Every write
// is committed when the call returns. Reading a key that is absent, or that
// holds a value of another type, returns the caller's default.
//
// Backends: SqliteStore (a real database file, the game's store) and
// MemoryStore (for engine tests that do not care about persistence).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

// One stored value as it sits in the store, for diagnostics and the console.
using StoredValue = std::variant<std::int64_t, double, std::string>;

class KeyValueStore {
public:
    virtual ~KeyValueStore() = default;

    virtual bool HasKey(std::string_view key) const = 0;
    virtual int GetInt(std::string_view key, int fallback = 0) const = 0;
    virtual float GetFloat(std::string_view key, float fallback = 0.0f) const = 0;
    virtual std::string GetString(std::string_view key, std::string_view fallback = {}) const = 0;

    virtual void SetInt(std::string_view key, int value) = 0;
    virtual void SetFloat(std::string_view key, float value) = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;

    // The raw value under a key, whatever its type; nullopt when absent.
    virtual std::optional<StoredValue> Raw(std::string_view key) const = 0;
};

}  // namespace engine
