// A test's own store lent to a run's engine::Services, which owns its store:
// every call goes through to the lent one, so the test reads and keeps what
// the game wrote there across the engines it makes.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/services/services.h"
#include "engine/system/kv_store.h"

namespace testing_support {

class BorrowedStore final : public engine::KeyValueStore {
public:
    explicit BorrowedStore(engine::KeyValueStore& store) : store_(store) {}

    engine::StoreRead Read(std::string_view key) const override { return store_.Read(key); }
    bool SetInt(std::string_view key, int value) override { return store_.SetInt(key, value); }
    bool SetFloat(std::string_view key, float value) override { return store_.SetFloat(key, value); }
    bool SetString(std::string_view key, std::string_view value) override { return store_.SetString(key, value); }
    void BeginBatch() override { store_.BeginBatch(); }
    bool EndBatch() override { return store_.EndBatch(); }

private:
    engine::KeyValueStore& store_;
};

// A run's services on the test's own store, the other parts their null twins.
inline std::unique_ptr<engine::Services> ServicesOn(engine::KeyValueStore& store) {
    return std::make_unique<engine::Services>(std::make_unique<BorrowedStore>(store), std::filesystem::path());
}

}  // namespace testing_support
