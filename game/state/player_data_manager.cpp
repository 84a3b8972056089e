#include "game/state/player_data_manager.h"

#include <charconv>
#include <utility>
#include <variant>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/system/prefs.h"
#include "game/state/record_check.h"

namespace zestrun {
namespace {

constexpr std::string_view kTag = "STATE";
constexpr std::string_view kRecordKey = "PlayerData";
constexpr std::string_view kAsideKey = "PlayerData.unreadable";

std::string AsideKey(int n) {
    std::string key(kAsideKey);
    if (n > 1) key += "." + std::to_string(n);
    return key;
}

// The stored value as it is to be kept aside: the text itself, or a number written out in full.
std::string AsText(const engine::StoredValue& value) {
    if (const auto* text = std::get_if<std::string>(&value)) return *text;
    if (const auto* integer = std::get_if<std::int64_t>(&value)) return std::to_string(*integer);
    char digits[32] = {};
    const auto end = std::to_chars(digits, digits + sizeof digits, std::get<double>(value)).ptr;
    return std::string(digits, end);
}

}  // namespace

void PlayerDataManager::Awake() {
    // The kept manager comes first in scene order. A later copy: the record is already loaded and owned by it.
    if (gameObject()->engine().FindObjectOfType<PlayerDataManager>() != this) {
        engine::Destroy(gameObject());
        return;
    }
    engine::DontDestroyOnLoad(gameObject());
    RetrivePlayerData();
}

void PlayerDataManager::RetrivePlayerData() {
    engine::KeyValueStore* const store = engine::Prefs::store();
    engine::StoreRead read;
    if (store) read = store->Read(kRecordKey);
    if (read.failed()) {
        // Not "no record": it is there, and writing the initial record would put 100 coins over the player's.
        readFailed_ = true;
        notices_.emplace_back(kRecordUnreadableNotice);
        engine::LogError(kTag, "the stored player record could not be read (" + read.error +
                                   "); it is left as it is and nothing is saved over it in this run; carrying on "
                                   "with the initial record (check the disk, or move the database aside)");
        return;
    }
    const std::optional<engine::StoredValue> stored =
        read.found() ? std::optional<engine::StoredValue>(std::move(read.value)) : std::nullopt;
    if (!stored) {
        // First run: the initial record configured in the scene becomes the player's, and is saved at once.
        engine::Log(kTag, "no stored player record: saving the initial record under \"PlayerData\"");
        UpdatePlayerData();
        return;
    }

    Parsed<PlayerData> parsed;
    if (const auto* text = std::get_if<std::string>(&*stored)) {
        parsed = ParsePlayerData(*text);
    } else {
        parsed.status = ParseStatus::WrongShape;
        parsed.error = "it holds a number, not a text";
    }
    if (parsed.status == ParseStatus::Ok) {
        // The initial record the scene configured is still in _PlayerData.
        std::vector<std::string> repairs;
        if (parsed.carsAbsent) FillMissingShop(parsed.record, _PlayerData, repairs);
        parsed.error = UnusableRecordReason(parsed.record);
        if (parsed.error.empty() && !RepairRecord(parsed.record, _PlayerData, repairs)) parsed.error = repairs.back();
        if (parsed.error.empty()) {
            for (const std::string& repair : repairs) engine::LogWarning(kTag, "the stored player record: " + repair);
            _PlayerData = std::move(parsed.record);
            return;
        }
    }

    // Keep the initial record in memory; the unreadable text goes aside before the next save replaces it.
    unreadable_ = AsText(*stored);
    unreadableReason_ = std::move(parsed.error);
    KeepUnreadableAside();
}

void PlayerDataManager::UpdatePlayerData() {
    if (readFailed_) return;
    // While the unreadable text is only under "PlayerData", saving would lose it for good.
    if (unreadable_ && !KeepUnreadableAside()) return Saved(false);
    Saved(engine::Prefs::SetString(kRecordKey, ToJson(_PlayerData)));
}

void PlayerDataManager::BeginChange() {
    if (changeDepth_++ > 0) return;
    changeStored_ = true;
    if (engine::KeyValueStore* store = engine::Prefs::store()) store->BeginBatch();
}

void PlayerDataManager::EndChange() {
    if (changeDepth_ == 0 || --changeDepth_ > 0) return;
    engine::KeyValueStore* store = engine::Prefs::store();
    // A full disk shows itself at the commit, when the change's pages are written.
    const bool committed = !store || store->EndBatch();
    Saved(changeStored_ && committed);
}

RecordChange::RecordChange(PlayerDataManager* manager) : manager_(manager) {
    if (manager_) manager_->BeginChange();
}

RecordChange::~RecordChange() {
    if (manager_) manager_->EndChange();
}

void PlayerDataManager::Saved(bool stored) {
    if (changeDepth_ > 0) {
        changeStored_ = changeStored_ && stored;
        return;
    }
    if (!engine::Prefs::store() || stored == !saveFailing_) return;
    saveFailing_ = !stored;
    nextRetry_ = engine::Time::realtimeSinceStartup() + kRetrySeconds;
    notices_.emplace_back(stored ? kSaveWorksNotice : kSaveFailingNotice);
    if (stored)
        engine::Log(kTag, "the player record is saved again");
    else
        engine::LogWarning(kTag, "the player record could not be saved; trying again every " +
                                     std::to_string(static_cast<int>(kRetrySeconds)) + " s until it can be");
}

void PlayerDataManager::Update() {
    if (!saveFailing_ || engine::Time::realtimeSinceStartup() < nextRetry_) return;
    nextRetry_ = engine::Time::realtimeSinceStartup() + kRetrySeconds;
    UpdatePlayerData();
}

std::vector<std::string> PlayerDataManager::TakeNotices() { return std::exchange(notices_, {}); }

bool PlayerDataManager::KeepUnreadableAside() {
    engine::KeyValueStore* const store = engine::Prefs::store();
    if (!store) return false;
    const engine::StoredValue copy(*unreadable_);

    // The first free key. If the player quit before any save, the same text is
    // still under "PlayerData" at the next start: one copy of it is enough.
    int n = 1;
    for (;; ++n) {
        const engine::StoreRead existing = store->Read(AsideKey(n));
        if (existing.failed()) return false;  // it may hold an earlier copy: never written over unread
        if (!existing.found()) break;
        if (existing.value == copy) {
            engine::LogWarning(kTag, "the stored player record could not be read (" + unreadableReason_ +
                                         "); it was already kept aside under \"" + AsideKey(n) +
                                         "\"; carrying on with the initial record");
            unreadable_.reset();
            return true;
        }
    }
    const std::string key = AsideKey(n);
    store->SetString(key, *unreadable_);
    if (store->Raw(key) != copy) {
        if (!heldBackLogged_) {
            heldBackLogged_ = true;
            engine::LogError(kTag, "the stored player record could not be read (" + unreadableReason_ +
                                       ") and could not be kept aside under \"" + key +
                                       "\"; saves are held back until it can be, so that nothing overwrites it "
                                       "(free disk space or check the disk)");
        }
        return false;
    }
    engine::LogWarning(kTag, "the stored player record could not be read (" + unreadableReason_ +
                                 "); kept it aside under \"" + key +
                                 "\" and carrying on with the initial record, which the next save writes under "
                                 "\"PlayerData\"");
    unreadable_.reset();
    return true;
}

}  // namespace zestrun
