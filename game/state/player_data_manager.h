// PlayerDataManager: owner of the player record for the whole application run.
//
// The first data manager to wake is kept: it survives every later scene load
// and loads the record from the key-value store, once per run, before any
// Start of the scene. The game makes it once, on the object that lives across
// loads (game/scene/managers.h); a copy that a later scene brings anyway
// removes its own object in its Awake and takes no further part, so the
// initial record configured in a later copy is never used.
//
// The scene builder hands the manager to every part that reads the record:
// they read and change manager->_PlayerData directly and save with
// UpdatePlayerData(). Coins change only through CoinsManager, which saves at once.
//
// Stored under "PlayerData": the record's JSON text (player_data.h). A text
// that cannot be read is copied aside under "PlayerData.unreadable" (then
// "PlayerData.unreadable.2", ...; an earlier copy is never overwritten) before
// anything can overwrite it; the game then carries on with the initial record.
// A record the store cannot read at all (an I/O error, a damaged page) is not
// taken for "no record": it is left where it is and nothing is saved over it
// in this run. A save that fails (a full disk) is tried again every few
// seconds until it works; the player hears of both through notices (toasts).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"
#include "game/state/player_data.h"

namespace zestrun {

class PlayerDataManager final : public engine::Cloneable<PlayerDataManager, engine::Behaviour> {
public:
    PlayerData _PlayerData{};      // the in-memory record; the scene sets the initial record before Awake
    bool RatePopupClosed = false;  // the player closed the rate-us popup during this run; never stored

    // Keeps the first manager (survives loads, loads the record); a later copy removes itself.
    void Awake() override;

    // Loads the record from "PlayerData"; with no stored record, saves the initial record there.
    void RetrivePlayerData();

    // Writes the whole record's text under "PlayerData", replacing what was there.
    void UpdatePlayerData();

    // Tries a save that failed again, every kRetrySeconds of real time.
    void Update() override;

    // What the player should be told about the saved progress since the last call, oldest first.
    std::vector<std::string> TakeNotices();

    static constexpr float kRetrySeconds = 2.0f;

    // Saves between the two calls are stored together, all or none (RecordChange calls them).
    void BeginChange();
    void EndChange();

private:
    void Saved(bool stored);  // after each save: notices when saving stops or starts working
    // Copies the unreadable stored text to the first free "PlayerData.unreadable" key; false if the copy failed.
    bool KeepUnreadableAside();

    std::optional<std::string> unreadable_{};  // a stored text that could not be read and is not yet kept aside
    std::string unreadableReason_{};           // why it could not be read, for the log line
    bool heldBackLogged_ = false;              // a failed copy has been logged; later attempts stay quiet
    bool readFailed_ = false;                  // the stored record could not be read: nothing is saved over it
    bool saveFailing_ = false;                 // the last save did not reach the store; it is retried
    float nextRetry_ = 0.0f;                   // real time of the next retry while saveFailing_
    std::vector<std::string> notices_{};       // for the player, until TakeNotices
    int changeDepth_ = 0;                      // BeginChange calls not yet ended
    bool changeStored_ = true;                 // every save of the open change reached the store
};

// Saves of the record made while a RecordChange lives (a purchase: the debit,
// then the car) are one transaction: a kill or a full disk leaves both or neither.
// With no manager (a scene without a record) there is nothing to keep together.
class RecordChange {
public:
    explicit RecordChange(PlayerDataManager* manager);
    ~RecordChange();
    RecordChange(const RecordChange&) = delete;
    RecordChange& operator=(const RecordChange&) = delete;

private:
    engine::Handle<PlayerDataManager> manager_;
};

// The notices, in the game's words.
inline constexpr const char* kSaveFailingNotice = "Progress can't be saved right now!";
inline constexpr const char* kSaveWorksNotice = "Progress is saved again!";
inline constexpr const char* kRecordUnreadableNotice = "Saved progress can't be read, so it is kept safe!";

}  // namespace zestrun
