// Prefs: the game's door to the key-value store that survives restarts.
//
// The store is the current engine's (its application's Services own it: the
// SQLite database in the data folder, or an in-memory store for tests);
// game code reads and writes its stored keys through these calls and never
// sees the backend. With no store (no engine, or an engine made without
// services), reads give the defaults and writes are dropped with one warning.
// A change that spans several keys or saves is made inside one Prefs::Batch,
// so that it is stored whole or not at all.
#pragma once

#include <string>
#include <string_view>

#include "engine/system/kv_store.h"

namespace engine {

struct Prefs {
    static KeyValueStore* store();  // the current engine's store, null with none

    // Writes made while a Batch lives are committed together when it ends: all of them or none.
    class Batch {
    public:
        Batch();
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        KeyValueStore* store_;
    };

    static StoreRead Read(std::string_view key);  // tells an absent key from one that could not be read
    static bool HasKey(std::string_view key);
    static int GetInt(std::string_view key, int fallback = 0);
    static float GetFloat(std::string_view key, float fallback = 0.0f);
    static std::string GetString(std::string_view key, std::string_view fallback = {});
    // False when the value was not stored (no store, a full disk, ...): the store keeps the previous one.
    static bool SetInt(std::string_view key, int value);
    static bool SetFloat(std::string_view key, float value);
    static bool SetString(std::string_view key, std::string_view value);
};

}  // namespace engine
