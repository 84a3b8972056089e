/*
 * Keeps typed values in an ordered map for the life of the object. The three setters end in one
 * private insert-or-replace step, and reading hands back the stored value as it is. A NaN float is
 * turned away before that step, so it never reaches the map.
 */
#include "engine/system/memory_store.h"

#include <cmath>
#include <utility>

#include "engine/core/log.h"

namespace engine {

StoreRead MemoryStore::Read(std::string_view key) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return {};
    return {StoreRead::Status::Found, it->second, {}};
}

bool MemoryStore::Put(std::string_view key, StoredValue value) {
    const auto it = values_.find(key);
    if (it != values_.end()) {
        // The whole value is replaced, type included; the key string is built only for a new
        // entry.
        it->second = std::move(value);
    } else {
        values_.emplace(std::string(key), std::move(value));
    }
    return true;
}

bool MemoryStore::SetInt(std::string_view key, int value) { return Put(key, std::int64_t{value}); }

bool MemoryStore::SetFloat(std::string_view key, float value) {
    if (std::isnan(value)) {
        // SqliteStore cannot store NaN; refuse it here too so that both stores behave alike.
        LogError("STORE", "could not save \"" + std::string(key) + "\" (SetFloat): NaN cannot be stored; the key " +
                              "keeps its previous value");
        return false;
    }
    return Put(key, static_cast<double>(value));
}

bool MemoryStore::SetString(std::string_view key, std::string_view value) { return Put(key, std::string(value)); }

}  // namespace engine
