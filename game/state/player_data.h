// The player record and the road layout of the current level, with their stored JSON text.
//
// PlayerData is everything the game remembers about the player between runs:
// the coin balance, the settings, the cars of the shop and the road-block
// pools. It lives in memory once, owned by PlayerDataManager, and every part
// of the game reads and changes its fields directly; the part that changes a
// field asks the data manager to save. RoadList, the road of the level being
// played, is not part of the record: the road builder stores it on its own,
// under "CurrentLevelRoadBlocks".
//
// Stored text: compact JSON, one object whose members are the fields by name,
// in the order they are declared here. Reading a text back, members that are
// absent keep the fresh-record values below and members the record does not
// know are ignored; a member of another JSON type makes the whole text
// unreadable (WrongShape), never half read.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zestrun {

// One car of the shop. Its position in ShopData::Cars is its car index, shared
// by the shop's buttons, the car models and PlayerData::CurrentPlayerIndex.
struct CarData {
    std::string CarName{};    // as configured; carried in the stored text, read by nothing in the game
    std::int32_t Price = 0;   // in coins
    bool IsUnlocked = false;  // bought, or free
    bool IsSelected = false;  // the car chosen in the shop; one car of the list carries it

    bool operator==(const CarData&) const = default;
};

// The shop part of the record.
struct ShopData {
    std::vector<CarData> Cars{};

    bool operator==(const ShopData&) const = default;
};

// The road-block pools: indices into the road builder's blocks of each grade
// that have not been laid yet. The road builder refills them and draws from them.
struct RoadData {
    std::vector<std::int32_t> EasyRoads{};
    std::vector<std::int32_t> MediumRoads{};
    std::vector<std::int32_t> HardRoads{};

    bool operator==(const RoadData&) const = default;
};

// The player record. A default-constructed PlayerData is the fresh record.
struct PlayerData {
    std::int32_t Coins = 0;               // coin balance; changed only through the wallet (CoinsManager)
    bool isAdsAllowed = true;             // interstitial adverts may be shown
    float SoundVolume = 0.5f;             // music and sound effects, 0 to 1
    bool isVibrationOn = true;            // vibrate on a crash
    std::int32_t CurrentPlayerIndex = 0;  // index into _ShopData.Cars of the car that drives
    ShopData _ShopData{};                 // the cars
    RoadData _RoadData{};                 // the road-block pools

    bool operator==(const PlayerData&) const = default;
};

// The road of the current level: road-block indices in driving order.
struct RoadList {
    std::vector<std::int32_t> r{};

    bool operator==(const RoadList&) const = default;
};

// Bounds of a stored text, far above a real one (six cars, a few dozen pool
// entries: under a kilobyte). Every coin saves the whole record: a stored
// record of 200,000 cars wrote 12.6 MB per coin.
inline constexpr std::size_t kMaxRecordBytes = 65536;  // the record's text
inline constexpr std::size_t kMaxRecordCars = 256;     // _ShopData.Cars
inline constexpr std::size_t kMaxLayoutBlocks = 100;   // RoadList::r (a level lays at most 10)

enum class ParseStatus {
    Ok,
    NotJson,     // the text is not JSON at all (empty, cut short, garbage)
    WrongShape,  // JSON, but not an object, or a member holds another type or an out-of-range number
};

template <class Record>
struct Parsed {
    ParseStatus status = ParseStatus::Ok;
    Record record{};          // the record read; a fresh one when status is not Ok
    std::string error{};      // what is wrong and where, for a log line; empty when Ok
    bool carsAbsent = false;  // PlayerData only: the text has no "_ShopData" or no "Cars" in it
};

// The stored text of the record: compact, members in field order. SoundVolume
// is written with enough digits to read back as the same float; JSON has no
// NaN or infinity, so a volume that is not finite is written as the fresh 0.5.
std::string ToJson(const PlayerData& record);
std::string ToJson(const RoadList& layout);  // {"r":[...]}

Parsed<PlayerData> ParsePlayerData(std::string_view text);
Parsed<RoadList> ParseRoadList(std::string_view text);

}  // namespace zestrun
