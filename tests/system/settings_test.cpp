// Settings: every kind of error gets its own clear line, on real files in a
// fresh folder per test; typed reads refuse values of another type.
#include "engine/system/settings.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <variant>

#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using engine::Settings;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// Gives each test an empty Settings and a folder of its own. A test writes a file or passes text
// directly, loads it, then reads typed values; a step that fails returns false and puts its reason
// in error.
class SettingsTest : public ::testing::Test {
protected:
    // Binary mode keeps the bytes exactly as given, which matters for the NUL case and for
    // expected line and column numbers. The stream is a temporary, so the file is closed before
    // the path is returned.
    fs::path Write(const std::string& name, const std::string& text) const {
        const fs::path file = dir / name;
        std::ofstream(file, std::ios::binary) << text;
        return file;
    }

    testing_support::TempDir temp_{"zestrun-settings"};
    // Needs temp_ above it, since members are initialised in the order they are declared.
    fs::path dir = temp_.path();
    Settings settings;
    // Shared by the calls of a test; each failure replaces the text instead of adding to it, as
    // the exact comparisons below require.
    std::string error;
};

// ---------------------------------------------------------------------------
// Loading

TEST_F(SettingsTest, AGoodFileLoadsAndNamesItsOrigin) {
    const fs::path file = Write("settings.json", R"({"applicationIdentifier": "com.zestrun.game", "fps": 60})");
    ASSERT_TRUE(settings.Load(file, error)) << error;
    // The origin is the full path given to Load, and later messages begin with it.
    EXPECT_EQ(settings.origin(), file.string());
    std::string id;
    ASSERT_TRUE(settings.Get("applicationIdentifier", id, error)) << error;
    EXPECT_EQ(id, "com.zestrun.game");
}

TEST_F(SettingsTest, AMissingFileOrAFolderIsNamed) {
    const fs::path missing = dir / "nope.json";
    EXPECT_FALSE(settings.Load(missing, error));
    EXPECT_EQ(error, missing.string() + ": no such file");

    // A folder with a file's name exists, so it must get a message different from the one for a
    // missing file.
    fs::create_directory(dir / "folder.json");
    EXPECT_FALSE(settings.Load(dir / "folder.json", error));
    EXPECT_EQ(error, (dir / "folder.json").string() + ": is a folder, not a file");
}

struct BadTextCase {
    const char* what;
    std::string text;
    std::string error;  // after "<file>: "
};

// Prints the label instead of the text, because some texts hold a NUL byte or tens of thousands of
// brackets.
void PrintTo(const BadTextCase& c, std::ostream* os) { *os << c.what; }

class BadText : public SettingsTest, public ::testing::WithParamInterface<BadTextCase> {};

TEST_P(BadText, IsRefusedWithWhereAndWhy) {
    const BadTextCase& c = GetParam();
    const fs::path file = Write("settings.json", c.text);
    EXPECT_FALSE(settings.Load(file, error)) << c.what;
    // Compares the beginning only, since the parser may add further detail after the position.
    EXPECT_THAT(error, StartsWith(file.string() + ": " + c.error)) << c.what;
    EXPECT_EQ(error.find('\n'), std::string::npos) << "one line: " << error;
}

// Positions count from 1. {"a": 1 has seven characters, so the missing brace is reported at column
// 8. In the deep case {"a": fills five columns and the object is level 1, so the 64th bracket
// opens level 65 at column 5 + 64 = 69. The NUL text needs its length of 15 spelled out, because a
// plain C string would end at the NUL, its 13th byte.
INSTANTIATE_TEST_SUITE_P(
    Texts, BadText,
    ::testing::Values(
        BadTextCase{"a stray word on line 3", "{\n  \"a\": 1,\n  oops\n}",
                    "not valid JSON: parse error at line 3, column 3"},
        BadTextCase{"a missing closing brace", "{\"a\": 1", "not valid JSON: parse error at line 1, column 8"},
        BadTextCase{"an empty file", "", "not valid JSON: parse error at line 1, column 1"},
        BadTextCase{"a comment, which JSON does not have", "{ // fps\n \"fps\": 60 }",
                    "not valid JSON: parse error at line 1, column 3"},
        BadTextCase{"two values", "{} {}", "not valid JSON: parse error at line 1, column 4"},
        BadTextCase{"an array", "[1, 2]",
                    "the settings must be one JSON object ({\"name\": value, ...}), found an array"},
        BadTextCase{"a bare string", "\"fps\"",
                    "the settings must be one JSON object ({\"name\": value, ...}), "
                    "found a string (\"fps\")"},
        BadTextCase{"null", "null", "the settings must be one JSON object ({\"name\": value, ...}), found null"},
        BadTextCase{"a number too large for a double, under a key nobody reads", "{\"remoteTimeoutSeconds\": 1e999}",
                    "not valid JSON: number overflow parsing '1e999'"},
        BadTextCase{"a huge negative exponent's twin", "{\"a\": -1e400}", "not valid JSON: number overflow"},
        BadTextCase{"lists nested 30000 deep", "{\"a\":" + std::string(30000, '[') + std::string(30000, ']') + "}",
                    "not valid JSON: nested deeper than 64 levels at line 1, column 69"},
        BadTextCase{"brackets inside a text do not count", "{\"a\": \"" + std::string(100, '[') + "\", }",
                    "not valid JSON: parse error at line 1"},
        BadTextCase{"a NUL, behind which anything used to pass", std::string("{\"fps\": 60}\n\0{oops", 15),
                    "not valid JSON: a NUL byte at line 2, column 1"},
        BadTextCase{"a key twice, of which the last used to win", "{\"fps\": 60,\n \"fps\": 30}",
                    "not valid JSON: the key \"fps\" appears twice in one object"},
        BadTextCase{"a key twice in a nested object", "{\"ads\": {\"fill\": 1, \"fill\": 2}}",
                    "not valid JSON: the key \"fill\" in \"ads\" appears twice"}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST_F(SettingsTest, AHugeFileIsRefusedBeforeReading) {
    // Two bytes over the limit. Spaces after the object are valid JSON, so nothing but the size
    // can get this file refused.
    const fs::path file = Write("settings.json", "{}" + std::string(Settings::kMaximumFileBytes, ' '));
    EXPECT_FALSE(settings.Load(file, error));
    EXPECT_THAT(error, HasSubstr("it may be at most"));
}

// A start-up that fails to read a new file keeps the values it had.
TEST_F(SettingsTest, AFailedLoadKeepsWhatWasLoaded) {
    ASSERT_TRUE(settings.LoadText(R"({"fps": 30})", "first.json", error)) << error;
    // Two different failures in a row: text that parses but is not an object, then a file that
    // does not exist. Neither may touch the values or the origin of the first load.
    EXPECT_FALSE(settings.LoadText("[]", "second.json", error));
    EXPECT_FALSE(settings.Load(dir / "missing.json", error));
    // Starts at 0, so the 30 below can only come from the settings that were kept.
    int fps = 0;
    ASSERT_TRUE(settings.Get("fps", fps, error)) << error;
    EXPECT_EQ(fps, 30);
    EXPECT_EQ(settings.origin(), "first.json");
}

// ---------------------------------------------------------------------------
// Required keys

TEST_F(SettingsTest, RequireListsEveryMissingKeyOnce) {
    ASSERT_TRUE(settings.LoadText(R"({"a": 1, "b": null})", "settings.json", error));
    EXPECT_TRUE(settings.Require({"a", "b"}, error)) << "a null value is present; its type is Get's business";
    // With nothing required, nothing can be missing.
    EXPECT_TRUE(settings.Require({}, error));

    // The message lists missing keys in the order asked for. "a" is present and left out, and the
    // second "storeWebBase" is not repeated.
    EXPECT_FALSE(settings.Require({"storeWebBase", "a", "privacyPolicyUrl", "storeWebBase"}, error));
    EXPECT_EQ(error, R"(settings.json: missing settings: "storeWebBase", "privacyPolicyUrl")");

    EXPECT_FALSE(settings.Require({"fps"}, error));
    // A single missing key uses the singular "setting".
    EXPECT_EQ(error, R"(settings.json: missing setting: "fps")");
}

TEST_F(SettingsTest, BeforeAnyLoadErrorsSaySettings) {
    int fps = 0;
    // No load has given the settings an origin yet, so the message starts with the plain word
    // "settings" instead of a file name.
    EXPECT_FALSE(settings.Get("fps", fps, error));
    EXPECT_EQ(error, R"(settings: missing setting: "fps")");
}

// ---------------------------------------------------------------------------
// Typed reads

using Value = std::variant<std::string, double, int, bool>;

struct GetCase {
    const char* json;  // the value of "v"
    // For a read that must fail only the type matters; the value itself is not compared.
    Value want;        // its type is the one asked for; its value is what a good read gives
    bool ok;
    std::string error;  // after `settings.json: setting "v" must be `
};

// The number is the position in Value: 0 is a string, 1 a double, 2 an int and 3 a bool.
void PrintTo(const GetCase& c, std::ostream* os) { *os << c.json << " as type #" << c.want.index(); }

class TypedGet : public SettingsTest, public ::testing::WithParamInterface<GetCase> {};

// Wraps the value in an object, so "60" is loaded as {"v": 60}. The load must succeed even in the
// failing cases, because what is tested is the read after it.
TEST_P(TypedGet, ReadsTheRightTypeOnly) {
    const GetCase& c = GetParam();
    ASSERT_TRUE(settings.LoadText(std::string(R"({"v": )") + c.json + "}", "settings.json", error)) << error;
    // Turns the type held by the variant at run time into the compile-time type T, so one body
    // calls Get for a string, double, int or bool.
    std::visit(
        [&](const auto& wanted) {
            using T = std::decay_t<decltype(wanted)>;
            T out{};
            // A copy of the starting value, to show that a refused read has not written to out.
            const T untouched = out;
            const bool ok = settings.Get("v", out, error);
            // Stops on a mismatch, as the checks below would compare the wrong things.
            ASSERT_EQ(ok, c.ok) << c.json << ": " << error;
            if (ok) {
                EXPECT_EQ(out, wanted) << c.json;
            } else {
                EXPECT_EQ(out, untouched) << "a refused read leaves the output alone";
                EXPECT_EQ(error, "settings.json: setting \"v\" must be " + c.error);
            }
        },
        c.want);
}

// How a number is written decides: 2.0 and 1e3 are refused as integers although they are whole,
// while 3 is accepted as a double. 2147483647 is the largest int, so one more gives the message
// with the range. The smallest int is written as -2147483647 - 1 because 2147483648 does not fit
// an int, and its negation would have a wider type.
INSTANTIATE_TEST_SUITE_P(
    Values, TypedGet,
    ::testing::Values(
        GetCase{R"("https://store.example")", std::string("https://store.example"), true, ""},
        GetCase{"12", std::string(), false, "a string, found a number (12)"},
        GetCase{"null", std::string(), false, "a string, found null"},
        GetCase{R"({"a": 1})", std::string(), false, "a string, found an object"},
        GetCase{"[\"x\"]", std::string(), false, "a string, found an array"}, GetCase{"60", 60, true, ""},
        GetCase{"-2147483648", -2147483647 - 1, true, ""}, GetCase{"2147483647", 2147483647, true, ""},
        GetCase{"2.5", 0, false, "an integer, found a number (2.5)"},
        GetCase{"2.0", 0, false, "an integer, found a number (2.0)"},
        GetCase{"1e3", 0, false, "an integer, found a number (1000.0)"},
        GetCase{R"("3")", 0, false, "an integer, found a string (\"3\")"},
        GetCase{"true", 0, false, "an integer, found a boolean (true)"},
        GetCase{"2147483648", 0, false, "an integer from -2147483648 to 2147483647, found a number (2147483648)"},
        GetCase{"-2147483649", 0, false, "an integer from -2147483648 to 2147483647, found a number (-2147483649)"},
        GetCase{"18446744073709551615", 0, false,
                "an integer from -2147483648 to 2147483647, found a number (18446744073709551615)"},
        GetCase{"0.75", 0.75, true, ""}, GetCase{"3", 3.0, true, ""},
        GetCase{R"("1.5")", 0.0, false, "a number, found a string (\"1.5\")"},
        GetCase{"false", 0.0, false, "a number, found a boolean (false)"}, GetCase{"true", true, true, ""},
        GetCase{"1", false, false, "true or false, found a number (1)"},
        GetCase{R"("true")", false, false, "true or false, found a string (\"true\")"}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST_F(SettingsTest, AMissingKeyAndALongWrongValueGiveShortErrors) {
    // The value is 200 characters long, so a message quoting it in full could not stay under the
    // 120 checked below.
    ASSERT_TRUE(settings.LoadText(R"({"v": ")" + std::string(200, 'x') + R"("})", "settings.json", error));
    int n = 0;
    EXPECT_FALSE(settings.Get("v", n, error));
    EXPECT_LT(error.size(), 120u) << error;
    // The three dots before the closing bracket mark where the quoted value was cut.
    EXPECT_THAT(error, HasSubstr("...)"));
    // The text is loaded and has an origin, so the message names settings.json, unlike the one
    // before any load.
    EXPECT_FALSE(settings.Get("nope", n, error));
    EXPECT_EQ(error, R"(settings.json: missing setting: "nope")");
}

}  // namespace
