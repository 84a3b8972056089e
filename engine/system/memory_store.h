// MemoryStore: a key-value store held in memory, for engine tests.
//
// Same contract as SqliteStore (kv_store.h): each value keeps the type it was
// written with (int64, double or string), a Get of another type returns the
// fallback, SetFloat widens the float to double and refuses NaN with one
// "STORE" error line. Nothing survives the object.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "engine/system/kv_store.h"

namespace engine {

class MemoryStore final : public KeyValueStore {
public:
    bool HasKey(std::string_view key) const override;
    int GetInt(std::string_view key, int fallback = 0) const override;
    float GetFloat(std::string_view key, float fallback = 0.0f) const override;
    std::string GetString(std::string_view key, std::string_view fallback = {}) const override;

    void SetInt(std::string_view key, int value) override;
    void SetFloat(std::string_view key, float value) override;
    void SetString(std::string_view key, std::string_view value) override;

    std::optional<StoredValue> Raw(std::string_view key) const override;

private:
    const StoredValue* Find(std::string_view key) const;  // nullptr when absent
    void Put(std::string_view key, StoredValue value);

    std::map<std::string, StoredValue, std::less<>> values_;  // less<>: look up by string_view without a copy
};

}  // namespace engine
