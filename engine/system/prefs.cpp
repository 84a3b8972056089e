#include "engine/system/prefs.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine {
namespace {

// Only the warning is remembered, so that a test writing many keys without a store logs it once.
bool gWarned = false;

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
