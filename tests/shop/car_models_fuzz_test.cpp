// The car models against damaged files: every mutation of the shipped file
// ends in the models or in one line naming the file, never in a crash.
#include <gtest/gtest.h>

#include <string>

#include "game/assets/car_models.h"
#include "support/fuzz.h"

namespace zestrun {
namespace {

TEST(CarModelsFuzz, EveryDamagedFileIsReadOrRefusedInOneLine) {
    const auto read = [](const std::string& text, std::string& error) {
        CarModels models;
        if (!ParseCarModels(text, "cars.json", models, error)) return false;
        EXPECT_FALSE(models.cars.empty());
        return true;
    };
    testing_support::ExpectReadOrRefused(testing_support::ShippedAsset(kCarModelsFile), 15, "cars.json", read);
}

}  // namespace
}  // namespace zestrun
