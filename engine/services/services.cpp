#include "engine/services/services.h"

#include <utility>

#include "engine/system/memory_store.h"

namespace engine {

Services::Services() : Services(std::make_unique<MemoryStore>(), {}) {}

Services::Services(std::unique_ptr<KeyValueStore> store, const std::filesystem::path& analyticsFile)
    : store_(std::move(store)), analytics_(analyticsFile), links_{store_.get(), &analytics_, &os_,
                                                                  &input_,      &screen_,    &ads_} {}

}  // namespace engine
