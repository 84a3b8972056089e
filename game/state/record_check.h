// Checks on a stored player record before the game uses it.
//
// A record that reads as JSON of the right shape may still be unusable: a car
// list that is empty, a car index outside it, a negative price (buying that car would pay the player) or a negative
// balance. Such a record is kept aside as an unreadable one is. Smaller faults
// are mended in place, each with a reason for the log: cars missing at the
// end of the list (a record of a build with fewer cars) are added locked from
// the initial record, the sound volume is brought within 0 to 1, a locked
// current car gives way to the first unlocked one, and the IsSelected flags
// are made to agree with CurrentPlayerIndex. No repair changes the balance.
#pragma once

#include <string>
#include <vector>

#include "engine/system/kv_store.h"
#include "game/state/player_data.h"

namespace zestrun {

// Why the record cannot be used as it stands; empty when it can.
std::string UnusableRecordReason(const PlayerData& record);

// Mends a usable record; one line per repair made (none when it needed none).
// A record whose cars are all locked cannot be mended: false, with the reason in `repairs`.
bool RepairRecord(PlayerData& record, const PlayerData& initial, std::vector<std::string>& repairs);

// A record whose text had no "_ShopData" or no "Cars" in it takes the initial
// record's cars (with their flags), keeping every other field; one line in `repairs`.
void FillMissingShop(PlayerData& record, const PlayerData& initial, std::vector<std::string>& repairs);

// The level to store in place of what "CurrentLevelNumber" holds, or 0 to leave it: 1 for a new player's
// absent key or 0 (silently), and 1 for a level below 0, beyond the int range or not an integer, with the
// reason in `why`. A read that failed is left alone: it is not known to be wrong.
int RepairedLevelNumber(const engine::StoreRead& stored, std::string& why);

}  // namespace zestrun
