/*
 * Forwards each read and write to the current engine's store, looked up anew on every call. Reads
 * without a store quietly give the fallback; writes go through one gate that warns the first time,
 * and then report false. A batch brackets the writes made during its scope.
 */
#include "engine/system/prefs.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine {
namespace {

// Only the warning is remembered, so that a test writing many keys without a store logs it once.
bool gWarned = false;

// Used by the setters only. gWarned is never cleared, so later runs in the same process stay
// silent too.
KeyValueStore* Writable() {
    KeyValueStore* store = Prefs::store();
    if (!store && !gWarned) {
        gWarned = true;
        LogWarning("STORE", "no store: writes are dropped (make the engine with the links of an engine::Services)");
    }
    return store;
}

}  // namespace

KeyValueStore* Prefs::store() {
    const Engine* engine = Engine::Current();
    return engine ? engine->services().store : nullptr;
}

// Keeps the pointer found at construction, so the end goes to the store that got the begin even if
// another engine has become current; that store must outlive the batch.
Prefs::Batch::Batch() : store_(store()) {
    if (store_) store_->BeginBatch();
}

Prefs::Batch::~Batch() {
    if (store_) store_->EndBatch();
}

StoreRead Prefs::Read(std::string_view key) {
    const KeyValueStore* s = store();
    return s ? s->Read(key) : StoreRead{};
}

bool Prefs::HasKey(std::string_view key) {
    const KeyValueStore* s = store();
    return s && s->HasKey(key);
}
int Prefs::GetInt(std::string_view key, int fallback) {
    const KeyValueStore* s = store();
    return s ? s->GetInt(key, fallback) : fallback;
}
float Prefs::GetFloat(std::string_view key, float fallback) {
    const KeyValueStore* s = store();
    return s ? s->GetFloat(key, fallback) : fallback;
}
std::string Prefs::GetString(std::string_view key, std::string_view fallback) {
    const KeyValueStore* s = store();
    return s ? s->GetString(key, fallback) : std::string(fallback);
}

bool Prefs::SetInt(std::string_view key, int value) {
    KeyValueStore* s = Writable();
    return s && s->SetInt(key, value);
}
bool Prefs::SetFloat(std::string_view key, float value) {
    KeyValueStore* s = Writable();
    return s && s->SetFloat(key, value);
}
bool Prefs::SetString(std::string_view key, std::string_view value) {
    KeyValueStore* s = Writable();
    return s && s->SetString(key, value);
}

}  // namespace engine
