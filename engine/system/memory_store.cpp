#include "engine/system/memory_store.h"

#include <climits>
#include <cmath>
#include <utility>

#include "engine/core/log.h"

namespace engine {

const StoredValue* MemoryStore::Find(std::string_view key) const {
    const auto it = values_.find(key);
    return it != values_.end() ? &it->second : nullptr;
}

void MemoryStore::Put(std::string_view key, StoredValue value) {
    const auto it = values_.find(key);
    if (it != values_.end()) {
        it->second = std::move(value);
    } else {
        values_.emplace(std::string(key), std::move(value));
    }
}

bool MemoryStore::HasKey(std::string_view key) const { return Find(key) != nullptr; }

int MemoryStore::GetInt(std::string_view key, int fallback) const {
    const StoredValue* value = Find(key);
    const auto* number = value != nullptr ? std::get_if<std::int64_t>(value) : nullptr;
    if (number == nullptr || *number < INT_MIN || *number > INT_MAX) return fallback;
    return static_cast<int>(*number);
}

float MemoryStore::GetFloat(std::string_view key, float fallback) const {
    const StoredValue* value = Find(key);
    const auto* number = value != nullptr ? std::get_if<double>(value) : nullptr;
    return number != nullptr ? static_cast<float>(*number) : fallback;
}

std::string MemoryStore::GetString(std::string_view key, std::string_view fallback) const {
    const StoredValue* value = Find(key);
    const auto* text = value != nullptr ? std::get_if<std::string>(value) : nullptr;
    return text != nullptr ? *text : std::string(fallback);
}

std::optional<StoredValue> MemoryStore::Raw(std::string_view key) const {
    const StoredValue* value = Find(key);
    if (value == nullptr) return std::nullopt;
    return *value;
}

void MemoryStore::SetInt(std::string_view key, int value) { Put(key, std::int64_t{value}); }

void MemoryStore::SetFloat(std::string_view key, float value) {
    if (std::isnan(value)) {
        // SqliteStore cannot store NaN; refuse it here too so that both stores behave alike.
        LogError("STORE", "could not save \"" + std::string(key) + "\" (SetFloat): NaN cannot be stored; the key " +
                              "keeps its previous value");
        return;
    }
    Put(key, static_cast<double>(value));
}

void MemoryStore::SetString(std::string_view key, std::string_view value) { Put(key, std::string(value)); }

}  // namespace engine
