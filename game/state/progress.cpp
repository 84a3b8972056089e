/*
 * Typed accessors over the engine's preference store. The component holds no copy of a value, so
 * each getter reads the store again and setters write straight through. StartAtLevelOne alone
 * inspects the raw stored value, leaving the decision to RepairedLevelNumber.
 */
#include "game/state/progress.h"

#include <climits>

#include "engine/core/log.h"
#include "engine/system/prefs.h"
#include "game/state/record_check.h"

namespace zestrun {

using Keys = ProgressKeys;

int Progress::CurrentLevelNumber() const { return engine::Prefs::GetInt(Keys::kCurrentLevelNumber, 0); }
void Progress::setCurrentLevelNumber(int level) { engine::Prefs::SetInt(Keys::kCurrentLevelNumber, level); }
// Saturates, as the wallet does: past the last level number the game stays on it.
void Progress::AdvanceLevel(int from) { setCurrentLevelNumber(from < INT_MAX ? from + 1 : from); }
void Progress::StartAtLevelOne() {
    std::string why;
    // A result of 0 means nothing is written, either because the level is good or because the read
    // failed. An empty reason marks the silent case of a new player.
    if (const int level = RepairedLevelNumber(engine::Prefs::Read(Keys::kCurrentLevelNumber), why); level != 0) {
        if (!why.empty()) engine::LogWarning("STATE", why);
        setCurrentLevelNumber(level);
    }
}

int Progress::Rated() const { return engine::Prefs::GetInt(Keys::kRated, 0); }
void Progress::setRated(int value) { engine::Prefs::SetInt(Keys::kRated, value); }
// The stored number is the inverse of the answer: an absent key or 0 means a new user, and
// setNewUser(false) stores 1.
bool Progress::NewUser() const { return engine::Prefs::GetInt(Keys::kNewUser, 0) == 0; }
void Progress::setNewUser(bool value) { engine::Prefs::SetInt(Keys::kNewUser, value ? 0 : 1); }

int Progress::Shuffle() const { return engine::Prefs::GetInt(Keys::kNewRoad, 0); }
void Progress::setShuffle(int mode) { engine::Prefs::SetInt(Keys::kNewRoad, mode); }
std::string Progress::CurrentLevelRoadBlocks() const {
    return engine::Prefs::GetString(Keys::kCurrentLevelRoadBlocks, "");
}
void Progress::setCurrentLevelRoadBlocks(std::string_view text) {
    engine::Prefs::SetString(Keys::kCurrentLevelRoadBlocks, text);
}

}  // namespace zestrun
