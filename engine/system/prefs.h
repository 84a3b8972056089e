// Prefs: the game's door to the key-value store that survives restarts.
//
// The store is the current engine's (its application's Services own it: the
// SQLite database in the data folder, or an in-memory store for tests);
// game code reads and writes its stored keys through these calls and never
// sees the backend. With no store (no engine, or an engine made without
// services), reads give the defaults and writes are dropped with one warning.
#pragma once

#include <string>
#include <string_view>

#include "engine/system/kv_store.h"

namespace engine {

struct Prefs {
    static KeyValueStore* store();  // the current engine's store, null with none

    static bool HasKey(std::string_view key);
    static int GetInt(std::string_view key, int fallback = 0);
    static float GetFloat(std::string_view key, float fallback = 0.0f);
    static std::string GetString(std::string_view key, std::string_view fallback = {});
    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);
};

}  // namespace engine
