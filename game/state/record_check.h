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

#include "game/state/player_data.h"

namespace zestrun {

// Why the record cannot be used as it stands; empty when it can.
std::string UnusableRecordReason(const PlayerData& record);

// Mends a usable record; one line per repair made (none when it needed none).
// A record whose cars are all locked cannot be mended: false, with the reason in `repairs`.
bool RepairRecord(PlayerData& record, const PlayerData& initial, std::vector<std::string>& repairs);

}  // namespace zestrun
