/*
 * Decides whether stored progress can be used, and mends what can be mended. RepairRecord indexes
 * the car list with CurrentPlayerIndex unchecked, so a record has to pass UnusableRecordReason
 * first; FillMissingShop belongs before both, because an empty car list is refused. Repairs change
 * the record in place and add their log lines to a list, while RepairedLevelNumber only returns
 * what should be stored.
 */
#include "game/state/record_check.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace zestrun {

std::string UnusableRecordReason(const PlayerData& record) {
    const std::vector<CarData>& cars = record._ShopData.Cars;
    if (cars.empty()) return "_ShopData.Cars is empty";
    const std::int32_t index = record.CurrentPlayerIndex;
    // The list is not empty here, so size() - 1 in the message cannot wrap: three cars give "0 to
    // 2".
    if (index < 0 || static_cast<std::size_t>(index) >= cars.size())
        return "CurrentPlayerIndex is " + std::to_string(index) + ", outside the car list (0 to " +
               std::to_string(cars.size() - 1) + ")";
    for (std::size_t i = 0; i < cars.size(); ++i)
        if (cars[i].Price < 0)
            return "_ShopData.Cars[" + std::to_string(i) + "].Price is " + std::to_string(cars[i].Price) + ", below 0";
    if (record.Coins < 0) return "Coins is " + std::to_string(record.Coins) + ", below 0";
    return {};
}

bool RepairRecord(PlayerData& record, const PlayerData& initial, std::vector<std::string>& repairs) {
    const float kFreshVolume = PlayerData{}.SoundVolume;
    std::vector<CarData>& cars = record._ShopData.Cars;
    // Cars are matched by position only: with 3 stored and 5 initial cars, entries 3 and 4 are
    // copied over. A longer stored list is left as it is.
    if (cars.size() < initial._ShopData.Cars.size()) {
        repairs.push_back("_ShopData.Cars listed " + std::to_string(cars.size()) + " of the " +
                          std::to_string(initial._ShopData.Cars.size()) + " cars; the others are added, locked");
        for (std::size_t i = cars.size(); i < initial._ShopData.Cars.size(); ++i) {
            CarData car = initial._ShopData.Cars[i];
            car.IsUnlocked = car.Price == 0 && car.IsUnlocked;  // only a free car comes owned
            // CurrentPlayerIndex still points into the stored part of the list, so an added car
            // cannot be the selected one yet.
            car.IsSelected = false;
            cars.push_back(car);
        }
    }
    // The range test is negated so that NaN, which fails every comparison, enters the branch too.
    // Clamping cannot mend NaN, hence the default volume for it; 1.5 becomes 1 and -0.2 becomes 0.
    if (!(record.SoundVolume >= 0.0f && record.SoundVolume <= 1.0f)) {
        const float mended = std::isnan(record.SoundVolume) ? kFreshVolume : std::clamp(record.SoundVolume, 0.0f, 1.0f);
        repairs.push_back("SoundVolume was " + std::to_string(record.SoundVolume) + ", outside 0 to 1; now " +
                          std::to_string(mended));
        record.SoundVolume = mended;
    }
    // This runs after the missing cars are added, so a free car that was just added can be the one
    // that takes over.
    if (!cars[record.CurrentPlayerIndex].IsUnlocked) {
        const auto unlocked = std::find_if(cars.begin(), cars.end(), [](const CarData& c) { return c.IsUnlocked; });
        if (unlocked == cars.end()) {
            repairs.push_back("every car is locked, so none can drive");
            // Repairs made further up stay in the record, and their lines precede this one.
            return false;
        }
        const auto now = static_cast<std::int32_t>(unlocked - cars.begin());
        repairs.push_back("the current car (CurrentPlayerIndex " + std::to_string(record.CurrentPlayerIndex) +
                          ") is locked; car " + std::to_string(now) + ", the first unlocked one, drives instead");
        record.CurrentPlayerIndex = now;
    }
    // Compared only once CurrentPlayerIndex is final. No flag set, several set or the wrong one
    // set all count as a disagreement and give one log line.
    bool flagsAgree = true;
    for (std::size_t i = 0; i < cars.size(); ++i)
        flagsAgree = flagsAgree && cars[i].IsSelected == (static_cast<std::int32_t>(i) == record.CurrentPlayerIndex);
    if (!flagsAgree) {
        for (std::size_t i = 0; i < cars.size(); ++i)
            cars[i].IsSelected = static_cast<std::int32_t>(i) == record.CurrentPlayerIndex;
        repairs.push_back("the IsSelected flags disagreed with CurrentPlayerIndex " +
                          std::to_string(record.CurrentPlayerIndex) + "; now only that car is selected");
    }
    return true;
}

void FillMissingShop(PlayerData& record, const PlayerData& initial, std::vector<std::string>& repairs) {
    // CurrentPlayerIndex is kept, so it may not match the copied flags or even the new list's
    // range.
    record._ShopData = initial._ShopData;
    repairs.push_back("it had no _ShopData.Cars; the initial record's " +
                      std::to_string(initial._ShopData.Cars.size()) + " cars are used, and every other field is kept");
}

int RepairedLevelNumber(const engine::StoreRead& stored, std::string& why) {
    if (stored.failed()) return 0;
    if (!stored.found()) return 1;
    const auto* level = std::get_if<std::int64_t>(&stored.value);
    if (!level) {
        why = "\"CurrentLevelNumber\" holds " +
              std::string(std::holds_alternative<double>(stored.value) ? "a fraction" : "a text") +
              ", not a level number; starting again from level 1";
        return 1;
    }
    // The comparison is made in 64 bits, so 3000000000 is seen as too large instead of being
    // narrowed to some other int.
    if (*level >= 1 && *level <= INT_MAX) return 0;
    if (*level == 0) return 1;
    why = "\"CurrentLevelNumber\" was " + std::to_string(*level) + ", " +
          (*level < 0 ? "below 1" : "beyond the largest level " + std::to_string(INT_MAX)) +
          "; starting again from level 1";
    return 1;
}

}  // namespace zestrun
