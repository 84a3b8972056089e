// A test's own store lent to a run's engine::Services, which owns its store:
// every call goes through to the lent one, so the test reads and keeps what
// the game wrote there across the engines it makes.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/system/kv_store.h"
#include "engine/services/services.h"

namespace testing_support {

class BorrowedStore final : public engine::KeyValueStore {
public:
    explicit BorrowedStore(engine::KeyValueStore& store) : store_(store) {}

    bool HasKey(std::string_view key) const override { return store_.HasKey(key); }
    int GetInt(std::string_view key, int fallback) const override { return store_.GetInt(key, fallback); }
    float GetFloat(std::string_view key, float fallback) const override { return store_.GetFloat(key, fallback); }
    std::string GetString(std::string_view key, std::string_view fallback) const override {
        return store_.GetString(key, fallback);
    }
    void SetInt(std::string_view key, int value) override { store_.SetInt(key, value); }
    void SetFloat(std::string_view key, float value) override { store_.SetFloat(key, value); }
    void SetString(std::string_view key, std::string_view value) override { store_.SetString(key, value); }
    std::optional<engine::StoredValue> Raw(std::string_view key) const override { return store_.Raw(key); }

private:
    engine::KeyValueStore& store_;
};

// A run's services on the test's own store, the other parts their null twins.
inline std::unique_ptr<engine::Services> ServicesOn(engine::KeyValueStore& store) {
    return std::make_unique<engine::Services>(std::make_unique<BorrowedStore>(store), std::filesystem::path());
}

}  // namespace testing_support
