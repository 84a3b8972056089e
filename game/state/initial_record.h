// The initial record: the player record a new installation starts from.
//
// It is configured as data, in assets/initial_record.json: the starting coin
// balance, the cars of the shop with their names, prices and flags, and the
// settings. The scene gives it to the data manager, which saves it under
// "PlayerData" on the first run; later runs read the stored record instead.
// The file is the record's own JSON text (player_data.h); members left out take
// the fresh-record values.
#pragma once

#include <filesystem>
#include <string>

#include "game/state/player_data.h"

namespace zestrun {

inline constexpr const char* kInitialRecordFile = "initial_record.json";  // in the assets folder

// Reads and checks the initial record; false with a one-line `error` (what is wrong, in which file) otherwise.
// Checked: at least one car, no negative price or balance, exactly one car selected, CurrentPlayerIndex naming
// that car, which is unlocked, and SoundVolume within 0 to 1.
bool LoadInitialRecord(const std::filesystem::path& file, PlayerData& out, std::string& error);

}  // namespace zestrun
