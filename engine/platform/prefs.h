// Prefs: the game's door to the key-value store that survives restarts.
//
// The application binds its store at start-up; game code reads and writes
// its stored keys through these calls and never sees the backend. With no
// store bound (a unit test of something else), reads give the defaults and
// writes are dropped with one warning.
#pragma once

#include <string>
#include <string_view>

#include "engine/platform/kv_store.h"

namespace engine {

struct Prefs {
    static void Bind(KeyValueStore* store);  // null unbinds
    static KeyValueStore* store();

    static bool HasKey(std::string_view key);
    static int GetInt(std::string_view key, int fallback = 0);
    static float GetFloat(std::string_view key, float fallback = 0.0f);
    static std::string GetString(std::string_view key, std::string_view fallback = {});
    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);
};

}  // namespace engine
