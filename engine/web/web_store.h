// WebStore: the game's key-value store in the browser, kept in the page's
// localStorage.
//
// Dependencies: the browser (localStorage). Configuration: the key prefix,
// the game's data folder name and a '/' ("zestrun/"), one per origin and game.
//
// Contract:
// - Each key is one localStorage item, "PREFIX/KEY", whose text starts with
//   its type: "i" and a decimal integer (SetInt), "f" and a double written
//   to round-trip (SetFloat), "s" and the text (SetString). A Get of another
//   type returns the caller's fallback, as in the desktop's SqliteStore.
// - "Committed" means: a Set has returned only once localStorage took the
//   value. localStorage is synchronous and the browser keeps it itself, so a
//   tab closed at once after a purchase or a level keeps what was earned;
//   there is no later flush to miss (the reason this store is not SQLite on
//   IndexedDB, whose sync runs after the call returns).
// - A write the browser refuses (storage full, or switched off for the
//   site) logs one "STORE" error line, returns false and keeps the previous
//   value.
// - An item that does not read as a value (no known type letter, a number
//   that is not one) is damaged: it is moved aside to "PREFIX-damaged/KEY",
//   logged, and the key reads as absent. Nothing is deleted.
// - All items are read once at Open and then served from memory; two tabs
//   of the game do not see each other's writes until a reload.
// - Main thread only.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/system/kv_store.h"

namespace engine {

class WebStore final : public KeyValueStore {
public:
    // Reads every item under "FOLDER/". Never fails: without storage (a browser that switched it off) the store
    // keeps values in memory for this visit only, and says so in the log.
    static std::unique_ptr<WebStore> Open(std::string_view folder);

    StoreRead Read(std::string_view key) const override;

    bool SetInt(std::string_view key, int value) override;
    bool SetFloat(std::string_view key, float value) override;
    bool SetString(std::string_view key, std::string_view value) override;

    // A batch's writes wait in memory and are handed to localStorage together at the outermost EndBatch, in one
    // go of the page's script, which a closing tab cannot cut in two; when the browser refuses one of them, the
    // ones already written are put back and every key keeps its previous value.
    void BeginBatch() override { ++batchDepth_; }
    bool EndBatch() override;

    // How one value is written in its item, and read back (false for a damaged item).
    static std::string Encode(const StoredValue& value);
    static bool Decode(std::string_view text, StoredValue& value);

private:
    explicit WebStore(std::string prefix) : prefix_(std::move(prefix)) {}
    bool Put(std::string_view key, StoredValue value);
    bool Write(const std::string& key, const StoredValue& value) const;  // one item; false when refused

    std::string prefix_;
    std::map<std::string, StoredValue, std::less<>> values_;  // what localStorage holds
    std::map<std::string, StoredValue, std::less<>> staged_;  // the open batch's writes
    int batchDepth_ = 0;
};

}  // namespace engine
