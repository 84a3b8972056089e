// The colour themes: the table's rules, checked when the game starts, and
// the theme each scene start applies to the shared materials and the camera.
#include "game/assets/color_themes.h"

#include <algorithm>
#include <fstream>

#include "flow/game_harness.h"

namespace zestrun::flow_test {
namespace {

// The three fragments are pasted in as they stand, so a case can hand over a value of the wrong
// shape. All three keys are always written, which is why the cases for a missing key and for
// broken JSON spell out their own text.
std::string Themes(const std::string& palette, const std::string& combinations, const std::string& test) {
    return R"({"palette":)" + palette + R"(,"combinations":)" + combinations + R"(,"test":)" + test + "}";
}

// Three entries make 0 to 2 the valid indices, so 3 is the first one outside.
const std::string kThreeColours = "[[255,0,0,255],[0,255,0,255],[0,0,255,255]]";

// A component counts by its whole part, cut toward zero: 2.9 gives entry 2 and -0.5 gives entry 0,
// both inside the palette. Rounding 2.9 up to 3 would refuse the row.
TEST(ParseColorThemes, AcceptsEveryComponentThatDropsToAnEntry) {
    ColorThemes themes;
    std::string error;
    ASSERT_TRUE(ParseColorThemes(Themes(kThreeColours, "[[2.9,0,1,-0.5],[0,1,2,0]]", "[2,2,2,2]"), "themes.json",
                                 themes, error))
        << error;
    ASSERT_EQ(themes.combinations.size(), 2u);
    // The row keeps its fraction after parsing; the cut to an index happens where the row is used.
    EXPECT_EQ(themes.combinations[0].x, 2.9f);
    EXPECT_EQ(themes.palette[1], engine::Color::FromBytes(0, 255, 0, 255));
}

TEST(ParseColorThemes, RefusesABadTableWithAClearError) {
    const struct {
        const char* what;
        std::string text;
        // The start of the expected message. The 1e30 case ends before the number, so how such a
        // value is printed stays open.
        const char* error;
    } cases[] = {
        {"an index of the palette size", Themes(kThreeColours, "[[0,3,0,0]]", "[0,0,0,0]"),
         "themes.json: row 0 points at palette entry 3"},
        {"a negative index", Themes(kThreeColours, "[[0,0,-1,0]]", "[0,0,0,0]"),
         "themes.json: row 0 points at palette entry -1"},
        {"a bad second row", Themes(kThreeColours, "[[0,0,0,0],[0,0,0,7]]", "[0,0,0,0]"),
         "themes.json: row 1 points at palette entry 7"},
        {"an index too large for any integer", Themes(kThreeColours, "[[1e30,0,0,0]]", "[0,0,0,0]"),
         "themes.json: row 0 points at palette entry"},
        {"a bad test row", Themes(kThreeColours, "[[0,0,0,0]]", "[0,0,0,3]"), "themes.json: the test row points at"},
        {"an empty table", Themes(kThreeColours, "[]", "[0,0,0,0]"),
         "themes.json: the table of colour combinations is empty; it needs at least one row"},
        {"an empty palette", Themes("[]", "[[0,0,0,0]]", "[0,0,0,0]"), "themes.json: the palette is empty"},
        {"a row of three", Themes(kThreeColours, "[[0,0,0]]", "[0,0,0,0]"),
         "themes.json: each combination is a row of four palette indices"},
        {"a colour component above 255", Themes("[[256,0,0,255]]", "[[0,0,0,0]]", "[0,0,0,0]"),
         "themes.json: palette components are whole numbers from 0 to 255"},
        {"no test row", R"({"palette":[[0,0,0,255]],"combinations":[[0,0,0,0]]})",
         "themes.json: expected an object with \"palette\", \"combinations\" and \"test\""},
        {"not JSON", "{", "themes.json: not valid JSON"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ColorThemes themes;
        themes.palette = {engine::Color::White()};  // left alone on failure
        std::string error;
        EXPECT_FALSE(ParseColorThemes(c.text, "themes.json", themes, error));
        // Searching backwards from position 0 can match only at the very start, so a result of 0
        // means the error begins with the expected text.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
        // The single white entry is still there. With a three-colour case, a parser that filled
        // the palette before it refused the row would leave 3 entries here.
        EXPECT_EQ(themes.palette.size(), 1u);
    }
}

class ColorThemeTest : public GameHarness {};

// Each bad table is tried twice, in the test's own process and then with the real program, both on
// the same data folder and assets.
TEST_F(ColorThemeTest, TheGameDoesNotStartOnABadTable) {
    const struct {
        const char* what;
        std::string table;
        const char* error;
    } cases[] = {
        {"an index outside the palette", Themes(kThreeColours, "[[0,1,2,3]]", "[0,0,0,0]"),
         "row 0 points at palette entry 3"},
        {"an empty table", Themes(kThreeColours, "[]", "[0,0,0,0]"), "the table of colour combinations is empty"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ReplaceAsset("themes.json", c.table);
        std::string error;
        EXPECT_FALSE(TryLaunch(error));
        // Unlike the parser's test, this allows text in front of the file name.
        EXPECT_NE(error.find("themes.json: "), std::string::npos) << error;
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        // TryLaunch returns before it makes the console when the start fails, so nothing still
        // refers to the application. It goes before the second process opens the same data folder.
        app_.reset();

        // The program says so in one line and exits with the code of a bad file.
        const auto run = testing_support::RunProcess(ZESTRUN_BINARY, {"--headless", "--data-dir", data_.str()}, "",
                                                     {"ZESTRUN_ASSETS=" + (data_.path() / "assets").string()});
        EXPECT_EQ(run.exitCode, 3);
        // The text expected from the program is the very error the in-process start gave, so the
        // two must agree word for word.
        EXPECT_NE(run.err.find("zestrun: " + error), std::string::npos) << run.err;
    }
}

// Every asset the game reads at start-up, turned into a folder or grown past
// any real asset, stops it with one line naming the file and exit code 3.
TEST_F(ColorThemeTest, AnAssetThatIsAFolderOrHugeStopsTheGameWithOneLine) {
    // The large files are one byte over the cap of 1024 * 1024 = 1048576. They hold only spaces,
    // which is not valid JSON, so the size has to be refused before the content is parsed.
    const struct {
        const char* file;
        bool folder;  // else a file past the size cap
        const char* error;
    } cases[] = {
        {"cars.json", true, "cars.json: is a folder, not a file"},
        {"themes.json", true, "themes.json: is a folder, not a file"},
        {"roads.json", true, "roads.json: is a folder, not a file"},
        {"initial_record.json", true, "initial_record.json: is a folder, not a file"},
        {"scenery.json", true, "scenery.json: is a folder, not a file"},
        {"scenery.json", false, "scenery.json: is 1048577 bytes; it may be at most 1048576 bytes"},
        {"cars.json", false, "cars.json: is 1048577 bytes; it may be at most 1048576 bytes"},
        {"roads.json", false, "roads.json: is 1048577 bytes; it may be at most 1048576 bytes"},
    };
    // The table written here is itself valid, with indices 0 to 2, so in each case only the
    // swapped asset can stop the start.
    ReplaceAsset("themes.json", Themes(kThreeColours, "[[0,1,2,0]]", "[0,0,0,0]"));  // copies the assets
    const std::filesystem::path folder = data_.path() / "assets";
    // The real asset waits here, outside the assets folder the game reads. There is room for one
    // at a time, so each case must put its own back.
    const std::filesystem::path kept = data_.path() / "kept";
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + (c.folder ? " as a folder" : " too large"));
        std::filesystem::rename(folder / c.file, kept);
        // The stream is a temporary, closed at the end of its statement, so the whole file is on
        // disk before the game starts.
        if (c.folder)
            std::filesystem::create_directory(folder / c.file);
        else
            std::ofstream(folder / c.file) << std::string(1048577, ' ');
        std::string error;
        // These checks do not end the test when they fail, so the asset is still restored for the
        // cases that follow.
        EXPECT_FALSE(TryLaunch(error));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        app_.reset();
        const auto run = testing_support::RunProcess(ZESTRUN_BINARY, {"--headless", "--data-dir", data_.str()}, "",
                                                     {"ZESTRUN_ASSETS=" + folder.string()});
        EXPECT_EQ(run.exitCode, 3);
        EXPECT_NE(run.err.find(c.error), std::string::npos) << run.err;
        EXPECT_EQ(testing_support::ErrorLines(run.err), 1) << run.err;
        std::filesystem::remove_all(folder / c.file);
        std::filesystem::rename(kept, folder / c.file);
    }
}

// A row's components colour the player, the obstacles, the road and the camera background, in that
// order. Here [2.9,1,0,3] gives entries 2, 1, 0 and 3, and the test row runs the other way, so the
// two themes cannot be confused.
TEST_F(ColorThemeTest, AOneRowTableGivesEveryLevelTheSameTheme) {
    ReplaceAsset("themes.json", Themes("[[10,20,30,255],[40,50,60,255],[70,80,90,255],[100,110,120,200]]",
                                       "[[2.9,1,0,3]]", "[3,2,1,0]"));
    PresetReturningPlayer(1);
    Launch();
    // Builds the expected value through the same byte conversion and as the four-number array the
    // console answers with, so the colours can be compared exactly.
    auto colour = [](int r, int g, int b, int a) {
        const engine::Color c = engine::Color::FromBytes(r, g, b, a);
        return Json::array({c.r, c.g, c.b, c.a});
    };
    const Json entry0 = colour(10, 20, 30, 255), entry1 = colour(40, 50, 60, 255), entry2 = colour(70, 80, 90, 255),
               entry3 = colour(100, 110, 120, 200);
    for (int level = 1; level <= 3; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        EXPECT_EQ(Get<Json>("GameManager.PlayerMaterial"), entry2) << "2.9 picks entry 2";
        EXPECT_EQ(Get<Json>("GameManager.ObstacleMaterial"), entry1);
        EXPECT_EQ(Get<Json>("GameManager.RoadMaterial"), entry0);
        EXPECT_EQ(Get<Json>("Camera.backgroundColor"), entry3);
        // Taking the log empties it, so each pass counts only its own scene start. With one row, 0
        // is the only index that can be picked.
        EXPECT_EQ(CountLines(TakeLog(), "index  =  0"), 1);

        // The test theme lasts until the next scene start applies the table again.
        Key("Space");
        // The test row [3,2,1,0] puts entry 3 on the player and entry 0 on the background.
        EXPECT_EQ(Get<Json>("GameManager.PlayerMaterial"), entry3);
        EXPECT_EQ(Get<Json>("Camera.backgroundColor"), entry0);
        // Skips to the next level, which loads the scene again. The wait runs one frame past the
        // load, so the table's theme is back before the next pass looks at it.
        Key("Q");
        UntilReload(2);
    }
}

}  // namespace
}  // namespace zestrun::flow_test
