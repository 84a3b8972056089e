/*
 * Turns player records and road layouts into JSON text and back. Reading parses the text into a
 * JSON tree, from which Reader copies typed members into a local record; that record is moved into
 * the result only when all of it was read. Writing a player record skips the tree and appends the
 * text piece by piece, while the small road layout is written through the library. Size limits are
 * tested on the way in only, never when writing.
 */
#include "game/state/player_data.h"

#include <cfloat>
#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>
#include <utility>

#include "engine/system/json_text.h"

namespace zestrun {
namespace {

using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;  // writing: members keep the field order

// Taken from a default-constructed record, so the fallback used by ToJson follows the default
// declared in PlayerData.
const float kFreshSoundVolume = PlayerData{}.SoundVolume;

// Reads members of a parsed text into a record, checking each JSON type.
// Every read leaves its field alone when the member is absent (so it keeps
// the fresh value) and fails, naming the member, when the member holds
// another type. After the first failure `error` says what was wrong.
class Reader {
public:
    bool Int(const Json& object, const char* key, std::int32_t& out, const std::string& path) {
        const Json* value = Member(object, key);
        return !value || ToInt(*value, out, Join(path, key));
    }

    bool Bool(const Json& object, const char* key, bool& out, const std::string& path) {
        const Json* value = Member(object, key);
        if (!value) return true;
        if (!value->is_boolean()) return Fail(Join(path, key), "true or false", *value);
        out = value->get<bool>();
        return true;
    }

    // Whole numbers count as numbers too, so a volume of 1 reads as 1.0f. Only type and float
    // range are tested here: the 0 to 1 limit is not this method's concern.
    bool Float(const Json& object, const char* key, float& out, const std::string& path) {
        const Json* value = Member(object, key);
        if (!value) return true;
        if (!value->is_number()) return Fail(Join(path, key), "a number", *value);
        const double number = value->get<double>();
        // Outside the float range the conversion has no defined result.
        if (!std::isfinite(number) || std::fabs(number) > FLT_MAX) {
            return Fail(Join(path, key), "a number in the range of a 32-bit float", *value);
        }
        out = static_cast<float>(number);
        return true;
    }

    bool Text(const Json& object, const char* key, std::string& out, const std::string& path) {
        const Json* value = Member(object, key);
        if (!value) return true;
        if (!value->is_string()) return Fail(Join(path, key), "a text", *value);
        out = value->get<std::string>();
        return true;
    }

    bool IntList(const Json& object, const char* key, std::vector<std::int32_t>& out, const std::string& path) {
        const Json* value = Member(object, key);
        if (!value) return true;
        const std::string where = Join(path, key);
        if (!value->is_array()) return Fail(where, "a list of integers", *value);
        // Entries are gathered apart so that a bad one leaves `out` as it was: [4, 7, "x"] under
        // EasyRoads fails with "_RoadData.EasyRoads[2] should be an integer, not a text".
        std::vector<std::int32_t> list;
        list.reserve(value->size());
        for (std::size_t i = 0; i < value->size(); ++i) {
            std::int32_t entry = 0;
            if (!ToInt((*value)[i], entry, where + "[" + std::to_string(i) + "]")) return false;
            list.push_back(entry);
        }
        out = std::move(list);
        return true;
    }

    // The nested object under `key`, or nullptr when absent; fails when it is not an object.
    bool Object(const Json& object, const char* key, const Json*& out, const std::string& path) {
        // Absence is a success with `out` null, so callers test the result first and the pointer
        // second. The pointer leads into the parsed tree and is valid only while that tree lives.
        out = Member(object, key);
        if (out && !out->is_object()) return Fail(Join(path, key), "an object", *out);
        return true;
    }

    // Returns false in every case, so a caller can record the message and give up in one
    // statement.
    bool Fail(const std::string& where, const char* wanted, const Json& found) {
        error = where + " should be " + wanted + ", not " + Describe(found);
        return false;
    }

    std::string error;

private:
    // The library's find returns end() for a value that is not an object, so every member of such
    // a value would pass as absent. Callers therefore check is_object() before reading members.
    static const Json* Member(const Json& object, const char* key) {
        const auto it = object.find(key);
        return it == object.end() ? nullptr : &*it;
    }

    // An empty path means the top level: "Coins" stays as it is, while "_RoadData" and "EasyRoads"
    // become "_RoadData.EasyRoads".
    static std::string Join(const std::string& path, const char* key) {
        return path.empty() ? std::string(key) : path + "." + key;
    }

    bool ToInt(const Json& value, std::int32_t& out, const std::string& where) {
        // Positive literals parse as unsigned, negative ones as signed; both must fit 32 bits.
        if (value.is_number_unsigned()) {
            const auto number = value.get<std::uint64_t>();
            // 2147483647 is accepted and 2147483648 refused.
            if (number > static_cast<std::uint64_t>(INT32_MAX)) return Fail(where, "a 32-bit integer", value);
            out = static_cast<std::int32_t>(number);
            return true;
        }
        // is_number_integer() is also true for unsigned values, so the unsigned branch must stay
        // first: 18446744073709551615 read as a signed 64-bit number would come out as -1 and pass
        // the range test.
        if (value.is_number_integer()) {
            const auto number = value.get<std::int64_t>();
            if (number < INT32_MIN || number > INT32_MAX) return Fail(where, "a 32-bit integer", value);
            out = static_cast<std::int32_t>(number);
            return true;
        }
        // Numbers with a fraction or exponent end up here, even 5.0, because the parser stores
        // them as floating point.
        return Fail(where, "an integer", value);
    }

    // Numbers are quoted by value, since the value itself may be the fault, as in "not
    // 3000000000"; texts, lists and objects are named by kind, which keeps the log line short.
    static std::string Describe(const Json& value) {
        switch (value.type()) {
            case Json::value_t::null:
                return "null";
            case Json::value_t::boolean:
                return value.get<bool>() ? "true" : "false";
            case Json::value_t::string:
                return "a text";
            case Json::value_t::array:
                return "a list";
            case Json::value_t::object:
                return "an object";
            case Json::value_t::number_integer:
            case Json::value_t::number_unsigned:
            case Json::value_t::number_float:
                return value.dump();
            default:
                return "a value of another kind";
        }
    }
};

// Parses `text` as JSON; on failure fills `result` with NotJson and nlohmann's reason.
template <class Record>
bool ParseJson(std::string_view text, Json& out, Parsed<Record>& result) {
    if (engine::ParseJsonText(text, out, result.error)) return true;
    result.status = ParseStatus::NotJson;
    return false;
}

// The && chain stops at the first bad member, so the message in `in.error` is not overwritten by a
// later one.
bool ReadCar(Reader& in, const Json& value, CarData& car, const std::string& path) {
    if (!value.is_object()) return in.Fail(path, "an object", value);
    return in.Text(value, "CarName", car.CarName, path) && in.Int(value, "Price", car.Price, path) &&
           in.Bool(value, "IsUnlocked", car.IsUnlocked, path) && in.Bool(value, "IsSelected", car.IsSelected, path);
}

bool ReadShop(Reader& in, const Json& object, ShopData& shop, bool& carsAbsent) {
    const auto found = object.find("Cars");
    // Absent and empty are different: {"Cars":[]} leaves carsAbsent false with no cars.
    // PlayerDataManager fills in the shop from the initial record only for the absent case.
    carsAbsent = found == object.end();
    if (carsAbsent) return true;
    const Json* cars = &*found;
    if (!cars->is_array()) return in.Fail("_ShopData.Cars", "a list of cars", *cars);
    // Tested before the assign below, so an oversized list allocates no cars; 256 pass, 257 do
    // not.
    if (cars->size() > kMaxRecordCars) {
        in.error = "_ShopData.Cars lists " + std::to_string(cars->size()) + " cars; a record holds at most " +
                   std::to_string(kMaxRecordCars);
        return false;
    }
    // Every slot starts as a fresh CarData, so a car without a "Price" member costs 0 rather than
    // inheriting anything from a neighbour.
    shop.Cars.assign(cars->size(), CarData{});
    for (std::size_t i = 0; i < cars->size(); ++i) {
        if (!ReadCar(in, (*cars)[i], shop.Cars[i], "_ShopData.Cars[" + std::to_string(i) + "]")) return false;
    }
    return true;
}

bool ReadRecord(Reader& in, const Json& top, PlayerData& record, bool& carsAbsent) {
    if (!top.is_object()) return in.Fail("the record", "an object", top);
    const Json* shop = nullptr;
    const Json* roads = nullptr;
    // Settles the case of a missing _ShopData; when the object is there, ReadShop overwrites the
    // flag according to "Cars".
    carsAbsent = top.find("_ShopData") == top.end();
    // The order inside the chain matters: Object must set `shop` and `roads` before they are
    // tested for null and dereferenced.
    return in.Int(top, "Coins", record.Coins, "") && in.Bool(top, "isAdsAllowed", record.isAdsAllowed, "") &&
           in.Float(top, "SoundVolume", record.SoundVolume, "") &&
           in.Bool(top, "isVibrationOn", record.isVibrationOn, "") &&
           in.Int(top, "CurrentPlayerIndex", record.CurrentPlayerIndex, "") && in.Object(top, "_ShopData", shop, "") &&
           (!shop || ReadShop(in, *shop, record._ShopData, carsAbsent)) && in.Object(top, "_RoadData", roads, "") &&
           (!roads || (in.IntList(*roads, "EasyRoads", record._RoadData.EasyRoads, "_RoadData") &&
                       in.IntList(*roads, "MediumRoads", record._RoadData.MediumRoads, "_RoadData") &&
                       in.IntList(*roads, "HardRoads", record._RoadData.HardRoads, "_RoadData")));
}

// An indent of -1 puts everything on one line. A replaced byte comes out as U+FFFD, so such a name
// reads back altered.
std::string Dump(const OrderedJson& json) {
    // Replace, not throw, should a car name carry bytes that are not UTF-8: a save never fails.
    return json.dump(-1, ' ', false, OrderedJson::error_handler_t::replace);
}

}  // namespace

// The record is written by hand rather than through a JSON tree: a save
// happens on every collected coin, and building and freeing the tree cost
// several times more than the write itself. The pieces that need JSON's own
// rules (the float, the names) still go through the JSON library.
namespace {

void AppendInt(std::string& out, std::int32_t v) {
    // The longest value, -2147483648, takes 11 characters, so to_chars cannot run out of room and
    // `ec` needs no test.
    char digits[16];
    const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, v);
    out.append(digits, end);
}

void AppendBool(std::string& out, bool v) { out += v ? "true" : "false"; }

void AppendIntList(std::string& out, const std::vector<std::int32_t>& list) {
    out += '[';
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (i) out += ',';
        AppendInt(out, list[i]);
    }
    out += ']';
}

}  // namespace

// The keys are spelled out here and again in ReadRecord, ReadShop and ReadCar, and both sides must
// change together: a key that differs would not fail on reading, its field would just come back
// with the fresh value.
std::string ToJson(const PlayerData& record) {
    // A float widens to a double exactly, and the double's shortest digits read back as that same double,
    // so the float comes back unchanged (0.3f is written 0.30000001192092896, 0.5f as 0.5).
    const float volume = std::isfinite(record.SoundVolume) ? record.SoundVolume : kFreshSoundVolume;
    std::string out;
    // A size estimate that saves reallocations, 592 bytes for 6 cars; a longer text still fits, as
    // the string grows.
    out.reserve(160 + record._ShopData.Cars.size() * 72);
    out += "{\"Coins\":";
    AppendInt(out, record.Coins);
    out += ",\"isAdsAllowed\":";
    AppendBool(out, record.isAdsAllowed);
    out += ",\"SoundVolume\":";
    out += Dump(OrderedJson(static_cast<double>(volume)));
    out += ",\"isVibrationOn\":";
    AppendBool(out, record.isVibrationOn);
    out += ",\"CurrentPlayerIndex\":";
    AppendInt(out, record.CurrentPlayerIndex);
    out += ",\"_ShopData\":{\"Cars\":[";
    for (std::size_t i = 0; i < record._ShopData.Cars.size(); ++i) {
        const CarData& car = record._ShopData.Cars[i];
        if (i) out += ',';
        out += "{\"CarName\":";
        // Dump supplies the surrounding quotes and escapes what JSON requires, so a quote or
        // backslash in a name cannot break the text.
        out += Dump(OrderedJson(car.CarName));
        out += ",\"Price\":";
        AppendInt(out, car.Price);
        out += ",\"IsUnlocked\":";
        AppendBool(out, car.IsUnlocked);
        out += ",\"IsSelected\":";
        AppendBool(out, car.IsSelected);
        out += '}';
    }
    out += "]},\"_RoadData\":{\"EasyRoads\":";
    AppendIntList(out, record._RoadData.EasyRoads);
    out += ",\"MediumRoads\":";
    AppendIntList(out, record._RoadData.MediumRoads);
    out += ",\"HardRoads\":";
    AppendIntList(out, record._RoadData.HardRoads);
    out += "}}";
    return out;
}

// The inner braces make a key and value pair, which the library turns into an object: blocks 3 and
// 5 give {"r":[3,5]}.
std::string ToJson(const RoadList& layout) { return Dump(OrderedJson{{"r", layout.r}}); }

Parsed<PlayerData> ParsePlayerData(std::string_view text) {
    Parsed<PlayerData> result;
    // Refused by length before any parsing, so a huge text never becomes a tree in memory.
    if (text.size() > kMaxRecordBytes) {
        result.status = ParseStatus::WrongShape;
        result.error = "the text is " + std::to_string(text.size()) + " bytes; a record is at most " +
                       std::to_string(kMaxRecordBytes);
        return result;
    }
    Json json;
    if (!ParseJson(text, json, result)) return result;
    Reader in;
    // Kept apart from result.record because reading fills it member by member: if Coins is read
    // and SoundVolume then fails, the coins are dropped with this local.
    PlayerData record;
    if (!ReadRecord(in, json, record, result.carsAbsent)) {
        result.status = ParseStatus::WrongShape;
        result.error = in.error;
        return result;
    }
    result.record = std::move(record);
    return result;
}

Parsed<RoadList> ParseRoadList(std::string_view text) {
    Parsed<RoadList> result;
    if (text.size() > kMaxRecordBytes) {
        result.status = ParseStatus::WrongShape;
        result.error = "the text is " + std::to_string(text.size()) + " bytes; a layout is at most " +
                       std::to_string(kMaxRecordBytes);
        return result;
    }
    Json json;
    if (!ParseJson(text, json, result)) return result;
    Reader in;
    RoadList layout;
    // Success returns from inside the second branch; a text that is no object, a bad entry and too
    // many blocks all fall through to the shared WrongShape ending, which relies on in.error being
    // set by then. An object without "r" succeeds with an empty layout.
    if (!json.is_object()) {
        in.Fail("the layout", "an object", json);
    } else if (in.IntList(json, "r", layout.r, "")) {
        if (layout.r.size() <= kMaxLayoutBlocks) {
            result.record = std::move(layout);
            return result;
        }
        in.error = "r lists " + std::to_string(layout.r.size()) + " blocks; a layout holds at most " +
                   std::to_string(kMaxLayoutBlocks);
    }
    result.status = ParseStatus::WrongShape;
    result.error = in.error;
    return result;
}

}  // namespace zestrun
