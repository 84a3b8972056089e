// The player record's stored text and the road layout's: the exact bytes
// written, what reading fills in for absent members, and which texts are
// refused as not JSON or of the wrong shape.
#include "game/state/player_data.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace zestrun {
namespace {

using ::testing::HasSubstr;

// A record with every kind of value the text carries: negative and extreme
// numbers, a name that needs escaping, an empty name, empty and filled pools.
PlayerData Busy() {
    // Each scalar field below gets a value other than the one a fresh record has (Coins 0, ads and
    // vibration on, volume 0.5, index 0), so a field that the writer drops or the reader skips
    // shows up as a difference.
    PlayerData record;
    record.Coins = -60;
    record.isAdsAllowed = false;
    // 0.25 has an exact binary form, so the golden text can hold it as the short decimal 0.25
    // without depending on how digits are rounded.
    record.SoundVolume = 0.25f;
    record.isVibrationOn = false;
    record.CurrentPlayerIndex = 1;
    record._ShopData.Cars = {{"Zest \"R\" \xc3\xa9", 0, true, false}, {"", INT32_MAX, false, true}};
    // The lists are in the order easy, medium, hard. The empty one in the middle must still be
    // written, as "MediumRoads":[].
    record._RoadData = {{3, 1}, {}, {INT32_MIN, 7}};
    return record;
}

TEST(PlayerDataText, IsCompactInFieldOrderAndReadsBackEqual) {
    struct Case {
        const char* name;
        PlayerData record;
        const char* golden;
    };
    const Case cases[] = {
        {"fresh record", PlayerData{},
         R"({"Coins":0,"isAdsAllowed":true,"SoundVolume":0.5,"isVibrationOn":true,"CurrentPlayerIndex":0,)"
         R"("_ShopData":{"Cars":[]},"_RoadData":{"EasyRoads":[],"MediumRoads":[],"HardRoads":[]}})"},
        {"busy record", Busy(),
         R"({"Coins":-60,"isAdsAllowed":false,"SoundVolume":0.25,"isVibrationOn":false,"CurrentPlayerIndex":1,)"
         R"("_ShopData":{"Cars":[{"CarName":"Zest \"R\" é","Price":0,"IsUnlocked":true,"IsSelected":false},)"
         R"({"CarName":"","Price":2147483647,"IsUnlocked":false,"IsSelected":true}]},)"
         R"("_RoadData":{"EasyRoads":[3,1],"MediumRoads":[],"HardRoads":[-2147483648,7]}})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The comparison is byte for byte, so the order of the members and the absence of spaces
        // are part of what is checked. Reordering the writer's output breaks this test even though
        // a JSON reader would accept the result.
        EXPECT_EQ(ToJson(c.record), c.golden);
        // Reading starts from the golden text, not from what ToJson returned, so a mistake made
        // alike in writer and reader cannot cancel itself out.
        const Parsed<PlayerData> back = ParsePlayerData(c.golden);
        ASSERT_EQ(back.status, ParseStatus::Ok) << back.error;
        EXPECT_EQ(back.record, c.record);
    }
}

TEST(PlayerDataText, AbsentMembersTakeTheFreshValues) {
    // Every text that names a member gives it a value other than the fresh one,
    // so a member that falls back to anything but the fresh value shows.
    struct Case {
        const char* text;
        std::function<void(PlayerData&)> expect;  // applied to a fresh record
    };
    const Case cases[] = {
        {"{}", [](PlayerData&) {}},
        {R"({"Coins":5,"isAdsAllowed":false,"SoundVolume":0.75,"CurrentPlayerIndex":2})",
         [](PlayerData& r) {  // no isVibrationOn: vibration on
             r.Coins = 5;
             r.isAdsAllowed = false;
             r.SoundVolume = 0.75f;
             r.CurrentPlayerIndex = 2;
         }},
        {R"({"Coins":5,"isAdsAllowed":false,"isVibrationOn":false})",
         [](PlayerData& r) {  // no SoundVolume: 0.5
             r.Coins = 5;
             r.isAdsAllowed = false;
             r.isVibrationOn = false;
         }},
        {R"({"_ShopData":{}})", [](PlayerData&) {}},
        {R"({"_ShopData":{"Cars":[{},{"Price":10},{"CarName":"Nova","IsSelected":true}]}})",
         [](PlayerData& r) {
             // An empty object still counts as a car: it becomes one with an empty name, price 0,
             // locked and not selected. {"Price":10} changes just the price of such a car, and
             // each car keeps its place in the list.
             r._ShopData.Cars = {{}, {"", 10, false, false}, {"Nova", 0, false, true}};
         }},
        {R"({"_RoadData":{"HardRoads":[4]}})", [](PlayerData& r) { r._RoadData.HardRoads = {4}; }},
        {R"({"SoundVolume":1})", [](PlayerData& r) { r.SoundVolume = 1.0f; }},  // an integer is a number too
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The expected record starts fresh and the case's function changes just the members its
        // text names. Comparing whole records then checks the absent members as well as the given
        // ones.
        PlayerData expected;
        c.expect(expected);
        const Parsed<PlayerData> parsed = ParsePlayerData(c.text);
        ASSERT_EQ(parsed.status, ParseStatus::Ok) << parsed.error;
        EXPECT_EQ(parsed.record, expected);
    }
}

TEST(PlayerDataText, UnknownMembersAreIgnoredAtEveryLevel) {
    const Parsed<PlayerData> parsed =
        ParsePlayerData(R"({"Version":3,"Coins":7,"Extra":{"deep":[1,"x",null]},)"
                        R"("_ShopData":{"Garage":"big","Cars":[{"CarName":"Comet","Turbo":true,"Price":300}]},)"
                        R"("_RoadData":{"SecretRoads":"x","EasyRoads":[1]}})");
    // Unknown members stand in the record, the shop part, a car and the road part, with number,
    // object, string and boolean values. None of them may turn the status into WrongShape.
    ASSERT_EQ(parsed.status, ParseStatus::Ok) << parsed.error;
    PlayerData expected;
    expected.Coins = 7;
    // The car's text has no IsUnlocked or IsSelected, so both are expected as false; the unknown
    // Turbo must not shift or replace a known field.
    expected._ShopData.Cars = {{"Comet", 300, false, false}};
    expected._RoadData.EasyRoads = {1};
    EXPECT_EQ(parsed.record, expected);
}

TEST(PlayerDataText, TextsThatAreNotJsonAreRefused) {
    const char* const texts[] = {
        "",
        "   ",
        "{",
        R"({"Coins":1)",
        "not json",
        R"({"Coins":1} {})",       // trailing text
        "{'Coins':1}",             // single quotes
        R"({"Coins":01})",         // leading zero
        R"({"Coins":NaN})",        //
        "{\"CarName\":\"\xff\"}",  // not UTF-8
    };
    // The cases move into std::string because the next one contains a zero byte, at which a plain
    // C string would end.
    std::vector<std::string> all(std::begin(texts), std::end(texts));
    // The zero byte is appended as a character, so the text is 20 bytes long: 11 of valid JSON,
    // the zero and 8 more. The parser has to judge the full length and not stop at the zero.
    all.push_back(std::string(R"({"Coins":1})") + '\0' + "anything");  // was read as {"Coins":1}
    all.push_back(R"({"Coins":1,"Coins":2})");                         // the last one used to win
    // The repeated name is one level down here, so a check for duplicates limited to the outermost
    // object would miss it.
    all.push_back(R"({"_ShopData":{"Cars":[],"Cars":[{}]}})");
    for (const std::string& text : all) {
        SCOPED_TRACE(text);
        const Parsed<PlayerData> parsed = ParsePlayerData(text);
        EXPECT_EQ(parsed.status, ParseStatus::NotJson);
        EXPECT_THAT(parsed.error, HasSubstr("not valid JSON"));
        // Some of these texts begin with a complete, readable record, such as {"Coins":1} {}. The
        // result must still be a fresh record, with Coins 0 and not 1.
        EXPECT_EQ(parsed.record, PlayerData{});
    }
    // Deep nesting is refused before any walk over the tree could overflow the stack (30,000 levels: within
    // the size of a record, which is refused before it is parsed at all).
    const Parsed<PlayerData> deep = ParsePlayerData(std::string(30000, '[') + std::string(30000, ']'));
    // The text is 60,000 bytes, below the limit of 65,536, so it gets past the size check. That
    // check would answer WrongShape, so NotJson here shows that the depth limit did the refusing.
    EXPECT_EQ(deep.status, ParseStatus::NotJson);
    EXPECT_THAT(deep.error, HasSubstr("nested deeper than 64 levels"));
    EXPECT_EQ(deep.record, PlayerData{});
}

TEST(PlayerDataText, MembersOfAnotherTypeMakeTheWholeTextWrongShape) {
    struct Case {
        // A std::string, not a C string, since the last two cases build their text at run time
        // from the record limits.
        std::string text;
        // Matched as a part of the error text. Nested members are given as a path with indexes
        // from 0, so a fault in the second car reads _ShopData.Cars[1].Price.
        const char* where;  // the member the error must name
    };
    const Case cases[] = {
        {"[]", "the record"},
        {"42", "the record"},
        {"null", "the record"},
        {R"("text")", "the record"},
        {R"({"Coins":"12"})", "Coins"},
        {R"({"Coins":1.5})", "Coins"},
        {R"({"Coins":2147483648})", "Coins"},   // one past INT32_MAX
        {R"({"Coins":-2147483649})", "Coins"},  // one below INT32_MIN
        {R"({"Coins":99999999999999999999})", "Coins"},
        {R"({"Coins":7,"isAdsAllowed":1})", "isAdsAllowed"},  // a number is not a boolean; Coins must not stick
        {R"({"isVibrationOn":"true"})", "isVibrationOn"},
        {R"({"SoundVolume":"0.5"})", "SoundVolume"},
        {R"({"SoundVolume":null})", "SoundVolume"},
        {R"({"SoundVolume":1e39})", "SoundVolume"},  // beyond the float range
        {R"({"CurrentPlayerIndex":true})", "CurrentPlayerIndex"},
        {R"({"_ShopData":[]})", "_ShopData"},
        {R"({"_ShopData":{"Cars":{}}})", "_ShopData.Cars"},
        {R"({"_ShopData":{"Cars":[1]}})", "_ShopData.Cars[0]"},
        {R"({"_ShopData":{"Cars":[{},{"Price":"x"}]}})", "_ShopData.Cars[1].Price"},
        {R"({"_ShopData":{"Cars":[{"CarName":5}]}})", "_ShopData.Cars[0].CarName"},
        {R"({"_ShopData":{"Cars":[{"CarName":null}]}})", "_ShopData.Cars[0].CarName"},
        {R"({"_ShopData":{"Cars":[{"IsUnlocked":"yes"}]}})", "_ShopData.Cars[0].IsUnlocked"},
        {R"({"_RoadData":"x"})", "_RoadData"},
        {R"({"_RoadData":{"EasyRoads":{}}})", "_RoadData.EasyRoads"},
        {R"({"_RoadData":{"MediumRoads":[1,1.5]}})", "_RoadData.MediumRoads[1]"},
        {R"({"_RoadData":{"HardRoads":[null]}})", "_RoadData.HardRoads[0]"},
        {R"({"_RoadData":{"HardRoads":[4294967296]}})", "_RoadData.HardRoads[0]"},
        // Bounds: 200,000 cars used to be taken, and 12.6 MB saved on every coin.
        {[] {
             std::string cars;
             // The <= makes one car more than the limit: i runs from 0 to 256, which gives 257
             // empty objects, with a comma before each but the first. The list takes 770 bytes,
             // far below the byte limit, so it is the count of cars that gets the text refused.
             for (std::size_t i = 0; i <= kMaxRecordCars; ++i) cars += std::string(i ? "," : "") + "{}";
             return R"({"_ShopData":{"Cars":[)" + cars + "]}}";
         }(),
         "_ShopData.Cars lists 257 cars; a record holds at most 256"},
        {R"({"Coins":1,"pad":")" + std::string(kMaxRecordBytes, 'x') + "\"}", "a record is at most 65536"},
    };
    for (const Case& c : cases) {
        // The trace is cut to 80 characters because the padded case is longer than 65,536 bytes
        // and would flood the output of a failure.
        SCOPED_TRACE(c.text.substr(0, 80));
        const Parsed<PlayerData> parsed = ParsePlayerData(c.text);
        EXPECT_EQ(parsed.status, ParseStatus::WrongShape);
        EXPECT_THAT(parsed.error, HasSubstr(c.where));
        EXPECT_EQ(parsed.record, PlayerData{}) << "a refused text must not be half read";
    }
}

TEST(PlayerDataText, SoundVolumeReadsBackAsTheSameFloat) {
    // The list mixes values with no exact decimal or binary match (0.1, one third), direct
    // neighbours of 1 and 0.5, and both ends of the float range. Too few written digits would turn
    // a neighbour into 1 or 0.5. Values outside 0 to 1 must also pass, so parsing may not clamp
    // the volume.
    const float values[] = {
        0.0f,
        -0.0f,
        0.5f,
        1.0f,
        0.1f,
        0.3f,
        0.7f,
        1.0f / 3.0f,
        std::nextafter(1.0f, 0.0f),
        std::nextafter(0.5f, 1.0f),
        std::numeric_limits<float>::denorm_min(),
        FLT_MIN,
        FLT_MAX,
        -FLT_MAX,
        123456.789f,
    };
    for (const float value : values) {
        SCOPED_TRACE(value);
        PlayerData record;
        record.SoundVolume = value;
        const Parsed<PlayerData> back = ParsePlayerData(ToJson(record));
        ASSERT_EQ(back.status, ParseStatus::Ok) << back.error;
        // Comparing bits tells -0.0f from 0.0f, which == treats as equal, so a lost sign would go
        // unnoticed with a plain comparison.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(back.record.SoundVolume), std::bit_cast<std::uint32_t>(value));
    }
}

TEST(PlayerDataText, VolumeThatIsNotFiniteIsWrittenAsTheFreshVolume) {
    // JSON has no NaN or infinity: writing one as null would leave a text that cannot be read back.
    for (const float value : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                              -std::numeric_limits<float>::infinity()}) {
        SCOPED_TRACE(value);
        // The busy record is used because its volume was 0.25 and its other fields are not fresh:
        // a 0.5 read back must be the fresh volume put in for the bad value.
        PlayerData record = Busy();
        record.SoundVolume = value;
        const Parsed<PlayerData> back = ParsePlayerData(ToJson(record));
        ASSERT_EQ(back.status, ParseStatus::Ok) << back.error;
        EXPECT_EQ(back.record.SoundVolume, 0.5f);
        // Coins must come back as -60, which shows that replacing the volume leaves the rest of
        // the record alone.
        EXPECT_EQ(back.record.Coins, record.Coins);
    }
}

TEST(PlayerDataText, CarNameThatIsNotUtf8StillSaves) {
    PlayerData record;
    // The byte 0xff cannot occur in UTF-8, so the name cannot go into the JSON text unchanged.
    record._ShopData.Cars = {{"bad \xff name", 5, true, true}};
    const Parsed<PlayerData> back = ParsePlayerData(ToJson(record));
    ASSERT_EQ(back.status, ParseStatus::Ok) << back.error;
    // The price shows that the car survived. What becomes of the name is left open here, and at(0)
    // throws if the car is missing instead of reading past the end.
    EXPECT_EQ(back.record._ShopData.Cars.at(0).Price, 5);
}

TEST(RoadListText, IsStoredAsAnObjectWithOneList) {
    struct Case {
        RoadList layout;
        const char* golden;
    };
    const Case cases[] = {
        {RoadList{}, R"({"r":[]})"},
        {RoadList{{4, 0, 12}}, R"({"r":[4,0,12]})"},
        {RoadList{{INT32_MIN, INT32_MAX}}, R"({"r":[-2147483648,2147483647]})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.golden);
        EXPECT_EQ(ToJson(c.layout), c.golden);
        const Parsed<RoadList> back = ParseRoadList(c.golden);
        ASSERT_EQ(back.status, ParseStatus::Ok) << back.error;
        // The order of the list counts: 4, 0, 12 must come back in that order, with the 0 kept as
        // a block like the others.
        EXPECT_EQ(back.record, c.layout);
    }
}

TEST(RoadListText, ReadsAbsentListAsEmptyAndRefusesOtherShapes) {
    struct Case {
        const char* text;
        ParseStatus status;
    };
    // The cases separate two kinds of refusal. 2147483648 is valid JSON but one past the int32
    // range, so it is WrongShape, while a repeated "r" is reported as NotJson, as it is for the
    // player record.
    const Case cases[] = {
        {"{}", ParseStatus::Ok},
        {R"({"r":[2],"extra":1})", ParseStatus::Ok},
        {"", ParseStatus::NotJson},  // the road builder's absent key reads as an empty text
        {R"({"r":[1,)", ParseStatus::NotJson},
        {"[1,2]", ParseStatus::WrongShape},
        {R"({"r":"1,2"})", ParseStatus::WrongShape},
        {R"({"r":[1.5]})", ParseStatus::WrongShape},
        {R"({"r":[2147483648]})", ParseStatus::WrongShape},
        {R"({"r":[1],"r":[2]})", ParseStatus::NotJson},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const Parsed<RoadList> parsed = ParseRoadList(c.text);
        EXPECT_EQ(parsed.status, c.status) << parsed.error;
        if (c.status != ParseStatus::Ok) {
            // A list may fail part of the way through, so what was read before the fault must not
            // remain in the result.
            EXPECT_TRUE(parsed.record.r.empty());
        }
    }
    // The loop checks no values for accepted texts, so this confirms that the list is really read
    // when an unknown member follows it.
    EXPECT_EQ(ParseRoadList(R"({"r":[2],"extra":1})").record.r, std::vector<std::int32_t>{2});
    std::string layout = "{\"r\":[0";
    // The text already holds one 0, and the loop adds 100 more, which makes 101 blocks, the
    // smallest count over the limit.
    for (std::size_t i = 0; i < kMaxLayoutBlocks; ++i) layout += ",0";
    const Parsed<RoadList> tooLong = ParseRoadList(layout + "]}");
    EXPECT_EQ(tooLong.status, ParseStatus::WrongShape);
    EXPECT_THAT(tooLong.error, HasSubstr("r lists 101 blocks; a layout holds at most 100"));
}

}  // namespace
}  // namespace zestrun
