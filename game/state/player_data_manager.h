// PlayerDataManager: owner of the player record for the whole application run.
//
// The first data manager to wake registers as Instance, survives every later
// scene load and loads the record from the key-value store, once per run,
// before any Start of the scene. Each reload of "GameScene" brings another
// copy: it removes its own object in its Awake and takes no further part, so
// the initial record configured in later copies of the scene is never used.
//
// Every part of the game reaches the record through Instance->_PlayerData,
// changes fields directly and saves with UpdatePlayerData(). Coins change only
// through CoinsManager, which saves at once.
//
// Stored under "PlayerData": the record's JSON text (player_data.h). A text
// that cannot be read is copied aside under "PlayerData.unreadable" (then
// "PlayerData.unreadable.2", ...; an earlier copy is never overwritten) before
// anything can overwrite it; the game then carries on with the initial record.
#pragma once

#include <optional>
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"
#include "game/state/player_data.h"

namespace zestrun {

class PlayerDataManager final : public engine::Cloneable<PlayerDataManager, engine::Behaviour> {
public:
    static engine::Handle<PlayerDataManager> Instance;  // the live data manager; null before the first scene wakes
    PlayerData _PlayerData{};      // the in-memory record; the scene sets the initial record before Awake
    bool RatePopupClosed = false;  // the player closed the rate-us popup during this run; never stored

    // Keeps the first manager (registers, survives loads, loads the record); a later copy removes itself.
    void Awake() override;

    // Loads the record from "PlayerData"; with no stored record, saves the initial record there.
    void RetrivePlayerData();

    // Writes the whole record's text under "PlayerData", replacing what was there.
    void UpdatePlayerData();

private:
    // Copies the unreadable stored text to the first free "PlayerData.unreadable" key; false if the copy failed.
    bool KeepUnreadableAside();

    std::optional<std::string> unreadable_{};  // a stored text that could not be read and is not yet kept aside
    std::string unreadableReason_{};           // why it could not be read, for the log line
    bool heldBackLogged_ = false;              // a failed copy has been logged; later attempts stay quiet
};

}  // namespace zestrun
