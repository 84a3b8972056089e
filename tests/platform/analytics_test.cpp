// Analytics: the event file on real files in a fresh folder per test, and
// the in-memory list the console reads.
#include "engine/platform/analytics.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using engine::Analytics;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Analytics is used through static calls, so its open file and its event list outlive a single
// test. The fixture empties both before and after each one, and gives the test a path in its own
// folder; nothing is opened until the test does it.
class AnalyticsTest : public ::testing::Test {
protected:
    AnalyticsTest() {
        file = dir / "analytics.jsonl";
        Analytics::Close();
        Analytics::TakeEvents();
        // Lines logged earlier are thrown away, so that Warnings() counts only those of this test.
        engine::TakeLogLines();
    }
    // This body runs before the members are destroyed, so the file is closed while temp_ still
    // exists.
    ~AnalyticsTest() override {
        Analytics::Close();
        Analytics::TakeEvents();
    }

    // Splits at '\n' only. A last piece without a line break counts as a line, a final line break
    // adds no empty one, and a file that cannot be opened gives no lines.
    static std::vector<std::string> Lines(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    // Takes the whole log and drops the lines that are not analytics warnings, so a second call
    // sees only what was logged in between.
    static std::vector<std::string> Warnings() {
        std::vector<std::string> warnings;
        for (std::string& line : engine::TakeLogLines())
            if (line.starts_with("ANALYTICS: WARNING: ")) warnings.push_back(std::move(line));
        return warnings;
    }

    // The order matters: dir is initialised from temp_, and members are initialised in the order
    // they are declared.
    testing_support::TempDir temp_{"zestrun-analytics"};
    fs::path dir = temp_.path();
    fs::path file;
};

// Two runs of the game, each with its own engine clock: the second appends
// after the first, and every line is one JSON object with the time first.
TEST_F(AnalyticsTest, TwoRunsAppendParsableLines) {
    {
        // The engine ends with this block, so the second run's clock starts from zero again.
        engine::Engine run;
        Analytics::Open(file);
        ASSERT_TRUE(Analytics::isOpen());
        // 1.5, then 0.25 more, gives 1.75 for the second event. These values are exact in binary,
        // so the times can be compared with == further down.
        run.RunFrame(1.5);
        Analytics::LogEvent("Play Button Clicked");
        run.RunFrame(0.25);
        Analytics::LogEvent("Level 1 Completed");
        Analytics::Close();
    }
    ASSERT_EQ(Lines(file).size(), 2u) << "each event is on disk as soon as it is logged";
    {
        engine::Engine run;
        Analytics::Open(file);
        run.RunFrame(2.0);
        Analytics::LogEvent("Level 2 Failed");
        Analytics::Close();
    }

    const std::vector<std::string> lines = Lines(file);
    ASSERT_EQ(lines.size(), 3u);
    std::vector<std::string> names;
    std::vector<double> times;
    for (const std::string& line : lines) {
        // ordered_json keeps the keys as they stand in the file. Plain json sorts them, which
        // would put "event" before "time" and make the check of the first key meaningless.
        const auto parsed = nlohmann::ordered_json::parse(line);
        ASSERT_TRUE(parsed.is_object()) << line;
        ASSERT_EQ(parsed.size(), 2u) << line;
        EXPECT_EQ(parsed.begin().key(), "time") << line;
        names.push_back(parsed.at("event").get<std::string>());
        times.push_back(parsed.at("time").get<double>());
    }
    EXPECT_THAT(names, ElementsAre("Play Button Clicked", "Level 1 Completed", "Level 2 Failed"));
    EXPECT_THAT(times, ElementsAre(1.5, 1.75, 2.0)) << "real time since each run's start";
    EXPECT_THAT(Warnings(), IsEmpty());
}

TEST_F(AnalyticsTest, WithoutAnEngineTheTimeIsZero) {
    // An engine still alive would supply its own time, so the test stops here instead of failing
    // on the text below.
    ASSERT_EQ(engine::Engine::Current(), nullptr) << "another test left an engine alive";
    Analytics::Open(file);
    Analytics::LogEvent("Rateus Clicked");
    Analytics::Close();
    const std::vector<std::string> lines = Lines(file);
    ASSERT_EQ(lines.size(), 1u);
    // The whole text is compared, which also pins the key order, the absence of spaces and the
    // zero written as 0.0.
    EXPECT_EQ(lines[0], R"({"time":0.0,"event":"Rateus Clicked"})");
}

// A run killed in the middle of a line leaves it unfinished; the next run
// must not glue its first event onto it.
TEST_F(AnalyticsTest, ALineTornByAKillDoesNotSpoilTheNextRun) {
    {
        // The first line is complete with its line break; the second stops inside a key and has
        // none, so whatever is appended directly would continue it.
        std::ofstream torn(file, std::ios::binary);
        torn << R"({"time":1.0,"event":"Game Shared"})" << '\n' << R"({"time":2.0,"ev)";
    }
    Analytics::Open(file);
    Analytics::LogEvent("Game Shared");
    Analytics::Close();

    const std::vector<std::string> lines = Lines(file);
    // Whole, torn and new. Had the new event been glued to the torn line, there would be two.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1], R"({"time":2.0,"ev)") << "the torn line is kept as it was";
    EXPECT_EQ(nlohmann::json::parse(lines[2]).at("event"), "Game Shared");
}

// Names carry the level number and may one day carry remote text: quotes,
// line breaks and bytes that are not UTF-8 must still give one valid line each.
TEST_F(AnalyticsTest, AwkwardNamesStayOneValidLineEach) {
    const std::vector<std::string> names = {"say \"hi\"", "two\nlines", "tab\there", std::string("bad \xff byte"), ""};
    Analytics::Open(file);
    for (const std::string& name : names) Analytics::LogEvent(name);
    Analytics::Close();

    const std::vector<std::string> lines = Lines(file);
    // A line break written raw would split "two\nlines" and give six lines instead of five.
    ASSERT_EQ(lines.size(), names.size());
    EXPECT_EQ(nlohmann::json::parse(lines[0]).at("event"), "say \"hi\"");
    EXPECT_EQ(nlohmann::json::parse(lines[1]).at("event"), "two\nlines");
    EXPECT_EQ(nlohmann::json::parse(lines[3]).at("event"), "bad \xEF\xBF\xBD byte") << "replaced by U+FFFD";
    EXPECT_EQ(nlohmann::json::parse(lines[4]).at("event"), "");
    EXPECT_THAT(Analytics::TakeEvents(), ::testing::ElementsAreArray(names)) << "memory keeps the names as given";
}

// The path is made by a function because the test's folder is not known yet when the table is
// built; lambdas without captures convert to this pointer.
struct BadFileCase {
    const char* what;
    fs::path (*path)(const fs::path& dir);
    const char* warning;
};

// GoogleTest finds this by argument-dependent lookup and prints the description in place of the
// struct's raw bytes.
void PrintTo(const BadFileCase& c, std::ostream* os) { *os << c.what; }

class UnwritableFile : public AnalyticsTest, public ::testing::WithParamInterface<BadFileCase> {};

// The game goes on: one warning, and the events are still there for the console.
TEST_P(UnwritableFile, WarnsOnceAndKeepsEventsInMemory) {
    const BadFileCase& c = GetParam();
    Analytics::Open(c.path(dir));
    Analytics::LogEvent("Play Button Clicked");
    Analytics::LogEvent("Level 1 Failed");
    // Asked only after logging: /dev/full can be opened, and the failure shows when something is
    // written to it.
    EXPECT_FALSE(Analytics::isOpen());

    const std::vector<std::string> warnings = Warnings();
    // Two events were logged, but the second must not warn again.
    ASSERT_EQ(warnings.size(), 1u) << c.what;
    EXPECT_THAT(warnings[0], HasSubstr(c.warning)) << c.what;
    EXPECT_THAT(warnings[0], HasSubstr("events are kept in memory only")) << c.what;
    EXPECT_THAT(Analytics::TakeEvents(), ElementsAre("Play Button Clicked", "Level 1 Failed"));
}

// /dev/full is a Linux device whose writes fail with "no space left". The tests are named by index
// because the descriptions contain spaces, which GoogleTest does not allow in names.
INSTANTIATE_TEST_SUITE_P(Files, UnwritableFile,
                         ::testing::Values(BadFileCase{"a folder that does not exist",
                                                       [](const fs::path& d) {
                                                           return d / "missing" / "analytics.jsonl";
                                                       },
                                                       "No such file or directory"},
                                           BadFileCase{"a folder in the file's place",
                                                       [](const fs::path& d) {
                                                           // The folder has to be there before Open gets the
                                                           // path, so it is made while the path is worked out.
                                                           fs::create_directory(d / "analytics.jsonl");
                                                           return d / "analytics.jsonl";
                                                       },
                                                       "it is a folder"},
                                           BadFileCase{"a full disk (every write fails)",
                                                       [](const fs::path&) { return fs::path("/dev/full"); },
                                                       "writing to '/dev/full' failed"}),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST_F(AnalyticsTest, TakeEventsGivesWhatCameSinceTheLastCall) {
    // An empty path is a choice, not a failure, unlike the paths in the cases above.
    Analytics::Open({});  // memory only, and no warning for that
    Analytics::LogEvent("Car Bought from shop");
    EXPECT_THAT(Analytics::TakeEvents(), ElementsAre("Car Bought from shop"));
    EXPECT_THAT(Analytics::TakeEvents(), IsEmpty());
    Analytics::LogEvent("Reward Ad loading Failed");
    EXPECT_THAT(Analytics::TakeEvents(), ElementsAre("Reward Ad loading Failed"));
    EXPECT_THAT(Warnings(), IsEmpty());
}

// In the window nobody takes the events; memory must not grow without end.
TEST_F(AnalyticsTest, MemoryKeepsTheNewestEventsOnly) {
    // No file is open here, since the fixture closed it; the list fills all the same. Five events
    // over the limit push out e0 to e4, so e5 is the oldest left and the newest has the number
    // limit + 4.
    for (std::size_t i = 0; i < Analytics::kMemoryLimit + 5; ++i) Analytics::LogEvent("e" + std::to_string(i));
    const std::vector<std::string> events = Analytics::TakeEvents();
    ASSERT_EQ(events.size(), Analytics::kMemoryLimit);
    EXPECT_EQ(events.front(), "e5");
    EXPECT_EQ(events.back(), "e" + std::to_string(Analytics::kMemoryLimit + 4));
}

// Opening another file ends the first: later events go to the new one only.
TEST_F(AnalyticsTest, OpeningAnotherFileMovesTheEvents) {
    const fs::path other = dir / "other.jsonl";
    Analytics::Open(file);
    Analytics::LogEvent("first");
    // Opened without a Close in between: Open itself has to let go of the first file.
    Analytics::Open(other);
    Analytics::LogEvent("second");
    Analytics::Close();
    // With no file open this goes to neither, which the counts of one line each confirm.
    Analytics::LogEvent("after close");
    ASSERT_EQ(Lines(file).size(), 1u);
    ASSERT_EQ(Lines(other).size(), 1u);
    EXPECT_EQ(nlohmann::json::parse(Lines(other)[0]).at("event"), "second");
}

}  // namespace
