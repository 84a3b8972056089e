// The car models against damaged files: every mutation of the shipped file
// ends in the models or in one line naming the file, never in a crash.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "game/assets/car_models.h"
#include "support/mutations.h"

namespace zestrun {
namespace {

TEST(CarModelsFuzz, EveryDamagedFileIsReadOrRefusedInOneLine) {
    const std::string good = testing_support::ShippedAsset(kCarModelsFile);
    testing_support::Mutator mutator(15);
    for (int i = 0; i < testing_support::kMutations; ++i) {
        const std::string text = mutator.Mutate(good);
        CarModels models;
        std::string error;
        if (ParseCarModels(text, "cars.json", models, error)) {
            EXPECT_FALSE(models.cars.empty());
        } else {
            EXPECT_TRUE(testing_support::IsClearError(error, "cars.json")) << i << ": " << error;
        }
    }
}

}  // namespace
}  // namespace zestrun
