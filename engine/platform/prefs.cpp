/*
 * Forwards each read and write to the one bound store, which it points to but does not own;
 * without one, reads return the caller's fallback and writes do nothing.
 */
#include "engine/platform/prefs.h"

#include "engine/core/log.h"

namespace engine {
namespace {

KeyValueStore* gStore = nullptr;
bool gWarned = false;

// The setters' way to the store: null when none is bound, with a warning for the first dropped
// write only.
KeyValueStore* Writable() {
    if (!gStore && !gWarned) {
        gWarned = true;
        LogWarning("STORE", "no store is bound; writes are dropped (bind one with Prefs::Bind at start-up)");
    }
    return gStore;
}

}  // namespace

// Clearing the flag lets the warning appear once more after each Bind, so unbinding with null and
// then writing logs again.
void Prefs::Bind(KeyValueStore* store) {
    gStore = store;
    gWarned = false;
}
KeyValueStore* Prefs::store() { return gStore; }

bool Prefs::HasKey(std::string_view key) { return gStore && gStore->HasKey(key); }
int Prefs::GetInt(std::string_view key, int fallback) { return gStore ? gStore->GetInt(key, fallback) : fallback; }
float Prefs::GetFloat(std::string_view key, float fallback) {
    return gStore ? gStore->GetFloat(key, fallback) : fallback;
}
std::string Prefs::GetString(std::string_view key, std::string_view fallback) {
    return gStore ? gStore->GetString(key, fallback) : std::string(fallback);
}

void Prefs::SetInt(std::string_view key, int value) {
    if (KeyValueStore* s = Writable()) s->SetInt(key, value);
}
void Prefs::SetFloat(std::string_view key, float value) {
    if (KeyValueStore* s = Writable()) s->SetFloat(key, value);
}
void Prefs::SetString(std::string_view key, std::string_view value) {
    if (KeyValueStore* s = Writable()) s->SetString(key, value);
}

}  // namespace engine
