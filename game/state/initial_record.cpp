/*
 * Reads a JSON file into a player record and hands it over only once it passes the checks a new
 * player's start depends on. LoadInitialRecord reads the text, parses it, then runs Check; the
 * first stage to fail writes `error` and returns false, with `out` untouched.
 */
#include "game/state/initial_record.h"

#include "engine/system/json_text.h"

namespace zestrun {
namespace {

// What makes a record unfit to start a new player with; empty when it is fit.
std::string Check(const PlayerData& record) {
    const std::vector<CarData>& cars = record._ShopData.Cars;
    // Has to come first: the index message further down computes cars.size() - 1, which would wrap
    // round to a huge number for an empty list.
    if (cars.empty()) return "_ShopData.Cars is empty: the shop needs at least one car, the one a new player drives";
    if (record.Coins < 0)
        return "Coins is " + std::to_string(record.Coins) + ": the starting balance cannot be negative";
    // Written as a negated range test so that NaN, which fails both comparisons, is refused as
    // well.
    if (!(record.SoundVolume >= 0.0f && record.SoundVolume <= 1.0f)) {
        return "SoundVolume is " + std::to_string(record.SoundVolume) + ": it must be within 0 to 1";
    }
    int selected = 0;
    for (std::size_t i = 0; i < cars.size(); ++i) {
        if (cars[i].Price < 0) {
            return "_ShopData.Cars[" + std::to_string(i) + "].Price is " + std::to_string(cars[i].Price) +
                   ": a price cannot be negative";
        }
        if (cars[i].IsSelected) ++selected;
    }
    if (selected != 1) {
        return std::to_string(selected) + " cars have IsSelected true: exactly one car must be selected";
    }
    const std::int32_t index = record.CurrentPlayerIndex;
    // With 6 cars the valid indices are 0 to 5, so 6 is refused; this also guards the cars[index]
    // reads below.
    if (index < 0 || static_cast<std::size_t>(index) >= cars.size()) {
        return "CurrentPlayerIndex is " + std::to_string(index) + ", outside the car list (0 to " +
               std::to_string(cars.size() - 1) + ")";
    }
    // Exactly one car is selected by now, so this test proves that the index names that very car.
    if (!cars[index].IsSelected) {
        return "CurrentPlayerIndex is " + std::to_string(index) +
               " but that car is not the selected one: make them agree";
    }
    if (!cars[index].IsUnlocked) {
        return "the selected car (_ShopData.Cars[" + std::to_string(index) +
               "]) is locked: a new player's car must "
               "have IsUnlocked true";
    }
    return {};
}

}  // namespace

bool LoadInitialRecord(const std::filesystem::path& file, PlayerData& out, std::string& error) {
    const std::string where = "initial record " + file.string();
    const engine::TextFile read = engine::ReadTextFile(file, engine::kAssetFileMaxBytes);
    if (!read.ok) {
        error = "cannot read the initial record " + read.error;
        return false;
    }
    Parsed<PlayerData> parsed = ParsePlayerData(read.text);
    if (parsed.status != ParseStatus::Ok) {
        error = "the " + where + " is unusable: " + parsed.error;
        return false;
    }
    if (const std::string fault = Check(parsed.record); !fault.empty()) {
        error = "the " + where + " is unusable: " + fault;
        return false;
    }
    out = std::move(parsed.record);
    return true;
}

}  // namespace zestrun
