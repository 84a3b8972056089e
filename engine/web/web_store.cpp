/*
 * Mirrors the page's localStorage items in memory and writes changes through to them. Open fills
 * values_ once, and Read is then answered from memory. The setters go through Put, which either
 * writes at once or, inside a batch, stages the value until the outermost EndBatch. In both cases
 * values_ changes only after the browser has accepted the writes, so it can serve as the record of
 * what to restore when a batch fails.
 */
#include "engine/web/web_store.h"

#include <emscripten.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/core/log.h"

namespace engine {
namespace {

// Every item under the prefix as one JSON object (malloc'd UTF-8; the caller frees it); null without storage.
EM_JS(char*, engine_web_storage_read_all, (const char* prefix), {
    let items = {};
    try {
        const p = UTF8ToString(prefix);
        for (let i = 0; i < localStorage.length; i++) {
            const k = localStorage.key(i);
            // The prefix ends in '/', so items set aside under "FOLDER-damaged/" do not match and
            // are not loaded again.
            if (k.startsWith(p)) items[k.substring(p.length)] = localStorage.getItem(k);
        }
    } catch (e) {
        return 0;
    }
    const text = JSON.stringify(items);
    const size = lengthBytesUTF8(text) + 1;
    const out = _malloc(size);
    stringToUTF8(text, out, size);
    return out;
});

// 1 when localStorage took the item, 0 when it refused (full, or switched off).
EM_JS(int, engine_web_storage_write, (const char* key, const char* value), {
    try {
        localStorage.setItem(UTF8ToString(key), UTF8ToString(value));
        return 1;
    } catch (e) {
        return 0;
    }
});

EM_JS(void, engine_web_storage_remove, (const char* key), {
    try {
        localStorage.removeItem(UTF8ToString(key));
    } catch (e) {
    }
});

EM_JS(void, engine_web_storage_move, (const char* from, const char* to), {
    try {
        const f = UTF8ToString(from);
        const v = localStorage.getItem(f);
        // The copy is made before the original is removed. If setItem throws because storage is
        // full, the removal is skipped and the item stays where it was.
        if (v != null) localStorage.setItem(UTF8ToString(to), v);
        localStorage.removeItem(f);
    } catch (e) {
    }
});

}  // namespace

std::unique_ptr<WebStore> WebStore::Open(std::string_view folder) {
    std::unique_ptr<WebStore> store(new WebStore(std::string(folder) + "/"));
    const std::string damaged = std::string(folder) + "-damaged/";
    char* all = engine_web_storage_read_all(store->prefix_.c_str());
    if (!all) {
        LogWarning("STORE", "this browser keeps no storage for the page: progress lasts until the tab is closed");
        return store;
    }
    // Parsing is told not to throw; bad text gives a discarded value, which the is_object test
    // below turns into an empty store.
    const nlohmann::json items = nlohmann::json::parse(all, nullptr, false);
    std::free(all);
    if (!items.is_object()) return store;
    for (const auto& [key, text] : items.items()) {
        StoredValue value;
        if (text.is_string() && Decode(text.get<std::string>(), value)) {
            store->values_.emplace(key, std::move(value));
            continue;
        }
        const std::string from = store->prefix_ + key, to = damaged + key;
        engine_web_storage_move(from.c_str(), to.c_str());
        LogWarning("STORE", "the stored value of '" + key + "' is damaged; it is kept aside as '" + to +
                                "' and the game goes on without it");
    }
    Log("STORE", "opened the browser's storage: " + std::to_string(store->values_.size()) + " values");
    return store;
}

std::string WebStore::Encode(const StoredValue& value) {
    if (const auto* i = std::get_if<std::int64_t>(&value)) return "i" + std::to_string(*i);
    if (const auto* d = std::get_if<double>(&value)) {
        // 17 significant digits bring any finite double back exactly, and the longest such text
        // fits in 40 characters. SetFloat with 0.1f is stored as "f0.10000000149011612", the
        // float's value widened to double.
        char text[40];
        std::snprintf(text, sizeof text, "f%.17g", *d);
        return text;
    }
    return "s" + std::get<std::string>(value);
}

// The number must use up the whole text after the letter: "i42" reads as 42, while "i", "i42x" and
// an integer beyond 64 bits are damaged. A lone "s" is a valid empty string. On failure the output
// value is left untouched.
bool WebStore::Decode(std::string_view text, StoredValue& value) {
    if (text.empty()) return false;
    const std::string_view rest = text.substr(1);
    switch (text[0]) {
        case 's':
            value = std::string(rest);
            return true;
        case 'i': {
            std::int64_t i = 0;
            const auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), i);
            if (ec != std::errc() || end != rest.data() + rest.size() || rest.empty()) return false;
            value = i;
            return true;
        }
        case 'f': {
            // strtod needs a terminated string, which a string_view does not promise.
            const std::string copy(rest);
            char* end = nullptr;
            const double d = std::strtod(copy.c_str(), &end);
            if (copy.empty() || end != copy.c_str() + copy.size()) return false;
            value = d;
            return true;
        }
        default:
            return false;
    }
}

bool WebStore::Write(const std::string& key, const StoredValue& value) const {
    const std::string item = prefix_ + key;
    if (engine_web_storage_write(item.c_str(), Encode(value).c_str())) return true;
    LogError("STORE", "the browser refused to store '" + key +
                          "' (its storage is full or switched off for this site); the previous value is kept");
    return false;
}

// Inside a batch, true means only that the value was staged; a refusal shows up in the result of
// EndBatch. Setting a key twice in a batch keeps the last value.
bool WebStore::Put(std::string_view key, StoredValue value) {
    if (batchDepth_ > 0) {
        staged_.insert_or_assign(std::string(key), std::move(value));
        return true;
    }
    if (!Write(std::string(key), value)) return false;
    values_.insert_or_assign(std::string(key), std::move(value));
    return true;
}

bool WebStore::EndBatch() {
    // Inner levels just count down: with two open batches the first call returns true and writes
    // nothing. A call without an open batch also returns true and leaves the depth at 0.
    if (batchDepth_ == 0 || --batchDepth_ > 0) return true;
    std::map<std::string, StoredValue, std::less<>> batch;
    // Emptying staged_ first means that after a failure Read finds the previous values again, not
    // the rejected ones.
    batch.swap(staged_);
    std::vector<std::string> written;
    for (const auto& [key, value] : batch) {
        if (Write(key, value)) {
            written.push_back(key);
            continue;
        }
        // Put back what the batch had written: the old value, or no item where there was none.
        for (const std::string& done : written) {
            // values_ still holds the state from before the batch, because it is updated only
            // after the whole loop has succeeded.
            const auto old = values_.find(done);
            const std::string item = prefix_ + done;
            if (old != values_.end())
                Write(done, old->second);
            else
                engine_web_storage_remove(item.c_str());
        }
        return false;
    }
    for (auto& [key, value] : batch) values_.insert_or_assign(key, std::move(value));
    return true;
}

// Staged values come first, so code inside a batch reads its own writes before they are committed.
StoreRead WebStore::Read(std::string_view key) const {
    const auto staged = staged_.find(key);
    if (staged != staged_.end()) return {StoreRead::Status::Found, staged->second, {}};
    const auto found = values_.find(key);
    if (found == values_.end()) return {};
    return {StoreRead::Status::Found, found->second, {}};
}

bool WebStore::SetInt(std::string_view key, int value) { return Put(key, std::int64_t{value}); }
bool WebStore::SetFloat(std::string_view key, float value) { return Put(key, static_cast<double>(value)); }
bool WebStore::SetString(std::string_view key, std::string_view value) { return Put(key, std::string(value)); }

}  // namespace engine
