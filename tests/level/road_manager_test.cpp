// The road builder in a running scene: block counts and grade mixes by level,
// the pools, the stored layout and retries, bonus levels, placement, and
// stored data that cannot be used.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/system/console.h"
#include "game/level/level_verbs.h"
#include "road_scene.h"

namespace zestrun {
namespace {

using level_test::GradeOf;
using level_test::Range;
using level_test::RoadSceneTest;
using ::testing::ElementsAreArray;

// Each test prepares a scene through fixture members and the store, launches it, and then checks
// the road the builder laid along with the stored text, mode, speed, pools and log it left behind.
// Settings have to be in place before Launch, because the road is built during it. Reload runs the
// scene again over the same store, which is how retries are played. Draws are random, so the tests
// compare grades, sizes and whole ranges, and name block indices only where a stored layout or a
// drained pool fixes them. Table tests call StartOver before each case so that one case cannot
// feed the next.
constexpr RoadGrade E = RoadGrade::Easy;
constexpr RoadGrade M = RoadGrade::Medium;
constexpr RoadGrade H = RoadGrade::Hard;

// Builds the exact text the builder should store, so a plain string comparison covers both the
// order of the blocks and the format: {4, 0, 13} becomes {"r":[4,0,13]}.
std::string Layout(const std::vector<int>& blocks) { return ToJson(RoadList{{blocks.begin(), blocks.end()}}); }

// Pools of at least 4 entries: a scene start leaves them as they are.
RoadData FullPools() { return {Range(0, 5), Range(6, 12), Range(13, 19)}; }

class RoadManagerTest : public RoadSceneTest {
protected:
    // The log lines that are a bare number, in order.
    std::vector<int> BareNumbers() const {
        std::vector<int> numbers;
        // The empty check matters: find_first_not_of returns npos for an empty line as well, and
        // std::stoi would then throw on it. Lines with a space or a sign, such as "0 : 3 : 3", are
        // passed over.
        for (const std::string& line : Log())
            if (!line.empty() && line.find_first_not_of("0123456789") == std::string::npos)
                numbers.push_back(std::stoi(line));
        return numbers;
    }
};

TEST_F(RoadManagerTest, BlockCountFollowsTheLevelWithBoundariesIncluded) {
    // The rows sit in pairs on both sides of each step, such as 80 with 4 blocks and 81 with 5, so
    // a limit that is off by one fails. Level 999 shows that the count stays at 10 after 301.
    const struct {
        int level;
        int blocks;
    } cases[] = {{1, 3},   {30, 3},  {31, 4},  {80, 4},  {81, 5},  {110, 5}, {111, 6},  {150, 6},
                 {151, 7}, {200, 7}, {201, 8}, {250, 8}, {251, 9}, {300, 9}, {301, 10}, {999, 10}};
    for (const auto& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        StartOver();
        Stored(c.level, 1, "");
        Launch();
        // Asking for the count again after the launch must give the same answer, and Laid() ties
        // that number to the blocks really placed in the scene.
        EXPECT_EQ(Road().SetNumberOfRoads(), c.blocks);
        EXPECT_EQ(Road().noOfRoads(), c.blocks);
        EXPECT_EQ(Laid().size(), static_cast<std::size_t>(c.blocks));
    }
}

TEST_F(RoadManagerTest, NewLayoutTakesTheGradesOfItsLevelInRoadOrder) {
    // Order counts as well as the mix: level 20 is Easy, Easy, Medium while level 30 is Medium,
    // Medium, Easy. The length of a row has to agree with the block count of its level, so 80
    // lists four grades and 81 five.
    const struct {
        int level;
        std::vector<RoadGrade> grades;
    } cases[] = {
        {1, {E, E, E}},         {9, {E, E, E}},         {10, {E, E, M}},           {20, {E, E, M}},
        {30, {M, M, E}},        {31, {M, M, M, E}},     {40, {M, M, E, E}},        {50, {M, M, M, E}},
        {70, {M, M, E, H}},     {80, {M, M, M, H}},     {81, {M, M, M, M, H}},     {90, {M, M, H, H, E}},
        {100, {M, M, H, H, H}}, {110, {H, H, H, H, M}}, {111, {H, H, H, H, H, M}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        StartOver();
        Stored(c.level, 1, "");  // a level that is a multiple of 10 is a normal level when no layout is stored
        Launch();
        EXPECT_THAT(LaidGrades(), ElementsAreArray(c.grades));
        // The stored text must list the blocks in the order they were laid, because a retry
        // rebuilds the road from it. Mode 0 is what makes the next scene start take that path.
        EXPECT_EQ(StoredLayout(), Layout(Laid()));
        EXPECT_EQ(Mode(), 0);
        EXPECT_FLOAT_EQ(Speed(), 3.5f);
    }
}

TEST_F(RoadManagerTest, FromLevel120EveryBlockDrawsItsGradeOnItsOwn) {
    // 300 first builds of level 125 (6 blocks): each place sees every grade
    // about a third of the time, and the places do not move together.
    std::vector<std::map<RoadGrade, int>> perPlace(6);
    int allAlike = 0;
    for (int seed = 0; seed < 300; ++seed) {
        StartOver();
        // The seed has to be set before Launch, where the draws happen. With the fixed seeds 0 to
        // 299 the counts below come out the same on each run, so the limits cannot fail by chance
        // now and then.
        engine::Random::Seed(static_cast<std::uint64_t>(seed));
        Stored(125, 1, "");
        Launch();
        const std::vector<RoadGrade> grades = LaidGrades();
        // A fatal check, since the loop below indexes perPlace, which has six places, by the
        // position of the block.
        ASSERT_EQ(grades.size(), 6u);
        for (std::size_t i = 0; i < grades.size(); ++i) ++perPlace[i][grades[i]];
        allAlike += std::all_of(grades.begin(), grades.end(), [&](RoadGrade g) { return g == grades[0]; });
    }
    for (std::size_t i = 0; i < perPlace.size(); ++i)
        for (const RoadGrade g : {E, M, H}) {
            SCOPED_TRACE("place " + std::to_string(i) + ", grade " + std::string(GradeName(g)));
            // A grade never drawn at this place reads as 0 through operator[] and fails. With 300
            // draws at one third each, the standard deviation is about 8, so 60 lies almost five
            // deviations below the expected 100.
            EXPECT_GT(perPlace[i][g], 60);  // 100 expected
        }
    // Six independent draws agree with chance 3 * (1/3)^6 = 1/243, which gives about 1.2 in 300
    // builds. One draw shared by all places would give 300.
    EXPECT_LT(allAlike, 10);  // about 1 expected
}

TEST_F(RoadManagerTest, FirstLaunchFillsEveryPoolAndStoresAThreeBlockLayout) {
    Launch();  // empty store: no record, no level, no layout

    const std::vector<int> laid = Laid();
    ASSERT_EQ(laid.size(), 3u);
    // Joining the rest of the pool with the laid blocks shows that a draw removes its block: three
    // left and three laid make up 0 to 5 with no repeat. Sorting is needed because the draw order
    // is random.
    std::vector<int> easy = Pools().EasyRoads;
    easy.insert(easy.end(), laid.begin(), laid.end());
    std::sort(easy.begin(), easy.end());
    EXPECT_THAT(easy, ElementsAreArray(Range(0, 5)));  // what is left and what was laid: the whole range once
    EXPECT_THAT(Pools().MediumRoads, ElementsAreArray(Range(6, 12)));
    EXPECT_THAT(Pools().HardRoads, ElementsAreArray(Range(13, 19)));
    EXPECT_EQ(StoredLayout(), Layout(laid));
    EXPECT_EQ(Mode(), 0);
    EXPECT_FLOAT_EQ(Speed(), 3.5f);
    EXPECT_EQ(levelText_->text, "Level 1");

    // The game's own lines, verbatim.
    EXPECT_EQ(LogCount("i = "), 20);
    // One line is sampled from each grade's fill. The 20 lines counted above are 6 Easy, 7 Medium
    // and 7 Hard entries, and LogCount matches a part of a line.
    EXPECT_EQ(LogCount("i = 0 easy = 0"), 1);
    EXPECT_EQ(LogCount("i = 12 medium = 12"), 1);
    EXPECT_EQ(LogCount("i = 19 hard = 19"), 1);
    EXPECT_EQ(LogCount("random = "), 3);
    // The length is logged after the drawn block has left the pool: six Easy blocks less three
    // draws is 3. The last block drawn is also the last one on the road.
    const std::string lastDraw = "_RoadList.r = " + std::to_string(laid.back()) + " easy length = 3";
    EXPECT_EQ(LogCount(lastDraw), 1);
    for (const char* line : {"0 : 3 : 3", "1 : 3 : 3", "2 : 3 : 3"}) EXPECT_EQ(LogCount(line), 1) << line;
    EXPECT_EQ(LogCount("Roads updated" + Layout(laid)), 1);
}

TEST_F(RoadManagerTest, APoolOfThreeOrFewerIsToppedUpAndOneOfFourIsLeftAlone) {
    // Level 1 draws only Easy blocks and level 100 none, so the pool under
    // test shows the top-up alone.
    const struct {
        const char* what;
        RoadGrade grade;
        int level;
        std::vector<int> before;
        // A top-up appends the whole range of the grade behind what is left and does not remove
        // repeats, so {2, 5} grows to eight entries with 2 and 5 in it twice.
        std::vector<int> after;
    } cases[] = {
        {"Easy [2, 5]", E, 100, {2, 5}, {2, 5, 0, 1, 2, 3, 4, 5}},
        {"Easy of 3", E, 100, {0, 1, 2}, {0, 1, 2, 0, 1, 2, 3, 4, 5}},
        {"Easy of 4", E, 100, {0, 1, 2, 3}, {0, 1, 2, 3}},
        {"Easy empty", E, 100, {}, Range(0, 5)},
        {"Medium of 3", M, 1, {6, 7, 8}, {6, 7, 8, 6, 7, 8, 9, 10, 11, 12}},
        {"Medium of 4", M, 1, {6, 7, 8, 9}, {6, 7, 8, 9}},
        {"Hard of 3", H, 1, {17, 18, 19}, {17, 18, 19, 13, 14, 15, 16, 17, 18, 19}},
        {"Hard of 4", H, 1, {16, 17, 18, 19}, {16, 17, 18, 19}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        StartOver();
        // The other two pools start full, so only the one replaced below can be short. The
        // reference points into initialPools, which means the change reaches the scene only if it
        // is made before Launch.
        initialPools = FullPools();
        std::vector<std::int32_t>& pool = c.grade == E   ? initialPools.EasyRoads
                                          : c.grade == M ? initialPools.MediumRoads
                                                         : initialPools.HardRoads;
        pool.assign(c.before.begin(), c.before.end());
        Stored(c.level, 1, "");
        Launch();
        const RoadData& now = Pools();
        const std::vector<std::int32_t>& after = c.grade == E   ? now.EasyRoads
                                                 : c.grade == M ? now.MediumRoads
                                                                : now.HardRoads;
        EXPECT_THAT(after, ElementsAreArray(c.after));
    }
}

TEST_F(RoadManagerTest, PoolEntriesOutsideTheirGradeAreDroppedBeforeTheTopUp) {
    // A record saved with another set of templates.
    initialPools = FullPools();
    // Block 7 exists but is Medium, so the check is against the range of the grade and not just
    // against the number of templates. Four entries survive in their old order, one more than the
    // top-up limit, so nothing is appended and the filter shows by itself.
    initialPools.EasyRoads = {0, 99, 7, -1, 2, 3, 4};
    Stored(100, 1, "");
    Launch();
    EXPECT_THAT(Pools().EasyRoads, ElementsAreArray({0, 2, 3, 4}));
    EXPECT_EQ(LogCount("ROAD: WARNING: the Easy pool [0,99,7,-1,2,3,4] held blocks outside the grade"), 1);
    for (const int i : Laid()) EXPECT_NE(GradeOf(i), E);
}

TEST_F(RoadManagerTest, RetryOfLevel15LaysTheSameBlocksWithoutDrawing) {
    // A stored layout mode other than 0, 1 and 2 counts as 0.
    for (const int retryMode : {0, 7}) {
        SCOPED_TRACE("layout mode " + std::to_string(retryMode) + " at the retry");
        StartOver();
        Stored(15, 1, "");
        Launch();
        const std::vector<int> first = Laid();
        const std::string text = StoredLayout();
        // These are copies on purpose: the comparison after Reload needs the values from before
        // it.
        const RoadData pools = Pools();
        ASSERT_EQ(first.size(), 3u);

        services_->store().SetInt("NewRoad", retryMode);
        Reload();  // the game's retry: the scene again, mode and level untouched
        EXPECT_EQ(Laid(), first);
        EXPECT_EQ(StoredLayout(), text);
        EXPECT_EQ(Pools(), pools);
        // The first launch did log its draws, so a count of 0 here covers the retry alone.
        EXPECT_EQ(LogCount("random = "), 0);
        EXPECT_FLOAT_EQ(Speed(), 10.0f);  // the scene value: only a new layout sets 3.5
        EXPECT_EQ(LogCount("Roads updated" + text), 1);
    }
}

TEST_F(RoadManagerTest, AStoredLayoutIsLaidFromItsFirstEntries) {
    const struct {
        const char* what;
        const char* stored;
        std::vector<int> laid;
        // The list is written back whole, with the entries this level did not use, and in the
        // compact form: five blocks stay five although three are laid, and spaces disappear.
        const char* storedAfter;
    } cases[] = {
        {"exactly as long", R"({"r":[4,0,13]})", {4, 0, 13}, R"({"r":[4,0,13]})"},
        {"longer than the level needs", R"({"r":[4,0,13,5,1]})", {4, 0, 13}, R"({"r":[4,0,13,5,1]})"},
        {"written with spaces", R"({ "r": [4, 0, 13] })", {4, 0, 13}, R"({"r":[4,0,13]})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        StartOver();
        initialPools = FullPools();
        Stored(5, 0, c.stored);
        Launch();
        // Level 5 would draw three Easy blocks, so the Hard block 13 in the road can only have
        // come from the stored text. The pools stay full because laying a stored layout takes
        // nothing from them.
        EXPECT_EQ(Laid(), c.laid);
        EXPECT_EQ(StoredLayout(), c.storedAfter);
        EXPECT_EQ(Pools(), FullPools());
        EXPECT_EQ(Mode(), 0);
    }
}

TEST_F(RoadManagerTest, AStoredLayoutThatCannotBeLaidIsReplacedByANewOne) {
    const struct {
        const char* what;
        int level;
        const char* stored;
        std::vector<RoadGrade> grades;
        // Part of the logged reason. An object without the list counts as a layout of 0 blocks,
        // whereas a list of the wrong type cannot be read at all. Block 20 is one past the last
        // index, 19.
        const char* logged;
    } cases[] = {
        {"shorter than the level needs", 31, R"({"r":[6,7,8]})", {M, M, M, E}, "holds 3 blocks and the level needs 4"},
        {"cut short", 5, R"({"r":[1,2)", {E, E, E}, "cannot be read"},
        {"not a list", 5, R"({"r":"1,2,3"})", {E, E, E}, "cannot be read"},
        {"not an object", 5, "[1,2,3]", {E, E, E}, "cannot be read"},
        {"no list at all", 5, R"({"x":1})", {E, E, E}, "holds 0 blocks"},
        {"a block past the end", 5, R"({"r":[1,2,20]})", {E, E, E}, "block 20 does not exist"},
        {"a negative block", 5, R"({"r":[1,-1,2]})", {E, E, E}, "block -1 does not exist"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        StartOver();
        initialPools = FullPools();
        // Mode 0 asks for the stored layout, so the new one checked below comes from the builder
        // falling back, not from a request for it.
        Stored(c.level, 0, c.stored);
        Launch();
        EXPECT_THAT(LaidGrades(), ElementsAreArray(c.grades));
        EXPECT_EQ(StoredLayout(), Layout(Laid()));
        EXPECT_EQ(Mode(), 0);
        EXPECT_FLOAT_EQ(Speed(), 3.5f);
        EXPECT_EQ(LogCount("building a new layout"), 1);
        EXPECT_GE(LogCount(c.logged), 1);
    }
}

TEST_F(RoadManagerTest, AnEmptyPoolAtADrawIsToppedUpFirst) {
    // Level 111 draws five Hard blocks; a Hard pool of 4 is not topped up at
    // the scene start and runs dry at the fifth draw.
    initialPools = FullPools();
    initialPools.HardRoads = {13, 14, 15, 16};
    Stored(111, 1, "");
    Launch();

    const std::vector<int> laid = Laid();
    ASSERT_EQ(laid.size(), 6u);
    EXPECT_THAT(std::vector<int>(laid.begin(), laid.begin() + 4), ::testing::UnorderedElementsAre(13, 14, 15, 16));
    // The fifth draw comes from the refilled range 13 to 19, so it may repeat one of the first
    // four blocks. Only its grade can be checked.
    EXPECT_EQ(GradeOf(laid[4]), H);
    EXPECT_EQ(GradeOf(laid[5]), M);
    EXPECT_EQ(LogCount("ROAD: the Hard pool is empty at a draw; topping it up"), 1);
    EXPECT_EQ(Pools().HardRoads.size(), 6u);  // the whole range of 7, less the fifth block
}

TEST_F(RoadManagerTest, BonusLevelLaysRandomBonusBlocksAndKeepsTheStoredLayout) {
    // Level 19 finished: the flow stored level 20 and mode 1; level 19's layout is still stored.
    const std::string level19 = R"({"r":[1,3,8]})";
    initialPools = FullPools();
    Stored(20, 1, level19);
    Launch();
    EXPECT_EQ(Laid("Bonus").size(), 3u);
    EXPECT_TRUE(Laid("Road").empty());
    EXPECT_FLOAT_EQ(Speed(), 7.0f);
    EXPECT_EQ(StoredLayout(), level19);
    // Mode 2 marks the road as a bonus one, and the reloads below start from it and get bonus
    // blocks again. The stored layout of level 19 is left as it was.
    EXPECT_EQ(Mode(), 2);
    EXPECT_EQ(Pools(), FullPools());
    EXPECT_EQ(LogCount("bonus"), 1);
    EXPECT_EQ(BareNumbers(), Laid("Bonus"));  // each bonus block's index, logged as the bare number

    // Every retry lays bonus blocks afresh, repeats allowed.
    std::set<int> seen;
    // Twelve retries give 36 draws, and together they have to reach every bonus template. The
    // blocks of the first launch are not counted.
    for (int retry = 0; retry < 12; ++retry) {
        Reload();
        ASSERT_EQ(Laid("Bonus").size(), 3u);
        for (const int b : Laid("Bonus")) seen.insert(b);
        EXPECT_EQ(StoredLayout(), level19);
    }
    EXPECT_EQ(seen.size(), static_cast<std::size_t>(level_test::kBonusTemplates));
}

TEST_F(RoadManagerTest, ABonusLevelNeedsNoReadableLayout) {
    // The text only has to be present, not readable: a multiple of 10 with no layout stored is
    // built as a normal level.
    Stored(20, 1, "garbage");
    Launch();
    EXPECT_EQ(Laid("Bonus").size(), 3u);
    EXPECT_EQ(StoredLayout(), R"({"r":[]})");  // not empty: a retry is still the bonus level
    Reload();
    EXPECT_EQ(Laid("Bonus").size(), 3u);
}

TEST_F(RoadManagerTest, BlocksSitOneLengthApartAfterTheBuilderAndTheEndPieceBehindThem) {
    const struct {
        const char* what;
        int level;
        const char* stored;
        const char* prefix;
        int pieces;
    } cases[] = {
        {"a new layout of level 31", 31, "", "Road", 4},
        {"bonus level 40", 40, R"({"r":[0,1,2,3]})", "Bonus", 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        StartOver();
        // The builder stands away from zero with a different value on each axis, so a piece placed
        // from the scene origin or along the wrong axis is caught.
        origin = {1.5f, 2.0f, 7.0f};
        Stored(c.level, 1, c.stored);
        Launch();
        const std::vector<const engine::GameObject*> pieces = Pieces(c.prefix);
        ASSERT_EQ(pieces.size(), static_cast<std::size_t>(c.pieces));
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            const engine::Transform& t = pieces[i]->transform();
            // The first piece is already one length of 20 past the builder: with z at 7, four
            // pieces sit at 27, 47, 67 and 87, and the end piece at 107. These values are exact as
            // floats, so plain equality works.
            EXPECT_EQ(t.position(), (engine::Vector3{1.5f, 2.0f, 7.0f + 20.0f * static_cast<float>(i + 1)})) << i;
            EXPECT_EQ(t.rotation(), engine::Quaternion::identity());
            EXPECT_EQ(t.parent(), nullptr);
        }
        EXPECT_EQ(EndRoad().transform().position(), (engine::Vector3{1.5f, 2.0f, 7.0f + 20.0f * (c.pieces + 1)}));
        EXPECT_EQ(Road().cursor(), EndRoad().transform().position());
    }
}

TEST_F(RoadManagerTest, CreationRegistersTheBuilderAndShowsTheLevel) {
    Stored(15, 1, "");
    Launch();
    EXPECT_EQ(levelText_->text, "Level 15");
    const RoadManager* first = LivePart<RoadManager>();
    ASSERT_NE(first, nullptr);
    Reload();
    EXPECT_NE(LivePart<RoadManager>(), nullptr);
    // After a reload the registered builder must be the one of the new scene. One left over from
    // the old scene would be marked for destruction or differ from the object found by name below.
    EXPECT_EQ(LivePart<RoadManager>()->gameObject()->destroyRequested(), false);
    EXPECT_EQ(engine_->FindIncludingInactive("RoadManager")->GetComponent<RoadManager>(), LivePart<RoadManager>());
}

TEST_F(RoadManagerTest, WithoutTheOtherManagersTheRoadIsStillBuilt) {
    // The label before the game controller has woken, pools of the scene's own.
    withGameManager = false;
    withDataManager = false;
    Stored(42, 1, "");
    Launch();
    EXPECT_EQ(levelText_->text, "Level 42");
    EXPECT_THAT(LaidGrades(), ElementsAreArray({M, M, E, E}));
    EXPECT_EQ(LogCount("no PlayerDataManager is live"), 1);

    StartOver();
    Launch();  // no level stored and no controller to turn 0 into 1
    EXPECT_EQ(levelText_->text, "Level 1");
}

TEST_F(RoadManagerTest, ABonusLevelNumberOfZeroMeansNoBonusLevels) {
    bonusLevelNumber = 0;
    // The same stored state gives a bonus road in the bonus level test, so the setting of zero is
    // what makes level 20 a normal level here.
    Stored(20, 1, R"({"r":[1,3,8]})");
    Launch();
    EXPECT_TRUE(Laid("Bonus").empty());
    EXPECT_THAT(LaidGrades(), ElementsAreArray({E, E, M}));
}

TEST_F(RoadManagerTest, TheConsoleReadsTheBuildersFields) {
    engine::Console console({.runFrame = [] {}, .gameTime = [] { return 0.0; }, .realTime = [] { return 0.0; }});
    AddLevelVerbs(console);
    // Runs the verb as typed at the console and parses its one-line JSON reply, in which "ok"
    // tells whether the read worked and "value" holds the field.
    const auto get = [&](const std::string& field) {
        return nlohmann::json::parse(console.Execute("get RoadManager." + field).ToLine());
    };
    EXPECT_FALSE(get("NoOfRoads")["ok"].get<bool>());  // no builder yet
    initialPools = FullPools();
    Stored(31, 1, "");
    origin = {0.0f, 0.0f, 5.0f};
    Launch();
    EXPECT_EQ(get("NoOfRoads")["value"], 4);
    EXPECT_EQ(get("_RoadList")["value"], nlohmann::json(Laid()));
    EXPECT_EQ(get("Shuffle")["value"], 0);
    // This field comes back as the stored JSON text, while _RoadList above is a real array of
    // indices.
    EXPECT_EQ(get("CurrentLevelRoadBlocks")["value"], StoredLayout());
    // The position is where the builder's cursor ended: 5 + 20 * 5 = 105, for four blocks and the
    // end piece.
    EXPECT_EQ(get("position")["value"], nlohmann::json::array({0.0, 0.0, 105.0}));
    EXPECT_EQ(get("Roads")["value"], level_test::kTemplates);
    // Level 31 draws three Medium blocks and one Easy, so the Hard pool must still be complete.
    EXPECT_EQ(get("Pools")["value"]["HardRoads"], nlohmann::json(Range(13, 19)));
}

}  // namespace
}  // namespace zestrun
