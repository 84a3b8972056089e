/*
 * Construction builds the run's parts, then fills links_ with raw pointers to them, so the links
 * are valid only while this object lives.
 */
#include "engine/services/services.h"

#include <utility>

#include "engine/system/memory_store.h"

namespace engine {

Services::Services() : Services(std::make_unique<MemoryStore>(), {}) {}

Services::Services(std::unique_ptr<KeyValueStore> store, const std::filesystem::path& analyticsFile)
    : store_(std::move(store)), analytics_(analyticsFile) {
    // Taken from store_, because the parameter `store` was moved from and is null by now.
    links_.store = store_.get();
    links_.analytics = &analytics_;
    links_.os = &os_;
    links_.input = &input_;
    links_.screen = &screen_;
    links_.ads = &ads_;
    links_.adsOnScreen = &adsOnScreen_;
    links_.sounds = &sounds_;
    links_.vibration = &vibration_;
    links_.comfort = &comfort_;
    links_.render = &render_;
}

}  // namespace engine
