// Analytics: the event file on real files in a fresh folder per test, and
// the in-memory list the console reads; each run's log is its Services'.
#include "engine/system/analytics.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/services/services.h"
#include "engine/system/analytics_log.h"
#include "engine/system/memory_store.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using engine::Analytics;
using engine::AnalyticsLog;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

class AnalyticsTest : public ::testing::Test {
protected:
    AnalyticsTest() {
        file = dir / "analytics.jsonl";
        engine::TakeLogLines();
    }

    static std::vector<std::string> Lines(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    static std::vector<std::string> Warnings() {
        std::vector<std::string> warnings;
        for (std::string& line : engine::TakeLogLines())
            if (line.starts_with("ANALYTICS: WARNING: ")) warnings.push_back(std::move(line));
        return warnings;
    }

    // One run of the game as the application makes it: its services, with the event file, and its engine.
    struct Run {
        explicit Run(const fs::path& file) : services(std::make_unique<engine::MemoryStore>(), file) {}
        engine::Services services;
        engine::Engine engine{services.links()};
    };

    testing_support::TempDir temp_{"zestrun-analytics"};
    fs::path dir = temp_.path();
    fs::path file;
};

// Two runs of the game, each with its own engine clock: the second appends
// after the first, and every line is one JSON object with the time first.
TEST_F(AnalyticsTest, TwoRunsAppendParsableLines) {
    {
        Run run(file);
        ASSERT_TRUE(Analytics::isOpen());
        run.engine.RunFrame(1.5);
        Analytics::LogEvent("Play Button Clicked");
        run.engine.RunFrame(0.25);
        Analytics::LogEvent("Level 1 Completed");
        ASSERT_EQ(Lines(file).size(), 2u) << "each event is on disk as soon as it is logged";
    }
    {
        Run run(file);
        run.engine.RunFrame(2.0);
        Analytics::LogEvent("Level 2 Failed");
    }

    const std::vector<std::string> lines = Lines(file);
    ASSERT_EQ(lines.size(), 3u);
    std::vector<std::string> names;
    std::vector<double> times;
    for (const std::string& line : lines) {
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

TEST_F(AnalyticsTest, ALineIsTheTimeThenTheName) {
    AnalyticsLog(file).LogEvent("Rateus Clicked", 0.0);
    const std::vector<std::string> lines = Lines(file);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], R"({"time":0.0,"event":"Rateus Clicked"})");
}

// With no engine, or an engine made without services, there is no log: events go nowhere, and nothing fails.
TEST_F(AnalyticsTest, WithoutALogEventsAreDropped) {
    ASSERT_EQ(engine::Engine::Current(), nullptr) << "another test left an engine alive";
    Analytics::LogEvent("Rateus Clicked");
    {
        engine::Engine bare;
        Analytics::LogEvent("Game Shared");
        EXPECT_FALSE(Analytics::isOpen());
        EXPECT_THAT(Analytics::TakeEvents(), IsEmpty());
    }
    EXPECT_THAT(Analytics::TakeEvents(), IsEmpty());
    EXPECT_THAT(Warnings(), IsEmpty());
}

// A run killed in the middle of a line leaves it unfinished; the next run
// must not glue its first event onto it.
TEST_F(AnalyticsTest, ALineTornByAKillDoesNotSpoilTheNextRun) {
    {
        std::ofstream torn(file, std::ios::binary);
        torn << R"({"time":1.0,"event":"Game Shared"})" << '\n' << R"({"time":2.0,"ev)";
    }
    AnalyticsLog(file).LogEvent("Game Shared", 3.0);

    const std::vector<std::string> lines = Lines(file);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1], R"({"time":2.0,"ev)") << "the torn line is kept as it was";
    EXPECT_EQ(nlohmann::json::parse(lines[2]).at("event"), "Game Shared");
}

// Names carry the level number and may one day carry remote text: quotes,
// line breaks and bytes that are not UTF-8 must still give one valid line each.
TEST_F(AnalyticsTest, AwkwardNamesStayOneValidLineEach) {
    const std::vector<std::string> names = {"say \"hi\"", "two\nlines", "tab\there", std::string("bad \xff byte"), ""};
    AnalyticsLog log(file);
    for (const std::string& name : names) log.LogEvent(name, 1.0);

    const std::vector<std::string> lines = Lines(file);
    ASSERT_EQ(lines.size(), names.size());
    EXPECT_EQ(nlohmann::json::parse(lines[0]).at("event"), "say \"hi\"");
    EXPECT_EQ(nlohmann::json::parse(lines[1]).at("event"), "two\nlines");
    EXPECT_EQ(nlohmann::json::parse(lines[3]).at("event"), "bad \xEF\xBF\xBD byte") << "replaced by U+FFFD";
    EXPECT_EQ(nlohmann::json::parse(lines[4]).at("event"), "");
    EXPECT_THAT(log.TakeEvents(), ::testing::ElementsAreArray(names)) << "memory keeps the names as given";
}

struct BadFileCase {
    const char* what;
    fs::path (*path)(const fs::path& dir);
    const char* warning;
};

void PrintTo(const BadFileCase& c, std::ostream* os) { *os << c.what; }

class UnwritableFile : public AnalyticsTest, public ::testing::WithParamInterface<BadFileCase> {};

// The game goes on: one warning, and the events are still there for the console.
TEST_P(UnwritableFile, WarnsOnceAndKeepsEventsInMemory) {
    const BadFileCase& c = GetParam();
    AnalyticsLog log(c.path(dir));
    log.LogEvent("Play Button Clicked", 1.0);
    log.LogEvent("Level 1 Failed", 2.0);
    EXPECT_FALSE(log.isOpen());

    const std::vector<std::string> warnings = Warnings();
    ASSERT_EQ(warnings.size(), 1u) << c.what;
    EXPECT_THAT(warnings[0], HasSubstr(c.warning)) << c.what;
    EXPECT_THAT(warnings[0], HasSubstr("events are kept in memory only")) << c.what;
    EXPECT_THAT(log.TakeEvents(), ElementsAre("Play Button Clicked", "Level 1 Failed"));
}

INSTANTIATE_TEST_SUITE_P(Files, UnwritableFile,
                         ::testing::Values(BadFileCase{"a folder that does not exist",
                                                       [](const fs::path& d) {
                                                           return d / "missing" / "analytics.jsonl";
                                                       },
                                                       "No such file or directory"},
                                           BadFileCase{"a folder in the file's place",
                                                       [](const fs::path& d) {
                                                           fs::create_directory(d / "analytics.jsonl");
                                                           return d / "analytics.jsonl";
                                                       },
                                                       "it is a folder"},
                                           // A device is refused before any write: it is no file of events.
                                           BadFileCase{"a device (/dev/full, where every write fails)",
                                                       [](const fs::path&) { return fs::path("/dev/full"); },
                                                       "'/dev/full': it is not a regular file"},
                                           // A FIFO used to hang the start for ever, silently.
                                           BadFileCase{"a FIFO in the file's place",
                                                       [](const fs::path& d) {
                                                           mkfifo((d / "analytics.jsonl").c_str(), 0600);
                                                           return d / "analytics.jsonl";
                                                       },
                                                       "it is not a regular file (a pipe"}),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

// A full disk (a file size limit in a child process: a write past it fails) costs one warning, and the
// events are kept in memory. (This used to be /dev/full, which is a device and is now refused at once.)
TEST_F(AnalyticsTest, AFullDiskWarnsOnceAndKeepsEventsInMemory) {
    const pid_t pid = fork();
    if (pid == 0) {
        signal(SIGXFSZ, SIG_IGN);  // fail the write instead of ending the process
        AnalyticsLog log(file);
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = 0;
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(77);
        log.LogEvent("Play Button Clicked", 0.0);
        log.LogEvent("Level 1 Failed", 1.0);
        const std::vector<std::string> warnings = Warnings();
        const bool one = warnings.size() == 1 && warnings[0].find("failed (disk full?)") != std::string::npos;
        _exit(one && log.TakeEvents().size() == 2 ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 77) GTEST_SKIP() << "cannot limit the file size here";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST_F(AnalyticsTest, TakeEventsGivesWhatCameSinceTheLastCall) {
    Run run({});  // memory only, and no warning for that
    Analytics::LogEvent("Car Bought from shop");
    EXPECT_THAT(Analytics::TakeEvents(), ElementsAre("Car Bought from shop"));
    EXPECT_THAT(Analytics::TakeEvents(), IsEmpty());
    Analytics::LogEvent("Reward Ad loading Failed");
    EXPECT_THAT(Analytics::TakeEvents(), ElementsAre("Reward Ad loading Failed"));
    EXPECT_THAT(Warnings(), IsEmpty());
}

// In the window nobody takes the events; memory must not grow without end.
TEST_F(AnalyticsTest, MemoryKeepsTheNewestEventsOnly) {
    AnalyticsLog log;
    for (std::size_t i = 0; i < AnalyticsLog::kMemoryLimit + 5; ++i) log.LogEvent("e" + std::to_string(i), 0.0);
    const std::vector<std::string> events = log.TakeEvents();
    ASSERT_EQ(events.size(), AnalyticsLog::kMemoryLimit);
    EXPECT_EQ(events.front(), "e5");
    EXPECT_EQ(events.back(), "e" + std::to_string(AnalyticsLog::kMemoryLimit + 4));
}

// A restart is a new run: its log starts with no events of the last one, and the file holds both runs' lines.
TEST_F(AnalyticsTest, EachRunHasItsOwnEvents) {
    {
        Run first(file);
        Analytics::LogEvent("first");
    }
    Run second(file);
    Analytics::LogEvent("second");
    EXPECT_THAT(Analytics::TakeEvents(), ElementsAre("second"));
    ASSERT_EQ(Lines(file).size(), 2u);
    EXPECT_EQ(nlohmann::json::parse(Lines(file)[0]).at("event"), "first");
}

}  // namespace
