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
    StoreRead Read(std::string_view key) const override;

    bool SetInt(std::string_view key, int value) override;
    bool SetFloat(std::string_view key, float value) override;
    bool SetString(std::string_view key, std::string_view value) override;

private:
    bool Put(std::string_view key, StoredValue value);

    std::map<std::string, StoredValue, std::less<>> values_;  // less<>: look up by string_view without a copy
};

}  // namespace engine
